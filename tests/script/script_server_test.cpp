// Server blocks: lines indented by the markup level that held when their
// braces were last at level 0, so braces that span several blocks keep their
// code aligned whatever the markup between the blocks did; "?>" stands at
// the current markup level.
#include <gtest/gtest.h>

#include "script/script_fixture.h"

namespace tagloom {
namespace {

using test::ScriptRun;

TEST(ServerBlock, BracesSpanBlocksWithMarkupBetween) {
  ScriptRun run("4t", MS_SERVER, 1);
  EXPECT_EQ(run.feed("if ($a) {\necho 1;\n?>\n"), "    if ($a) {\n    \techo 1;\n    ?>\n");
  EXPECT_EQ(run.state.markupState, MS_READY);
  EXPECT_EQ(run.state.serverBraceDepth, 1);

  // The markup between the blocks went two levels deeper and opened the next.
  run.state.depth = 3;
  run.state.markupState = MS_SERVER;
  EXPECT_EQ(run.feed("echo 2;\n}\n?>\n"), "    \techo 2;\n            }\n            ?>\n");
  EXPECT_EQ(run.state.serverBraceDepth, 0);
  EXPECT_EQ(run.state.savedDepth, 3);

  run.state.depth = 2;
  run.state.markupState = MS_SERVER;
  EXPECT_EQ(run.feed("x;\n?>\n"), "        x;\n        ?>\n");
}

TEST(ServerBlock, OwedStatementLevelCarriesIntoTheNextBlock) {
  ScriptRun run("4t", MS_SERVER, 0);
  EXPECT_EQ(run.feed("if ($a)\n?>\n"), "if ($a)\n?>\n");
  run.state.markupState = MS_SERVER;
  EXPECT_EQ(run.feed("echo 1;\n?>\n"), "\techo 1;\n?>\n");
}

TEST(ServerBlock, CodeBeforeTheCloserEndsItsLine) {
  ScriptRun run("4t", MS_SERVER, 1);
  EXPECT_EQ(run.feed("x; ?>\n"), "    x;\n    ?>\n");
  EXPECT_EQ(run.state.markupState, MS_READY);
}

}  // namespace
}  // namespace tagloom
