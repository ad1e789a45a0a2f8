# Settings shared by every target of the project.
add_library(qe_options INTERFACE)
target_compile_options(qe_options INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(qe_options INTERFACE
  QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_FOREACH QT_NO_CONTEXTLESS_CONNECT
  QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)
if(QE_SANITIZE)
  target_compile_options(qe_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(qe_options INTERFACE -fsanitize=address,undefined)
endif()

# qe_add_test(NAME SOURCES ... LIBS ...): one GoogleTest program, registered with CTest, run offscreen.
function(qe_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qe_options qe_tests_tree ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(QE_SANITIZE)
    # Leak checks stay on; the processes a test starts inherit the same options.
    list(APPEND environment "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
endfunction()

# qe_add_bench(NAME SOURCES ... LIBS ...): one Google Benchmark program; built, never run by CI.
function(qe_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qe_options qe_bench_tree ${ARG_LIBS} benchmark::benchmark)
endfunction()

# Folders are filled in one by one; a folder without its CMakeLists.txt yet is skipped.
function(qe_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Include roots. Every header is included by its path from its layer's root ("data/Recordset.h",
# "service/Database.h", "account_settings/QeZEPLO_PLUS_List.h"), and a target sees only the roots of
# what it links: each target gets an include folder of its own in the build tree holding links to
# its headers, so the compiler, not a convention, refuses a header of a layer not linked.

# qe_headers(TARGET PREFIX <path> DIR <folder> [FILES <header>...]): the headers at the top of DIR
# (or only FILES) are the target's public headers, included as "PREFIX/Name.h" by whoever links it.
# Sub-folders of DIR are private: only the target's own sources (and tests given
# qe_private_headers) include "PREFIX/sub/Name.h".
function(qe_headers target)
  cmake_parse_arguments(ARG "" "PREFIX;DIR" "FILES" ${ARGN})
  set(public_dir ${CMAKE_BINARY_DIR}/include/${target}/${ARG_PREFIX})
  set(private_link ${CMAKE_BINARY_DIR}/include/${target}.private/${ARG_PREFIX})
  file(REMOVE_RECURSE ${public_dir} ${private_link})
  file(MAKE_DIRECTORY ${public_dir})
  if(ARG_FILES)
    list(TRANSFORM ARG_FILES PREPEND ${ARG_DIR}/ OUTPUT_VARIABLE headers)
  else()
    file(GLOB headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  endif()
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${public_dir}/${name} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${CMAKE_BINARY_DIR}/include/${target})
  else()
    get_filename_component(private_parent ${private_link} DIRECTORY)
    file(MAKE_DIRECTORY ${private_parent})
    file(CREATE_LINK ${ARG_DIR} ${private_link} SYMBOLIC)
    target_include_directories(${target}
      PRIVATE ${CMAKE_BINARY_DIR}/include/${target}.private
      PUBLIC ${CMAKE_BINARY_DIR}/include/${target})
  endif()
endfunction()

# qe_private_headers(TARGET OF LIBRARY): a white-box test reaches the library's private headers.
function(qe_private_headers target)
  cmake_parse_arguments(ARG "" "OF" "" ${ARGN})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/include/${ARG_OF}.private)
endfunction()

# qe_tree_root(NAME): an interface target through which test or benchmark code includes the
# files of the source folder NAME as "NAME/...".
function(qe_tree_root name)
  set(root ${CMAKE_BINARY_DIR}/include/${name}-tree)
  file(MAKE_DIRECTORY ${root})
  file(REMOVE ${root}/${name})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${name} ${root}/${name} SYMBOLIC)
  add_library(qe_${name}_tree INTERFACE)
  target_include_directories(qe_${name}_tree INTERFACE ${root})
endfunction()

# qe_add_library(NAME TYPE SOURCES ... ): a library of ours; a shared one must resolve every symbol
# from what it links, so a call into a layer it does not link fails the build.
function(qe_add_library name type)
  add_library(${name} ${type} ${ARGN})
  target_link_libraries(${name} PRIVATE qe_options)
  if(type STREQUAL "SHARED" OR type STREQUAL "MODULE")
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()
