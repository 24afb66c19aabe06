# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads), used by
# scripts/build-windows. DORVANI_WINDOWS_PREFIX is the folder its libraries were built into.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT DORVANI_WINDOWS_PREFIX AND DEFINED ENV{DORVANI_WINDOWS_PREFIX})
  set(DORVANI_WINDOWS_PREFIX $ENV{DORVANI_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${DORVANI_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees only the prefix's .pc files, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${DORVANI_WINDOWS_PREFIX}/lib/pkgconfig:${DORVANI_WINDOWS_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# Tests run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine CACHE STRING "")
