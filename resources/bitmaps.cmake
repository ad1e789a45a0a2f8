# The module's bitmaps and the dialogs' button glyphs, drawn from pictures of the Breeze icon theme
# (scripts/install.sh installs it) that go into a Qt resource when the library is built, so the
# library shows them also where the theme is not installed. No icon file is kept in the repository.
#
# Resource alias and the theme's file, relative to the theme's folder.
set(module_bitmap_pictures
  tools:categories/32/applications-utilities
  ok:actions/16/dialog-ok-apply
  cancel:actions/16/dialog-cancel)

find_path(QE_BREEZE_THEME_DIR NAMES categories/32/applications-utilities.svg actions/16/dialog-cancel.svg
  PATHS /usr/share/icons/breeze /usr/local/share/icons/breeze NO_DEFAULT_PATH)
if(NOT QE_BREEZE_THEME_DIR)
  message(FATAL_ERROR "The Breeze icon theme is missing: install the Debian package breeze-icon-theme (scripts/install.sh)")
endif()

set(module_bitmap_files "")
foreach(entry ${module_bitmap_pictures})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 alias)
  list(GET entry 1 picture)
  string(APPEND module_bitmap_files "    <file alias=\"${alias}.svg\">${QE_BREEZE_THEME_DIR}/${picture}.svg</file>\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/resources/module_bitmaps.qrc
  CONTENT "<RCC>\n  <qresource prefix=\"/module-bitmaps\">\n${module_bitmap_files}  </qresource>\n</RCC>\n")

target_sources(${module_unit} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ModuleBitmaps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModuleBitmaps.h
  ${CMAKE_BINARY_DIR}/resources/module_bitmaps.qrc
)
