#!/usr/bin/env bash
# Plants faults in a copy of the tree one at a time, builds, runs the test
# suite and reports which faults the suite catches: a check to repeat after a
# large change, for people (it is not part of CI).
#
#   tests/plant-faults.sh [--faults FILE] [--keep] [NAME...]
#
# The faults come from tests/planted-faults.txt (the format is described
# there); with NAMEs, only those are planted. The copy is the current working
# tree (tracked and untracked files that git does not ignore), in a temporary
# folder that is removed at the end unless --keep is given. Each fault is
# reported as "caught" with the tests that failed, "NOT CAUGHT", "does not
# apply" (its text is no longer in the file) or "does not build".
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
faults="$here/tests/planted-faults.txt"
keep=0
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --faults) faults=$(realpath "$2"); shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done

# NAME FILE pairs of the fault list, one a line.
list_faults() { perl -ne 'print "$1 $2\n" if /^@@ (\S+) (\S+)/' "$faults"; }

# Plants fault $1 in the copy: 0 when planted, 3 when its text is not there.
plant() {
  FAULT="$1" perl -e '
    my ($name, $file, $what, $find, $put, $mode) = ($ENV{FAULT});
    open(my $f, "<", $ARGV[0]) or die; my @lines = <$f>; close $f;
    for (@lines) {
      if (/^@@ (\S+) (\S+)/) { $mode = $1 eq $name ? "what" : undef; $file = $2 if defined $mode; next; }
      next unless defined $mode;
      if ($mode eq "what") { chomp($what = $_); $mode = "head"; }
      elsif (/^<<<$/) { $mode = "find"; $find = ""; }
      elsif (/^===$/) { $mode = "put"; $put = ""; }
      elsif (/^>>>$/) { last; }
      elsif ($mode eq "find") { $find .= $_; }
      elsif ($mode eq "put") { $put .= $_; }
    }
    die "no fault $name\n" unless defined $find;
    chomp $find; chomp $put;
    local $/; open(my $s, "<", $file) or exit 3; my $text = <$s>; close $s;
    my $at = index($text, $find);
    exit 3 if $at < 0;
    substr($text, $at, length $find) = $put;
    open(my $o, ">", $file) or die; print $o $text; close $o;
  ' "$faults"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/tagloom-faults.XXXXXX")
cleanup() { if [ "$keep" = 1 ]; then echo "copy kept in $work"; else rm -rf "$work"; fi; }
trap cleanup EXIT
(cd "$here" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do if [ -e "$f" ]; then printf '%s\0' "$f"; fi; done |
  tar --null -T - -cf -) | tar -xf - -C "$work/"
mkdir -p "$work/build"
export CCACHE_BASEDIR="$work"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$work" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >"$work/build.log" 2>&1
echo "building the unchanged copy in $work"
cmake --build "$work/build" -j2 >>"$work/build.log" 2>&1 || { echo "the unchanged tree does not build: $work/build.log"; keep=1; exit 1; }
if ! ctest --test-dir "$work/build" -j2 >"$work/ctest.log" 2>&1; then
  echo "the unchanged tree fails its tests ($work/ctest.log); faults would prove nothing"
  keep=1
  exit 1
fi

caught=0
missed=0
other=0
while read -r name file; do
  if [ ${#names[@]} -gt 0 ] && [[ ! " ${names[*]} " == *" $name "* ]]; then continue; fi
  cp "$work/$file" "$work/$file.orig"
  status=0
  (cd "$work" && plant "$name") || status=$?
  if [ "$status" = 3 ]; then
    result="does not apply"
    other=$((other + 1))
  elif ! cmake --build "$work/build" -j2 >"$work/build-$name.log" 2>&1; then
    result="does not build (see $work/build-$name.log)"
    other=$((other + 1))
  elif ctest --test-dir "$work/build" -j2 >"$work/ctest-$name.log" 2>&1; then
    result="NOT CAUGHT"
    missed=$((missed + 1))
  else
    failed=$(sed -n '/The following tests FAILED/,$p' "$work/ctest-$name.log" | grep -E '^[[:space:]]+[0-9]+ - ' |
      sed -E 's/^[[:space:]]+[0-9]+ - ([^ ]+).*/\1/' | tr '\n' ' ')
    result="caught by $failed"
    caught=$((caught + 1))
  fi
  mv "$work/$file.orig" "$work/$file"
  touch "$work/$file"  # newer than the objects built with the fault
  printf '%-28s %s\n' "$name" "$result"
done < <(list_faults)
echo "caught $caught, not caught $missed, not planted $other"
[ "$missed" = 0 ]
