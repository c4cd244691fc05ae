// How the markup scanner cuts lines into segments: kinds, names, closing
// flags and the state it leaves, also for tags that go on across lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/scanner_fixture.h"

namespace tagloom {
namespace {

using Lines = std::vector<std::string>;
using Cuts = std::vector<std::string>;

struct Case {
  Lines input;
  Cuts expected;
};

void expectCuts(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    test::ScannerFixture f;
    EXPECT_EQ(f.cut(c.input), c.expected) << "input starting " << c.input.front();
  }
}

TEST(MarkupScanner, ElementsClosedOnTheLineTravelWhole) {
  expectCuts({
      {{"<p>hi</p> tail"}, {"{<p>hi</p>} READY", "{ tail} READY"}},
      // Same-name nesting: the outer closer is the one found.
      {{"<b><b>x</b></b>"}, {"{<b><b>x</b></b>} READY"}},
      // Siblings are separate segments.
      {{"<b>x</b><b>y</b>"}, {"{<b>x</b>} READY", "{<b>y</b>} READY"}},
      // Only the inner element closes: the outer start tag stands alone.
      {{"<b><b>x</b>"}, {"{<b>} name=b TAG_DONE", "{<b>x</b>} READY"}},
      // Case-sensitive substring searches: the closer of b matches </body>,
      // its opener matches <br>, and </B> is not a closer of b.
      {{"<b>x</body>"}, {"{<b>x</body>} READY"}},
      {{"<b><br></b>"}, {"{<b>} name=b TAG_DONE", "{<br>} name=br TAG_DONE", "{</b>} name=b closing TAG_DONE"}},
      {{"<b>x</B>"}, {"{<b>} name=b TAG_DONE", "{x} READY", "{</B>} name=B closing TAG_DONE"}},
      // The end tag of the element sits inside a server block: the counts of
      // "<?" and "?>" before it differ, and the search gives up.
      {{"<p><? echo '</p>'; ?></p>"},
       {"{<p>} name=p TAG_DONE", "{<? echo '</p>'; ?>} READY", "{</p>} name=p closing TAG_DONE"}},
      {{"<p><? a ?></p>"}, {"{<p><? a ?></p>} READY"}},
      // The element is extended to the first ">" after its closer, or to the
      // end of the line.
      {{"<i>a</i"}, {"{<i>a</i} READY"}},
  });
}

TEST(MarkupScanner, TagNamesAndClosingFlags) {
  expectCuts({
      {{"</div>"}, {"{</div>} name=div closing TAG_DONE"}},
      {{"</ >x"}, {"{</ >} closing TAG_DONE", "{x} READY"}},
      {{"<br/>"}, {"{<br/>} name=br/ TAG_DONE"}},
      {{"<img src=a>"}, {"{<img src=a>} name=img TAG_DONE"}},
      {{"<A\tHREF=x>"}, {"{<A\tHREF=x>} name=A TAG_DONE"}},
  });
}

TEST(MarkupScanner, QuotedValuesAndEmbeddedServerBlocks) {
  expectCuts({
      {{"<a title=\"x>y\">z"}, {"{<a title=\"x>y\">} name=a TAG_DONE", "{z} READY"}},
      {{"<a t='\"' u=\"'\">z"}, {"{<a t='\"' u=\"'\">} name=a TAG_DONE", "{z} READY"}},
      // Any quote may stand between "<?" and "?>".
      {{"<a href=\"<?= \"q'\" ?>\">z"}, {"{<a href=\"<?= \"q'\" ?>\">} name=a TAG_DONE", "{z} READY"}},
      {{"<a <? if ($x) echo '>'; ?>>z"}, {"{<a <? if ($x) echo '>'; ?>>} name=a TAG_DONE", "{z} READY"}},
      // A double-quoted value that does not close on its line.
      {{"<a title=\"x>y"}, {"{<a title=\"x>} name=a TAG_DONE", "{y} READY"}},
      {{"<a title=\"xy"}, {"{<a title=\"xy} name=a TAG_DQ"}},
      {{"<a title=\"x'y"}, {"{<a title=\"x'y} name=a TAG_DONE"}},
      {{"<a title='x\"y"}, {"{<a title='x\"y} name=a TAG_DONE"}},
  });
}

TEST(MarkupScanner, TagsGoOnAcrossLines) {
  expectCuts({
      // Broken after the name; the continued part has no name, and an end tag
      // of any name right after it closes it on that line.
      {{"<div", "  class=\"a\">text</p> more"},
       {"{<div} name=div IN_TAG", "{class=\"a\">text</p>} READY", "{ more} READY"}},
      {{"<div", "x>text<b>"}, {"{<div} name=div IN_TAG", "{x>} TAG_DONE", "{text} READY", "{<b>} name=b TAG_DONE"}},
      // Broken inside a quoted value, and inside a server block in a value.
      {{"<a title=\"one", "two\">rest"}, {"{<a title=\"one} name=a TAG_DQ", "{two\">} TAG_DONE", "{rest} READY"}},
      {{"<a href=\"<? if ($x) {", "} ?>\">link</a>"},
       {"{<a href=\"<? if ($x) {} name=a TAG_DQ_SERVER", "{} ?>\">link</a>} READY"}},
      {{"<a x='<? f(", "'\"') ?>' y>"}, {"{<a x='<? f(} name=a TAG_SQ_SERVER", "{'\"') ?>' y>} TAG_DONE"}},
      {{"<a <? f(", ") ?> y>"}, {"{<a <? f(} name=a TAG_SERVER", "{) ?> y>} TAG_DONE"}},
      // A continued end tag runs the same test: the element search uses "<"
      // and "</", and a "?>" before the end tag spoils it.
      {{"</div", ">x</b>"}, {"{</div} name=div closing IN_TAG", "{>x</b>} READY"}},
      {{"<div", ">?></b>"}, {"{<div} name=div IN_TAG", "{>} TAG_DONE", "{?} READY", "{>} READY", "{</b>} name=b closing TAG_DONE"}},
  });
}

TEST(MarkupScanner, TextRuns) {
  expectCuts({
      {{"a > b"}, {"{a > b} READY"}},
      {{"a < b"}, {"{a < b} READY"}},
      // A tag after text is not seen when no ">" follows on the line.
      {{"x <div", "y"}, {"{x <div} READY", "{y} READY"}},
      {{"x <!-- c"}, {"{x <!-- c} READY"}},
      // A server block after text is: its code must not be laid out as text.
      {{"x = '<?php echo", "$a;"}, {"{x = '} READY", "{<?php} name=? SERVER", "code{ echo}", "code{$a;}"}},
      {{"a <b <?= $c"}, {"{a <b } READY", "{<?=} name=? SERVER", "code{ $c}"}},
      {{"x <!-- c -->"}, {"{x } READY", "{<!--} name=-- COMMENT", "comment{ c -->} READY"}},
      {{"<!DOCTYPE html>"}, {"{<!DOCTYPE html>} READY"}},
      {{"<!DOCTYPE html><html>"}, {"{<!DOCTYPE html} READY", "{>} READY", "{<html>} name=html TAG_DONE"}},
      {{"< p>"}, {"{< p>} READY"}},
      {{"1<2>3<b>"}, {"{1} READY", "{<2} READY", "{>3} READY", "{<b>} name=b TAG_DONE"}},
      {{"a<"}, {"{a<} READY"}},
      {{"<"}, {"{<} READY"}},
  });
}

TEST(MarkupScanner, CommentsServerBlocksAndScripts) {
  expectCuts({
      {{"<!-- c -->x"}, {"{<!--} name=-- COMMENT", "comment{ c -->} READY", "{x} READY"}},
      {{"<!-- a", "b --> c"}, {"{<!--} name=-- COMMENT", "comment{ a} COMMENT", "comment{b -->} READY", "{ c} READY"}},
      // A comment closes on its line only through "</--".
      {{"<!-- a </-- b > c"}, {"{<!-- a </-- b >} READY", "{ c} READY"}},
      {{"<? x ?>y"}, {"{<? x ?>} READY", "{y} READY"}},
      // A server block ends at the first "?>" of its code, as PHP reads it:
      // a "<?" inside opens nothing, a "?>" in a string or comment ends nothing.
      {{"<? a <? b ?> c ?>"}, {"{<? a <? b ?>} READY", "{ c ?>} READY"}},
      {{"<? a <? b ?>"}, {"{<? a <? b ?>} READY"}},
      {{"<? echo '?>', \"?>\"; /* ?> */ ?>x"}, {"{<? echo '?>', \"?>\"; /* ?> */ ?>} READY", "{x} READY"}},
      {{"<? echo '?>';"}, {"{<?} name=? SERVER", "code{ echo '?>';}"}},
      // The opener keeps its language name or echo sign; the code follows.
      {{"<?php"}, {"{<?php} name=? SERVER"}},
      {{"<?php echo 1;"}, {"{<?php} name=? SERVER", "code{ echo 1;}"}},
      {{"<?=$x"}, {"{<?=} name=? SERVER", "code{$x}"}},
      {{"<?xml-stylesheet"}, {"{<?xml} name=? SERVER", "code{-stylesheet}"}},
      {{"<? x"}, {"{<?} name=? SERVER", "code{ x}"}},
      {{"<script>x</script>"}, {"{<script>x</script>} READY"}},
      {{"<script>x"}, {"{<script>} name=script SCRIPT", "code{x}"}},
      // Only an element named script, in any letter case, holds code;
      // names that merely hold the word hold markup.
      {{"<SCRIPT>"}, {"{<SCRIPT>} name=SCRIPT SCRIPT"}},
      {{"<ScRiPt>"}, {"{<ScRiPt>} name=ScRiPt SCRIPT"}},
      {{"<script type=module>"}, {"{<script type=module>} name=script SCRIPT"}},
      {{"<script/>x"}, {"{<script/>} name=script/ SCRIPT", "code{x}"}},
      {{"<noscript>"}, {"{<noscript>} name=noscript TAG_DONE"}},
      {{"<NOSCRIPT>x"}, {"{<NOSCRIPT>} name=NOSCRIPT TAG_DONE", "{x} READY"}},
      {{"<scripts>"}, {"{<scripts>} name=scripts TAG_DONE"}},
      {{"<x-script>"}, {"{<x-script>} name=x-script TAG_DONE"}},
      {{"<scrip>"}, {"{<scrip>} name=scrip TAG_DONE"}},
      {{"<script-x>"}, {"{<script-x>} name=script-x TAG_DONE"}},
      {{"</script>"}, {"{</script>} name=script closing TAG_DONE"}},
      // A continued script tag has no name and cannot switch.
      {{"<script", "src=x>"}, {"{<script} name=script IN_TAG", "{src=x>} TAG_DONE"}},
  });
}

TEST(CommentScanner, ServerBlocksInsideHideTheirEnds) {
  expectCuts({
      {{"<!-- <? x = \"-->\"; ?> -->y"}, {"{<!--} name=-- COMMENT", "comment{ <? x = \"-->\"; ?> -->} READY", "{y} READY"}},
      // "<?>" is an opener; the search goes on after its two characters.
      {{"<!-- <?> -->", "?> -->"}, {"{<!--} name=-- COMMENT", "comment{ <?> -->} COMMENT", "comment{?> -->} READY"}},
  });
  // A "?>" with no "<?" before it drives the count below 0; the comment then
  // goes on until a "<?" brings it back.
  test::ScannerFixture f;
  EXPECT_EQ(f.cut({"<!-- a ?> b --> c", "<? --> d"}),
            (Cuts{"{<!--} name=-- COMMENT", "comment{ a ?> b --> c} COMMENT", "comment{<? -->} READY", "{ d} READY"}));
  EXPECT_EQ(f.state.commentNest, 0);
}

}  // namespace
}  // namespace tagloom
