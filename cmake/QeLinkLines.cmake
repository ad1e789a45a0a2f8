# qe_write_link_lines(FOLDER...): writes the link lines of the targets defined in the folders
# (and the folders below them) to link-lines.txt in the build folder, one target a line,
#   target: public links | private links
# in the order the targets and their links are written; qe_options, the project's compile
# settings, is no layer and is left out. scripts/check-architecture.sh compares the file with the
# diagram in ARCHITECTURE.md.
function(qe_write_link_lines)
  set(text "")
  set(folders ${ARGN})
  list(TRANSFORM folders PREPEND ${PROJECT_SOURCE_DIR}/)
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(PREPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(own ${target} LINK_LIBRARIES)
      get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
      foreach(list own interface)
        if(NOT ${list})
          set(${list} "") # <property>-NOTFOUND
        endif()
        list(REMOVE_DUPLICATES ${list})
        list(REMOVE_ITEM ${list} qe_options)
      endforeach()
      # A private link of a static or object library reaches its users as $<LINK_ONLY:...>.
      list(FILTER interface EXCLUDE REGEX "^\\$<LINK_ONLY:")
      set(private ${own})
      if(interface)
        list(REMOVE_ITEM private ${interface})
      endif()
      list(JOIN interface " " public_text)
      list(JOIN private " " private_text)
      string(APPEND text "${target}: ${public_text} | ${private_text}\n")
    endforeach()
  endwhile()
  file(WRITE ${CMAKE_BINARY_DIR}/link-lines.txt "${text}")
endfunction()
