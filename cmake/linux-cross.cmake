# Shared part of the Linux cross builds (cmake/aarch64-linux-gnu.cmake,
# cmake/s390x-linux-gnu.cmake): Debian's cross compilers for the triple that
# the including file sets, the target's libraries from its folder under /usr,
# and qemu-user as the emulator, so that ctest runs every test program, and
# the program the tests start, on the target's instruction set here.

set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${TAGLOOM_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TAGLOOM_CROSS_TRIPLE}-g++)

# Headers and libraries of the target only; build tools from the host.
set(TAGLOOM_CROSS_ROOT /usr/${TAGLOOM_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${TAGLOOM_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -L: the target's dynamic loader and shared libraries (libc, and libstdc++
# for the test programs) come from the cross folder.
find_program(TAGLOOM_QEMU qemu-${TAGLOOM_QEMU_ARCH})
if(TAGLOOM_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TAGLOOM_QEMU};-L;${TAGLOOM_CROSS_ROOT})
endif()
