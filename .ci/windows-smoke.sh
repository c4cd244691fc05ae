#!/usr/bin/env bash
# Runs the Windows build, tagloom.exe, under Wine on a few pages and files and checks
# that it writes exactly what the Linux build writes, byte for byte: the example page,
# a CR LF page, the banner, -i on files (one with a non-ASCII name), --check on a
# folder, a file that cannot be read, and a file that is also standard output.
# Use: .ci/windows-smoke.sh [LINUX-BINARY [WINDOWS-EXE]]  (defaults: the two build folders)
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$(realpath "${1:-build/tagloom}")
exe=$(realpath "${2:-build-windows/tagloom.exe}")
page=$(realpath examples/page.html)
for f in "$linux" "$exe"; do
  [ -f "$f" ] || { echo "windows-smoke: $f: not built" >&2; exit 1; }
done

. .ci/wine-env.sh
work=$(mktemp -d)
trap 'wine_down; rm -rf "$work"' EXIT
wine_up

passed=0 failed=0
check() {  # NAME COMMAND...: a pass when the command succeeds
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $name" >&2; fi
}
same_bytes() {  # A B: the two files are byte-identical; the first differences shown if not
  cmp -s "$1" "$2" && return 0
  cmp -l "$1" "$2" 2>&1 | head -5 >&2
  return 1
}
same_tree() { diff -r "$work/linux" "$work/windows" >&2; }

# fresh FILE...: both sides start from the same folder holding these files and folders.
fresh() {
  rm -rf "$work/linux" "$work/windows"
  mkdir -p "$work/linux"
  [ $# -eq 0 ] || cp -R "$@" "$work/linux/"
  cp -R "$work/linux" "$work/windows"
}

# run INPUT ARG...: each build runs in its own folder with standard input from INPUT;
# standard output, standard error and the exit status land in $work/SIDE.{out,err,status}.
# The timeout stops a run that waits for a key press, which no test can give.
run() {
  local input=$1; shift
  local side status
  for side in linux windows; do
    local -a prog=("$linux")
    [ "$side" = linux ] || prog=(timeout 60 wine "$exe")
    status=0
    (cd "$work/$side" && "${prog[@]}" "$@") <"$input" >"$work/$side.out" 2>"$work/$side.err" || status=$?
    echo "$status" >"$work/$side.status"
  done
}
same_status() { same_bytes "$work/linux.status" "$work/windows.status"; }
same_out() { same_bytes "$work/linux.out" "$work/windows.out"; }
# Standard error is text: Windows may end its lines with CR LF.
same_err() { cmp -s "$work/linux.err" <(tr -d '\r' <"$work/windows.err") || { cat "$work/windows.err" >&2; return 1; }; }
no_err() { [ ! -s "$work/linux.err" ] && [ ! -s "$work/windows.err" ] || { cat "$work/windows.err" >&2; return 1; }; }
all_lines_crlf() { ! LC_ALL=C grep -q -v $'\r$' "$1"; }

# Pages made from the example: CR LF line ends, and a copy already laid out.
LC_ALL=C sed 's/$/\r/' "$page" >"$work/page-crlf.html"
"$linux" 4t D D D <"$page" >"$work/laid-out.html"

# The example page through standard input and output.
fresh
run "$page" 4t D D D
check "example page: output" same_out
check "example page: status" same_status
check "example page: no error" no_err

# A CR LF page keeps its CR LF.
fresh
run "$work/page-crlf.html" 4t D D D
check "CR LF page: output" same_out
check "CR LF page: status" same_status
check "CR LF page: every line ends in CR LF" all_lines_crlf "$work/windows.out"

# The banner, with standard output redirected: bytes, not console characters,
# and no key-press pause with standard input not a console.
fresh
run /dev/null
check "banner: output" same_out
check "banner: status" same_status

# In place, on a page, a CR LF page and a page whose name has non-ASCII letters.
mkdir -p "$work/names"
cp "$page" "$work/names/page.html"
cp "$work/page-crlf.html" "$work/names/crlf.html"
cp "$page" "$work/names/café ж━.html"
fresh "$work/names/."
run /dev/null -i 4t D D D page.html crlf.html 'café ж━.html'
check "in place: output" same_out
check "in place: status" same_status
# -i reports each file it rewrote on standard error: the same report on both.
check "in place: report" same_err
check "in place: the files" same_tree
check "in place: CR LF file keeps CR LF" all_lines_crlf "$work/windows/crlf.html"

# --check on a folder: one page laid out, two not, one in a subfolder with a
# non-ASCII name. The order of the names and the separator printed may differ
# between the platforms' folder listings, so both are evened out.
mkdir -p "$work/site/été"
cp "$work/laid-out.html" "$work/site/done.html"
cp "$page" "$work/site/todo.html"
cp "$page" "$work/site/été/ünï.php"
fresh "$work/site"
run /dev/null --check 4t D D D site
for side in linux windows; do tr '\\' / <"$work/$side.out" | LC_ALL=C sort >"$work/$side.sorted"; done
check "check on a folder: names" same_bytes "$work/linux.sorted" "$work/windows.sorted"
check "check on a folder: status" same_status
check "check on a folder: nothing written" same_tree

# A file that cannot be read: the same status, and the message names the file
# (the reason is the system's own words, which differ).
fresh
run /dev/null -i 4t D D D missing.html
check "missing file: status" same_status
check "missing file: message" grep -q '^tagloom: missing\.html: .' "$work/windows.err"

# A file that is also standard output is refused before anything is written
# (read while it is written, it would grow without end; the timeout ends it).
# Under Wine a standard output opened by a Unix shell is a handle that the
# file calls refuse, so the Windows side is redirected by a Windows shell, as
# it is on Windows.
fresh "$page"
status=0
(cd "$work/linux" && "$linux" 4t D D D page.html >>page.html) 2>"$work/linux.err" </dev/null || status=$?
echo "$status" >"$work/linux.status"
status=0
(cd "$work/windows" && timeout 60 wine cmd /c "$(winepath -w "$exe") 4t D D D page.html >> page.html") \
  2>"$work/windows.err" </dev/null || status=$?
echo "$status" >"$work/windows.status"
check "file that is standard output: status" same_status
check "file that is standard output: refused" grep -q '^tagloom: page\.html: is also the standard output' "$work/windows.err"
check "file that is standard output: left as it was" same_bytes "$page" "$work/windows/page.html"

echo "windows-smoke: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
