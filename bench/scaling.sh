#!/usr/bin/env bash
# Scaling of tagloom on single long lines: each family of inputs is made as
# ONE line at two sizes a factor of two apart, and the script prints, per
# family and argument set, the time at each size, its growth per doubling and
# the peak memory against the length of the line. A growth near 2 is linear.
#
# Usage: bench/scaling.sh [options]
#   --tagloom PATH   the program to measure (default: build-bench/tagloom,
#                    built in release mode first)
#   --size S         the smaller size; the larger is 2 S. A number of bytes
#                    with K or M for KiB or MiB (default 4M)
#   --args "A B C D" an argument set (repeatable; default "4t D D D" and
#                    "tt D,span,a D D,script,?")
#   --families LIST  comma-separated family names (default: all; --list shows them)
#   --timeout SEC    time limit of one run (default 20); a family that runs
#                    out of it at the smaller size is not run at the larger
#   --runs N         runs per size; the fastest is taken (default 3; a run
#                    that takes over a second is not repeated)
#   --clock cpu|wall|instructions  what is compared: CPU time, user plus
#                    system, which a busy machine disturbs less (default),
#                    wall-clock time, or instructions counted by valgrind
#                    (the same on any machine and under any load; no memory
#                    figure then)
#   --check          exit 1 when a family's cost grows by more than 1.15 times
#                    its bytes read and written (2.3 per doubling when the
#                    output grows like the input), loses bytes, fails or runs
#                    out of time, or (unless the clock is instructions) goes
#                    over the memory bound; a family whose output reaches the
#                    cap is output-bound by the layout rules and not checked
#   --except LIST    comma-separated families left out
#   --quick          every family at 64K and 128K by instructions, one run,
#                    a limit of 120 s a run, with --check: the form CI runs
#   --work DIR       keep the generated inputs in DIR (default: a temporary
#                    folder, removed at the end)
#   --list           list the families and exit
# Memory is the peak resident set from /usr/bin/time; 1 MiB = 2^20 bytes.
set -euo pipefail
export LC_ALL=C

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TAGLOOM=""
SIZE="4M"
ARGSETS=()
FAMILIES=""
EXCEPT=""
TIMEOUT=20
RUNS=3
CLOCK=cpu
WORK=""
LIST=0
CHECK=0
while [ $# -gt 0 ]; do
  case "$1" in
    --tagloom) TAGLOOM="$2"; shift 2 ;;
    --size) SIZE="$2"; shift 2 ;;
    --args) ARGSETS+=("$2"); shift 2 ;;
    --families) FAMILIES="$2"; shift 2 ;;
    --except) EXCEPT="$2"; shift 2 ;;
    --timeout) TIMEOUT="$2"; shift 2 ;;
    --runs) RUNS="$2"; shift 2 ;;
    --clock) CLOCK="$2"; shift 2 ;;
    --work) WORK="$2"; shift 2 ;;
    --list) LIST=1; shift ;;
    --check) CHECK=1; shift ;;
    --quick) SIZE=64K; CLOCK=instructions; RUNS=1; CHECK=1; TIMEOUT=120; shift ;;
    -h|--help) sed -n '2,36p' "$0"; exit 0 ;;
    *) echo "scaling.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ ${#ARGSETS[@]} -gt 0 ] || ARGSETS=("4t D D D" "tt D,span,a D D,script,?")

log() { echo "scaling: $*" >&2; }

# --- The families ------------------------------------------------------------
# bench/scaling_families.pl builds them; --list shows what each stresses.
FAMILY_SCRIPT="$REPO/bench/scaling_families.pl"
if [ "$LIST" -eq 1 ]; then
  perl "$FAMILY_SCRIPT" --list
  exit 0
fi
ALL_FAMILIES="$(perl "$FAMILY_SCRIPT" --list | awk '{ print $1 }' | tr '\n' ' ')"

bytes_of() {
  case "$1" in
    *[kK]) echo $(( ${1%?} * 1024 )) ;;
    *[mM]) echo $(( ${1%?} * 1024 * 1024 )) ;;
    *) echo "$1" ;;
  esac
}
SMALL=$(bytes_of "$SIZE")
LARGE=$((SMALL * 2))
if [ -n "$FAMILIES" ]; then SELECTED="${FAMILIES//,/ }"; else SELECTED="$ALL_FAMILIES"; fi
for f in $SELECTED ${EXCEPT//,/ }; do
  case " $ALL_FAMILIES " in *" $f "*) ;; *) echo "scaling.sh: unknown family $f" >&2; exit 2 ;; esac
done
for f in ${EXCEPT//,/ }; do SELECTED=" $SELECTED "; SELECTED="${SELECTED// $f / }"; done

# --- Tools and the program ---------------------------------------------------
# Perl (for the families) is part of every Debian system; GNU time is not.
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
need=()
[ -x /usr/bin/time ] || need+=(time)
[ "$CLOCK" != instructions ] || command -v valgrind >/dev/null || need+=(valgrind)
if [ ${#need[@]} -gt 0 ]; then
  log "installing ${need[*]}"
  as_root apt-get install -y -q "${need[@]}" >/dev/null ||
    { as_root apt-get update -q >/dev/null && as_root apt-get install -y -q "${need[@]}" >/dev/null; }
fi
if [ -z "$TAGLOOM" ]; then
  # Built every time: a no-op when the build is up to date, and never a stale program.
  TAGLOOM="$REPO/build-bench/tagloom"
  log "building tagloom (release) in $REPO/build-bench"
  cmake -S "$REPO" -B "$REPO/build-bench" -DCMAKE_BUILD_TYPE=Release -DTAGLOOM_BUILD_TESTS=OFF >/dev/null
  cmake --build "$REPO/build-bench" -j2 --target tagloom >/dev/null
fi
[ -x "$TAGLOOM" ] || { echo "scaling.sh: $TAGLOOM is not an executable" >&2; exit 2; }

TMP="$(mktemp -d "${TMPDIR:-/tmp}/tagloom-scaling.XXXXXX")"
trap 'rm -rf "$TMP"' EXIT
if [ -n "$WORK" ]; then mkdir -p "$WORK"; else WORK="$TMP"; fi

# --- Measuring ---------------------------------------------------------------
fmt() { awk -v x="$1" -v p="$2" 'BEGIN { printf "%.*f", p, x }'; }

# input FAMILY BYTES: the path of that family's line of about BYTES bytes,
# made when missing.
input() {
  local path="$WORK/$1-$2.html"
  [ -s "$path" ] || perl "$FAMILY_SCRIPT" "$1" "$2" > "$path"
  echo "$path"
}

# describe STATUS SECONDS: a cell of the table.
describe() {
  case "$1" in
    ok) echo "$2" ;;
    timeout) echo "> $TIMEOUT" ;;
    skipped) echo "not run" ;;
    output-cap) echo "output over cap" ;;
    *) echo "$1" ;;
  esac
}

# measure IN ARGS: runs the program on IN with the argument set ARGS; sets
# STATUS (ok, timeout, output-cap, exit N, signal N, LOST), BEST (the
# fastest time on the chosen clock), PEAK_KB and OUT_BYTES. The output goes
# to a file capped at 32 times the input plus 64 MiB: a family whose output
# grows with the square of the line stops there instead of filling the disk.
measure() {
  local in="$1" args="$2" run rc secs kb out="$TMP/out" tf="$TMP/time" times="$TMP/times"
  local in_bytes cap_kb
  in_bytes=$(stat -c %s "$in")
  cap_kb=$(( (in_bytes * 32) / 1024 + 65536 ))
  STATUS=ok; BEST=""; PEAK_KB=0; OUT_BYTES=0
  local runner=("$TAGLOOM")
  if [ "$CLOCK" = instructions ]; then
    runner=(valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$TMP/valgrind" "$TAGLOOM")
  fi
  for ((run = 1; run <= RUNS; run++)); do
    set +e
    # Bash's own timer gives the wall, user and system time of the run to
    # the millisecond; GNU time gives the peak resident set.
    # shellcheck disable=SC2086  # the argument set is split into its four words
    { TIMEFORMAT='%3R %3U %3S'; time ( ulimit -f "$cap_kb"; /usr/bin/time -f '%M' -o "$tf" \
        timeout -k 2 "$TIMEOUT" "${runner[@]}" $args < "$in" > "$out" 2>/dev/null ); } 2> "$times"
    rc=$?
    set -e
    if [ "$CLOCK" = instructions ]; then
      secs=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$TMP/valgrind" 2>/dev/null)
      [ -n "$secs" ] || secs=0
    elif [ "$CLOCK" = wall ]; then
      secs=$(awk '{ print $1 }' "$times")
    else
      secs=$(awk '{ printf "%.3f", $2 + $3 }' "$times")
    fi
    kb=$(grep -Eo '^[0-9]+$' "$tf" | tail -n1 || true)
    [ -n "$kb" ] && [ "$kb" -gt "$PEAK_KB" ] && PEAK_KB=$kb
    if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then STATUS=timeout; break; fi
    if [ "$(stat -c %s "$out")" -ge $((cap_kb * 1024)) ]; then STATUS=output-cap; break; fi
    if [ "$rc" -gt 128 ]; then STATUS="signal $((rc - 128))"; break; fi
    if [ "$rc" -ne 0 ]; then STATUS="exit $rc"; break; fi
    if [ -z "$BEST" ] || awk -v a="$secs" -v b="$BEST" 'BEGIN { exit !(a < b) }'; then
      BEST=$secs
    fi
    awk -v a="$secs" 'BEGIN { exit !(a > 1) }' && break
  done
  OUT_BYTES=$(stat -c %s "$out")
  if [ "$STATUS" = ok ]; then
    # Nothing lost: the output is the input with only blanks and line ends changed.
    cmp -s <(tr -d ' \t\r\n' < "$in") <(tr -d ' \t\r\n' < "$out") || STATUS=LOST
  fi
  rm -f "$out"
}

# The cost of starting the program and the tools around it, taken off every
# time: the fastest of five runs on an empty input.
: > "$TMP/empty.html"
RUNS_WANTED=$RUNS
[ "$CLOCK" = instructions ] || RUNS=5
measure "$TMP/empty.html" "${ARGSETS[0]}"
RUNS=$RUNS_WANTED
OVERHEAD=$BEST
# seconds RAW: RAW less the start-up cost, at least a millisecond.
seconds() {
  if [ "$CLOCK" = instructions ]; then
    awk -v t="$1" -v o="$OVERHEAD" 'BEGIN { t -= o; if (t < 1) t = 1; printf "%d", t }'
  else
    awk -v t="$1" -v o="$OVERHEAD" 'BEGIN { t -= o; if (t < 0.001) t = 0.001; printf "%.3f", t }'
  fi
}

UNIT="s"
case "$CLOCK" in
  wall) CLOCK_TEXT="Seconds: wall-clock time" ;;
  instructions) CLOCK_TEXT="Instructions counted by valgrind (no peak memory under it)"; UNIT="instructions" ;;
  *) CLOCK_TEXT="Seconds: CPU time (user + system)" ;;
esac
echo "**tagloom scaling on one long line, $(date -u '+%Y-%m-%d %H:%M UTC')**"
echo
echo "Program: $TAGLOOM. Sizes: $SMALL and $LARGE bytes, one line each. $CLOCK_TEXT, the fastest of up to $RUNS runs, less $OVERHEAD $UNIT of start-up (measured on an empty input); limit ${TIMEOUT} s a run. Peak: resident set at the larger size."
echo
echo "| family | arguments | $UNIT at $SIZE | $UNIT at 2 × $SIZE | growth per doubling | peak MiB | peak / line | ≤ 8 MiB + 3 × line | output / input |"
echo "| --- | --- | ---: | ---: | ---: | ---: | ---: | --- | ---: |"

FAILED=()
UNCHECKED=()
for family in $SELECTED; do
  small_in=$(input "$family" "$SMALL")
  large_in=$(input "$family" "$LARGE")
  small_bytes=$(stat -c %s "$small_in")
  large_bytes=$(stat -c %s "$large_in")
  for args in "${ARGSETS[@]}"; do
    log "$family, $args"
    measure "$small_in" "$args"
    s1_status=$STATUS; s1=$BEST; [ "$s1_status" = ok ] && s1=$(seconds "$s1"); peak1=$PEAK_KB; out1=$OUT_BYTES
    s2_status=skipped; s2=""; peak=$peak1; out=$out1; bytes=$small_bytes
    if [ "$s1_status" = ok ]; then
      measure "$large_in" "$args"
      s2_status=$STATUS; s2=$BEST; [ "$s2_status" = ok ] && s2=$(seconds "$s2"); peak=$PEAK_KB; out=$OUT_BYTES; bytes=$large_bytes
    fi
    t1=$(describe "$s1_status" "$s1")
    t2=$(describe "$s2_status" "$s2")
    growth="-"
    if [ "$s1_status" = ok ] && [ "$s2_status" = ok ]; then
      growth=$(awk -v a="$s1" -v b="$s2" 'BEGIN { if (a <= 0) a = 0.001; printf "%.2f", b / a }')
    elif [ "$s1_status" = ok ] && [ "$s2_status" = timeout ]; then
      growth="> $(awk -v a="$s1" -v t="$TIMEOUT" 'BEGIN { if (a <= 0) a = 0.001; printf "%.1f", t / a }')"
    fi
    # Memory and output of the larger run, or of the smaller when the larger
    # did not run to its end.
    if [ "$s2_status" != ok ] && [ "$s1_status" = ok ]; then peak=$peak1; out=$out1; bytes=$small_bytes; fi
    at=""
    [ "$bytes" -eq "$small_bytes" ] && at=" (at $SIZE)"
    peak_mib=$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')
    per_byte=$(awk -v k="$peak" -v b="$bytes" 'BEGIN { printf "%.2f", k * 1024 / b }')
    within=$(awk -v k="$peak" -v b="$bytes" 'BEGIN { print (k * 1024 <= 8 * 1048576 + 3 * b) ? "yes" : "no" }')
    ratio="-"
    if [ "$s1_status" = ok ]; then
      ratio="$(awk -v o="$out" -v b="$bytes" 'BEGIN { printf "%.2f", o / b }')$at"
    fi
    if [ "$CLOCK" = instructions ]; then peak_mib="-"; at=""; per_byte="-"; within="-"; fi
    echo "| $family | \`$args\` | $t1 | $t2 | $growth | $peak_mib$at | $per_byte | $within | $ratio |"
    if [ "$s1_status" = output-cap ] || [ "$s2_status" = output-cap ]; then
      UNCHECKED+=("$family ($args)")
    elif [ "$s1_status" != ok ] || [ "$s2_status" != ok ] || [ "$within" = no ] ||
      awk -v a="$s1" -v b="$s2" -v io1=$((small_bytes + out1)) -v io2=$((large_bytes + OUT_BYTES)) \
        'BEGIN { if (a <= 0) a = 1; exit !(b / a > 1.15 * io2 / io1) }'; then
      FAILED+=("$family ($args)")
    fi
  done
done

if [ "$CHECK" -eq 1 ]; then
  echo
  [ ${#UNCHECKED[@]} -eq 0 ] || echo "scaling: output-bound, not checked: ${UNCHECKED[*]}"
  if [ ${#FAILED[@]} -gt 0 ]; then
    echo "scaling: not linear or not within the bound: ${FAILED[*]}" >&2
    exit 1
  fi
  echo "scaling: every family linear$([ "$CLOCK" = instructions ] || echo ' and within the memory bound')"
fi
