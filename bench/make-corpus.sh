#!/usr/bin/env bash
# Builds the benchmark corpus from Debian documentation packages, in a cache
# folder outside the source tree. Every step is skipped when its result is
# already there, so running it again costs nothing.
#
# Usage: bench/make-corpus.sh [--cache DIR]
#   DIR defaults to $TAGLOOM_BENCH_CACHE, else ${XDG_CACHE_HOME:-$HOME/.cache}/tagloom-bench
#
# Results in DIR:
#   corpus.html     ~100 MB: the packages' pages concatenated in sorted path order
#   multiline.html  the first ~10 MB of corpus.html (whole lines)
#   oneline.html    the same bytes with every newline removed: one line
#   markup.html     corpus.html without script elements and server blocks
#   big.html        ~1 GB: corpus.html repeated, for the memory check
#   tiny.html       a 20-byte page, for the start-up time
#   manifest.txt    package versions, file sizes, longest line, checksums
set -euo pipefail
export LC_ALL=C

CACHE="${TAGLOOM_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tagloom-bench}"
while [ $# -gt 0 ]; do
  case "$1" in
    --cache) CACHE="$2"; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) echo "make-corpus: unknown option $1" >&2; exit 2 ;;
  esac
done

# Documentation packages whose HTML pages make up the corpus, in the order
# they are taken; the last one is cut where the corpus reaches its size, so
# the largest comes last. The WordPress theme brings PHP page templates:
# markup with server blocks in it.
PACKAGES=(
  wordpress-theme-twentytwentyone
  junit4-doc
  nodejs-doc
  postgresql-doc-15
  python-django-doc
  python3.11-doc
)
CORPUS_BYTES=$((100 * 1000 * 1000))
SLICE_BYTES=$((10 * 1000 * 1000))
BIG_COPIES=10

log() { echo "make-corpus: $*" >&2; }

mkdir -p "$CACHE/debs" "$CACHE/root"
cd "$CACHE"

# The derived files depend on the package list: start over when it changes.
STAMP="${PACKAGES[*]} corpus=$CORPUS_BYTES slice=$SLICE_BYTES copies=$BIG_COPIES php-closed markup"
if [ ! -f packages.stamp ] || [ "$(cat packages.stamp)" != "$STAMP" ]; then
  rm -f corpus.html multiline.html oneline.html markup.html big.html manifest.txt files.txt
fi

# 1. Download the packages (once).
for pkg in "${PACKAGES[@]}"; do
  if ! compgen -G "debs/${pkg}_*.deb" >/dev/null; then
    log "downloading $pkg"
    # As root apt cannot hand the download to its unprivileged user here.
    sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
    if ! (cd debs && apt-get download "${sandbox[@]}" "$pkg" >/dev/null); then
      log "apt-get download $pkg failed; run 'apt-get update' first if the package lists are missing"
      exit 1
    fi
  fi
done

# 2. Unpack each package into its own folder (once).
for pkg in "${PACKAGES[@]}"; do
  if [ ! -f "root/$pkg/.unpacked" ]; then
    log "unpacking $pkg"
    rm -rf "root/$pkg"
    mkdir -p "root/$pkg"
    dpkg-deb -x debs/"${pkg}"_*.deb "root/$pkg"
    touch "root/$pkg/.unpacked"
  fi
done

# 3. The corpus: whole pages, package by package and in sorted path order
# within each, until it is ~100 MB. Each page is followed by a newline if it
# lacks one, so no two pages share a line. A PHP page whose code runs to its
# end (no "?>" after its last "<?", as PHP allows) is followed by a line
# "?>": the filter carries its state from line to line, and without it every
# later page of the stream would be read as that page's code.
if [ ! -f corpus.html ]; then
  log "building corpus.html"
  : > files.all
  for pkg in "${PACKAGES[@]}"; do
    find "root/$pkg" -type f \( -name '*.html' -o -name '*.htm' -o -path '*/wordpress-theme-*' -name '*.php' \) \
      | sort >> files.all
  done
  [ -s files.all ] || { log "no HTML pages found"; exit 1; }
  # awk passes every line through and ends a last line that lacks a newline.
  : > corpus.tmp
  : > files.txt
  while [ "$(stat -c %s corpus.tmp)" -lt "$CORPUS_BYTES" ]; do
    # Another round when the packages hold less than the target.
    awk -v limit="$CORPUS_BYTES" -v total="$(stat -c %s corpus.tmp)" '
      total < limit {
        print $0 > "files.txt.part"
        open = 0
        while ((getline line < $0) > 0) {
          print line
          total += length(line) + 1
          rest = line
          while (match(rest, /<\?|\?>/)) {
            open = substr(rest, RSTART, 2) == "<?"
            rest = substr(rest, RSTART + 2)
          }
        }
        close($0)
        if (open && $0 ~ /\.php$/) { print "?>"; total += 3 }
      }
    ' files.all >> corpus.tmp
    cat files.txt.part >> files.txt
    rm -f files.txt.part
  done
  rm -f files.all
  mv corpus.tmp corpus.html
fi

# 4. The ~10 MB slice over many lines and the same markup as a single line.
if [ ! -f multiline.html ] || [ ! -f oneline.html ]; then
  log "building multiline.html and oneline.html"
  head -c "$SLICE_BYTES" corpus.html > slice.tmp
  # Drop the cut last line so the slice holds whole lines only.
  if [ "$(tail -c 1 slice.tmp | od -An -tx1 | tr -d ' ')" != "0a" ]; then
    sed '$d' slice.tmp > multiline.tmp
  else
    mv slice.tmp multiline.tmp
  fi
  rm -f slice.tmp
  tr -d '\n' < multiline.tmp > oneline.tmp
  mv multiline.tmp multiline.html
  mv oneline.tmp oneline.html
fi

# 4b. The markup alone: the corpus with its script elements (and the
# noscript elements a script opener's name matches), its server blocks and
# any "<?" left taken out. No rule for the code inside scripts or server
# blocks applies to it, so builds with different rules for code lay it out
# alike and their speed on markup can be compared.
if [ ! -f markup.html ]; then
  log "building markup.html"
  perl -0777 -pe 's{<script\b.*?</script\s*>}{}gis; s{<noscript\b.*?</noscript\s*>}{}gis; s{<\?.*?\?>}{}gs; s{<\?}{}g' \
    corpus.html > markup.tmp
  mv markup.tmp markup.html
fi

# 5. The ~1 GB stream: the corpus repeated.
if [ ! -f big.html ]; then
  log "building big.html"
  : > big.tmp
  for _ in $(seq "$BIG_COPIES"); do cat corpus.html >> big.tmp; done
  mv big.tmp big.html
fi

# 6. A 20-byte page.
if [ ! -f tiny.html ]; then
  printf '<p>Hello, world</p>\n' > tiny.html
fi

# 7. What the corpus is made of, so two runs can be compared.
if [ ! -f manifest.txt ]; then
  log "writing manifest.txt"
  {
    echo "packages:"
    for pkg in "${PACKAGES[@]}"; do
      deb=$(ls debs/"${pkg}"_*.deb | head -n 1)
      echo "  $(basename "$deb") sha256=$(sha256sum "$deb" | cut -d' ' -f1)"
    done
    echo "pages: $(wc -l < files.txt)"
    for f in corpus.html multiline.html oneline.html markup.html big.html tiny.html; do
      echo "$f: bytes=$(stat -c %s "$f") lines=$(wc -l < "$f")"
    done
    echo "longest line of corpus.html: $(awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' corpus.html) bytes"
    echo "corpus.html sha256=$(sha256sum corpus.html | cut -d' ' -f1)"
  } > manifest.tmp
  mv manifest.tmp manifest.txt
fi

echo "$STAMP" > packages.stamp
log "corpus ready in $CACHE"
