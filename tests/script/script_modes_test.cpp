// The two settings that change script layout as a whole: keep-layout mode
// (script unit "n"), and "script" or "?" in the verbatim list, which drops
// the markup level and ends verbatim mode with the block.
#include <gtest/gtest.h>

#include "script/script_fixture.h"

namespace tagloom {
namespace {

using test::ScriptRun;

TEST(KeepLayout, LinesKeepTheirBlanksAndGainNoBreaks) {
  ScriptRun run("4n");
  EXPECT_EQ(run.feed("  if (a) {  b = 1;   c = 2;\n      }\n</script>\n"),
            "  if (a) {b = 1;c = 2;\n      }\n</script>\n");
  EXPECT_EQ(run.state.markupState, MS_READY);
}

TEST(KeepLayout, RequestsRaisedInTheBlockEndWithIt) {
  // A "{" that begins a line and text after ";" ask for a dedent and a line
  // break that keep-layout mode never writes; they must not reach the markup.
  ScriptRun run("4n");
  EXPECT_EQ(run.feed("{\nx;  y;\n"), "{\nx;y;\n");
  EXPECT_TRUE(run.state.breakPending);
  EXPECT_TRUE(run.state.dedentPending);
  EXPECT_EQ(run.feed("  z;</script>\n"), "  z;</script>\n");
  EXPECT_EQ(run.state.markupState, MS_READY);
  EXPECT_FALSE(run.state.breakPending);
  EXPECT_FALSE(run.state.dedentPending);

  ScriptRun server("4n", MS_SERVER);
  EXPECT_EQ(server.feed("{ a; ?>\n"), "{a;?>\n");
  EXPECT_EQ(server.state.markupState, MS_READY);
  EXPECT_FALSE(server.state.breakPending);
  EXPECT_FALSE(server.state.dedentPending);
}

TEST(VerbatimScript, OnlyScriptLevelsAndModeEndsWithTheBlock) {
  ScriptRun run("4t", MS_SCRIPT, 1, "D,script");
  run.state.verbatimMode = 2;  // set by the start tag
  EXPECT_EQ(run.feed("if (a) {\nb();\n}\n"), "if (a) {\n\tb();\n}\n");
  EXPECT_EQ(run.state.verbatimMode, 2);
  EXPECT_EQ(run.feed("</script>\n"), "</script>\n");
  EXPECT_EQ(run.state.verbatimMode, 1);

  ScriptRun server("4t", MS_SERVER, 1, "D,?");
  server.state.verbatimMode = 2;
  EXPECT_EQ(server.feed("{\nb();\n}\n?>\n"), "{\n\tb();\n}\n?>\n");
  EXPECT_EQ(server.state.verbatimMode, 1);
}

TEST(VerbatimScript, UnlistedBlockLeavesTheModeAlone) {
  // A script inside a verbatim element of another name.
  ScriptRun run;
  run.state.verbatimMode = 2;
  EXPECT_EQ(run.feed("x;\n</script>\n"), "    x;\n    </script>\n");
  EXPECT_EQ(run.state.verbatimMode, 2);
}

}  // namespace
}  // namespace tagloom
