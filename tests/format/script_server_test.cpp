// Server blocks: lines indented by the markup level that held when their
// braces were last at level 0, so braces that span several blocks keep their
// code aligned whatever the markup between the blocks did; "?>" stands at
// the current markup level.
#include <gtest/gtest.h>

#include "format_helper.h"

namespace tagloom {
namespace {

TEST(ServerBlock, BracesSpanBlocksWithMarkupBetween) {
  // Lines inside the brace stay at the level of the line that opened it,
  // whatever the markup between the blocks does; the closing brace and the
  // blocks after it follow the markup again.
  EXPECT_EQ(test::format("4t",
                         "<div>\n<?\nif ($a) {\necho 1;\n?>\n<div>\n<div>\n<?\necho 2;\n}\n?>\n</div>\n<?\nx;\n?>\n"),
            "<div>\n    <?\n    if ($a) {\n    \techo 1;\n    ?>\n    <div>\n        <div>\n            <?\n"
            "    \techo 2;\n            }\n            ?>\n        </div>\n        <?\n        x;\n        ?>\n");
}

TEST(ServerBlock, OwedStatementLevelCarriesIntoTheNextBlock) {
  EXPECT_EQ(test::format("4t", "<?\nif ($a)\n?>\n<?\necho 1;\n?>\n"), "<?\nif ($a)\n?>\n<?\n\techo 1;\n?>\n");
}

TEST(ServerBlock, CodeBeforeTheCloserEndsItsLine) {
  // The markup line "a; b;" after the block is not broken as code would be.
  EXPECT_EQ(test::format("4t", "<div>\n<?\nx; ?>\na; b;\n"), "<div>\n    <?\n    x;\n    ?>\n    a; b;\n");
}

}  // namespace
}  // namespace tagloom
