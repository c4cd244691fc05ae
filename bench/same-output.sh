#!/usr/bin/env bash
# Runs two tagloom builds on the same inputs under several argument sets and
# reports every input whose output, messages or exit status differ. Used to
# show that a change to the code left the formatting as it was.
#
# Usage: bench/same-output.sh [--strict] THIS OTHER [INPUT...]
#   Without inputs: the benchmark corpus and its single-line page (from the
#   cache folder, see run.sh) and every page in tests/data/documents.
# Prints one line per difference and a summary; exits 1 when an input differs
# that was not expected to (see below), 0 otherwise.
#
# The current build keeps the line ends of the first line (CR LF there makes
# every break CR LF) and writes a byte-order mark first; builds from before
# that wrote neither. Inputs that begin with a byte-order mark or whose first
# line ends in CR LF are listed as such, and a difference there is reported
# but not counted. With --strict (two builds of the same source, say for two
# targets) every difference counts.
set -euo pipefail
export LC_ALL=C

STRICT=0
if [ "${1:-}" = --strict ]; then STRICT=1; shift; fi
if [ $# -lt 2 ]; then sed -n '6,10p' "$0" >&2; exit 2; fi
THIS="$1"
OTHER="$2"
shift 2
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${TAGLOOM_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tagloom-bench}"

INPUTS=("$@")
if [ ${#INPUTS[@]} -eq 0 ]; then
  INPUTS=("$CACHE/corpus.html" "$CACHE/oneline.html" "$REPO"/tests/data/documents/*.html)
fi

# The default lists, each list extended, custom lists, the ways of
# indenting scripts, a unit of no spaces, and a unit the program refuses.
ARG_SETS=(
  "4t D D D"
  "2t D D D"
  "tt D D D"
  "4n D D D"
  "nn D D D"
  "tt D,span,a D D,script,?"
  "0t ,b,i x x"
  "T4 D,p,b D,span D,script"
  "tt ,b, ,i, ,x,"
  "4t D D D,script"
)

# starts_differently FILE: true when FILE begins with a byte-order mark or
# its first line ends in CR LF.
starts_differently() {
  [ "$(head -c 3 "$1" | od -An -tx1 | tr -d ' \n')" = efbbbf ] ||
    [ "$(head -n 1 "$1" | tail -c 2 | od -An -tx1 | tr -d ' \n')" = 0d0a ]
}

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

runs=0
same=0
unexpected=0
expected=()
for input in "${INPUTS[@]}"; do
  [ "$STRICT" = 0 ] && starts_differently "$input" && expected+=("$input")
done

for set in "${ARG_SETS[@]}"; do
  read -ra args <<<"$set"
  for input in "${INPUTS[@]}"; do
    runs=$((runs + 1))
    rc_this=0
    rc_other=0
    # Outputs are compared by digest, not kept: under some argument sets
    # the indentation of a long stream runs to many gigabytes.
    set +e
    "$THIS" "${args[@]}" <"$input" 2>"$TMP/this.err" | sha256sum >"$TMP/this.sum"
    rc_this=${PIPESTATUS[0]}
    "$OTHER" "${args[@]}" <"$input" 2>"$TMP/other.err" | sha256sum >"$TMP/other.sum"
    rc_other=${PIPESTATUS[0]}
    set -e
    what=()
    if ! cmp -s "$TMP/this.sum" "$TMP/other.sum"; then
      # Where they part, from a second run of both that stops there.
      first=$(cmp <("$THIS" "${args[@]}" <"$input" 2>/dev/null) <("$OTHER" "${args[@]}" <"$input" 2>/dev/null) 2>&1 |
        head -n 1 | sed 's|^/dev/fd/[0-9]* /dev/fd/[0-9]* ||' || true)
      what+=("output (${first})")
    fi
    cmp -s "$TMP/this.err" "$TMP/other.err" || what+=("messages")
    [ "$rc_this" -eq "$rc_other" ] || what+=("exit status $rc_this vs $rc_other")
    if [ ${#what[@]} -eq 0 ]; then
      same=$((same + 1))
      continue
    fi
    note="differs"
    if printf '%s\n' "${expected[@]}" | grep -qxF -- "$input"; then
      note="differs (expected: byte-order mark or CR LF first line)"
    else
      unexpected=$((unexpected + 1))
    fi
    echo "$set < ${input#"$REPO"/}: $note: ${what[*]}"
  done
done

echo "same-output: ${#ARG_SETS[@]} argument sets × ${#INPUTS[@]} inputs: $same of $runs runs identical" \
     "(output, messages and exit status); $unexpected unexpected differences;" \
     "inputs starting with a byte-order mark or CR LF: ${#expected[@]}${expected[*]:+ (${expected[*]})}"
[ "$unexpected" -eq 0 ]
