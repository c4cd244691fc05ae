// Randomized comparison of the scanner's parenthesis groups with a plain
// byte-by-byte reading: random lines of parentheses, quotes and long filler
// runs, entered at every position with a few depths.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "format/context_fixture.h"
#include "format/script_scanner.h"

namespace tagloom {
namespace {

struct GroupResult {
  size_t end;
  TokenState state;
  int64_t depth;
  bool operator==(const GroupResult&) const = default;
};

// The group read one byte at a time, as the layout defines it.
GroupResult referenceGroup(const std::string& line, size_t from, int64_t depth) {
  for (size_t q = from; q < line.size(); ++q) {
    const char c = line[q];
    if (c == '(') ++depth;
    if (c == '"') return {q + 1, TokenState::ParenDq, depth};
    if (c == '\'') return {q + 1, TokenState::ParenSq, depth};
    if (c == ')' && --depth == 0) return {q + 1, TokenState::None, depth};
  }
  return {line.size(), TokenState::Parens, depth};
}

TEST(ScriptGroupRandom, MatchesAPlainReading) {
  std::mt19937 rng(5);
  const std::string alphabet = "()\"'xxxxxxxxxxxxxxxxxxxxxxxx  ,.;{}";
  std::uniform_int_distribution<size_t> length(0, 120);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int64_t> depthOf(1, 3);
  for (int round = 0; round < 3000; ++round) {
    std::string line(length(rng), ' ');
    for (char& c : line) c = alphabet[pick(rng)];
    test::ContextFixture f;
    f.line = line;
    for (size_t from = 0; from <= line.size(); ++from) {
      const int64_t depth = depthOf(rng);
      f.lineContext.reset(f.line.data(), f.line.data() + f.line.size());
      f.state.tokenState = TokenState::Parens;
      f.state.parenDepth = depth;
      const char* next = scanScriptToken(f.context, f.line.data() + from);
      const GroupResult got{static_cast<size_t>(next - f.line.data()), f.state.tokenState, f.state.parenDepth};
      ASSERT_EQ(got, referenceGroup(line, from, depth)) << "line [" << line << "] from " << from;
    }
  }
}

}  // namespace
}  // namespace tagloom
