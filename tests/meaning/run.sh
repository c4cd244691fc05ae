#!/usr/bin/env bash
# The meaning check: formats PHP files and pages with scripts under several
# argument sets, and has PHP's own parser and acorn confirm that the code in
# them still means the same (tests/meaning/README.md tells what is compared).
#
# Usage: tests/meaning/run.sh --tagloom PATH [OPTION]... [INPUT]...
#   INPUT         a file, or a folder searched recursively
#   --test262     also check the programs of test262-parser-tests' pass/
#                 folder, each as the code of a page's one <script> element
#   --args ARGS   an argument set, e.g. "4t D D D" (repeatable; default: "4t D D D",
#                 "2t D D D", "tt D D D" and "4n D D D")
#   --php-lint    also run `php -l` on every PHP input and on the outputs checked
#                 (a process per file, about 0.1 s each here: for small inputs)
#   --messages N  print at most N findings per argument set and language
#                 (default 20; 0 prints all)
#   --work DIR    keep the formatted files and lists in DIR (default: a
#                 temporary folder, removed at the end)
# Needs php (Debian's php-cli) and node with acorn (and, for --test262,
# test262-parser-tests) installed by `npm ci --prefix tests/meaning`.
# Exit status: 0 when every file and block checked kept its meaning; 1 when a
# meaning changed, tagloom failed, or nothing at all was checked; 2 on a usage error.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
tagloom=""
argsets=()
inputs=()
php_lint=0
test262=0
max_messages=20
work=""

die() { echo "meaning: $*" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --tagloom) [ $# -ge 2 ] || die "--tagloom needs a path"; tagloom="$2"; shift 2 ;;
    --args) [ $# -ge 2 ] || die "--args needs an argument set"; argsets+=("$2"); shift 2 ;;
    --php-lint) php_lint=1; shift ;;
    --test262) test262=1; shift ;;
    --messages) [ $# -ge 2 ] || die "--messages needs a number"; max_messages="$2"; shift 2 ;;
    --work) [ $# -ge 2 ] || die "--work needs a folder"; work="$2"; shift 2 ;;
    -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) die "unknown option $1" ;;
    *) inputs+=("$1"); shift ;;
  esac
done
[ -n "$tagloom" ] || die "--tagloom PATH is required"
[ -x "$tagloom" ] || die "$tagloom: not an executable file"
[ ${#inputs[@]} -gt 0 ] || [ $test262 -eq 1 ] || die "no input files or folders given"
[ ${#argsets[@]} -gt 0 ] || argsets=("4t D D D" "2t D D D" "tt D D D" "4n D D D")
command -v php >/dev/null || die "php not found (Debian: apt-get install php-cli)"
command -v node >/dev/null || die "node not found (Debian: apt-get install nodejs npm)"
[ -f "$here/node_modules/acorn/package.json" ] || die "acorn is not installed: run npm ci --prefix tests/meaning"
test262_pass="$here/node_modules/test262-parser-tests/pass"
[ $test262 -eq 0 ] || [ -d "$test262_pass" ] ||
  die "test262-parser-tests is not installed: run npm ci --prefix tests/meaning"
tagloom=$(cd "$(dirname "$tagloom")" && pwd)/$(basename "$tagloom")

if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
else
  rm -rf "$work" && mkdir -p "$work"
fi

# 1. The inputs. PHP files: by their extension, and pages with "<?" in them.
# Pages with scripts: markup and template files with "<script" in them.
for input in "${inputs[@]}"; do
  [ -e "$input" ] || die "$input: no such file or folder"
done
# test262's programs, each in a page of its own: test262/pass/NAME.html in the
# work folder. A program holding "</script" cannot be an element's code (the
# browser ends the element there): it is skipped.
: > "$work/test262-skipped"
if [ $test262 -eq 1 ]; then
  mkdir -p "$work/test262/pass"
  found=0
  for program in "$test262_pass"/*.js; do
    [ -f "$program" ] || continue
    found=$((found + 1))
    if grep -qi '</script' "$program"; then
      printf '%s\n' "${program##*/}" >> "$work/test262-skipped"
    else
      { printf '<script>\n'; cat "$program"; printf '\n</script>\n'; } > "$work/test262/pass/${program##*/}.html"
    fi
  done
  [ $found -gt 0 ] || die "$test262_pass: no programs in it"
  inputs+=("$work/test262")
fi
for input in "${inputs[@]}"; do
  if [ -d "$input" ]; then find "$input" -type f -print; else printf '%s\n' "$input"; fi
done | { grep -v $'\t' || true; } | sort -u > "$work/all"
grep -iE '\.(php|phtml|inc|tpl)$' "$work/all" > "$work/php" || true
grep -iE '\.html?$' "$work/all" | tr '\n' '\0' | xargs -0 -r grep -lF '<?' -- >> "$work/php" || true
grep -iE '\.(html?|xhtml|php|phtml|inc|tpl)$' "$work/all" | tr '\n' '\0' |
  xargs -0 -r grep -liF '<script' -- > "$work/pages" || true
sort -u "$work/php" "$work/pages" > "$work/files"

# With --php-lint, `php -l` decides which PHP inputs are checked, and in which
# short-tag mode: on where it accepts them so, which checks "<?" blocks as code.
# Prints "FILE<TAB>MESSAGE" for each file that php -l refuses in MODE.
lint() { # MODE < files
  # shellcheck disable=SC2016  # the script's variables are bash -c's own
  tr '\n' '\0' | xargs -0 -r -P2 -n1 bash -c '
    message=$(php -d short_open_tag="$0" -d display_errors=stderr -l "$1" 2>&1 >/dev/null) ||
      printf "%s\t%s\n" "$1" "$(printf "%s" "$message" | grep -m1 -i "error" | sed "s/^PHP //; s/ in .* on line \([0-9]*\)\$/ (line \1)/")"' "$1"
}
if [ $php_lint -eq 1 ]; then
  lint 1 < "$work/php" | cut -f1 | sort > "$work/lint-off-tried"
  lint 0 < "$work/lint-off-tried" | cut -f1 | sort > "$work/lint-refused"
  sort "$work/php" | comm -23 - "$work/lint-refused" > "$work/php.linted"
  mv "$work/php.linted" "$work/php"
fi

# 2. Format every file under every argument set: set K's output of file N is
# K/N in the work folder. Two workers share the runs.
: > "$work/tagloom-failed" # lines "K<TAB>N<TAB>STATUS"
for k in "${!argsets[@]}"; do
  mkdir -p "$work/$k"
  for worker in 0 1; do
    (
      set -f # the argument set is split into words, never into file names
      n=0
      while IFS= read -r file; do
        if [ $((n % 2)) -eq $worker ]; then
          # shellcheck disable=SC2086
          "$tagloom" ${argsets[k]} < "$file" > "$work/$k/$n" 2> "$work/$k/$n.err" ||
            printf '%s\t%s\t%s\n' "$k" "$n" "$?" >> "$work/tagloom-failed.$worker"
        fi
        n=$((n + 1))
      done < "$work/files"
    ) &
  done
  wait
done
cat "$work"/tagloom-failed.* > "$work/tagloom-failed" 2>/dev/null || true

# 3. The checkers' lists, "INPUT<TAB>OUTPUT<TAB>K<TAB>NAME", one line for each
# argument set under which tagloom formatted the input.
set_names=$(printf '%s\037' "${argsets[@]}") # for awk: the argument sets, apart
pairs() { # LIST
  awk -F '\t' -v work="$work" -v names="$set_names" '
    BEGIN { sets = split(names, arg, "\037") - 1 }
    FILENAME == ARGV[1] { failed[$1, $2] = 1; next }
    FILENAME == ARGV[2] { index_of[$0] = FNR - 1; next }
    { n = index_of[$0]
      name = index($0, work "/") == 1 ? substr($0, length(work) + 2) : $0
      for (k = 0; k < sets; k++)
        if (!((k, n) in failed)) print $0 "\t" work "/" k "/" n "\t" k "\t" name " [" arg[k + 1] "]" }
  ' "$work/tagloom-failed" "$work/files" "$1"
}
pairs "$work/php" > "$work/php.list"
pairs "$work/pages" > "$work/pages.list"

checker_failed() { # WHO STATUS STDERR-FILE
  echo "meaning: $1 stopped with status $2:" >&2
  tail -n 5 "$3" >&2
  exit 1
}

# 4. Both checkers side by side. PHP first reads each file with short tags
# on, which checks "<?" blocks as code; a file that does not parse so is read
# again with them off (a page with "<?xml" in it, say).
node "$here/check-scripts.mjs" "$work/pages.list" > "$work/scripts.out" 2> "$work/scripts.err" &
node_pid=$!
php_status=0 node_status=0
{
  php -d short_open_tag=1 "$here/check-php.php" "$work/php.list" "$work/php-on.checked" "$work/php-on.rejected" &&
    php -d short_open_tag=0 "$here/check-php.php" "$work/php-on.rejected" "$work/php-off.checked" "$work/php.rejected"
} > "$work/php.out" 2> "$work/php.err" || php_status=$?
wait $node_pid || node_status=$?
[ $php_status -eq 0 ] || checker_failed "the PHP checker" $php_status "$work/php.err"
[ $node_status -eq 0 ] || checker_failed "the script checker" $node_status "$work/scripts.err"

# With --php-lint, php -l must accept every output checked, in its input's mode.
: > "$work/lint.out" # lines "K<TAB>MESSAGE"
if [ $php_lint -eq 1 ]; then
  for mode in on off; do
    flag=1; [ $mode = off ] && flag=0
    cut -f2 "$work/php-$mode.checked" | lint $flag |
      awk -F '\t' -v mode="$mode" 'NR == FNR { set[$2] = $3; name[$2] = $4; next }
        { print set[$1] "\t" name[$1] " (short tags " mode "): php -l refuses the output: " $2 }' \
        "$work/php-$mode.checked" - >> "$work/lint.out"
  done
fi

# 5. The figures and findings of each argument set.
report() { # K FILE...: the findings of set K in the FILEs, the first --messages of them
  local k="$1"
  shift
  awk -F '\t' -v k="$k" '$1 == k { print "    " substr($0, length($1) + 2) }' "$@" > "$work/findings"
  local total
  total=$(wc -l < "$work/findings")
  if [ "$max_messages" -eq 0 ] || [ "$total" -le "$max_messages" ]; then
    cat "$work/findings"
  else
    head -n "$max_messages" "$work/findings"
    echo "    ... and $((total - max_messages)) more (--messages 0 shows all)"
  fi
}
count() { # K FIELD FILE: the sum of FIELD over the "counts" lines of set K
  awk -F '\t' -v k="$1" -v f="$2" '$1 == "counts" && $2 == k { sum += $f } END { print sum + 0 }' "$3"
}
lines() { # K FILE [FIELD]: the lines of FILE whose FIELD (default 1) is K
  awk -F '\t' -v k="$1" -v f="${3:-1}" '$f == k { n++ } END { print n + 0 }' "$2"
}

awk -F '\t' -v work="$work" -v names="$set_names" 'BEGIN { split(names, arg, "\037") }
  NR == FNR { file[FNR - 1] = index($0, work "/") == 1 ? substr($0, length(work) + 2) : $0; next }
  { said = ""; getline said < (work "/" $1 "/" $2 ".err")
    print $1 "\t" file[$2] " [" arg[$1 + 1] "]: tagloom exited with status " $3 (said == "" ? "" : ": " said) }' \
  "$work/files" "$work/tagloom-failed" > "$work/tagloom.out"
[ $php_lint -eq 1 ] && refused=$(wc -l < "$work/lint-refused") || refused=0
t262_skipped=$(wc -l < "$work/test262-skipped")

total_checked=0 total_kept=0 total_failed=0 total_skipped=0
for k in "${!argsets[@]}"; do
  p_checked=$(count "$k" 3 "$work/php.out") p_kept=$(count "$k" 4 "$work/php.out") p_changed=$(count "$k" 5 "$work/php.out")
  p_rejected=$(($(lines "$k" "$work/php.rejected" 3) + refused))
  s_checked=$(count "$k" 3 "$work/scripts.out") s_kept=$(count "$k" 4 "$work/scripts.out")
  s_changed=$(count "$k" 5 "$work/scripts.out") s_rejected=$(count "$k" 6 "$work/scripts.out")
  s_excluded=$(count "$k" 7 "$work/scripts.out") s_server=$(count "$k" 8 "$work/scripts.out")
  d_checked=$(count "$k" 9 "$work/scripts.out") d_kept=$(count "$k" 10 "$work/scripts.out") d_changed=$(count "$k" 11 "$work/scripts.out")
  t_failed=$(lines "$k" "$work/tagloom.out") l_failed=$(lines "$k" "$work/lint.out")

  echo "[${argsets[k]}]"
  echo "  php:     $p_checked files checked, $p_kept kept, $p_changed changed meaning; $p_rejected skipped (php refuses the input)"
  [ $php_lint -eq 0 ] || echo "           php -l refuses $l_failed of their outputs"
  echo "  scripts: $s_checked blocks checked ($s_server with server code replaced), $s_kept kept, $s_changed changed meaning; $s_rejected skipped (acorn refuses the input), $s_excluded not checked (src, a type the server writes, or inside server code)"
  echo "  data:    $d_checked blocks checked (script elements whose type is not JavaScript), $d_kept kept, $d_changed changed beyond their blanks"
  [ $test262 -eq 0 ] || echo "  test262: $t262_skipped programs skipped (they hold </script)"
  [ "$t_failed" -eq 0 ] || echo "  tagloom: exited with an error on $t_failed files"
  report "$k" "$work/tagloom.out" "$work/php.out" "$work/lint.out" "$work/scripts.out"

  total_checked=$((total_checked + p_checked + s_checked + d_checked))
  total_kept=$((total_kept + p_kept + s_kept + d_kept))
  total_failed=$((total_failed + p_changed + s_changed + d_changed + t_failed + l_failed))
  total_skipped=$((total_skipped + p_rejected + s_rejected + t262_skipped))
  echo "  [${argsets[k]}] $((p_kept + s_kept + d_kept)) passed, $((p_changed + s_changed + d_changed + t_failed + l_failed)) failed, $((p_rejected + s_rejected + t262_skipped)) skipped"
done

echo "meaning: $total_kept passed, $total_failed failed, $total_skipped skipped"
if [ "$total_checked" -eq 0 ]; then
  echo "meaning: nothing was checked: no PHP file or script block that the tokenizers accept among the inputs" >&2
  exit 1
fi
[ "$total_failed" -eq 0 ]
