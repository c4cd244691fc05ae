#!/usr/bin/env bash
# The file modes on a tree of pages: the first N pages of the corpus (2,500 by
# default), each a file in its own folder as its package has it, checked with
# --check and formatted with -i, against one single-stream run of the filter
# over the same bytes concatenated; with --install-others also prettier --check
# and html-beautify over the same tree (npm, into <cache>/npm).
#
# Usage: bench/tree.sh [--pages N] [--runs N] [--other-runs N] [--install-others]
#                      [--skip-others] [--cache DIR]
# Prints a Markdown table; the raw hyperfine output goes to <cache>/results/.
set -euo pipefail
export LC_ALL=C

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${TAGLOOM_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tagloom-bench}"
PAGES=2500
RUNS=10
OTHER_RUNS=2
INSTALL_OTHERS=0
SKIP_OTHERS=0
while [ $# -gt 0 ]; do
  case "$1" in
    --pages) PAGES="$2"; shift 2 ;;
    --runs) RUNS="$2"; shift 2 ;;
    --other-runs) OTHER_RUNS="$2"; shift 2 ;;
    --install-others) INSTALL_OTHERS=1; shift ;;
    --skip-others) SKIP_OTHERS=1; shift ;;
    --cache) CACHE="$2"; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "tree.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

log() { echo "tree: $*" >&2; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

command -v hyperfine >/dev/null || as_root apt-get install -y -q hyperfine >/dev/null
NPM_PREFIX="$CACHE/npm"
if [ "$INSTALL_OTHERS" -eq 1 ] && { [ ! -x "$NPM_PREFIX/node_modules/.bin/prettier" ] ||
                                     [ ! -x "$NPM_PREFIX/node_modules/.bin/html-beautify" ]; }; then
  log "installing prettier and js-beautify into $NPM_PREFIX"
  mkdir -p "$NPM_PREFIX"
  npm install --prefix "$NPM_PREFIX" --no-audit --no-fund --silent prettier js-beautify >/dev/null ||
    log "npm install failed; the other formatters will be reported as missing"
fi

"$REPO/bench/make-corpus.sh" --cache "$CACHE"

# The tree, and the same files concatenated, built once.
TREE="$CACHE/tree-$PAGES"
STREAM="$CACHE/tree-$PAGES.html"
if [ ! -f "$TREE/.complete" ]; then
  log "building $TREE from the first $PAGES pages of the corpus"
  rm -rf "$TREE" "$STREAM"
  mkdir -p "$TREE"
  head -n "$PAGES" "$CACHE/files.txt" | while IFS= read -r page; do
    target="$TREE/${page#root/}"
    mkdir -p "$(dirname "$target")"
    cat "$CACHE/$page" > "$target"  # a copy of the content, never a link
  done
  head -n "$PAGES" "$CACHE/files.txt" | sed "s|^root/|$TREE/|" | tr '\n' '\0' | xargs -0 cat > "$STREAM"
  touch "$TREE/.complete"
fi

BUILD="$REPO/build-bench"
log "building tagloom (release) in $BUILD"
cmake -S "$REPO" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTAGLOOM_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target tagloom >/dev/null
TAGLOOM="$BUILD/tagloom"
COMMIT=$(git -C "$REPO" rev-parse --short HEAD)

found=$("$TAGLOOM" --check "$TREE" 2>&1 >/dev/null | tail -n 1 || true)
BYTES=$(stat -c %s "$STREAM")
log "tree: $found; $BYTES bytes"

LOAD=$(cut -d' ' -f1-3 /proc/loadavg)
OUT="$CACHE/results/tree-$(date -u +%Y%m%d-%H%M%S)"
mkdir -p "$OUT"
WORK="$CACHE/tree-work"

# median NAME RUNS PREPARE COMMAND: median seconds of COMMAND; PREPARE runs
# untimed before each run ("" for none).
median() {
  local name="$1" runs="$2" prepare="$3" cmd="$4" extra=()
  [ -n "$prepare" ] && extra=(--prepare "$prepare")
  hyperfine --style none --runs "$runs" --warmup 1 --ignore-failure "${extra[@]}" \
    --export-json "$OUT/$name.json" --command-name "$name" "$cmd" >"$OUT/$name.txt" 2>&1 || { echo "failed"; return; }
  jq '.results[0].median' "$OUT/$name.json"
}

declare -a ROWS
row() {  # row LABEL SECONDS
  local label="$1" s="$2"
  if [ "$s" = "failed" ] || [ -z "$s" ]; then
    ROWS+=("| $label | failed | | |")
  else
    ROWS+=("| $label | $(awk -v s="$s" 'BEGIN { printf "%.3f", s }') | $(awk -v b="$BYTES" -v s="$s" 'BEGIN { printf "%.1f", b / s / 1e6 }') | $(awk -v s="$s" -v r="$BASE" 'BEGIN { printf "%.2f", s / r }') |")
  fi
}

COPY="rm -rf '$WORK' && cp -r '$TREE' '$WORK'"
BASE=$(median stream "$RUNS" "" "'$TAGLOOM' 4t D D D < '$STREAM' > /dev/null")
row "tagloom 4t D D D < the same bytes > /dev/null (one pass, one stream)" "$BASE"
row "tagloom < the same bytes \| tagloom > /dev/null (two passes, two processes)" \
  "$(median stream2 "$RUNS" "" "'$TAGLOOM' 4t D D D < '$STREAM' | '$TAGLOOM' 4t D D D > /dev/null")"
row "tagloom --check -q tree/ ($(nproc) workers)" "$(median check "$RUNS" "" "'$TAGLOOM' --check -q '$TREE'")"
row "tagloom --check -q tree/ (one core: taskset -c 0)" \
  "$(median check1 "$RUNS" "" "taskset -c 0 '$TAGLOOM' --check -q '$TREE'")"
row "tagloom -i -q tree/ (on a fresh copy)" "$(median inplace "$RUNS" "$COPY" "'$TAGLOOM' -i -q '$WORK'")"

PRETTIER="$NPM_PREFIX/node_modules/.bin/prettier"
BEAUTIFY="$NPM_PREFIX/node_modules/.bin/html-beautify"
if [ "$SKIP_OTHERS" -eq 1 ]; then
  ROWS+=("| prettier --check, html-beautify | skipped | | |")
elif [ -x "$PRETTIER" ]; then
  # prettier has no parser for PHP without a plugin: its pages are left out.
  row "prettier --check tree/ (*.html, *.htm only) $("$PRETTIER" --version)" \
    "$(median prettier "$OTHER_RUNS" "" "cd '$TREE' && '$PRETTIER' --check --log-level silent '**/*.{html,htm}'")"
else
  ROWS+=("| prettier --check | not installed | | |")
fi
if [ "$SKIP_OTHERS" -eq 1 ]; then
  :
elif [ -x "$BEAUTIFY" ]; then
  # html-beautify has no check mode; given many files it replaces them.
  row "html-beautify on every file (in place, on a fresh copy) $("$BEAUTIFY" --version)" \
    "$(median beautify "$OTHER_RUNS" "$COPY" "cd '$WORK' && find . -type f -print0 | xargs -0 '$BEAUTIFY' > /dev/null")"
else
  ROWS+=("| html-beautify | not installed | | |")
fi
rm -rf "$WORK"

{
  echo "**tagloom on a tree of pages, $(date -u '+%Y-%m-%d %H:%M') UTC**"
  echo
  echo "Machine: $(nproc) cores, $(uname -r); tagloom commit $COMMIT, release build; load average before the run: $LOAD."
  echo "Tree: the first $PAGES pages of the corpus, $BYTES bytes; $found."
  echo
  echo "| run | median s | MB/s | × one stream |"
  echo "| --- | ---: | ---: | ---: |"
  printf '%s\n' "${ROWS[@]}"
  echo
  echo "Medians of hyperfine runs ($RUNS for tagloom, $OTHER_RUNS for the others). Raw data: $OUT."
} | tee "$OUT/table.md"
