// Settled layout: repeating a pass until it changes nothing, within the limit.
#include <gtest/gtest.h>

#include <string>

#include "cli/settle.h"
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

}  // namespace
}  // namespace tagloom
