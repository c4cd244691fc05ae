// The two settings that change script layout as a whole: keep-layout mode
// (script unit "n"), and "script" or "?" in the verbatim list, which drops
// the markup level and ends verbatim mode with the block.
#include <gtest/gtest.h>

#include "format/script_fixture.h"
#include "format_helper.h"

namespace tagloom {
namespace {

using test::ScriptRun;

TEST(KeepLayout, LinesKeepTheirBlanksAndGainNoBreaks) {
  ScriptRun run("4n");
  EXPECT_EQ(run.feed("  if (a) {  b = 1;   c = 2;\n      }\n</script>\n"),
            "  if (a) {b = 1;c = 2;\n      }\n</script>\n");
  EXPECT_EQ(run.state().markupState, MarkupState::Ready);
}

TEST(KeepLayout, RequestsRaisedInTheBlockEndWithIt) {
  // A "{" that begins a line and text after ";" ask for a dedent and a line
  // break that keep-layout mode never writes; they must not reach the markup.
  ScriptRun run("4n");
  EXPECT_EQ(run.feed("{\nx;  y;\n"), "{\nx;y;\n");
  EXPECT_TRUE(run.state().breakPending);
  EXPECT_TRUE(run.state().dedentPending);
  EXPECT_EQ(run.feed("  z;</script>\n"), "  z;</script>\n");
  EXPECT_EQ(run.state().markupState, MarkupState::Ready);
  EXPECT_FALSE(run.state().breakPending);
  EXPECT_FALSE(run.state().dedentPending);

  ScriptRun server("4n", MarkupState::Server);
  EXPECT_EQ(server.feed("{ a; ?>\n"), "{a;?>\n");
  EXPECT_EQ(server.state().markupState, MarkupState::Ready);
  EXPECT_FALSE(server.state().breakPending);
  EXPECT_FALSE(server.state().dedentPending);
}

TEST(VerbatimScript, OnlyScriptLevelsAndModeEndsWithTheBlock) {
  ScriptRun run("4t", MarkupState::Script, 1, "D,script");
  EXPECT_EQ(run.state().verbatim, Verbatim::Open);  // set by the start tag
  EXPECT_EQ(run.feed("if (a) {\nb();\n}\n"), "if (a) {\n\tb();\n}\n");
  EXPECT_EQ(run.state().verbatim, Verbatim::Open);
  EXPECT_EQ(run.feed("</script>\n"), "</script>\n");
  EXPECT_EQ(run.state().verbatim, Verbatim::Closed);

  ScriptRun server("4t", MarkupState::Server, 1, "D,?");
  EXPECT_EQ(server.feed("{\nb();\n}\n?>\n"), "{\n\tb();\n}\n?>\n");
  EXPECT_EQ(server.state().verbatim, Verbatim::Closed);
}

TEST(VerbatimScript, UnlistedBlockLeavesTheModeAlone) {
  // A script inside a verbatim element of another name: its lines are laid
  // out as code, and the element's own lines keep their blanks after it.
  EXPECT_EQ(test::format("4t", "<div>\n<pre>\n<script>\nx;\n</script>\n  y\n</pre>\nz\n"),
            "<div>\n<pre>\n<script>\n    x;\n    </script>\n  y\n</pre>\n    z\n");
}

}  // namespace
}  // namespace tagloom
