# Shared compile settings and the one-library-per-folder rule.

add_library(dorvani_options INTERFACE)
target_compile_options(dorvani_options INTERFACE -Wall -Wextra -Wpedantic)
if(DORVANI_WERROR)
  target_compile_options(dorvani_options INTERFACE -Werror)
endif()
if(DORVANI_SANITIZE STREQUAL "thread")
  # GCC warns that ThreadSanitizer does not see asio's fences; asio hands work between threads
  # under its own mutex, which it does see.
  target_compile_options(dorvani_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer
                                                   $<$<CXX_COMPILER_ID:GNU>:-Wno-tsan>)
  target_link_options(dorvani_options INTERFACE -fsanitize=thread)
elseif(DORVANI_SANITIZE)
  target_compile_options(dorvani_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(dorvani_options INTERFACE -fsanitize=address,undefined)
endif()
if(DORVANI_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Clang 14 cannot assemble the function sanitizer's checks beside the client's coroutines
  # ("Cannot represent a difference across sections"); the rest of UBSan stays on.
  target_compile_options(dorvani_options INTERFACE -fno-sanitize=function)
endif()
target_include_directories(dorvani_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
# The packaged content's folder when DORVANI_ASSET_DIR is not set at run time: the source tree's
# for a build run in place, /usr/share/dorvani for the packages.
set(DORVANI_ASSET_DIR "${PROJECT_SOURCE_DIR}/assets" CACHE PATH "Folder of the packaged assets")
target_compile_definitions(dorvani_options INTERFACE
  DORVANI_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  DORVANI_ASSET_DIR="${DORVANI_ASSET_DIR}")

# dorvani_folder_library(NAME [DEPS ...]): a static library of every .cpp below src/NAME,
# except files called main.cpp (those belong to executables).
function(dorvani_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(dorvani_${name} STATIC ${srcs})
    target_link_libraries(dorvani_${name} PUBLIC dorvani_options ${ARG_DEPS})
  else()
    add_library(dorvani_${name} INTERFACE)
    target_link_libraries(dorvani_${name} INTERFACE dorvani_options ${ARG_DEPS})
  endif()
endfunction()

# dorvani_folder_tests(NAME [SERIAL PATTERN] LIBS...): one GoogleTest program of every .cpp below
# tests/NAME. Tests matching the gtest PATTERN run one at a time: they play against real servers
# on the wall clock, and a crowded machine must not starve them. They carry the label e2e, which
# `scripts/test --quick` leaves out and `scripts/flake-hunt` repeats.
function(dorvani_folder_tests name)
  cmake_parse_arguments(ARG "" "SERIAL" "" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_tests PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(env "DORVANI_ASSET_DIR=${PROJECT_SOURCE_DIR}/assets")
  if(ARG_SERIAL)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "-${ARG_SERIAL}"
                         PROPERTIES ENVIRONMENT "${env}")
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "${ARG_SERIAL}"
                         PROPERTIES ENVIRONMENT "${env}" RUN_SERIAL TRUE LABELS e2e)
  else()
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()
