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
  target_link_libraries(${name} PRIVATE qe_options ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 300)
endfunction()

# qe_add_bench(NAME SOURCES ... LIBS ...): one Google Benchmark program; built, never run by CI.
function(qe_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qe_options ${ARG_LIBS} benchmark::benchmark)
endfunction()

# Folders are filled in one by one; a folder without its CMakeLists.txt yet is skipped.
function(qe_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
