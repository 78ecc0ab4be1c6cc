# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads flavour, for
# std::thread), so that the programs need only the DLLs every Windows has.
#
# Nothing of the build machine's own libraries may be found: pkg-config looks in the target's
# folder alone, and find_* searches the target's root for libraries and headers, the host only
# for programs (compilers, wine, makensis).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZARP2_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZARP2_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARP2_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARP2_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${ZARP2_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZARP2_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_NM ${ZARP2_MINGW_TRIPLE}-nm CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${ZARP2_MINGW_TRIPLE}-objdump CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${ZARP2_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must not answer with the build machine's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${ZARP2_MINGW_TRIPLE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# One self-contained executable: the C and C++ runtimes and winpthread linked in, nothing of
# mingw's own DLLs needed beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# zlib is the static libz.a, not the import library of a zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
# Unicode Win32 names (the W functions) wherever windows.h is included, and the API of Windows 10,
# the oldest Windows still served (per-monitor DPI awareness among it).
set(CMAKE_C_FLAGS_INIT "-DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0A00")
set(CMAKE_CXX_FLAGS_INIT "-DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0A00")

# The tests run through Wine, started by CTest (and by gtest_discover_tests for the list), in
# the build folder's own prefix, never the home folder's.
find_program(ZARP2_WINE NAMES wine wine64)
if(ZARP2_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh
      ${CMAKE_BINARY_DIR}/wine)
endif()
