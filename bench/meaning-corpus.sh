#!/usr/bin/env bash
# Builds the meaning check's corpus of real code from Debian packages: PHP
# applications and templates as shipped, and unminified JavaScript libraries,
# each put into a page as the code of a <script> element.
#
# Usage: bench/meaning-corpus.sh [--slice] DIR
#   DIR      keeps the downloaded packages (DIR/debs) and their files (DIR/root),
#            so a second run downloads nothing; the corpus goes to DIR/corpus
#   --slice  a small fixed slice instead, for CI: a few dozen files from the
#            smaller packages, in DIR/slice
# Prints the corpus folder on standard output when done (for
# tests/meaning/run.sh); what it does goes to standard error. The package
# versions and the files taken are listed in DIR/corpus.manifest (or
# DIR/slice.manifest).
set -euo pipefail
export LC_ALL=C

slice=0
dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --slice) slice=1; shift ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "meaning-corpus: unknown option $1" >&2; exit 2 ;;
    *) [ -z "$dir" ] || { echo "meaning-corpus: one folder only" >&2; exit 2; }; dir="$1"; shift ;;
  esac
done
[ -n "$dir" ] || { echo "usage: bench/meaning-corpus.sh [--slice] DIR" >&2; exit 2; }

# PHP packages: every PHP file and template they ship. WordPress and Cacti mix
# markup and PHP on nearly every page; Icinga Web's .phtml views and Adminer
# are templates; Roundcube's .inc files are PHP too (settings, translations:
# strings in many scripts); Tiny Tiny RSS is plain application code.
PHP_PACKAGES=(wordpress cacti icingaweb2 roundcube-core tt-rss adminer)
# JavaScript packages and the unminified library files taken from each
# (paths under /usr/share/javascript/). Not libjs-bootstrap: its patched
# bootstrap.js does not parse, so it would check nothing.
JS_FILES=(
  libjs-jquery:jquery/jquery.js
  libjs-underscore:underscore/underscore.js
  libjs-backbone:backbone/backbone.js
  libjs-async:async/async.js
  libjs-d3:d3/d3.js
  libjs-jquery-ui:jquery-ui/jquery-ui.js
  libjs-moment:moment/moment-with-locales.js
  libjs-mustache:mustache/mustache.js
  libjs-requirejs:requirejs/require.js
  libjs-requirejs:requirejs/r.js
  libjs-codemirror:codemirror/lib/codemirror.js
  libjs-codemirror:codemirror/keymap/vim.js
  "libjs-codemirror:codemirror/mode/*/*.js"
)
# The slice: "PACKAGE:COUNT[:FOLDER]", COUNT PHP files spread evenly over the
# sorted list of the package's files of 2000 bytes or more (in FOLDER, when
# given): the same files as long as the package version is the same. Mostly
# templates: WordPress's admin pages and Icinga Web's views.
SLICE_PHP=(
  wordpress:10:usr/share/wordpress/wp-admin
  cacti:8
  icingaweb2:8:usr/share/icingaweb2/application/views
  roundcube-core:5
  tt-rss:5
  adminer:4
)
SLICE_JS=(
  libjs-jquery:jquery/jquery.js
  libjs-underscore:underscore/underscore.js
  libjs-backbone:backbone/backbone.js
  libjs-async:async/async.js
  libjs-mustache:mustache/mustache.js
)

log() { echo "meaning-corpus: $*" >&2; }

mkdir -p "$dir/debs" "$dir/root"
dir=$(cd "$dir" && pwd)

fetch() { # PACKAGE: download and unpack it, once
  local pkg="$1"
  if ! compgen -G "$dir/debs/${pkg}_*.deb" >/dev/null; then
    log "downloading $pkg"
    # As root apt cannot hand the download to its unprivileged user here.
    local sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
    if ! (cd "$dir/debs" && apt-get download "${sandbox[@]}" "$pkg" >/dev/null); then
      log "apt-get download $pkg failed; run 'apt-get update' first if the package lists are missing"
      exit 1
    fi
  fi
  if [ ! -f "$dir/root/$pkg/.unpacked" ]; then
    log "unpacking $pkg"
    rm -rf "$dir/root/$pkg"
    mkdir -p "$dir/root/$pkg"
    dpkg-deb -x "$dir/debs/${pkg}"_*.deb "$dir/root/$pkg"
    touch "$dir/root/$pkg/.unpacked"
  fi
}

php_files() { # PACKAGE: its PHP files and templates, relative to its root, sorted
  (cd "$dir/root/$1" && find . -type f \( -iname '*.php' -o -iname '*.phtml' -o -iname '*.inc' \
    -o -iname '*.tpl' -o \( -iname '*.htm*' -exec grep -qF '<?' {} \; \) \) -print | sed 's|^\./||' | sort)
}

sample() { # PACKAGE COUNT [FOLDER]: COUNT of its PHP files of 2000 bytes or more, spread evenly
  php_files "$1" | { grep "^${3:-}" || true; } | (cd "$dir/root/$1" && xargs -d '\n' -r stat -c '%s %n') |
    awk '$1 >= 2000 { sub(/^[0-9]+ /, ""); file[n++] = $0 }
      END { for (i = 0; i < count && i < n; i++) print file[int((i + 0.5) * n / count)] }' count="$2"
}

take() { # PACKAGE FILE: a PHP file into the corpus, as shipped (a hard link where possible)
  mkdir -p "$(dirname "$out/$1/$2")"
  ln "$dir/root/$1/$2" "$out/$1/$2" 2>/dev/null || cp "$dir/root/$1/$2" "$out/$1/$2"
  printf '%s\t%s\n' "$1" "$2" >> "$manifest.files"
}

wrap() { # PACKAGE PATTERN: each library file as the script of a page of its own
  local pkg="$1" pattern="$2" file name
  local found=0
  for file in "$dir/root/$pkg/usr/share/javascript/"$pattern; do
    [ -f "$file" ] || continue
    found=1
    name=${file#"$dir/root/$pkg/usr/share/javascript/"}
    # A library that holds "</script" or "<?" cannot be the plain code of a
    # script element: the page would end the element, or hold server code, early.
    if grep -qiF -e '</script' -e '<?' "$file"; then
      log "not taken: $pkg $name holds </script or <?"
      continue
    fi
    {
      printf '<!DOCTYPE html>\n<html>\n<head>\n<title>%s</title>\n<script>\n' "$name"
      cat "$file"
      printf '</script>\n</head>\n<body>\n<p>%s from %s</p>\n</body>\n</html>\n' "$name" "$pkg"
    } > "$out/js/${pkg}--$(printf '%s' "$name" | tr '/' '-').html"
    printf '%s\t%s\n' "$pkg" "$name" >> "$manifest.files"
  done
  [ $found -eq 1 ] || { log "$pkg has no $pattern"; exit 1; }
}

if [ $slice -eq 1 ]; then
  out="$dir/slice"; manifest="$dir/slice.manifest"; php_list=("${SLICE_PHP[@]}"); js_list=("${SLICE_JS[@]}")
else
  out="$dir/corpus"; manifest="$dir/corpus.manifest"; php_list=("${PHP_PACKAGES[@]}"); js_list=("${JS_FILES[@]}")
fi

for entry in "${php_list[@]}" "${js_list[@]}"; do
  fetch "${entry%%:*}"
done

rm -rf "$out" "$manifest.files"
mkdir -p "$out/js"
for entry in "${php_list[@]}"; do
  pkg="${entry%%:*}"
  if [ $slice -eq 1 ]; then
    IFS=: read -r _ count folder <<< "$entry"
    sample "$pkg" "$count" "$folder"
  else
    php_files "$pkg"
  fi > "$dir/files.tmp"
  while IFS= read -r file; do take "$pkg" "$file"; done < "$dir/files.tmp"
done
rm -f "$dir/files.tmp"
for entry in "${js_list[@]}"; do
  wrap "${entry%%:*}" "${entry#*:}"
done

{
  echo "# packages"
  for entry in "${php_list[@]}" "${js_list[@]}"; do echo "${entry%%:*}"; done | sort -u | while read -r pkg; do
    echo "$pkg $(dpkg-deb -f "$dir/debs/${pkg}"_*.deb Version)"
  done
  echo "# files (package, path)"
  cat "$manifest.files"
} > "$manifest"
rm -f "$manifest.files"
log "$(sed '1,/^# files/d' "$manifest" | wc -l) files from $(sed -n '/^# packages/,/^# files/p' "$manifest" | grep -vc '^#') packages in $out"
echo "$out"
