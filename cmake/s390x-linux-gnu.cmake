# Cross build for IBM Z Linux (big-endian, unsigned char) with Debian's
# g++-s390x-linux-gnu, the tests run under qemu-user (package qemu-user).
# Use: cmake -S . -B build-s390x --toolchain cmake/s390x-linux-gnu.cmake

set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TAGLOOM_CROSS_TRIPLE s390x-linux-gnu)
set(TAGLOOM_QEMU_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
