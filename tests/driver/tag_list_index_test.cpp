// The tag index must give the answers of the substring search of ",name," in
// each list: checked on random lists and names over a small alphabet with
// commas and both letter cases, and on the default lists.
#include "driver/tag_list_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "driver/arguments.h"
#include "driver/text_helpers.h"
#include "state_fixture.h"

namespace tagloom {
namespace {

using Fixture = test::StateFixture;

// The answer of the substring search of each list, which the index must match.
unsigned bySubstring(FormatterState& state, std::string_view name) { return tagListsBySearch(state, name); }

std::string randomText(std::mt19937& rng, size_t maxLength) {
  static const std::string alphabet = ",,aAbB?-";
  std::uniform_int_distribution<size_t> length(0, maxLength);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string text(length(rng), ' ');
  for (char& c : text) c = alphabet[pick(rng)];
  return text;
}

TEST(TagListIndex, MatchesTheSubstringSearchOnRandomLists) {
  std::mt19937 rng(1234);
  Fixture f;
  for (int round = 0; round < 3000; ++round) {
    applyArguments(f.state, Arguments{"4t", randomText(rng, 12), randomText(rng, 12), randomText(rng, 12)});
    ASSERT_TRUE(f.state.tagIndex.ready());
    for (int n = 0; n < 20; ++n) {
      const std::string name = randomText(rng, 4);
      ASSERT_EQ(tagListsOf(f.state, name), bySubstring(f.state, name))
          << "lists [" << f.state.indentTags << "] [" << f.state.breakTags << "] ["
          << f.state.verbatimTags << "] name [" << name << "]";
    }
  }
}

TEST(TagListIndex, DefaultListsAndCommaNames) {
  Fixture f;
  applyArguments(f.state, Arguments{"4t", "D,a,b", "D", "D"});
  EXPECT_EQ(tagListsOf(f.state, "DIV"), IN_INDENT_TAGS);
  EXPECT_EQ(tagListsOf(f.state, "Li"), IN_BREAK_TAGS);
  EXPECT_EQ(tagListsOf(f.state, "pre"), IN_VERBATIM_TAGS);
  EXPECT_EQ(tagListsOf(f.state, "span"), 0u);
  // A name with a comma spans several items; the index leaves it to the
  // substring search.
  EXPECT_EQ(f.state.tagIndex.lookup("a,b"), -1);
  EXPECT_EQ(tagListsOf(f.state, "a,b"), IN_INDENT_TAGS);
  EXPECT_EQ(tagListsOf(f.state, "ul,a"), IN_INDENT_TAGS);
  EXPECT_EQ(tagListsOf(f.state, ",a"), 0u);
}

TEST(TagListIndex, StateWithoutIndexFallsBack) {
  Fixture f;
  f.state.indentTags = ",x,";
  EXPECT_FALSE(f.state.tagIndex.ready());
  EXPECT_EQ(tagListsOf(f.state, "X"), IN_INDENT_TAGS);
}

}  // namespace
}  // namespace tagloom
