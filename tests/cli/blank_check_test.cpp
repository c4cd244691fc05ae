// The blank-only check that guards in-place replacement.
#include <gtest/gtest.h>

#include <random>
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

// Against the plain definition, on texts with long equal stretches (which
// the check skips in steps) and differences at every distance from them.
TEST(BlankCheck, AgreesWithRemovingTheBlanks) {
  auto withoutBlanks = [](std::string_view text) {
    std::string kept;
    for (char c : text) {
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') kept.push_back(c);
    }
    return kept;
  };
  std::mt19937 random(5);
  const std::string bytes = "ab \n\t\r<>";
  int same = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string a(random() % 40, ' ');
    for (char& c : a) c = bytes[random() % bytes.size()];
    std::string b = a;
    for (unsigned edits = random() % 3; edits > 0 && !b.empty(); --edits) {
      size_t at = random() % b.size();
      switch (random() % 3) {
        case 0:
          b.insert(at, 1, " \n\t"[random() % 3]);
          break;
        case 1:
          b.erase(at, 1);
          break;
        default:
          b[at] = bytes[random() % bytes.size()];
      }
    }
    bool expected = withoutBlanks(a) == withoutBlanks(b);
    same += expected ? 1 : 0;
    ASSERT_EQ(sameApartFromBlanks(a, b), expected) << "'" << a << "' '" << b << "'";
  }
  EXPECT_GT(same, 5000);
  EXPECT_LT(same, 19000);
}

}  // namespace
}  // namespace tagloom
