#!/usr/bin/env bash
# Counts the pages that one pass of a tagloom build leaves as a fixed point:
# each page is formatted, the result formatted again, and the two compared.
# The pages that change are sorted by what changed, so that two builds can
# be compared page for page.
#
# Usage: bench/fixed-points.sh [-v] TAGLOOM [-a "UNITS INDENT BREAK VERBATIM"]... [PAGE...]
#   Without pages: every page of the benchmark corpus (files.txt in the cache
#   folder, see make-corpus.sh) and every input in tests/data/documents.
#   Without -a: the arguments 4t D D D.
#   -v lists each page that changes, with its cause and first changed line.
# Causes, the first that fits:
#   trailing   only blanks at the ends of lines differ
#   leading    only the blanks in front of lines differ (same line breaks)
#   breaks     the lines are broken elsewhere
set -euo pipefail
export LC_ALL=C

VERBOSE=0
if [ "${1:-}" = -v ]; then VERBOSE=1; shift; fi
if [ $# -lt 1 ]; then sed -n '6,10p' "$0" >&2; exit 2; fi
TAGLOOM="$1"
shift
ARG_SETS=()
while [ $# -gt 0 ] && [ "$1" = -a ]; do
  ARG_SETS+=("$2")
  shift 2
done
[ ${#ARG_SETS[@]} -gt 0 ] || ARG_SETS=("4t D D D")

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${TAGLOOM_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tagloom-bench}"
PAGES=("$@")
if [ ${#PAGES[@]} -eq 0 ]; then
  if [ -f "$CACHE/files.txt" ]; then
    while IFS= read -r page; do PAGES+=("$CACHE/$page"); done < "$CACHE/files.txt"
  fi
  for doc in "$REPO"/tests/data/documents/*.html; do
    case "$doc" in *.expected.html) ;; *) PAGES+=("$doc") ;; esac
  done
fi

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# Lines without their trailing blanks, and without any blanks at either end.
no_trailing() { sed 's/[ \t\r]*$//' "$1"; }
no_blanks() { sed 's/^[ \t]*//; s/[ \t\r]*$//' "$1"; }

for args in "${ARG_SETS[@]}"; do
  read -r -a argv <<< "$args"
  total=0 same=0 trailing=0 leading=0 breaks=0
  for page in "${PAGES[@]}"; do
    total=$((total + 1))
    "$TAGLOOM" "${argv[@]}" < "$page" > "$TMP/once" 2>/dev/null || true
    "$TAGLOOM" "${argv[@]}" < "$TMP/once" > "$TMP/twice" 2>/dev/null || true
    if cmp -s "$TMP/once" "$TMP/twice"; then
      same=$((same + 1))
      continue
    fi
    if [ "$(no_trailing "$TMP/once" | md5sum)" = "$(no_trailing "$TMP/twice" | md5sum)" ]; then
      cause=trailing
      trailing=$((trailing + 1))
    elif [ "$(no_blanks "$TMP/once" | md5sum)" = "$(no_blanks "$TMP/twice" | md5sum)" ]; then
      cause=leading
      leading=$((leading + 1))
    else
      cause=breaks
      breaks=$((breaks + 1))
    fi
    if [ $VERBOSE -eq 1 ]; then
      line=$( (cmp "$TMP/once" "$TMP/twice" 2>/dev/null || true) | sed -n 's/.* line \([0-9]*\).*/\1/p')
      printf '  %-8s %s:%s\n' "$cause" "${page#"$CACHE"/}" "$line"
    fi
  done
  printf '%s: %d pages, %d unchanged by a second pass; changed: %d trailing blanks, %d leading blanks, %d line breaks\n' \
    "$args" "$total" "$same" "$trailing" "$leading" "$breaks"
done
