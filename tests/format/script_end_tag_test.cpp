// Where a script element ends: at the first end tag of the line, in any
// letter case, that a token reaches outside strings, groups and comments.
// Each row is a whole page; a markup line "a; b;" after the element shows
// that markup follows (code would be broken after its ";").
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "format/next_marker.h"
#include "format/search_orders.h"
#include "format_helper.h"

namespace tagloom {
namespace {

TEST(ScriptEndTag, EndsTheElementWhereATokenReachesIt) {
  test::expectLayouts({
      {"alone on its line at the markup level; markup follows",
       "<div>\n<script>\n{\nx = 1;</script>\na; b;\n",
       "<div>\n    <script>\n    {\n    \tx = 1;\n    </script>\n    a; b;\n"},
      {"after a group",
       "<div>\n<script>\nfoo(1)</script>\na; b;\n",
       "<div>\n    <script>\n    foo(1)\n    </script>\n    a; b;\n"},
      {"without \">\" it takes the rest of the line",
       "<div>\n<script>\nx</script\na; b;\n",
       "<div>\n    <script>\n    x\n    </script\n    a; b;\n"},
      {"markup after it on its line",
       "<div>\n<script>\nx</script> <b>tail</b>\na; b;\n",
       "<div>\n    <script>\n    x\n    </script> <b>tail</b>\n    a; b;\n"},
      // In a script element "</script" ends the element wherever it is, as a
      // browser ends it.
      {"inside a closed string it cuts the string",
       "<div>\n<script>\ns = \"a</script>b\";\na; b;\n",
       "<div>\n    <script>\n    s = \"a\n    </script>b\";\n    a; b;\n"},
      {"inside a closed template literal it cuts the literal",
       "<div>\n<script>\nt = `a</script>b`;\na; b;\n",
       "<div>\n    <script>\n    t = `a\n    </script>b`;\n    a; b;\n"},
      {"inside a group left open it is code",
       "<div>\n<script>\nf(\"</script>\",\nx); y;\n</script>\na; b;\n",
       "<div>\n    <script>\n    f(\"</script>\",\n    x);\n    y;\n    </script>\n    a; b;\n"},
      {"inside a string left open it is code",
       "<div>\n<script>\ns = '</script>\n'; y;\n</script>\na; b;\n",
       "<div>\n    <script>\n    s = '</script>\n';\n    y;\n    </script>\n    a; b;\n"},
      // The group's tokens read past the end tag; the line holds no end for
      // the element after that, not even a second end tag.
      {"passed over in a group that closes later on the line, with the next tag of the line",
       "<div>\n<script>\nf(\"</script>\") + g; </script> h;\nx; y;\n</script>\na; b;\n",
       "<div>\n    <script>\n    f(\"</script>\") + g;\n    </script> h;\n    x;\n    y;\n    </script>\n    a; b;\n"},
      {"the first tag of the line ends it, whatever its letter case",
       "<div>\n<script>\nx</SCRIPT>y</script>\na; b;\n",
       "<div>\n    <script>\n    x\n    </SCRIPT>y</script>\n    a; b;\n"},
      {"upper case alone",
       "<div>\n<script>\nx</SCRIPT>\na; b;\n",
       "<div>\n    <script>\n    x\n    </SCRIPT>\n    a; b;\n"},
      {"capitalised alone",
       "<div>\n<script>\nx</Script>\na; b;\n",
       "<div>\n    <script>\n    x\n    </Script>\n    a; b;\n"},
      {"mixed case",
       "<div>\n<script>\nx</ScRipt>\na; b;\n",
       "<div>\n    <script>\n    x\n    </ScRipt>\n    a; b;\n"},
      {"an element opened in mixed case",
       "<div>\n<ScRiPt>\nx; y;\n</sCrIpT>\na; b;\n",
       "<div>\n    <ScRiPt>\n    x;\n    y;\n    </sCrIpT>\n    a; b;\n"},
      {"an end tag of another name holding the word is code",
       "<div>\n<script>\nx</noscript>\na; b;\n</script>\n",
       "<div>\n    <script>\n    x</noscript>\n    a;\n    b;\n    </script>\n"},
      // The second element starts after the first one's end tag: its search
      // starts where it does.
      {"each element of a line finds its own tag",
       "<div>\n<script>\na</SCRIPT>X <script>b</SCRIPT>Y\na; b;\n",
       "<div>\n    <script>\n    a\n    </SCRIPT>X <script>\n    b\n    </SCRIPT>Y\n    a; b;\n"},
  });
}

TEST(ScriptEndTag, SearchAnswersAsAFreshSearchFromEveryPosition) {
  // Lines of end tags in several letter cases, cut short and mixed with
  // "<", read from every position forward and in a scrambled order.
  std::mt19937 random(5);
  const std::string pieces[] = {"</script", "</SCRIPT", "</sCrIpT", "</scri", "</noscript", "<", "</", "x"};
  for (int round = 0; round < 2000; ++round) {
    std::string line;
    for (int k = static_cast<int>(random() % 8); k > 0; --k) line += pieces[random() % std::size(pieces)];
    const char* begin = line.data();
    const char* end = begin + line.size();
    auto fresh = [&](const char* from) -> const char* {
      for (const char* x = from; end - x >= 8; ++x) {
        std::string name(x + 2, 6);
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (x[0] == '<' && x[1] == '/' && name == "script") return x;
      }
      return nullptr;
    };
    for (const std::vector<size_t>& positions : test::positionOrders(line.size(), random)) {
      NextScriptEnd search;
      for (size_t at : positions) {
        ASSERT_EQ(search.find(begin + at, end), fresh(begin + at)) << line << " from " << at;
      }
    }
  }
}

TEST(ScriptEndTag, LongLineOfStatementsEndsAtTheLastTag) {
  std::string line;
  std::string expected;
  for (int i = 0; i < 200000; ++i) {
    line += "x;";
    expected += "    x;\n";
  }
  EXPECT_EQ(test::format("4t", "<div>\n<script>\n" + line + "</SCRIPT>\na; b;\n"),
            "<div>\n    <script>\n" + expected + "    </SCRIPT>\n    a; b;\n");
}

}  // namespace
}  // namespace tagloom
