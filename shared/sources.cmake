# The module's shared helper routines (paths relative to this fragment).
target_sources(${module_unit} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AccountDates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountSysParam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BusinessCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BusinessCategories.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostDictionaries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PendingEditNote.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SharedSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Skinning.cpp
)
