// Settled layout: repeating a pass until it changes nothing, within the limit.
#include <gtest/gtest.h>

#include <string>

#include "cli/settle.h"
#include "format/formatter.h"
#include "format_helper.h"

namespace tagloom {
namespace {

// A pass that removes one "x" per run, so a text with n of them needs n
// changing passes and one more that changes nothing.
std::string dropOneX(std::string_view text) {
  std::string result(text);
  size_t at = result.find('x');
  if (at != std::string::npos) result.erase(at, 1);
  return result;
}

TEST(Settle, StopsAtTheFirstPassThatChangesNothing) {
  SettleResult r = settleLayout("axxb", dropOneX);
  EXPECT_TRUE(r.settled);
  EXPECT_EQ(r.text, "ab");
  EXPECT_EQ(r.passes, 3);

  r = settleLayout("ab", dropOneX);
  EXPECT_TRUE(r.settled);
  EXPECT_EQ(r.passes, 1);
}

TEST(Settle, SixteenPassesIncludeTheOneThatConfirms) {
  SettleResult r = settleLayout(std::string(15, 'x'), dropOneX);
  EXPECT_TRUE(r.settled);
  EXPECT_EQ(r.passes, kMaxSettlePasses);
  EXPECT_EQ(r.text, "");

  r = settleLayout(std::string(16, 'x'), dropOneX);
  EXPECT_FALSE(r.settled);
  EXPECT_EQ(r.passes, kMaxSettlePasses);
}

TEST(Settle, APassThatFlipsNeverSettles) {
  auto flip = [](std::string_view text) { return std::string(text == "a" ? "b" : "a"); };
  SettleResult r = settleLayout("a", flip);
  EXPECT_FALSE(r.settled);
  EXPECT_EQ(r.passes, kMaxSettlePasses);
}

TEST(Settle, EveryPassOfTheFilterStartsFresh) {
  // The first pass measures the first line's base indentation again each
  // time; a state carried over would add the indentation twice.
  const std::string input = "\t\tone  \n   two\r\n\n";
  const Arguments arguments{"4t", "D", "D", "D"};
  const std::string once = formatString(settingsFrom(arguments), input);
  SettleResult r = settleLayout(input, filterPass(arguments));
  EXPECT_TRUE(r.settled);
  EXPECT_EQ(r.text, once);
  EXPECT_EQ(formatString(settingsFrom(arguments), r.text), r.text);
  EXPECT_EQ(r.text, "        one\n        two\n\n");
}

// A pass is compared with a text piece by piece as its output comes: any
// difference, an end too early or a tail too many, is one.
TEST(Settle, ComparingAPassWithItsInput) {
  const FormatPass filter = filterPass(Arguments{"4t", "D", "D", "D"});
  const std::string tail(200000, 'y');  // more than the writer holds at once
  struct Case {
    std::string text;
    bool asIs;
  };
  const Case cases[] = {
      {"<div>\n    <p>x</p>\n</div>\n" + tail + "\n", true},
      {"<div>\n<p>x</p>\n</div>\n" + tail + "\n", false},
      {"<div>\n    <p>x</p>\n</div>\n" + tail + " \n", false},  // only the last line differs
      {"", true},
      {" ", false},  // the output ends first
      {"a\n", true},
      {"a", false},  // given its line end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(filter.leavesAsIs(c.text), c.asIs) << c.text.substr(0, 40);
    EXPECT_EQ(filter(c.text) == c.text, c.asIs);
  }
  const FormatPass grow = [](std::string_view text) { return std::string(text) + "!"; };
  EXPECT_FALSE(grow.leavesAsIs("a"));  // a tail too many
}

// The formatter stops once its output is refused, here by a sink that takes
// nothing: a pass compared with a text that differs early ends early.
TEST(Settle, FormattingStopsAtARefusedWrite) {
  struct Refusing : OutputSink {
    int writes = 0;
    bool write(const char*, size_t) override {
      ++writes;
      return false;
    }
  } refusing;
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "<div>\n<p>x</p>\n</div>\n";
  formatInto(settingsFrom(Arguments{"4t", "D", "D", "D"}), text, refusing);
  EXPECT_EQ(refusing.writes, 1);
}

}  // namespace
}  // namespace tagloom
