// Settings from the four arguments, and the base indentation of the first line.
#include "driver/arguments.h"

#include <gtest/gtest.h>

namespace tagloom {
namespace {

// A leading D stands for the default list, the next character is dropped, and the rest is appended
// with a closing comma. With "D" alone the rest is empty, which leaves the double comma at the
// end.
TEST(BuildTagList, DefaultPartAndExtraEntries) {
  EXPECT_EQ(buildTagList("D", kDefaultIndentTags), ",tr,td,div,ol,ul,,");
  EXPECT_EQ(buildTagList("D,", kDefaultIndentTags), ",tr,td,div,ol,ul,,");
  EXPECT_EQ(buildTagList("D,span", kDefaultIndentTags), ",tr,td,div,ol,ul,span,");
  // The second character is skipped whatever it is.
  EXPECT_EQ(buildTagList("Dxspan,p", kDefaultIndentTags), ",tr,td,div,ol,ul,span,p,");
}

// Only a capital D in first place brings in the defaults. Any other text, the empty one included,
// just gains a closing comma.
TEST(BuildTagList, OtherArgumentsAreTakenAsTheyAre) {
  EXPECT_EQ(buildTagList(",b,i", kDefaultIndentTags), ",b,i,");
  EXPECT_EQ(buildTagList("x", kDefaultVerbatimTags), "x,");
  EXPECT_EQ(buildTagList("d,span", kDefaultIndentTags), "d,span,");
  EXPECT_EQ(buildTagList("", kDefaultIndentTags), ",");
  std::string longList(100000, 'a');
  EXPECT_EQ(buildTagList("," + longList, kDefaultIndentTags), "," + longList + ",");
}

TEST(Units, MarkersAndCodes) {
  EXPECT_EQ(markupUnitFrom('t'), TAB_UNIT);
  EXPECT_EQ(markupUnitFrom('4'), 4);
  EXPECT_EQ(markupUnitFrom('0'), 0);
  // Other characters count from '0' by character code: 'T' is 84 - 48 = 36, and 'N' below is 78 -
  // 48 = 30.
  EXPECT_EQ(markupUnitFrom('T'), 36);
  EXPECT_EQ(markupUnitFrom('n'), 62);  // keep-layout is a script unit only
  EXPECT_EQ(scriptUnitFrom('t'), TAB_UNIT);
  EXPECT_EQ(scriptUnitFrom('n'), KEEP_LAYOUT_UNIT);
  EXPECT_EQ(scriptUnitFrom('N'), 30);
  EXPECT_EQ(scriptUnitFrom('2'), 2);
}

TEST(BaseIndent, SpacesAndTabs) {
  EXPECT_EQ(measureBaseIndent("\t\t<div>", 4), 8);
  // With the tab unit the result is in tabs, not columns.
  EXPECT_EQ(measureBaseIndent("  \t<div>", TAB_UNIT), 1);
  EXPECT_EQ(measureBaseIndent("  \tx", 4), 4);
  // The 8 fits tab stops four columns apart even though the unit is 2: 4 after the first tab, 6
  // after the spaces, 8 after the second tab.
  EXPECT_EQ(measureBaseIndent("\t  \tx", 2), 8);
  EXPECT_EQ(measureBaseIndent("   x", 4), 3);
  EXPECT_EQ(measureBaseIndent("\t\t\n", 4), 8);
  EXPECT_EQ(measureBaseIndent("x  ", 4), 0);
  EXPECT_EQ(measureBaseIndent("", 4), 0);
}

}  // namespace
}  // namespace tagloom
