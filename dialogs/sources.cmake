# The module's dialogs (paths relative to this fragment).
target_sources(${module_unit} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Base_DlgForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Base_DlgForm.h
  ${CMAKE_CURRENT_LIST_DIR}/BaseDialogLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseListFrame_Select.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseListFrame_Select.h
  ${CMAKE_CURRENT_LIST_DIR}/RememberedConditions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectFormLayout.cpp
)
