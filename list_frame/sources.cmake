# The generic list frame (paths relative to this fragment).
target_sources(${module_unit} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Base_ListFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Base_ListFrame.h
  ${CMAKE_CURRENT_LIST_DIR}/FilterConditions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilterConditions.h
  ${CMAKE_CURRENT_LIST_DIR}/ListFrameActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFrameColumnMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFrameColumns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFrameFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFrameLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFrameNodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFramePainting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFrameRefresh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFrameSerialNumber.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFrameSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFrameSorting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFrameTypes.h
  ${CMAKE_CURRENT_LIST_DIR}/ListFrameVerify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TqeFindDialog.cpp
)
