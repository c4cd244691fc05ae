#!/usr/bin/env bash
# CI for the Linux cross builds: aarch64 (unsigned char) and s390x (big-endian,
# unsigned char), each built with Debian's cross compiler, its whole test suite
# run under qemu-user, and its program compared byte for byte with the native
# build (build/tagloom) on the example page and the test documents under the
# argument sets of bench/same-output.sh. Installs what a fresh machine lacks.
# Use: .ci/cross.sh [TARGET...]   (default: aarch64 s390x)
set -euo pipefail
cd "$(dirname "$0")/.."

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(aarch64 s390x)

need=()
for target in "${targets[@]}"; do
  command -v "$target-linux-gnu-g++" >/dev/null || need+=("g++-$target-linux-gnu")
  command -v "qemu-$target" >/dev/null || need+=(qemu-user)
done
# GoogleTest compiled from source with the cross compiler; dtl is header-only,
# and the host's copy serves every target.
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
[ -f /usr/include/dtl/dtl.hpp ] || need+=(libdtl-dev)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $(printf '%s\n' "${need[@]}" | sort -u)
fi

# The native build to compare with (made by the main CI run already, normally).
[ -x build/tagloom ] || { cmake -S . -B build && cmake --build build -j2 --target tagloom; }

for target in "${targets[@]}"; do
  started=$SECONDS
  dir="build-$target"
  # Debian has libeditorconfig for other architectures only through multiarch:
  # the cross builds go without .editorconfig support (where the build has it),
  # as the Windows build does.
  cmake -S . -B "$dir" --toolchain "cmake/$target-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DTAGLOOM_EDITORCONFIG=OFF
  cmake --build "$dir" -j2
  built=$SECONDS
  ctest --test-dir "$dir" -j2 --output-on-failure --timeout 900
  tested=$SECONDS
  # The program under the emulator, as the tests start it.
  bench/same-output.sh --strict "$dir/tests/tagloom-emulated" build/tagloom \
    examples/page.html tests/data/documents/*.html
  echo "cross $target: build $((built - started)) s, suite $((tested - built)) s," \
       "comparison $((SECONDS - tested)) s"
done
