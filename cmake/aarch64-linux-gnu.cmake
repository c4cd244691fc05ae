# Cross build for 64-bit ARM Linux (unsigned char) with Debian's
# g++-aarch64-linux-gnu, the tests run under qemu-user (package qemu-user).
# Use: cmake -S . -B build-aarch64 --toolchain cmake/aarch64-linux-gnu.cmake

set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TAGLOOM_CROSS_TRIPLE aarch64-linux-gnu)
set(TAGLOOM_QEMU_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
