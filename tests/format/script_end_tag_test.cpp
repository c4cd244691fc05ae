// Where a script element ends: at the first end tag of the line that a token
// reaches outside strings, groups and comments, with the three letter cases
// tried in turn. Only what the script layout writes up to the end tag, and
// the state it hands back, are checked; the rest of the line is markup.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "format/script_fixture.h"
#include "format/context_fixture.h"
#include "format/next_marker.h"
#include "format/script_layout.h"
#include "format/search_orders.h"

namespace tagloom {
namespace {

using test::ScriptRun;

// The output up to and including `prefix`'s length, for lines whose rest
// after the end tag belongs to the markup.
std::string head(const std::string& output, const std::string& prefix) {
  return output.substr(0, prefix.size());
}

TEST(ScriptEndTag, StandsOnItsOwnLineAtTheMarkupLevel) {
  ScriptRun run;
  EXPECT_EQ(run.feed("{\nx = 1;</script>\n"), "    {\n    \tx = 1;\n    </script>\n");
  EXPECT_EQ(run.state().markupState, MarkupState::Ready);
  EXPECT_EQ(run.state().tokenState, TokenState::None);
  EXPECT_FALSE(run.state().breakPending);
  EXPECT_FALSE(run.state().dedentPending);
  EXPECT_FALSE(run.state().atLineStart);

  EXPECT_EQ(ScriptRun().feed("foo(1)</script>\n"), "    foo(1)\n    </script>\n");
  // Without ">" the end tag takes the rest of the line.
  EXPECT_EQ(ScriptRun().feed("x</script\n"), "    x\n    </script\n");

  ScriptRun tail;
  const std::string out = tail.feed("x</script> <b>tail</b>\n");
  EXPECT_EQ(head(out, "    x\n    </script>"), "    x\n    </script>");
  EXPECT_EQ(tail.state().markupState, MarkupState::Ready);
}

TEST(ScriptEndTag, InsideAClosedStringCutsTheString) {
  ScriptRun run;
  const std::string out = run.feed("s = \"a</script>b\";\n");
  EXPECT_EQ(head(out, "    s = \"a\n    </script>"), "    s = \"a\n    </script>");
  EXPECT_EQ(run.state().markupState, MarkupState::Ready);
  EXPECT_EQ(run.state().tokenState, TokenState::None);
}

TEST(ScriptEndTag, InsideAnOpenGroupOrStringIsCode) {
  ScriptRun run;
  EXPECT_EQ(run.feed("f(\"</script>\",\nx);\n"), "    f(\"</script>\",\n    x);\n");
  EXPECT_EQ(run.state().markupState, MarkupState::Script);
  EXPECT_EQ(run.feed("s = '</script>\n';\n"), "    s = '</script>\n';\n");
  EXPECT_EQ(run.feed("</script>\n"), "    </script>\n");
  EXPECT_EQ(run.state().markupState, MarkupState::Ready);
}

TEST(ScriptEndTag, PassedOverInAGroupThatClosesLaterOnTheLine) {
  // The group's tokens read past the end tag; the line holds no end for the
  // block after that, not even a second end tag.
  ScriptRun run;
  EXPECT_EQ(run.feed("f(\"</script>\") + g; </script> h;\n"),
            "    f(\"</script>\") + g;\n    </script> h;\n");
  EXPECT_EQ(run.state().markupState, MarkupState::Script);
  EXPECT_EQ(run.feed("</script>\n"), "    </script>\n");
  EXPECT_EQ(run.state().markupState, MarkupState::Ready);
}

TEST(ScriptEndTag, LetterCasesAreTriedInTurn) {
  ScriptRun lowerWins;
  EXPECT_EQ(lowerWins.feed("x</SCRIPT>y</script>\n"), "    x</SCRIPT>y\n    </script>\n");
  EXPECT_EQ(lowerWins.state().markupState, MarkupState::Ready);

  EXPECT_EQ(ScriptRun().feed("x</SCRIPT>\n"), "    x\n    </SCRIPT>\n");
  EXPECT_EQ(ScriptRun().feed("x</Script>\n"), "    x\n    </Script>\n");

  ScriptRun mixed;
  EXPECT_EQ(mixed.feed("x</ScRipt>\n"), "    x</ScRipt>\n");
  EXPECT_EQ(mixed.state().markupState, MarkupState::Script);
}

TEST(ScriptEndTag, OneWalkAnswersAsTheThreeSearchesInTurn) {
  // Lines of end tags in the three cases, cut short and mixed with "<",
  // read from every position forward and in a scrambled order.
  std::mt19937 random(5);
  const std::string pieces[] = {"</script", "</SCRIPT", "</Script", "</scri", "<", "</", "x"};
  for (int round = 0; round < 2000; ++round) {
    std::string line;
    for (int k = static_cast<int>(random() % 8); k > 0; --k) line += pieces[random() % std::size(pieces)];
    const char* begin = line.data();
    const char* end = begin + line.size();
    auto inTurn = [&](const char* from) {
      for (std::string_view tag : {"</script", "</SCRIPT", "</Script"}) {
        if (const char* found = findIn(from, end, tag)) return found;
      }
      return static_cast<const char*>(nullptr);
    };
    for (const std::vector<size_t>& positions : test::positionOrders(line.size(), random)) {
      NextScriptEnd search;
      for (size_t at : positions) {
        ASSERT_EQ(search.find(begin + at, end), inTurn(begin + at)) << line << " from " << at;
      }
    }
  }
}

TEST(ScriptEndTag, EachElementOfALineFindsItsOwnEndTag) {
  // Two script elements on one line, handed over as the markup would after
  // each start tag: the second search starts where the second element does.
  test::ContextFixture f;
  const char* line = f.setLine("a</script>X b</script>Y");
  f.state.markupState = MarkupState::Script;
  const char* stop = emitScriptSegment(f.context, line, CodeBlock::Script);
  EXPECT_EQ(std::string(stop), "X b</script>Y");
  f.state.markupState = MarkupState::Script;
  stop = emitScriptSegment(f.context, stop + 2, CodeBlock::Script);
  EXPECT_EQ(std::string(stop), "Y");
  EXPECT_EQ(f.state.markupState, MarkupState::Ready);
  EXPECT_EQ(f.written(), "a\n</script>b\n</script>");
}

TEST(ScriptEndTag, LongLineOfStatementsEndsAtTheLastTag) {
  std::string line;
  std::string expected;
  for (int i = 0; i < 200000; ++i) {
    line += "x;";
    expected += "    x;\n";
  }
  ScriptRun run;
  EXPECT_EQ(run.feed(line + "</SCRIPT>\n"), expected + "    </SCRIPT>\n");
  EXPECT_EQ(run.state().markupState, MarkupState::Ready);
}

}  // namespace
}  // namespace tagloom
