// Trimming, tag-list lookup, indentation and leading-blank copies.
#include "driver/text_helpers.h"
#include "state_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace tagloom {
namespace {

struct Fixture : test::StateFixture {

  // The state keeps pointers into the caller's string, so pass a named string that outlives the
  // calls on it, never a temporary.
  void setLine(const std::string& line) {
    state.lineStart = line.data();
    state.lineEnd = line.data() + line.size();
    state.rawEnd = state.lineEnd;
  }
  std::string written() {
    // Flushing comes first, since text still held by the writer would be absent from the output.
    writer.flush();
    return output;
  }
};

TEST(TrimSet, BothEnds) {
  Fixture f;
  std::string line = "  \tab c \t\r\n";
  f.setLine(line);
  // The trimmed line comes back in two parts: the start as the return value, the end by moving
  // lineEnd in the state. The start here is 3, past two spaces and a tab.
  const char* p = trimSet(f.state, line.data());
  EXPECT_EQ(std::string(p, f.state.lineEnd), "ab c");
  EXPECT_EQ(p - line.data(), 3);
}

TEST(TrimSet, BlankRestAndSingleCharacters) {
  Fixture f;
  std::string blank = " \t \n";
  f.setLine(blank);
  const char* p = trimSet(f.state, blank.data());
  // On an all-blank line the start meets the moved end, which gives an empty range.
  EXPECT_EQ(p, f.state.lineEnd);

  std::string one = "x";
  f.setLine(one);
  p = trimSet(f.state, one.data());
  EXPECT_EQ(std::string(p, f.state.lineEnd), "x");

  std::string first = "x   \n";
  f.setLine(first);
  p = trimSet(f.state, first.data());
  EXPECT_EQ(std::string(p, f.state.lineEnd), "x");
}

TEST(TrimSet, NulIsNotBlank) {
  Fixture f;
  // The explicit length keeps the NUL bytes; without it the string would end before the first one.
  std::string line("\0 x \0", 5);
  f.setLine(line);
  const char* p = trimSet(f.state, line.data());
  EXPECT_EQ(std::string(p, f.state.lineEnd), line);
}

// The name is folded to lower case but the list is not, so a list entry in capitals matches
// nothing. An entry needs a comma on both sides, which is why "div," fails.
TEST(IsListedTag, WholeEntriesFoldedName) {
  Fixture f;
  const std::string list = ",tr,td,div,ol,ul,";
  for (const char* name : {"DIV", "Div", "div", "tr", "ul"}) EXPECT_TRUE(isListedTag(f.state, list, name)) << name;
  for (const char* name : {"d", "iv", "divx", "", ",div", "di v"}) EXPECT_FALSE(isListedTag(f.state, list, name)) << name;
  EXPECT_FALSE(isListedTag(f.state, ",DIV,", "div"));
  EXPECT_FALSE(isListedTag(f.state, "div,", "div"));
  // Only A to Z are folded.
  EXPECT_FALSE(isListedTag(f.state, ",\xe9,", "\xc9"));
  std::string longName(5000, 'q');
  EXPECT_TRUE(isListedTag(f.state, ",a," + longName + ",", longName));
}

TEST(WriteIndent, UnitsLevelsAndBase) {
  struct Case {
    int64_t unit, level, base;
    bool withBase;
    std::string expected;
  };
  // The count is unit * level, plus the base when asked for: 4 * 2 + 3 = 11 spaces, and 4 * -1 + 6
  // = 2. A count below zero, as in 4 * -2 + 6, writes nothing. With the tab unit, level and base
  // add up to a number of tabs.
  const Case cases[] = {
      {4, 2, 3, true, std::string(11, ' ')},
      {TAB_UNIT, 2, 1, true, "\t\t\t"},
      {4, -1, 0, false, ""},
      {4, -1, 6, true, "  "},
      {4, -2, 6, true, ""},
      {2, 3, 5, false, "      "},
      {TAB_UNIT, -3, 2, true, ""},
      {0, 7, 0, true, ""},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, so that the output of one does not add to the next.
    Fixture f;
    f.state.baseIndent = c.base;
    writeIndent(f.state, c.unit, c.level, c.withBase);
    EXPECT_EQ(f.written(), c.expected) << c.unit << " " << c.level;
  }
}

// A sink that takes `limit` bytes and then reports a full disk.
class FullAfter : public OutputSink {
 public:
  explicit FullAfter(size_t limit) : limit_(limit) {}
  bool write(const char* data, size_t size) override {
    // A write that would cross the limit is refused whole, so `taken` reaches the limit only when
    // the writes add up to it exactly.
    if (taken + size > limit_) {
      errno = ENOSPC;
      return false;
    }
    taken += size;
    (void)data;
    return true;
  }
  size_t taken = 0;

 private:
  size_t limit_;
};

TEST(WriteIndent, CountsBeyondSixtyFourBitsSaturate) {
  constexpr int64_t kMax = INT64_MAX;
  constexpr int64_t kMin = INT64_MIN;
  // Hugely negative counts write nothing, whatever overflowed on the way.
  struct Case {
    int64_t unit, level, base;
  };
  // Wrapping arithmetic would give wrong positive counts here: 4 * kMin wraps to 0, and the base
  // would then write ten spaces. In the third case the product saturates at kMin, and adding kMax
  // leaves -1.
  const Case nothing[] = {{4, kMin, 10}, {-64, kMax, 3}, {207, kMin / 2, kMax}, {TAB_UNIT, kMin, -5}};
  for (const Case& c : nothing) {
    Fixture f;
    f.state.baseIndent = c.base;
    writeIndent(f.state, c.unit, c.level, true);
    EXPECT_EQ(f.written(), "") << c.unit << " " << c.level << " " << c.base;
  }
  // Hugely positive counts fill the output until it fails, then stop.
  const Case huge[] = {{4, kMax, 0}, {207, kMax / 3, kMax}, {TAB_UNIT, kMax, 1}};
  // Here wrapping would write too little: 4 * kMax wraps to -4, which counts as nothing.
  for (const Case& c : huge) {
    // The limit of 1 MiB is what ends these cases, because writeIndent has to give up once the
    // writer has failed instead of counting to the end.
    FullAfter sink(size_t{1} << 20);
    Writer writer(sink);
    FormatterState state(writer);
    state.baseIndent = c.base;
    writeIndent(state, c.unit, c.level, true);
    EXPECT_FALSE(writer.flush()) << c.unit << " " << c.level;
    EXPECT_EQ(writer.error(), ENOSPC);
    EXPECT_EQ(sink.taken, size_t{1} << 20);
  }
}

TEST(CopyLeadingBlanks, WritesTheLinesOwnIndentation) {
  Fixture f;
  std::string line = "\t  text  ";
  f.setLine(line);
  // Must run before the copy, which is given no position and relies on what trimming leaves in the
  // state. The trailing blanks are not part of the copy.
  trimSet(f.state, line.data());
  copyLeadingBlanks(f.state);
  EXPECT_EQ(f.written(), "\t  ");
}

}  // namespace
}  // namespace tagloom
