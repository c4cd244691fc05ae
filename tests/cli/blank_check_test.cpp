// The blank-only check that guards in-place replacement.
#include <gtest/gtest.h>

#include <string>

#include "cli/blank_check.h"

namespace tagloom {
namespace {

TEST(BlankCheck, LayoutBytesAnywhereAreIgnored) {
  EXPECT_TRUE(sameApartFromBlanks("", ""));
  EXPECT_TRUE(sameApartFromBlanks("", " \t\r\n"));
  EXPECT_TRUE(sameApartFromBlanks("<div>\r\n  a b\t</div>", "<div>\n    a\nb\n</div>\n"));
  EXPECT_TRUE(sameApartFromBlanks("\n\nx", "x  "));
}

TEST(BlankCheck, AnyOtherDifferenceCounts) {
  EXPECT_FALSE(sameApartFromBlanks("a b", "a  c"));
  EXPECT_FALSE(sameApartFromBlanks("ab", "a"));       // a byte lost at the end
  EXPECT_FALSE(sameApartFromBlanks("a", "\nab"));     // a byte gained
  EXPECT_FALSE(sameApartFromBlanks("a\fb", "a b"));   // form feed is not a layout byte
  EXPECT_FALSE(sameApartFromBlanks(std::string("a\0b", 3), "ab"));
  EXPECT_FALSE(sameApartFromBlanks("a\x80", "a\x81"));
}

}  // namespace
}  // namespace tagloom
