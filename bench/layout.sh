#!/usr/bin/env bash
# How close tagloom's layout comes to what careful authors write, beside
# html-beautify's: consistently indented HTML pages and PHP templates from
# Debian packages are flattened (every line's leading blanks removed),
# re-indented, and compared with the authors' own indentation line by line.
#
# Usage: bench/layout.sh [--tagloom PATH] [--cache DIR] [--per-package N]
#   --tagloom PATH     the program (default: build/tagloom)
#   --cache DIR        downloads, the corpus and the outputs (default:
#                      ~/.cache/tagloom-layout); a second run downloads nothing
#   --per-package N    at most N files from each package (default 30)
#   --row "LABEL|ARGS" a tagloom row of the table (repeatable; replaces the
#                      default rows)
# Prints a table: for HTML pages and PHP templates apart, step and level~ in
# percent (see bench/layout.mjs for how they are counted), per row.
#
# How the corpus is chosen: every *.html, *.htm, *.php, *.phtml and *.inc
# file of the packages below (hand-written pages and demos, documentation
# pages, site and theme templates, and the views of PHP web applications),
# kept only when its author indented it consistently: at least 16 markup
# lines, leading blanks of one kind (tabs, or spaces in a unit of 2 to 4),
# at least two levels, at most 5% of markup lines more than one level deeper
# than the markup line before, and at least 90% of the end tags that begin
# a line at the level of the line that began with their start tag. No
# tagloom or html-beautify output takes part in the choice. Of what passes,
# at most N files per package, spread evenly over the sorted list, and none
# that is one of the test documents. A file is a PHP template when it holds
# "<?php", "<?=" or "<? "; otherwise an HTML page. The list of files taken
# is written to CACHE/corpus.manifest.
set -euo pipefail
export LC_ALL=C

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TAGLOOM="$REPO/build/tagloom"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/tagloom-layout"
PER_PACKAGE=30
ROWS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --tagloom) TAGLOOM="$2"; shift 2 ;;
    --cache) CACHE="$2"; shift 2 ;;
    --per-package) PER_PACKAGE="$2"; shift 2 ;;
    --row) ROWS+=("$2"); shift 2 ;;
    -h|--help) sed -n '2,29p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "layout: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ ${#ROWS[@]} -eq 0 ]; then
  ROWS=(
    "tagloom, default lists|4t D D D"
    "tagloom, html|4t html D D"
    "tagloom, html + --nest-server-blocks|--nest-server-blocks 4t html D D"
    "tagloom --style=html|--style=html"
  )
fi
TAGLOOM="$(cd "$(dirname "$TAGLOOM")" && pwd)/$(basename "$TAGLOOM")"
[ -x "$TAGLOOM" ] || { echo "layout: no program at $TAGLOOM (build it first)" >&2; exit 2; }

# Pages: jQuery UI's hand-written demos, Cockpit's pages, and the templates of Django's admin, MkDocs,
# Jupyter Notebook and four Sphinx themes. Templates: WordPress, DokuWiki,
# Icinga Web 2's views, Horde and five of its applications, Roundcube.
PACKAGES=(libjs-jquery-ui-docs cockpit-system python3-django mkdocs python3-notebook sphinx-common
  sphinx-rtd-theme-common python3-alabaster python3-sphinx-bootstrap-theme
  wordpress dokuwiki icingaweb2 php-horde php-horde-imp php-horde-kronolith php-horde-nag php-horde-turba
  php-horde-whups roundcube-core)
BEAUTIFY_VERSION=2.0.3

log() { echo "layout: $*" >&2; }
mkdir -p "$CACHE/debs" "$CACHE/root"
CACHE="$(cd "$CACHE" && pwd)"

for pkg in "${PACKAGES[@]}"; do
  if ! compgen -G "$CACHE/debs/${pkg}_*.deb" >/dev/null; then
    log "downloading $pkg"
    sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
    (cd "$CACHE/debs" && apt-get download "${sandbox[@]}" "$pkg" >/dev/null) ||
      { log "apt-get download $pkg failed; run 'apt-get update' first if the package lists are missing"; exit 1; }
  fi
  if [ ! -f "$CACHE/root/$pkg/.unpacked" ]; then
    rm -rf "$CACHE/root/$pkg" && mkdir -p "$CACHE/root/$pkg"
    dpkg-deb -x "$CACHE/debs/${pkg}"_*.deb "$CACHE/root/$pkg"
    touch "$CACHE/root/$pkg/.unpacked"
  fi
done
if [ ! -x "$CACHE/npm/node_modules/.bin/html-beautify" ]; then
  log "installing js-beautify $BEAUTIFY_VERSION from npm"
  npm install --prefix "$CACHE/npm" --no-audit --no-fund "js-beautify@$BEAUTIFY_VERSION" >/dev/null
fi

# The corpus: consistent files, at most PER_PACKAGE per package; chosen
# again only when the packages or the choice changed.
key="$(printf "%s\n" "${PACKAGES[@]}" "$PER_PACKAGE" | sha256sum | cut -d" " -f1)"
if [ "$(cat "$CACHE/corpus.key" 2>/dev/null)" != "$key" ]; then
log "choosing the corpus"
sha256sum "$REPO"/tests/data/documents/* | cut -d' ' -f1 | sort -u > "$CACHE/documents.sha"
rm -rf "$CACHE/corpus" && mkdir -p "$CACHE/corpus"
: > "$CACHE/corpus.manifest"
for pkg in "${PACKAGES[@]}"; do
  (cd "$CACHE/root/$pkg" && find . -type f \( -name '*.html' -o -name '*.htm' -o -name '*.php' -o -name '*.phtml' -o -name '*.inc' \) |
    sed 's|^\./||' | sort | sed "s|^|$CACHE/root/$pkg/|") |
    node "$REPO/bench/layout.mjs" consistent |
    while IFS= read -r file; do
      grep -qx "$(sha256sum "$file" | cut -d' ' -f1)" "$CACHE/documents.sha" || echo "$file"
    done |
    awk -v n="$PER_PACKAGE" '{ f[c++] = $0 } END { for (i = 0; i < n && i < c; i++) print f[int((i + 0.5) * c / (c < n ? c : n))] }' |
    while IFS= read -r file; do
      rel="$pkg/${file#"$CACHE/root/$pkg/"}"
      mkdir -p "$(dirname "$CACHE/corpus/$rel")"
      cp "$file" "$CACHE/corpus/$rel"
      echo "$rel" >> "$CACHE/corpus.manifest"
    done
done
echo "$key" > "$CACHE/corpus.key"
fi
rm -rf "$CACHE/out" && mkdir -p "$CACHE/out"

# Flattened copies, the input of every tool.
(cd "$CACHE/corpus" && find . -type f | sed 's|^\./||') | while IFS= read -r rel; do
  mkdir -p "$(dirname "$CACHE/out/flat/$rel")"
  sed 's/^[ \t]*//' "$CACHE/corpus/$rel" > "$CACHE/out/flat/$rel"
done

labels=("nothing done (all lines flat)")
dirs=("$CACHE/out/flat")
i=0
for row in "${ROWS[@]}"; do
  i=$((i + 1))
  label="${row%%|*}"
  read -r -a args <<< "${row#*|}"
  out="$CACHE/out/tagloom$i"
  (cd "$CACHE/out/flat" && find . -type f | sed 's|^\./||') | while IFS= read -r rel; do
    mkdir -p "$(dirname "$out/$rel")"
    "$TAGLOOM" "${args[@]}" < "$CACHE/out/flat/$rel" > "$out/$rel" ||
      { log "$label failed on $rel"; exit 1; }
  done
  labels+=("$label")
  dirs+=("$out")
done
node "$REPO/bench/layout.mjs" beautify "$CACHE/npm/node_modules" "$CACHE/out/flat" "$CACHE/out/beautify"
labels+=("html-beautify $BEAUTIFY_VERSION")
dirs+=("$CACHE/out/beautify")

node "$REPO/bench/layout.mjs" score "$CACHE/corpus" "${dirs[@]}" > "$CACHE/score.tsv"
read -r _ html_files php_files html_lines php_lines < <(head -1 "$CACHE/score.tsv")
echo "Corpus: $html_files HTML pages ($html_lines markup lines), $php_files PHP templates ($php_lines markup lines) from ${#PACKAGES[@]} packages"
echo
echo "| | HTML pages: step / level~ | PHP templates: step / level~ |"
echo "|---|---|---|"
i=0
tail -n +2 "$CACHE/score.tsv" | while IFS=$'\t' read -r _ hs hl ps pl; do
  echo "| ${labels[$i]} | $hs / $hl | $ps / $pl |"
  i=$((i + 1))
done
