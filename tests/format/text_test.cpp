// Trimming, indentation and leading-blank copies.
#include "format/text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "format/context_fixture.h"

namespace tagloom {
namespace {

using Fixture = test::ContextFixture;

// The kept text runs from the pointer setLine returns up to lineContext.end. In a line of blanks
// only, both meet at the end of the line, so " \t \n" starts at 4 and keeps nothing. A NUL byte is
// not a blank and stops the trimming at either end.
TEST(TrimSet, BothEndsBlankRestsAndNul) {
  struct Case {
    std::string line;
    std::string kept;
    size_t start;
  };
  const Case cases[] = {{"  \tab c \t\r\n", "ab c", 3},
                        {" \t \n", "", 4},
                        {"x", "x", 0},
                        {"x   \n", "x", 0},
                        {std::string("\0 x \0", 5), std::string("\0 x \0", 5), 0}};
  for (const Case& c : cases) {
    Fixture f;
    const char* p = f.setLine(c.line);
    EXPECT_EQ(std::string(p, f.lineContext.end), c.kept);
    EXPECT_EQ(static_cast<size_t>(p - f.line.data()), c.start);
  }
}

// The count is level times unit width, plus the base if asked for: 2 * 4 + 3 = 11 spaces. A
// negative level eats into the base, so -1 * 4 + 6 leaves 2, and a total below zero writes
// nothing. With tabs, level and base both count tabs.
TEST(WriteIndent, UnitsLevelsAndBase) {
  struct Case {
    char unit;
    int64_t level, base;
    bool withBase;
    std::string expected;
  };
  const Case cases[] = {
      {'4', 2, 3, true, std::string(11, ' ')}, {'t', 2, 1, true, "\t\t\t"}, {'4', -1, 0, false, ""},
      {'4', -1, 6, true, "  "},               {'4', -2, 6, true, ""},      {'2', 3, 5, false, "      "},
      {'t', -3, 2, true, ""},                 {'0', 7, 0, true, ""},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.state.baseIndent = c.base;
    writeIndent(f.context, markupUnitFrom(c.unit), c.level, c.withBase);
    EXPECT_EQ(f.written(), c.expected) << c.unit << " " << c.level;
  }
}

// A sink that takes `limit` bytes and then reports a full disk.
class FullAfter : public OutputSink {
 public:
  explicit FullAfter(size_t limit) : limit_(limit) {}
  bool write(const char*, size_t size) override {
    // A block that does not fit is refused whole, so taken can never pass the limit.
    if (taken + size > limit_) {
      errno = ENOSPC;
      return false;
    }
    taken += size;
    return true;
  }
  size_t taken = 0;

 private:
  size_t limit_;
};

// Wrapped arithmetic would show here: four times kMin wraps to 0, and the base of 10 would then
// write ten spaces. In the same way kMin - 5 would turn into a huge positive count of tabs.
TEST(WriteIndent, CountsBeyondSixtyFourBitsSaturate) {
  constexpr int64_t kMax = INT64_MAX;
  constexpr int64_t kMin = INT64_MIN;
  struct Case {
    Unit unit;
    int64_t level, base;
  };
  const Unit four{Unit::Kind::Spaces, 4};
  const Unit tabs{Unit::Kind::Tabs, 0};
  // Hugely negative counts write nothing, whatever overflowed on the way.
  for (const Case& c : {Case{four, kMin, 10}, Case{Unit{Unit::Kind::Spaces, -64}, kMax, 3},
                        Case{Unit{Unit::Kind::Spaces, 207}, kMin / 2, kMax}, Case{tabs, kMin, -5}}) {
    Fixture f;
    f.state.baseIndent = c.base;
    writeIndent(f.context, c.unit, c.level, true);
    EXPECT_EQ(f.written(), "") << c.unit.width << " " << c.level << " " << c.base;
  }
  // Hugely positive counts fill the output until it fails, then stop.
  for (const Case& c : {Case{four, kMax, 0}, Case{Unit{Unit::Kind::Spaces, 207}, kMax / 3, kMax}, Case{tabs, kMax, 1}}) {
    Fixture f;
    FullAfter sink(size_t{1} << 20);
    Writer writer(sink);
    // The fixture's settings, state and line are used again, but with a writer on the failing
    // sink, since these counts would never finish on one that takes everything.
    FormatContext context{f.settings, f.state, f.lineContext, writer};
    f.state.baseIndent = c.base;
    writeIndent(context, c.unit, c.level, true);
    EXPECT_FALSE(writer.flush()) << c.unit.width << " " << c.level;
    EXPECT_EQ(writer.error(), ENOSPC);
    // The sink must be filled to the last byte, which shows that the huge count neither wrapped
    // nor was cut short before the failure.
    EXPECT_EQ(sink.taken, size_t{1} << 20);
  }
}

// The blanks are copied byte for byte, tab and spaces mixed, and not rebuilt from a unit; the
// trailing ones are left out.
TEST(CopyLeadingBlanks, WritesTheLinesOwnIndentation) {
  Fixture f;
  f.setLine("\t  text  ");
  copyLeadingBlanks(f.context);
  EXPECT_EQ(f.written(), "\t  ");
}

}  // namespace
}  // namespace tagloom
