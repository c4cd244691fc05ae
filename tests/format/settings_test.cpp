// Settings from the four arguments: tag lists, units, and the base
// indentation of the first line.
#include "format/settings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "format/formatter.h"

namespace tagloom {
namespace {

// The expected text is the default list ending in a comma, then what follows the argument's second
// character, then a closing comma. A bare "D" has nothing to add, so its list ends in two commas.
TEST(BuildTagList, DefaultPartAndExtraEntries) {
  EXPECT_EQ(buildTagList("D", kDefaultIndentTags), ",tr,td,div,ol,ul,,");
  EXPECT_EQ(buildTagList("D,span", kDefaultIndentTags), ",tr,td,div,ol,ul,span,");
  // The second character is skipped whatever it is.
  EXPECT_EQ(buildTagList("Dxspan,p", kDefaultIndentTags), ",tr,td,div,ol,ul,span,p,");
}

// Without a capital "D" in front, the argument is kept whole and only a comma is appended. No
// comma is put before it, so "x" gives "x,", which has no ",x," in it for a look-up to find.
TEST(BuildTagList, OtherArgumentsAreTakenAsTheyAre) {
  EXPECT_EQ(buildTagList(",b,i", kDefaultIndentTags), ",b,i,");
  EXPECT_EQ(buildTagList("x", kDefaultVerbatimTags), "x,");
  EXPECT_EQ(buildTagList("d,span", kDefaultIndentTags), "d,span,");
  EXPECT_EQ(buildTagList("", kDefaultIndentTags), ",");
  // A list of 100000 characters must come back uncut, so the argument's length has no small limit.
  std::string longList(100000, 'a');
  EXPECT_EQ(buildTagList("," + longList, kDefaultIndentTags), "," + longList + ",");
}

// The byte whose code minus 48 is that of "t" (or for scripts "n") means
// what "t" (or "n") means.
TEST(Units, MarkersAndCodes) {
  using K = Unit::Kind;
  struct Case {
    char c;
    K markupKind;
    int64_t markupWidth;
    K scriptKind;
    int64_t scriptWidth;
  };
  // A space width is the byte's code minus 48: '4' is 52 and gives 4, 'T' is 84 and gives 36.
  // Codes above 127 count as unsigned bytes, so '\xa4' is 164, and 164 - 48 = 116 is the code of
  // "t". '\x9e' gives 110, the code of "n", which only the script unit treats specially. '\0' goes
  // down to -48 and does not wrap round.
  for (const Case& u : {Case{'t', K::Tabs, 0, K::Tabs, 0}, Case{'4', K::Spaces, 4, K::Spaces, 4},
                        Case{'T', K::Spaces, 36, K::Spaces, 36}, Case{'n', K::Spaces, 62, K::KeepLayout, 0},
                        Case{'N', K::Spaces, 30, K::Spaces, 30}, Case{'\xa4', K::Tabs, 0, K::Tabs, 0},
                        Case{'\x9e', K::Spaces, 110, K::KeepLayout, 0}, Case{'\0', K::Spaces, -48, K::Spaces, -48}}) {
    const Unit m = markupUnitFrom(u.c);
    const Unit s = scriptUnitFrom(u.c);
    EXPECT_EQ(m.kind, u.markupKind) << int(u.c);
    // The width is compared only for Spaces; for the other kinds both sides are 0, whatever width
    // the unit holds.
    EXPECT_EQ(m.kind == K::Spaces ? m.width : 0, u.markupWidth) << int(u.c);
    EXPECT_EQ(s.kind, u.scriptKind) << int(u.c);
    EXPECT_EQ(s.kind == K::Spaces ? s.width : 0, u.scriptWidth) << int(u.c);
  }
}

TEST(BaseIndent, SpacesAndTabs) {
  const Unit spaces = markupUnitFrom('4');
  const Unit tabs = markupUnitFrom('t');
  EXPECT_EQ(measureBaseIndent("\t\t<div>", spaces), 8);
  // With the tab unit the result counts tabs, not columns, and the two spaces before the tab add
  // nothing.
  EXPECT_EQ(measureBaseIndent("  \t<div>", tabs), 1);
  EXPECT_EQ(measureBaseIndent("  \tx", spaces), 4);
  // Spaces caught between tabs do not add up either: this measures 8, as two tabs of width 4 do,
  // and not 10.
  EXPECT_EQ(measureBaseIndent("\t  \tx", spaces), 8);
  EXPECT_EQ(measureBaseIndent("\t\t\n", spaces), 8);
  EXPECT_EQ(measureBaseIndent("x  ", spaces), 0);
}

// Lengths run from 0 to maxLength inclusive, so empty texts occur. The comma stands twice among
// the eight characters and so comes up about one time in four, which gives many empty entries and
// names with commas inside.
std::string randomText(std::mt19937& rng, size_t maxLength) {
  static const std::string alphabet = ",,aAbB?-";
  std::uniform_int_distribution<size_t> length(0, maxLength);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string text(length(rng), ' ');
  for (char& c : text) c = alphabet[pick(rng)];
  return text;
}

// A name is listed exactly when ",name," with the name folded to lower case
// occurs in the list: checked on random lists and names over a small
// alphabet with commas and both letter cases.
TEST(TagList, AgreesWithTheSubstringSearch) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 3000; ++round) {
    const TagList list(randomText(rng, 12));
    for (int n = 0; n < 20; ++n) {
      const std::string name = randomText(rng, 4);
      std::string key = ",";
      for (char c : name) key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
      key.push_back(',');
      // The first two conditions are needed because the search alone would accept such names: an
      // empty name makes the key ",,", which does occur in lists with an empty entry.
      const bool expected = !name.empty() && name.front() != ',' && list.text().find(key) != std::string::npos;
      ASSERT_EQ(list.contains(name), expected) << "list [" << list.text() << "] name [" << name << "]";
    }
  }
}

// One look-up gives what the three lists say of a name.
TEST(TagList, KindsAgreeWithEachList) {
  std::mt19937 rng(99);
  for (int round = 0; round < 1000; ++round) {
    const Settings s = Settings::fromArguments("4t", randomText(rng, 10), randomText(rng, 10), randomText(rng, 10));
    for (int n = 0; n < 20; ++n) {
      const std::string name = randomText(rng, 4);
      // The kinds are bits joined with OR, so a name that stands in several lists must report all
      // of them at once.
      const uint8_t expected = static_cast<uint8_t>((s.indentTags.contains(name) ? kIndentTag : 0) |
                                                    (s.breakTags.contains(name) ? kBreakTag : 0) |
                                                    (s.verbatimTags.contains(name) ? kVerbatimTag : 0));
      ASSERT_EQ(s.kindsOf(name), expected) << "name [" << name << "]";
    }
  }
  // The random alphabet has no "D", so the default lists are never drawn above and are checked
  // here.
  const Settings defaults = Settings::fromArguments("4t", "D", "D", "D");
  EXPECT_EQ(defaults.kindsOf("UL"), kIndentTag);
  EXPECT_EQ(defaults.kindsOf("li"), kBreakTag);
  EXPECT_EQ(defaults.kindsOf("Pre"), kVerbatimTag);
  EXPECT_EQ(defaults.kindsOf("span"), 0);
}

TEST(TagList, DefaultListsAndCommaNames) {
  const Settings s = Settings::fromArguments("4t", "D,a,b", "D", "D,script");
  EXPECT_TRUE(s.indentTags.contains("DIV"));
  EXPECT_FALSE(s.indentTags.contains("divx"));
  EXPECT_TRUE(s.breakTags.contains("Li"));
  // A look-up matches a run of text between commas, not one entry. The list ends in ",ul,a,b,", so
  // "a,b" and even "ul,a" are found in it.
  EXPECT_TRUE(s.indentTags.contains("a,b"));
  EXPECT_TRUE(s.indentTags.contains("ul,a"));
  EXPECT_FALSE(s.indentTags.contains(",a"));
  // Naming "script" in the verbatim list sets this flag, while the server flag needs something the
  // list does not hold.
  EXPECT_TRUE(s.verbatimScript);
  EXPECT_FALSE(s.verbatimServer);
}

}  // namespace
}  // namespace tagloom
