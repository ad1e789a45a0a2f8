# Pictures of the actions, taken from the Breeze icon theme (scripts/install.sh installs it) when
# the library is built: the theme's files go into a Qt resource, so the library shows them also
# where the theme is not installed. No icon file is kept in the repository.
#
# Image index and Breeze action picture; the resource holds each picture as <size>/<index>.svg in
# every design size the theme draws it in.
set(action_pictures
  0:edit-delete 1:dialog-ok-apply 2:dialog-cancel 3:window-close
  8:document-edit 15:document-new 17:edit-find 20:view-refresh 21:document-preview
  22:document-print)
set(action_picture_sizes 16 22 32)

find_path(QE_BREEZE_ACTIONS_DIR NAMES 22/edit-delete.svg
  PATHS /usr/share/icons/breeze/actions /usr/local/share/icons/breeze/actions NO_DEFAULT_PATH)
if(NOT QE_BREEZE_ACTIONS_DIR)
  message(FATAL_ERROR "The Breeze icon theme is missing: install the Debian package breeze-icon-theme (scripts/install.sh)")
endif()

set(action_picture_files "")
foreach(entry ${action_pictures})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 index)
  list(GET entry 1 picture)
  foreach(size ${action_picture_sizes})
    set(file ${QE_BREEZE_ACTIONS_DIR}/${size}/${picture}.svg)
    if(EXISTS ${file})
      string(APPEND action_picture_files "    <file alias=\"${size}/${index}.svg\">${file}</file>\n")
    endif()
  endforeach()
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/resources/action_images.qrc
  CONTENT "<RCC>\n  <qresource prefix=\"/action-images\">\n${action_picture_files}  </qresource>\n</RCC>\n")

target_sources(${module_unit} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ActionImages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionImages.h
  ${CMAKE_BINARY_DIR}/resources/action_images.qrc
)
