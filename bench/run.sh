#!/usr/bin/env bash
# Measures tagloom side by side with plain copying, a trim-only loop and other
# HTML formatters on a corpus of real documentation pages, and prints a
# Markdown table (also written to the cache folder's results/). With
# --against, compares this build with another one instead.
#
# Usage: bench/run.sh [options]
#   --against TAGLOOM  compare this build with another tagloom program: wall
#                      and processor time (the two timed in turns), callgrind
#                      instructions per byte, one line against many, peak
#                      memory, start-up, and whether their output is the same
#                      (bench/same-output.sh); --runs is then the rounds
#   --install-others   install tidy and xmllint (apt-get) and html-beautify
#                      (npm, into the cache folder) before measuring
#   --runs N           timed runs of tagloom and the baselines (default 10)
#   --other-runs N     timed runs of each other formatter (default 3)
#   --timeout SEC      time limit of one run of another formatter (default 300)
#   --startup-runs N   runs of the 20-byte start-up check (default 300)
#   --skip-others      measure tagloom and the baselines only
#   --skip-big         skip the 1 GB memory check
#   --cache DIR        data folder (default $TAGLOOM_BENCH_CACHE, else
#                      ${XDG_CACHE_HOME:-$HOME/.cache}/tagloom-bench)
# Sizes and speeds are in MB = 1,000,000 bytes; memory in MiB.
set -euo pipefail
export LC_ALL=C

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${TAGLOOM_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tagloom-bench}"
RUNS=10
OTHER_RUNS=3
TIMEOUT=300
STARTUP_RUNS=300
INSTALL_OTHERS=0
SKIP_OTHERS=0
SKIP_BIG=0
AGAINST=""
while [ $# -gt 0 ]; do
  case "$1" in
    --install-others) INSTALL_OTHERS=1; shift ;;
    --runs) RUNS="$2"; shift 2 ;;
    --other-runs) OTHER_RUNS="$2"; shift 2 ;;
    --timeout) TIMEOUT="$2"; shift 2 ;;
    --startup-runs) STARTUP_RUNS="$2"; shift 2 ;;
    --skip-others) SKIP_OTHERS=1; shift ;;
    --skip-big) SKIP_BIG=1; shift ;;
    --cache) CACHE="$2"; shift 2 ;;
    --against) AGAINST="$2"; shift 2 ;;
    -h|--help) sed -n '2,24p' "$0"; exit 0 ;;
    *) echo "run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

log() { echo "bench: $*" >&2; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# --- Tools -------------------------------------------------------------------
need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v jq >/dev/null || need+=(jq)
[ -x /usr/bin/time ] || need+=(time)
[ -n "$AGAINST" ] && ! command -v valgrind >/dev/null && need+=(valgrind)
if [ "$INSTALL_OTHERS" -eq 1 ]; then
  command -v tidy >/dev/null || need+=(tidy)
  command -v xmllint >/dev/null || need+=(libxml2-utils)
fi
if [ ${#need[@]} -gt 0 ]; then
  log "installing ${need[*]}"
  as_root apt-get install -y -q "${need[@]}" >/dev/null ||
    { as_root apt-get update -q >/dev/null && as_root apt-get install -y -q "${need[@]}" >/dev/null; }
fi
NPM_PREFIX="$CACHE/npm"
if [ "$INSTALL_OTHERS" -eq 1 ] && [ ! -x "$NPM_PREFIX/node_modules/.bin/html-beautify" ]; then
  if command -v npm >/dev/null; then
    log "installing js-beautify into $NPM_PREFIX"
    mkdir -p "$NPM_PREFIX"
    npm install --prefix "$NPM_PREFIX" --no-audit --no-fund --silent js-beautify >/dev/null ||
      log "npm install js-beautify failed; html-beautify will be reported as missing"
  else
    log "npm not found; html-beautify will be reported as missing"
  fi
fi

# --- Data and build ----------------------------------------------------------
"$REPO/bench/make-corpus.sh" --cache "$CACHE"

BUILD="$REPO/build-bench"
log "building tagloom (release) in $BUILD"
cmake -S "$REPO" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTAGLOOM_BUILD_TESTS=OFF \
  -DTAGLOOM_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$BUILD" -j2 --target tagloom tagloom_trim_baseline >/dev/null

export TAGLOOM="$BUILD/tagloom"
export TRIM="$BUILD/bench/tagloom_trim_baseline"
export CORPUS="$CACHE/corpus.html"
export MULTI="$CACHE/multiline.html"
export MARKUP="$CACHE/markup.html"
export ONELINE="$CACHE/oneline.html"
export BIG="$CACHE/big.html"
export TINY="$CACHE/tiny.html"

STAMP="$(date -u +%Y%m%d-%H%M%S)"
OUT="$CACHE/results/$STAMP"
mkdir -p "$OUT"

# --- Measuring ---------------------------------------------------------------
size_of() { stat -c %s "$1"; }
fmt() { awk -v x="$1" -v p="$2" 'BEGIN { printf "%.*f", p, x }'; }

# median_of NAME RUNS WARMUP COMMAND: median seconds of COMMAND (a shell line)
# over RUNS timed runs; hyperfine subtracts the cost of starting the shell.
median_of() {
  local name="$1" runs="$2" warmup="$3" cmd="$4"
  hyperfine --style none --runs "$runs" --warmup "$warmup" --ignore-failure \
    --export-csv "$OUT/$name.csv" --command-name "$name" "$cmd" >"$OUT/$name.hyperfine.txt" 2>&1 || return 1
  awk -F, 'NR == 2 { print $4 }' "$OUT/$name.csv"
}

# interleaved ROUNDS TURN NAME COMMAND [NAME COMMAND ...]: times the commands
# one after the other, TURN runs each per round, ROUNDS rounds over, and sets
# MEDIAN[NAME], FASTEST[NAME] and SLOWEST[NAME] to each one's median, fastest
# and slowest seconds, and CPU[NAME] to the median over the rounds of its
# processor time (user and system); TURNS names the rounds' files.
# The machine's speed changes from minute to minute; taken in turns, the
# commands compared in a ratio see the same machine. One untimed round comes
# first. hyperfine subtracts the cost of starting the shell; HYPERFINE_EXTRA
# holds more of its options (-N: no shell).
declare -A MEDIAN FASTEST SLOWEST CPU
HYPERFINE_EXTRA=()
TURNS=""
JQ_MEDIAN='def median: sort | if length % 2 == 1 then .[length / 2 | floor] else (.[length / 2 - 1] + .[length / 2]) / 2 end;'

interleaved() {
  local rounds="$1" turn="$2" r n
  shift 2
  local names=() args=()
  while [ $# -gt 0 ]; do
    names+=("$1")
    args+=(--command-name "$1" "$2")
    shift 2
  done
  local base="$OUT/turns-${names[0]}"
  TURNS="$base"
  hyperfine --style none --runs "$turn" --ignore-failure "${HYPERFINE_EXTRA[@]}" "${args[@]}" \
    >/dev/null 2>&1 || return 1
  for ((r = 1; r <= rounds; r++)); do
    hyperfine --style none --runs "$turn" --ignore-failure "${HYPERFINE_EXTRA[@]}" \
      --export-json "$base-$r.json" "${args[@]}" >/dev/null 2>&1 || return 1
  done
  for n in "${names[@]}"; do
    MEDIAN[$n]=$(jq -s --arg n "$n" "$JQ_MEDIAN"' [.[].results[] | select(.command == $n) | .times[]] | median' \
      "$base"-*.json)
    FASTEST[$n]=$(jq -s --arg n "$n" '[.[].results[] | select(.command == $n) | .times[]] | min' "$base"-*.json)
    SLOWEST[$n]=$(jq -s --arg n "$n" '[.[].results[] | select(.command == $n) | .times[]] | max' "$base"-*.json)
    CPU[$n]=$(jq -s --arg n "$n" "$JQ_MEDIAN"' [.[].results[] | select(.command == $n) | .user + .system] | median' \
      "$base"-*.json)
  done
}

# round_ratio A B: over the rounds of the last interleaved timing (one run of
# each command a round), A's time divided by B's in the same round; prints
# the median, the lowest and the highest of these ratios.
round_ratio() {
  jq -rs --arg a "$1" --arg b "$2" "$JQ_MEDIAN"'
    [.[].results | (map(select(.command == $a))[0].mean) / (map(select(.command == $b))[0].mean)]
    | "\(median) \(min) \(max)"' "$TURNS"-*.json
}

# probe NAME LIMIT COMMAND: one run of COMMAND (which writes its result to
# standard output) under /usr/bin/time -v; sets PROBE_STATUS, PROBE_RSS_KB,
# PROBE_OUT_BYTES. A LIMIT of 0 means no time limit.
probe() {
  local name="$1" limit="$2" cmd="$3" rc
  local limiter=()
  [ "$limit" -gt 0 ] && limiter=(timeout -k 5 "$limit")
  set +e
  PROBE_OUT_BYTES=$(/usr/bin/time -v -o "$OUT/$name.time.txt" "${limiter[@]}" sh -c "$cmd" 2>"$OUT/$name.stderr.txt" | wc -c)
  rc=${PIPESTATUS[0]}
  set -e
  head -c 4000 "$OUT/$name.stderr.txt" > "$OUT/$name.stderr.head.txt"; rm -f "$OUT/$name.stderr.txt"
  PROBE_RSS_KB=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$OUT/$name.time.txt")
  if [ "$limit" -gt 0 ] && { [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; }; then
    PROBE_STATUS="timed out (> ${limit} s)"
  elif [ "$rc" -gt 128 ]; then
    PROBE_STATUS="failed (signal $((rc - 128)))"
  elif [ "$PROBE_OUT_BYTES" -eq 0 ]; then
    PROBE_STATUS="failed (no output, exit $rc)"
  elif [ "$rc" -ne 0 ]; then
    PROBE_STATUS="ok (exit $rc)"
  else
    PROBE_STATUS="ok"
  fi
}

# --- Figures and their formats ----------------------------------------------
CORPUS_BYTES=$(size_of "$CORPUS")
MULTI_BYTES=$(size_of "$MULTI")
ONE_BYTES=$(size_of "$ONELINE")
LONGEST=$(awk -F': ' '/^longest line of corpus.html/ { print $2 + 0 }' "$CACHE/manifest.txt")
# per_byte_ratio T1 BYTES1 T2 BYTES2: the time per byte of the first over the second.
per_byte_ratio() { awk -v o="$1" -v ob="$2" -v m="$3" -v mb="$4" 'BEGIN { print (o / ob) / (m / mb) }'; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
mb() { fmt "$(awk -v b="$1" 'BEGIN { print b / 1e6 }')" 1; }
mib() { fmt "$(awk -v k="$1" 'BEGIN { print k / 1024 }')" 1; }
ms() { fmt "$(awk -v t="$1" 'BEGIN { print t * 1000 }')" 2; }
# limit_mib LINE_BYTES: 8 MiB plus the longest input line.
limit_mib() { awk -v l="$1" 'BEGIN { printf "%.1f", 8 + l / 1048576 }'; }
verdict() { if [ "$1" -eq 1 ]; then echo met; else echo "**missed**"; fi; }
le() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }' && echo 1 || echo 0; }

CPU=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
MEM=$(awk '/^MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
COMMIT=$(git -C "$REPO" rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$REPO" diff --quiet HEAD 2>/dev/null || COMMIT="$COMMIT (with uncommitted changes)"
SOURCE=$(git -C "$REPO" log -1 --format=%h -- src CMakeLists.txt 2>/dev/null || echo unknown)
version_of() { "$@" 2>&1 | head -n 1 || true; }
# about_run: the machine, the build and the corpus, for the head of a table.
about_run() {
  echo "Machine: $(nproc) cores ($CPU), $MEM, $(uname -sr), $(version_of c++ --version)."
  echo "tagloom commit $COMMIT (program source as of $SOURCE), release build. Corpus: $(mb "$CORPUS_BYTES") MB,"\
       "$(awk -F': ' '/^pages/ { print $2 }' "$CACHE/manifest.txt") pages, longest line $LONGEST bytes,"\
       "sha256 $(awk -F'sha256=' '/^corpus.html sha256/ { print substr($2, 1, 12) }' "$CACHE/manifest.txt")…"
}

# --- Two builds side by side -------------------------------------------------
# With --against, this build and the other are measured on the same inputs,
# each comparison timed in turns, and a table of the two replaces the usual
# one. Everything runs 4t D D D.
if [ -n "$AGAINST" ]; then
  export OTHER="$AGAINST"
  [ -x "$OTHER" ] || { echo "run.sh: $OTHER is not a program" >&2; exit 2; }
  TURN=$(( (STARTUP_RUNS + 9) / 10 ))

  log "timing both builds and cat | cat on the corpus in turns, $RUNS rounds"
  export IN="$CORPUS"
  interleaved "$RUNS" 1 \
    this '{ "$TAGLOOM" 4t D D D < "$IN" ; } > /dev/null 2>&1' \
    other '{ "$OTHER" 4t D D D < "$IN" ; } > /dev/null 2>&1' \
    cat '{ cat < "$IN" | cat ; } > /dev/null 2>&1' || { log "timing the corpus failed"; exit 1; }
  read -r SPEED SPEED_LOW SPEED_HIGH <<<"$(round_ratio other this)"

  log "timing both builds on markup.html in turns, $RUNS rounds"
  export IN="$MARKUP"
  interleaved "$RUNS" 1 \
    this-markup '{ "$TAGLOOM" 4t D D D < "$IN" ; } > /dev/null 2>&1' \
    other-markup '{ "$OTHER" 4t D D D < "$IN" ; } > /dev/null 2>&1' || { log "timing markup.html failed"; exit 1; }
  read -r MSPEED MSPEED_LOW MSPEED_HIGH <<<"$(round_ratio other-markup this-markup)"

  log "counting instructions (callgrind)"
  # instructions NAME PROGRAM FILE: instructions per byte of FILE, of every
  # thread of PROGRAM. Exact for a single thread; a build with a second
  # thread varies in the fourth digit.
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$OUT/$1.callgrind" "$2" 4t D D D < "$3" > /dev/null \
      2> "$OUT/$1.valgrind.txt"
    awk -v b="$(size_of "$3")" '/Collected :/ { print $NF / b }' "$OUT/$1.valgrind.txt"
  }
  IPB_THIS=$(instructions this-callgrind "$TAGLOOM" "$MULTI")
  IPB_OTHER=$(instructions other-callgrind "$OTHER" "$MULTI")
  IPB_ONE_THIS=$(instructions this-oneline-callgrind "$TAGLOOM" "$ONELINE")
  IPB_ONE_OTHER=$(instructions other-oneline-callgrind "$OTHER" "$ONELINE")
  # The first 10 MB are not the whole corpus: its later packages hold longer
  # lines and more tags per line.
  IPB_CORPUS_THIS=$(instructions this-corpus-callgrind "$TAGLOOM" "$CORPUS")
  IPB_CORPUS_OTHER=$(instructions other-corpus-callgrind "$OTHER" "$CORPUS")
  IPB_MARKUP_THIS=$(instructions this-markup-callgrind "$TAGLOOM" "$MARKUP")
  IPB_MARKUP_OTHER=$(instructions other-markup-callgrind "$OTHER" "$MARKUP")

  log "timing the single-line page and its many-line twin in turns, $RUNS rounds"
  interleaved "$RUNS" 1 \
    this-multiline '"$TAGLOOM" 4t D D D < "$MULTI" > /dev/null' \
    this-oneline '"$TAGLOOM" 4t D D D < "$ONELINE" > /dev/null' \
    other-multiline '"$OTHER" 4t D D D < "$MULTI" > /dev/null' \
    other-oneline '"$OTHER" 4t D D D < "$ONELINE" > /dev/null' || { log "timing the single-line page failed"; exit 1; }
  # one_vs_many BUILD: the per-byte ratio of the medians, then its lowest and
  # highest over the rounds.
  one_vs_many() {
    local r low high scale
    scale=$(div "$MULTI_BYTES" "$ONE_BYTES")
    read -r _ low high <<<"$(round_ratio "$1-oneline" "$1-multiline")"
    r=$(per_byte_ratio "${MEDIAN[$1-oneline]}" "$ONE_BYTES" "${MEDIAN[$1-multiline]}" "$MULTI_BYTES")
    echo "$r $(awk -v x="$low" -v s="$scale" 'BEGIN { print x * s }') $(awk -v x="$high" -v s="$scale" 'BEGIN { print x * s }')"
  }
  read -r ONE_THIS ONE_THIS_LOW ONE_THIS_HIGH <<<"$(one_vs_many this)"
  read -r ONE_OTHER ONE_OTHER_LOW ONE_OTHER_HIGH <<<"$(one_vs_many other)"

  log "measuring peak memory"
  # rss NAME FILE PROGRAM: peak resident KiB of PROGRAM 4t D D D on FILE,
  # and the page faults of the run (a first touch of each fresh page).
  rss() {
    export IN="$2" RUN="$3"
    probe "$1" 0 '"$RUN" 4t D D D < "$IN"'
    echo "$PROBE_RSS_KB $(awk -F': ' '/Minor \(reclaiming a frame\) page faults/ { print $2 }' "$OUT/$1.time.txt")"
  }
  read -r RSS_THIS FAULTS_THIS <<<"$(rss this-rss "$CORPUS" "$TAGLOOM")"
  read -r RSS_OTHER FAULTS_OTHER <<<"$(rss other-rss "$CORPUS" "$OTHER")"
  read -r RSS_ONE_THIS FAULTS_ONE_THIS <<<"$(rss this-oneline-rss "$ONELINE" "$TAGLOOM")"
  read -r RSS_ONE_OTHER FAULTS_ONE_OTHER <<<"$(rss other-oneline-rss "$ONELINE" "$OTHER")"

  log "measuring start-up in turns"
  interleaved 10 "$TURN" \
    startup-this '"$TAGLOOM" 4t D D D < "$TINY" > /dev/null' \
    startup-other '"$OTHER" 4t D D D < "$TINY" > /dev/null' \
    startup-cat 'cat < "$TINY" > /dev/null' || { log "timing start-up failed"; exit 1; }
  HYPERFINE_EXTRA=(-N)
  interleaved 10 "$TURN" startup-direct-this "$TAGLOOM 4t D D D" startup-direct-other "$OTHER 4t D D D" \
    startup-direct-cat cat || { log "timing start-up failed"; exit 1; }
  HYPERFINE_EXTRA=()

  log "comparing the output of the two builds (bench/same-output.sh)"
  SAME_STATUS=0
  "$REPO/bench/same-output.sh" "$TAGLOOM" "$OTHER" > "$OUT/same-output.txt" 2>&1 || SAME_STATUS=$?
  SAME=$(tail -n 1 "$OUT/same-output.txt" | sed 's/^same-output: //')
  [ "$SAME_STATUS" -eq 0 ] || SAME="$SAME **Differences: see $OUT/same-output.txt.**"

  # --- The table of the two builds.
  cells() { local c; printf '|'; for c in "$@"; do printf ' %s |' "$c"; done; printf '\n'; }
  # times NAME: "median (fastest–slowest)" in seconds.
  times() { echo "$(fmt "${MEDIAN[$1]}" 3) ($(fmt "${FASTEST[$1]}" 3)–$(fmt "${SLOWEST[$1]}" 3))"; }
  range() { echo "$(fmt "$1" "$3")–$(fmt "$2" "$3")"; }
  # speed NAME: MB/s of the median on the corpus, and × cat | cat.
  speed() { echo "$(fmt "$(awk -v b="$CORPUS_BYTES" -v t="${MEDIAN[$1]}" 'BEGIN { print b / 1e6 / t }')" 0) MB/s, $(ratio cat "$1" 2) × cat \| cat"; }
  # startup NAME CAT: the median in ms and its ratio to cat's.
  startup() { echo "$(ms "${MEDIAN[$1]}") ms, $(fmt "$(div "${MEDIAN[$1]}" "${MEDIAN[$2]}")" 2) × cat"; }
  # ratio A B DIGITS: A's median over B's.
  ratio() { fmt "$(div "${MEDIAN[$1]}" "${MEDIAN[$2]}")" "$3"; }
  cpu_one_vs_many() { per_byte_ratio "${CPU[$1-oneline]}" "$ONE_BYTES" "${CPU[$1-multiline]}" "$MULTI_BYTES"; }
  # check MEASURED LIMIT TEXT: "TEXT: met" when MEASURED <= LIMIT.
  check() { echo "$3: $(verdict "$(le "$1" "$2")")"; }

  THROUGHPUT=$(div "${MEDIAN[other]}" "${MEDIAN[this]}")
  IPB_RATIO=$(div "$IPB_THIS" "$IPB_OTHER")
  IPB_CORPUS_RATIO=$(div "$IPB_CORPUS_THIS" "$IPB_CORPUS_OTHER")
  MTHROUGHPUT=$(div "${MEDIAN[other-markup]}" "${MEDIAN[this-markup]}")
  IPB_MARKUP_RATIO=$(div "$IPB_MARKUP_THIS" "$IPB_MARKUP_OTHER")
  L_CORPUS=$(limit_mib "$LONGEST")
  L_ONE=$(limit_mib "$ONE_BYTES")
  S_SH=$(div "${MEDIAN[startup-this]}" "${MEDIAN[startup-cat]}")
  S_DIRECT=$(div "${MEDIAN[startup-direct-this]}" "${MEDIAN[startup-direct-cat]}")
  {
    echo "### tagloom: this build against another, $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo
    about_run
    echo "This build: $TAGLOOM. Other: $OTHER ($(version_of "$OTHER" --version))."
    echo
    cells figure "this build" "other build" "this ÷ other" "target for this build"
    cells --- ---: ---: ---: ---
    cells "corpus, wall s: median (fastest–slowest), $RUNS rounds" "$(times this)" "$(times other)" "$(ratio this other 3)" ""
    cells "corpus, throughput of the medians" "$(speed this)" "$(speed other)" \
      "**$(fmt "$THROUGHPUT" 3)** (by round: median $(fmt "$SPEED" 3), $(range "$SPEED_LOW" "$SPEED_HIGH" 3))" \
      "$(check 0.8 "$THROUGHPUT" "≥ 0.8")"
    cells "corpus, processor s (user + system), median" "$(fmt "${CPU[this]}" 3)" "$(fmt "${CPU[other]}" 3)" \
      "$(fmt "$(div "${CPU[this]}" "${CPU[other]}")" 3)" ""
    cells "instructions per byte, multiline.html" "$(fmt "$IPB_THIS" 2)" "$(fmt "$IPB_OTHER" 2)" \
      "**$(fmt "$IPB_RATIO" 3)**" "$(check "$IPB_RATIO" 1.10 "≤ 1.10")"
    cells "instructions per byte, corpus" "$(fmt "$IPB_CORPUS_THIS" 2)" "$(fmt "$IPB_CORPUS_OTHER" 2)" \
      "**$(fmt "$IPB_CORPUS_RATIO" 3)**" "$(check "$IPB_CORPUS_RATIO" 1.10 "≤ 1.10")"
    cells "markup.html, wall s: median (fastest–slowest)" "$(times this-markup)" "$(times other-markup)" \
      "$(ratio this-markup other-markup 3)" ""
    cells "markup.html, throughput of the medians" "" "" \
      "**$(fmt "$MTHROUGHPUT" 3)** (by round: median $(fmt "$MSPEED" 3), $(range "$MSPEED_LOW" "$MSPEED_HIGH" 3))" \
      "$(check 0.8 "$MTHROUGHPUT" "≥ 0.8")"
    cells "instructions per byte, markup.html" "$(fmt "$IPB_MARKUP_THIS" 2)" "$(fmt "$IPB_MARKUP_OTHER" 2)" \
      "**$(fmt "$IPB_MARKUP_RATIO" 3)**" "$(check "$IPB_MARKUP_RATIO" 1.10 "≤ 1.10")"
    cells "one line vs many: time per byte, oneline.html ÷ multiline.html (lowest–highest round)" \
      "$(fmt "$ONE_THIS" 2) × ($(range "$ONE_THIS_LOW" "$ONE_THIS_HIGH" 2))" \
      "$(fmt "$ONE_OTHER" 2) × ($(range "$ONE_OTHER_LOW" "$ONE_OTHER_HIGH" 2))" \
      "$(fmt "$(div "$ONE_THIS" "$ONE_OTHER")" 2)" "$(check "$ONE_THIS" 3 "≤ 3 ×")"
    cells "multiline.html, median s (processor s)" \
      "$(fmt "${MEDIAN[this-multiline]}" 4) ($(fmt "${CPU[this-multiline]}" 4))" \
      "$(fmt "${MEDIAN[other-multiline]}" 4) ($(fmt "${CPU[other-multiline]}" 4))" \
      "$(ratio this-multiline other-multiline 2)" ""
    cells "oneline.html, median s (processor s)" \
      "$(fmt "${MEDIAN[this-oneline]}" 4) ($(fmt "${CPU[this-oneline]}" 4))" \
      "$(fmt "${MEDIAN[other-oneline]}" 4) ($(fmt "${CPU[other-oneline]}" 4))" \
      "$(ratio this-oneline other-oneline 2)" ""
    cells "one line vs many, by processor time" "$(fmt "$(cpu_one_vs_many this)" 2) ×" \
      "$(fmt "$(cpu_one_vs_many other)" 2) ×" "" ""
    cells "one line vs many, by instructions per byte" "$(fmt "$(div "$IPB_ONE_THIS" "$IPB_THIS")" 2) ×" \
      "$(fmt "$(div "$IPB_ONE_OTHER" "$IPB_OTHER")" 2) ×" "" ""
    cells "page faults, corpus / single-line page" "$FAULTS_THIS / $FAULTS_ONE_THIS" \
      "$FAULTS_OTHER / $FAULTS_ONE_OTHER" "" ""
    cells "peak RSS on the corpus, MiB" "$(mib "$RSS_THIS")" "$(mib "$RSS_OTHER")" \
      "$(fmt "$(div "$RSS_THIS" "$RSS_OTHER")" 2)" "$(check "$(mib "$RSS_THIS")" "$L_CORPUS" "≤ $L_CORPUS")"
    cells "peak RSS on the single-line page, MiB" "$(mib "$RSS_ONE_THIS")" "$(mib "$RSS_ONE_OTHER")" \
      "$(fmt "$(div "$RSS_ONE_THIS" "$RSS_ONE_OTHER")" 2)" "$(check "$(mib "$RSS_ONE_THIS")" "$L_ONE" "≤ $L_ONE")"
    cells "start-up, tiny.html through sh, median" "$(startup startup-this startup-cat)" \
      "$(startup startup-other startup-cat)" "$(ratio startup-this startup-other 2)" \
      "$(check "$S_SH" 1.5 "≤ 1.5 × cat")"
    cells "start-up, empty input, no shell, median" "$(startup startup-direct-this startup-direct-cat)" \
      "$(startup startup-direct-other startup-direct-cat)" \
      "$(ratio startup-direct-this startup-direct-other 2)" \
      "$(check "$S_DIRECT" 1.5 "≤ 1.5 × cat")"
    echo
    echo "Output of the two builds (bench/same-output.sh): $SAME"
    echo
    echo "Wall times are hyperfine's (shell start-up subtracted), each comparison timed in turns, one run of each"\
         "program a round (start-up: ten rounds of $TURN runs each). In bold, the ratio of the corpus medians"\
         "(above 1: this build is faster) and of the instructions; \"by round\" takes the ratio within each round."\
         "Processor time: hyperfine's user and system time of each run. Instructions: callgrind, all threads."\
         "Peak RSS and page faults: one run under /usr/bin/time -v. Raw data: $OUT."
  } > "$OUT/compare.md"
  cp "$OUT/compare.md" "$CACHE/results/latest-compare.md"
  cat "$OUT/compare.md"
  exit 0
fi

ROWS=()
CAT_MEDIAN=""
TAGLOOM_MEDIAN=""
TAGLOOM_RSS_KB=""

# row NAME LABEL RUNS LIMIT COMMAND: probe, then time, one tool on the corpus.
# COMMAND reads "$IN" and writes to standard output.
row() {
  local name="$1" label="$2" runs="$3" limit="$4" cmd="$5" median mbs ratio rss outmb
  log "measuring $label"
  export IN="$CORPUS"
  probe "$name" "$limit" "$cmd"
  rss=$(fmt "$(awk -v k="${PROBE_RSS_KB:-0}" 'BEGIN { print k / 1024 }')" 1)
  outmb=$(fmt "$(awk -v b="$PROBE_OUT_BYTES" 'BEGIN { print b / 1e6 }')" 1)
  if [[ "$PROBE_STATUS" == timed* ]]; then
    ROWS+=("| $label | - | - | - | - | - | $PROBE_STATUS |")
    return
  fi
  if [[ "$PROBE_STATUS" != ok* ]]; then
    ROWS+=("| $label | - | - | - | $rss | $outmb | $PROBE_STATUS |")
    return
  fi
  local timed="{ $cmd ; } > /dev/null 2>&1"
  [ "$limit" -gt 0 ] && timed="timeout -k 5 $limit sh -c '{ $cmd ; } > /dev/null 2>&1'"
  if [ -n "${MEDIAN[$name]:-}" ]; then
    median="${MEDIAN[$name]}"
  elif ! median=$(median_of "$name" "$runs" 0 "$timed"); then
    ROWS+=("| $label | - | - | - | $rss | $outmb | failed under hyperfine |")
    return
  fi
  mbs=$(awk -v b="$CORPUS_BYTES" -v t="$median" 'BEGIN { print b / 1e6 / t }')
  [ "$name" = cat ] && CAT_MEDIAN="$median"
  if [ "$name" = tagloom ]; then TAGLOOM_MEDIAN="$median"; TAGLOOM_RSS_KB="$PROBE_RSS_KB"; fi
  ratio="-"
  [ -n "$CAT_MEDIAN" ] && ratio=$(fmt "$(awk -v c="$CAT_MEDIAN" -v t="$median" 'BEGIN { print c / t }')" 3)
  ROWS+=("| $label | $(fmt "$median" 3) | $(fmt "$mbs" 1) | $ratio | $rss | $outmb | $PROBE_STATUS, $runs runs |")
}

# The baselines and tagloom, timed in turns. cat | cat goes first: the
# others' ratios use it.
log "timing tagloom and the baselines in turns"
export IN="$CORPUS"
interleaved "$RUNS" 1 \
  cat '{ cat < "$IN" | cat ; } > /dev/null 2>&1' \
  trim '{ "$TRIM" < "$IN" ; } > /dev/null 2>&1' \
  tagloom '{ "$TAGLOOM" 4t D D D < "$IN" ; } > /dev/null 2>&1' \
  tagloom-pipe '{ cat < "$IN" | "$TAGLOOM" 4t D D D | cat ; } > /dev/null 2>&1' ||
  log "timing in turns failed; timing one tool at a time"
row cat 'cat \| cat' "$RUNS" 0 'cat < "$IN" | cat'
row trim 'trim-only loop' "$RUNS" 0 '"$TRIM" < "$IN"'
row tagloom 'tagloom 4t D D D' "$RUNS" 0 '"$TAGLOOM" 4t D D D < "$IN"'
# The same between two pipes, as cat | cat moves its bytes.
row tagloom-pipe 'cat \| tagloom 4t D D D \| cat' "$RUNS" 0 'cat < "$IN" | "$TAGLOOM" 4t D D D | cat'

# Other formatters, when installed; their complaints about the markup go to
# /dev/null with the rest of their output.
HTML_BEAUTIFY="$(command -v html-beautify || true)"
[ -z "$HTML_BEAUTIFY" ] && [ -x "$NPM_PREFIX/node_modules/.bin/html-beautify" ] &&
  HTML_BEAUTIFY="$NPM_PREFIX/node_modules/.bin/html-beautify"
export HTML_BEAUTIFY
if [ "$SKIP_OTHERS" -eq 0 ]; then
  if command -v xmllint >/dev/null; then
    row xmllint 'xmllint --html --format' "$OTHER_RUNS" "$TIMEOUT" 'xmllint --html --format - < "$IN"'
  else
    ROWS+=("| xmllint --html --format | - | - | - | - | - | not installed |")
  fi
  if command -v tidy >/dev/null; then
    row tidy 'tidy -i' "$OTHER_RUNS" "$TIMEOUT" 'tidy -i < "$IN"'
  else
    ROWS+=("| tidy -i | - | - | - | - | - | not installed |")
  fi
  if [ -n "$HTML_BEAUTIFY" ]; then
    row html-beautify 'html-beautify' "$OTHER_RUNS" "$TIMEOUT" '"$HTML_BEAUTIFY" -f - < "$IN"'
  else
    ROWS+=("| html-beautify | - | - | - | - | - | not installed |")
  fi
fi

# Per-byte cost of one long line against the same markup over many lines.
log "measuring the single-line page"
interleaved "$RUNS" 1 \
  tagloom-multiline '"$TAGLOOM" 4t D D D < "$MULTI" > /dev/null' \
  tagloom-oneline '"$TAGLOOM" 4t D D D < "$ONELINE" > /dev/null' \
  trim-multiline '"$TRIM" < "$MULTI" > /dev/null' \
  trim-oneline '"$TRIM" < "$ONELINE" > /dev/null' || { log "timing the single-line page failed"; exit 1; }
M_MULTI="${MEDIAN[tagloom-multiline]}"
M_ONE="${MEDIAN[tagloom-oneline]}"
T_MULTI="${MEDIAN[trim-multiline]}"
T_ONE="${MEDIAN[trim-oneline]}"
ONELINE_RATIO=$(per_byte_ratio "$M_ONE" "$ONE_BYTES" "$M_MULTI" "$MULTI_BYTES")
TRIM_ONELINE_RATIO=$(per_byte_ratio "$T_ONE" "$ONE_BYTES" "$T_MULTI" "$MULTI_BYTES")
export IN="$ONELINE"
probe tagloom-oneline-rss 0 '"$TAGLOOM" 4t D D D < "$IN"'
ONELINE_RSS_KB="$PROBE_RSS_KB"

# Peak memory on the 1 GB stream.
BIG_LINE=""
if [ "$SKIP_BIG" -eq 0 ]; then
  log "measuring memory on the 1 GB stream"
  export IN="$BIG"
  probe tagloom-big 0 '"$TAGLOOM" 4t D D D < "$IN"'
  BIG_RSS_KB="$PROBE_RSS_KB"
  BIG_STATUS="$PROBE_STATUS"
  BIG_WALL=$(awk -F'): ' '/Elapsed \(wall clock\)/ { print $2 }' "$OUT/tagloom-big.time.txt")
fi

# Start-up on a 20-byte page. The page reaches standard input through a
# shell, whose own start-up hyperfine measures and subtracts; starting a
# process costs milliseconds on some virtual machines, so this is noisy. The
# second pair runs the programs directly (no shell) on empty input.
log "measuring start-up"
# Both pairs are timed in turns, ten rounds of a tenth of the runs each.
TURN=$(( (STARTUP_RUNS + 9) / 10 ))
interleaved 10 "$TURN" \
  startup-tagloom '"$TAGLOOM" 4t D D D < "$TINY" > /dev/null' \
  startup-cat 'cat < "$TINY" > /dev/null' || { log "timing start-up failed"; exit 1; }
HYPERFINE_EXTRA=(-N)
interleaved 10 "$TURN" startup-direct-tagloom "$TAGLOOM 4t D D D" startup-direct-cat cat ||
  { log "timing start-up failed"; exit 1; }
HYPERFINE_EXTRA=()
S_TAGLOOM="${MEDIAN[startup-tagloom]}"
S_CAT="${MEDIAN[startup-cat]}"
N_TAGLOOM="${MEDIAN[startup-direct-tagloom]}"
N_CAT="${MEDIAN[startup-direct-cat]}"

# --- Report ------------------------------------------------------------------
{
  echo "### tagloom benchmark, $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo
  about_run
  echo
  echo "| tool | median s | MB/s | × cat \\| cat | peak RSS MiB | output MB | status |"
  echo "| --- | ---: | ---: | ---: | ---: | ---: | --- |"
  printf '%s\n' "${ROWS[@]}"
  echo
  echo "| check | measured | target | |"
  echo "| --- | --- | --- | --- |"
  if [ -n "$TAGLOOM_MEDIAN" ] && [ -n "$CAT_MEDIAN" ]; then
    R=$(awk -v c="$CAT_MEDIAN" -v t="$TAGLOOM_MEDIAN" 'BEGIN { print c / t }')
    echo "| throughput on the corpus | $(fmt "$R" 3) × cat \\| cat | against an earlier build: --against | |"
  fi
  echo "| per-byte cost, one line vs many ($(fmt "$(awk -v b="$ONE_BYTES" 'BEGIN { print b / 1e6 }')" 1) MB) | $(fmt "$ONELINE_RATIO" 2) × (trim-only loop: $(fmt "$TRIM_ONELINE_RATIO" 2) ×; medians $(fmt "$M_ONE" 4) s vs $(fmt "$M_MULTI" 4) s) | ≤ 3 × | $(verdict "$(le "$ONELINE_RATIO" 3)") |"
  if [ -n "$TAGLOOM_RSS_KB" ]; then
    L=$(limit_mib "$LONGEST")
    echo "| peak RSS on the corpus | $(mib "$TAGLOOM_RSS_KB") MiB | ≤ $L MiB | $(verdict "$(le "$(mib "$TAGLOOM_RSS_KB")" "$L")") |"
  fi
  L=$(limit_mib "$ONE_BYTES")
  echo "| peak RSS on the single-line page | $(mib "$ONELINE_RSS_KB") MiB | ≤ $L MiB | $(verdict "$(le "$(mib "$ONELINE_RSS_KB")" "$L")") |"
  if [ "$SKIP_BIG" -eq 0 ]; then
    L=$(limit_mib "$LONGEST")
    echo "| peak RSS on the $(fmt "$(awk -v b="$(size_of "$BIG")" 'BEGIN { print b / 1e9 }')" 2) GB stream | $(mib "$BIG_RSS_KB") MiB ($BIG_STATUS, $BIG_WALL wall) | ≤ $L MiB | $(verdict "$(le "$(mib "$BIG_RSS_KB")" "$L")") |"
  fi
  SR=$(awk -v t="$S_TAGLOOM" -v c="$S_CAT" 'BEGIN { print t / c }')
  echo "| start-up, 20-byte page (through sh) | median $(ms "$S_TAGLOOM") ms vs cat $(ms "$S_CAT") ms ($(fmt "$SR" 2) ×) | ≤ 1.5 × cat | $(verdict "$(le "$SR" 1.5)") |"
  NR_=$(awk -v t="$N_TAGLOOM" -v c="$N_CAT" 'BEGIN { print t / c }')
  echo "| start-up, empty input (no shell) | median $(ms "$N_TAGLOOM") ms vs cat $(ms "$N_CAT") ms ($(fmt "$NR_" 2) ×); fastest $(ms "${FASTEST[startup-direct-tagloom]}") vs $(ms "${FASTEST[startup-direct-cat]}") ms | ≤ 1.5 × cat | $(verdict "$(le "$NR_" 1.5)") |"
  echo
  echo "Medians of hyperfine runs (shell start-up subtracted); the tools of each comparison are timed in turns, round after round. Peak RSS and output size from one run under /usr/bin/time -v."
  echo "Other formatters run with a limit of $TIMEOUT s per run. Raw data: $OUT."
} > "$OUT/table.md"

cp "$OUT/table.md" "$CACHE/results/latest.md"
cat "$OUT/table.md"
