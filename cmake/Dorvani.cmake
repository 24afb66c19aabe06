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
# asio decides between aligned_alloc and operator new by whether a standard header came before it,
# so two files could pair one's allocation with the other's free: one choice for every file.
target_compile_definitions(dorvani_options INTERFACE ASIO_DISABLE_STD_ALIGNED_ALLOC)
if(WIN32)
  # Windows 10's API without the windows.h sections whose names the game uses (SERVICE_STATUS,
  # min and max); gmtime_r and localtime_r as on POSIX. GCC 12 warns falsely of overlapping
  # copies inside std::string at -O2 for this target.
  target_compile_definitions(dorvani_options INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX NOSERVICE
                                                       _WIN32_WINNT=0x0A00 _POSIX_THREAD_SAFE_FUNCTIONS)
  target_compile_options(dorvani_options INTERFACE -Wno-restrict)
  target_link_libraries(dorvani_options INTERFACE ws2_32)
endif()
# The packaged content's folder when DORVANI_ASSET_DIR is not set at run time: the source tree's
# for a build run in place, /usr/share/dorvani for the packages.
set(DORVANI_ASSET_DIR "${PROJECT_SOURCE_DIR}/assets" CACHE PATH "Folder of the packaged assets")
target_compile_definitions(dorvani_options INTERFACE
  DORVANI_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  DORVANI_ASSET_DIR="${DORVANI_ASSET_DIR}")

# Where the operating systems differ, a folder holds NAME_posix.cpp and NAME_win.cpp beside the
# shared NAME.cpp; each build takes its own system's file, so game code has no #ifdef.
macro(dorvani_platform_sources list)
  if(WIN32)
    list(FILTER ${list} EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER ${list} EXCLUDE REGEX "_win\\.cpp$")
  endif()
endmacro()

# dorvani_folder_library(NAME [DEPS ...]): a static library of every .cpp below src/NAME,
# except files called main.cpp (those belong to executables).
function(dorvani_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  # A subfolder with a CMakeLists.txt of its own is a program of its own (tools/hostile).
  file(GLOB_RECURSE own_projects ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*/CMakeLists.txt)
  foreach(project_file ${own_projects})
    get_filename_component(project_dir ${project_file} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${project_dir}/")
  endforeach()
  dorvani_platform_sources(srcs)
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
  dorvani_platform_sources(srcs)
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
