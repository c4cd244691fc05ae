#!/usr/bin/env bash
# CI for the packages. The Debian package is made from build/ (the native
# build), installed with dpkg -i, tried (the program's version, the manual
# page found and formatted, a page formatted like the build's own program),
# removed with dpkg -r, and checked to have left none of its files behind.
# The Windows zip is made from build-windows/ (see .ci/windows.sh), unpacked,
# and the tagloom.exe in it run under Wine on the example page.
# Installs what a fresh machine lacks.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
# cpack finds the programs among the files with file(1), for dpkg-shlibdeps.
command -v file >/dev/null || need+=(file)
command -v man >/dev/null || need+=(man-db)
command -v groff >/dev/null || need+=(groff-base)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi

version=$(sed -n 's/^project(tagloom VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page=examples/page.html
[ -x build/tagloom ] || { cmake -S . -B build && cmake --build build -j2 --target tagloom; }
build/tagloom 4t D D D <"$page" >"$work/expected.html"

# dpkg's lock may be held for a while by another install on a shared machine.
dpkg_locked() {
  local tries=0
  until "$@" 2>"$work/dpkg.err"; do
    if ! grep -q 'lock' "$work/dpkg.err" || [ $((tries += 1)) -ge 60 ]; then
      cat "$work/dpkg.err" >&2
      return 1
    fi
    sleep 5
  done
  cat "$work/dpkg.err" >&2
}

# --- The Debian package.
deb="build/tagloom_${version}_$(dpkg --print-architecture).deb"
rm -f build/tagloom_*.deb
cmake --build build -j2 --target package
[ -f "$deb" ] || { echo "package: $deb not made" >&2; ls build/*.deb >&2 || true; exit 1; }
dpkg-deb --field "$deb" Package Version Architecture Depends Installed-Size
dpkg-deb --contents "$deb"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ]
dpkg-deb --field "$deb" Depends | grep -q '^libc6 (>= ' ||
  { echo "package: no computed dependency on the C library" >&2; exit 1; }

dpkg_locked dpkg -i "$deb"
installed=$(dpkg -L tagloom)
[ "$(/usr/bin/tagloom --version)" = "tagloom $version" ]
[ "$(man -w tagloom)" = /usr/share/man/man1/tagloom.1.gz ]
MANWIDTH=80 man tagloom 2>/dev/null | grep -q "tagloom $version" ||
  { echo "package: the manual page does not format, or names another version" >&2; exit 1; }
/usr/bin/tagloom 4t D D D <"$page" | cmp - "$work/expected.html"
[ -f /usr/share/doc/tagloom/copyright ] && [ -f /usr/share/doc/tagloom/README.md ]
dpkg_locked dpkg -r tagloom

left=()
while IFS= read -r path; do
  # Folders shared with other packages (/usr/bin, ...) stay; the package's own go.
  if [ -e "$path" ] && { [ ! -d "$path" ] || [ "$path" = /usr/share/doc/tagloom ]; }; then left+=("$path"); fi
done <<<"$installed"
# Nor does dpkg keep a record of it (no configuration files: "un", or unknown).
status=$(dpkg-query -W -f='${db:Status-Abbrev}' tagloom 2>/dev/null || true)
case "$status" in "" | un*) ;; *) left+=("dpkg's record, status '$status'") ;; esac
if [ ${#left[@]} -gt 0 ]; then
  echo "package: removal left behind: ${left[*]}" >&2
  exit 1
fi
echo "package: $deb installed, tried and removed without a trace"

# --- The Windows zip.
zip="build-windows/tagloom-${version}-win64.zip"
rm -f build-windows/tagloom-*.zip
cmake --build build-windows -j2 --target package
[ -f "$zip" ] || { echo "package: $zip not made" >&2; exit 1; }
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$OLDPWD/$zip")
folder="$work/zip/tagloom-${version}-win64"
ls -l "$folder"
for f in tagloom.exe tagloom.txt README.md copyright.txt; do
  [ -s "$folder/$f" ] || { echo "package: $f missing from $zip" >&2; exit 1; }
done
grep -q "tagloom $version" "$folder/tagloom.txt"

. .ci/wine-env.sh
trap 'wine_down; rm -rf "$work"' EXIT
wine_up
[ "$(wine "$folder/tagloom.exe" --version </dev/null)" = "tagloom $version" ]
wine "$folder/tagloom.exe" 4t D D D <"$page" | cmp - "$work/expected.html"
echo "package: $zip unpacked, and its tagloom.exe formats the example page as the Linux build does"
