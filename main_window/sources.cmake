# The module's main window (paths relative to this fragment).
target_sources(${module_unit} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowNavigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowStatus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowVerification.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavigationImages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavigationImages.h
  ${CMAKE_CURRENT_LIST_DIR}/QeZEPLO_PLUSFrm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QeZEPLO_PLUSFrm.h
)
