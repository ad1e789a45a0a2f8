# The account-settings frame and the entry point that creates it (paths relative to this fragment).
target_sources(${module_unit} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AccountEditing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountLoading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountReview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountSettingsLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountStatus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountTreeCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountTreeDisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountTreeKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountView.h
  ${CMAKE_CURRENT_LIST_DIR}/AccountVerification.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChangesOnlyView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListEntryPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QeZEPLO_PLUS_List.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QeZEPLO_PLUS_List.h
  ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/ReviewChangesDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReviewChangesDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/TreeGlyphs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreeGlyphs.h
)
