// The "html" indenting list: elements as HTML defines them, end tags implied
// as HTML implies them, and markup nested in server code's control
// structures. Each case is a flat input and the layout expected.
#include <gtest/gtest.h>

#include <string>

#include "format/formatter.h"
#include "format/server_nesting.h"

namespace tagloom {
namespace {

// Formats small pages with the "html" indenting list at two spaces a level and compares the whole
// output. The table of cases goes through html() with its defaults: server nesting off, and a
// break list that leaves tags such as div and li on the line where they stand. Later tests pass
// "D" as the break list or turn nesting on. Settings::fromArguments and serverNestingOf are also
// checked alone, the latter for the counts that the last test shows as indentation.
std::string html(std::string_view input, bool nest = false, const char* breakList = "x") {
  Settings settings = Settings::fromArguments("2t", "html", breakList, "D");
  settings.nestServerBlocks = nest;
  return formatString(settings, input);
}

struct Case {
  const char* what;
  const char* input;
  const char* expected;
};

class HtmlLayout : public testing::TestWithParam<Case> {};

TEST_P(HtmlLayout, LaysOutAsAuthorsDo) { EXPECT_EQ(html(GetParam().input), GetParam().expected); }

// Levels follow the elements still open, not the tags seen. In the stray end tag case the span
// matches nothing, so it and the "b" after it stay at four spaces, inside the paragraph, until the
// end tag of the div closes both elements and returns to zero. Elements opened on one line share a
// level, so the text inside two divs gets two spaces, not four. GoogleTest numbers the cases by
// position, so one added in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlLayout,
    testing::Values(
        Case{"any element with content indents; html and body stay flat",
             "<html>\n<body>\n<nav>\n<span class=x>\nhi\n</span>\n</nav>\n</body>\n</html>\n",
             "<html>\n<body>\n<nav>\n  <span class=x>\n    hi\n  </span>\n</nav>\n</body>\n</html>\n"},
        Case{"void elements and self-closed tags open nothing", "<div>\n<img src=a>\n<br>\n<svg/>\n<p>a</p>\n</div>\n",
             "<div>\n  <img src=a>\n  <br>\n  <svg/>\n  <p>a</p>\n</div>\n"},
        Case{"li closes an open li, but not across a nested list",
             "<ul>\n<li>a\n<li>b\n<ul>\n<li>c\n</ul>\n<li>d\n</ul>\nafter\n",
             "<ul>\n  <li>a\n  <li>b\n    <ul>\n      <li>c\n    </ul>\n  <li>d\n</ul>\nafter\n"},
        Case{"table rows and cells close each other",
             "<table>\n<tr>\n<td>a\n<td>b\n<tr>\n<th>c\n</table>\nafter\n",
             "<table>\n  <tr>\n    <td>a\n    <td>b\n  <tr>\n    <th>c\n</table>\nafter\n"},
        Case{"a block start tag closes an open paragraph", "<div>\n<p>a\n<p>b\n<div>\nc\n</div>\n</div>\n",
             "<div>\n  <p>a\n  <p>b\n  <div>\n    c\n  </div>\n</div>\n"},
        Case{"dt and dd, option and optgroup",
             "<dl>\n<dt>a\n<dd>b\n</dl>\n<select>\n<optgroup>\n<option>x\n<option>y\n<optgroup>\n</select>\nz\n",
             "<dl>\n  <dt>a\n  <dd>b\n</dl>\n<select>\n  <optgroup>\n    <option>x\n    <option>y\n  <optgroup>\n</select>\nz\n"},
        Case{"an end tag closes everything opened inside its element",
             "<div>\n<section>\n<span>\n</div>\nafter\n", "<div>\n  <section>\n    <span>\n</div>\nafter\n"},
        Case{"a stray end tag changes nothing", "<div>\n<p>a\n</span>\nb\n</div>\n",
             "<div>\n  <p>a\n    </span>\n    b\n</div>\n"},
        Case{"end tags of elements opened before the stretch go out a level",
             "<p>a</p>\n</div>\n</section>\nb\n", "<p>a</p>\n</div>\n</section>\nb\n"},
        Case{"two elements opened on one line open one level",
             "<div><div class=b>\ntext\n</div></div>\nafter\n", "<div><div class=b>\n  text\n</div></div>\nafter\n"},
        Case{"a start tag over two lines; its rest may close the element",
             "<div\nclass=a>\n<a\nhref=x>link</a>\n<my-el\n/>\n</div>\nz\n",
             "<div\n  class=a>\n  <a\n    href=x>link</a>\n  <my-el\n    />\n</div>\nz\n"},
        Case{"letter case of names does not matter", "<UL>\n<Li>a\n<LI>b\n</ul>\nz\n",
             "<UL>\n  <Li>a\n  <LI>b\n</ul>\nz\n"},
        Case{"a script element's code stays at its tag's level",
             "<div>\n<script>\nf();\n</script>\n<pre>\n  x\n</pre>\n</div>\n",
             "<div>\n  <script>\n  f();\n  </script>\n  <pre>\n  x\n</pre>\n</div>\n"}));

TEST(HtmlLayoutLists, NamesAfterHtmlAddToIt) {
  // "html,body" indents inside body as well.
  EXPECT_EQ(formatString(Settings::fromArguments("2t", "html,body", "x", "D"), "<body>\n<p>a</p>\n</body>\n"),
            "<body>\n  <p>a</p>\n</body>\n");
  EXPECT_TRUE(Settings::fromArguments("2t", "html", "D", "D").htmlElements);
  EXPECT_TRUE(Settings::fromArguments("2t", "html,b", "D", "D").htmlElements);
  // "html" switches the element rules on as the first name of the list; after an empty name or
  // after "D" it does not.
  EXPECT_FALSE(Settings::fromArguments("2t", ",html", "D", "D").htmlElements);
  EXPECT_FALSE(Settings::fromArguments("2t", "D,html", "D", "D").htmlElements);
}

TEST(HtmlLayoutLists, LineBreakListStillMovesTags) {
  // With "D" the li moves to a line of its own and its text to the next, giving levels 0, 1 and 2.
  // The end tag of the div closes the open li too and goes back to 0.
  EXPECT_EQ(html("<div>a <li>b\n</div>\n", false, "D"), "<div>a\n  <li>\n    b\n</div>\n");
}

TEST(ServerNesting, ReadsBracesAndTheAlternativeSyntax) {
  struct Row {
    const char* code;
    int64_t closes;
    int64_t opens;
  };
  // Each code is the text between the server tags, with or without the leading "php". closes
  // counts levels from earlier blocks that end here, opens those left open for later ones, so
  // "else:" gives 1 and 1. What opens and closes within the same block gives 0 and 0, and braces
  // in strings and comments do not count.
  const Row rows[] = {
      {"php if ($a): ", 0, 1},        {"php elseif ($b):", 1, 1},   {" else: ", 1, 1},
      {"php endif; ", 1, 0},          {"php foreach ($x as $y) { ", 0, 1}, {" } ", 1, 0},
      {"php } else { ", 1, 1},        {"= $a ", 0, 0},              {"php echo '{'; // }", 0, 0},
      {"php case 2: ", 1, 1},         {"php endswitch ", 1, 0},     {"php if ($a): echo 1; endif; ", 0, 0},
      {"php $f = function () { return 1; }; ", 0, 0},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the code in the
  // message tells which row failed.
  for (const Row& row : rows) {
    const ServerNesting n = serverNestingOf(row.code);
    EXPECT_EQ(n.closes, row.closes) << row.code;
    EXPECT_EQ(n.opens, row.opens) << row.code;
  }
}

TEST(ServerNesting, MarkupInsideControlStructuresIsOneLevelDeeper) {
  const char* input =
      "<div>\n<?php if ($a): ?>\n<p>a</p>\n<?php else: ?>\n<p>b</p>\n<?php endif; ?>\n"
      "<?php foreach ($l as $i) { ?>\n<span>x</span>\n<?php } ?>\n<?php\nwhile ($x) {\n?>\n<b>y</b>\n<?php\n}\n?>\n"
      "</div>\n";
  // A block on one line takes its closes off before it is placed and adds its opens after: inside
  // the div the "if" stands at two spaces, its paragraph at four, "else" back at two, the next
  // paragraph at four and "endif" at two.
  EXPECT_EQ(html(input, true),
            "<div>\n  <?php if ($a): ?>\n    <p>a</p>\n  <?php else: ?>\n    <p>b</p>\n  <?php endif; ?>\n"
            "  <?php foreach ($l as $i) { ?>\n    <span>x</span>\n  <?php } ?>\n  <?php\n  while ($x) {\n  ?>\n"
            // A block over several lines is read to its end before its
            // braces count, so the one that closes the loop begins inside it.
            "    <b>y</b>\n    <?php\n    }\n    ?>\n</div>\n");
  // Without the setting the same markup stays at the level around it.
  EXPECT_EQ(html("<?php if ($a): ?>\n<p>a</p>\n<?php endif; ?>\n"), "<?php if ($a): ?>\n<p>a</p>\n<?php endif; ?>\n");
}

}  // namespace
}  // namespace tagloom
