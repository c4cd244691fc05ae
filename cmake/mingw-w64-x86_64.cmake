# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads variant),
# with the test programs run under Wine, so that ctest checks the Windows build here.
# Use: cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake (or the preset "windows").

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The -posix compilers: the win32 variant lacks std::thread and std::mutex.
set(TAGLOOM_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAGLOOM_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAGLOOM_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TAGLOOM_MINGW_PREFIX}-windres)

# Headers and libraries come from the MinGW sysroot only; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TAGLOOM_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything linked in (libstdc++, libgcc, winpthread), so that the .exe runs on a
# bare Windows without MinGW's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest, and gtest_discover_tests at build time, run the .exe files through Wine.
# WINEDEBUG=-all: Debian's wine wrapper otherwise prints a hint about the missing
# 32-bit Wine on stderr of every run, which output comparisons would see.
find_program(TAGLOOM_WINE wine)
if(TAGLOOM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env;WINEDEBUG=-all;${TAGLOOM_WINE})
endif()
