// A seeded generator of small, mostly broken pages built from the constructs
// that drive the layout hardest. Used by the whitespace property test and to
// write the fuzzer's seed corpus, so both start from the same documents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace tagloom::test {

// splitmix64: tiny, fast, and the same sequence on every platform and
// standard library (unlike the distributions of <random>).
class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform enough in [0, n) for n far below 2^32; n must be positive.
  size_t below(size_t n) { return static_cast<size_t>(next() % n); }
  bool chance(unsigned percent) { return below(100) < percent; }

 private:
  uint64_t state_;
};

// Pieces of pages. Several span lines on purpose: tags broken across lines
// and inside quoted values, script strings, groups and comments left open at
// a line end, server blocks whose braces open in one block and close in the
// next.
inline constexpr std::string_view kPieces[] = {
    "<div>", "</div>", "<div class=\"box\">", "<DIV>", "</Div>", "<p>", "</p>", "<b>bold</b>",
    "<tr><td>cell</td></tr>", "<ul><li>one</li><li>two\n</ul>", "<br/>", "<img src=x alt='a > b'>",
    // Tags broken across lines, and quotes holding ">" or left open.
    "<div\n class=\"wide\">", "<a href=\"x\n y\">link</a>", "<input value='it''s > 3'\n>",
    "<span title=\"open\n", "<td class='x\">", "<p\n>text</p>", "<table\n\tborder=1\n>",
    // Server blocks in values, comments and text.
    "<a href=\"<?php echo $url; ?>\">go</a>", "<div class='<? if ($a) { ?>on<? } ?>'>",
    "<img src=<?= $src ?>>", "<?php echo \"?>\"; ?>", "<? $x = 1; ?>", "<?php\nif ($x) {\n?>",
    "<?php } else { ?>", "<?php }\n?>", "<? foreach ($rows as $r) { ?>\n<tr><td><?= $r ?></td></tr>\n<? } ?>",
    "<?php $s = 'open\n string'; ?>", "<?php /* block\n comment */ ?>", "<? f(a,\n b); ?>",
    // Comments, closed on their line or not, holding server-block markers.
    "<!-- note -->", "<!--\n spans\n lines -->", "<!-- <? not code ?> -->", "<!-- <?php open -->",
    "<!-- ?> -->", "<!---->", "<!-- a -- b -->",
    // Script elements and their three end-tag spellings.
    "<script>", "</script>", "<SCRIPT>", "</SCRIPT>", "<Script>", "</Script>", "<noscript>x</noscript>",
    "<script>var a = 1;</script>", "var s = \"open\n string\";", "f(a, (b,\n c), \")\");",
    "/* block\n comment */", "if (x) { y(); } else { z(); }", "for (;;) {\n}\n", "x = y / 2; // line\n",
    "; /* after */ }", "'single \\' quote'", "{{{", "}}}", "while (a)\nb();",
    // Script elements that hold data, kept as read.
    "<script type=\"text/x-template\">", "<SCRIPT type='application/ld+json'>\n  {\"a\": [1,\n\t2]}  \n</SCRIPT>",
    "<script type=text/plain id=\"<?= $id ?>\">  {{#if a}}\n  <pre> x; {\n</script>",
    // Literals that hold what the layout acts on, some over lines.
    "t = `a; ${f({b: 1})} c\n  d {`;", "r = /a;[/{]b/g.test(s);", "f(/;/, `x;`, 'C:\\\\', \"y;\");",
    "s = \"open;  \n    \t\n  line\";", "<!-- old; page\n-->", "<?php $h = <<<EOT\n  body; {\n\n  EOT;\n?>",
    "<?php # note; {\n?>", "<?php echo '?>'; /* ?> */ ?>", "f(a, // it's\n b);",
    // Verbatim elements.
    "<pre>\n   kept  \n\t as is\n</pre>", "<style>\n  p { x: 1; }\n</style>", "<PRE>", "</pre>",
    // Odd text: lone markers, a declaration, entities.
    "<!DOCTYPE html>", "a < b > c", "x &amp; y",
};

// Bytes that must pass through untouched: NUL, high bytes, odd controls.
inline constexpr std::string_view kOddBytes{"\0\x80\xff\xa6\xac\xc3\xa9\x01\x0b\x0c\x7f", 12};

inline constexpr std::string_view kBlanks[] = {
    "", " ", "  ", "\t", "\n", "\r\n", "\n\n", " \t\n\t ", "\r", "\n    ",
};

// One document: a few dozen pieces, each possibly cut short (so tags and
// strings end mid-way), with random blanks and line ends between them.
inline std::string generateDocument(SeededRandom& random) {
  std::string doc;
  if (random.chance(30)) doc += kBlanks[random.below(std::size(kBlanks))];  // first-line base indentation
  const size_t pieces = 1 + random.below(24);
  for (size_t i = 0; i < pieces; ++i) {
    unsigned kind = static_cast<unsigned>(random.below(100));
    if (kind < 80) {
      std::string_view piece = kPieces[random.below(std::size(kPieces))];
      if (random.chance(10)) piece = piece.substr(0, random.below(piece.size() + 1));
      doc += piece;
    } else if (kind < 90) {
      doc += kOddBytes[random.below(kOddBytes.size())];
    } else {
      static constexpr std::string_view kLetters = "abcxyz<>/\"'?!-{};()*=";
      const size_t n = 1 + random.below(6);
      for (size_t k = 0; k < n; ++k) doc += kLetters[random.below(kLetters.size())];
    }
    doc += kBlanks[random.below(std::size(kBlanks))];
  }
  if (random.chance(50)) doc += random.chance(50) ? "\n" : "\r\n";
  return doc;
}

// The document numbered `index` of the stream started by `seed`.
inline std::string generateDocument(uint64_t seed, uint64_t index) {
  SeededRandom random(seed * 0x100000001B3ull + index);
  return generateDocument(random);
}

}  // namespace tagloom::test
