#!/usr/bin/env bash
# CI for the Windows build: cross-compiles tagloom.exe and its tests with MinGW-w64,
# runs the whole test suite under Wine, then compares tagloom.exe's output with the
# Linux build's on a few pages and files. Installs what a fresh machine lacks.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
command -v wine >/dev/null || need+=(wine)
[ -x /usr/lib/wine/wine64 ] || need+=(wine64)
# Header-only libraries, taken from the host by the cross build.
[ -f /usr/include/dtl/dtl.hpp ] || need+=(libdtl-dev)
[ -f /usr/include/toml++/toml.h ] || need+=(libtomlplusplus-dev)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update
  # Without the recommended extras (fonts, sound, 32-bit hints): a console program needs none.
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi

. .ci/wine-env.sh
trap wine_down EXIT
wine_up

cmake --preset windows
cmake --build --preset windows
ctest --preset windows

# The Linux build to compare with (made by the main CI run already, normally).
[ -x build/tagloom ] || { cmake -S . -B build && cmake --build build -j2 --target tagloom; }
bash .ci/windows-smoke.sh build/tagloom build-windows/tagloom.exe
