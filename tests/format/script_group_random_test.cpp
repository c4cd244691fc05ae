// Randomized comparison of the lexers' parenthesis groups with a plain
// byte-by-byte reading: random lines of parentheses, quotes, backticks,
// slashes, "*", "#", "<", "?", ">" and long filler runs, entered at every
// position with a few depths, in script elements and in server blocks.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <random>
#include <string>

#include "format/context_fixture.h"
#include "format/script_lexer.h"

namespace tagloom {
namespace {

struct GroupResult {
  size_t end;
  TokenState state;
  int64_t depth;
  bool operator==(const GroupResult&) const = default;
};

// Whether a "/" at `slash` may start a regular expression: the last byte
// before it that is not a blank, since the group's reading began at `from`,
// is one after which an operand comes (no word of the alphabet is a
// keyword); with none, what the state said.
bool operandBefore(const std::string& line, size_t from, size_t slash, bool expected) {
  for (size_t k = slash; k > from; --k) {
    const char c = line[k - 1];
    if (c == ' ' || c == '\t') continue;
    return std::string("(,=:[!&|?{};*%<>~^").find(c) != std::string::npos;
  }
  return expected;
}

// Where a regular expression whose body starts at `at` ends: after its
// closing "/" (one outside a class "[...]"; the alphabet holds no
// backslash) and its flags; npos when none closes on the line.
size_t regexAfter(const std::string& line, size_t at) {
  bool inClass = false;
  for (size_t q = at; q < line.size(); ++q) {
    if (line[q] == '[') inClass = true;
    if (line[q] == ']') inClass = false;
    if (line[q] == '/' && !inClass) {
      ++q;
      while (q < line.size() && std::isalpha(static_cast<unsigned char>(line[q]))) ++q;
      return q;
    }
  }
  return std::string::npos;
}

// "<<<" with blanks, a name and only blanks after it, optionally quoted.
bool heredocOpener(const std::string& line, size_t at) {
  if (line.compare(at, 3, "<<<") != 0) return false;
  size_t q = at + 3;
  while (q < line.size() && (line[q] == ' ' || line[q] == '\t')) ++q;
  const char quote = q < line.size() && (line[q] == '"' || line[q] == '\'') ? line[q++] : 0;
  const size_t name = q;
  while (q < line.size() && (std::isalnum(static_cast<unsigned char>(line[q])) || line[q] == '_')) ++q;
  if (q == name || std::isdigit(static_cast<unsigned char>(line[name]))) return false;
  if (quote != 0 && (q == line.size() || line[q++] != quote)) return false;
  while (q < line.size() && (line[q] == ' ' || line[q] == '\t')) ++q;
  return q == line.size();
}

// The group read one byte at a time, as the layout defines it. A comment
// or regular expression closed on the line is passed over; the code after
// it begins anew. In a server block the first "?>" outside literals and
// block comments ends the group; when it stands at `from`, no piece is read
// and the token there begins at it (an operator run).
GroupResult referenceGroup(const std::string& line, size_t from, int64_t depth, bool server, bool operand) {
  const size_t npos = std::string::npos;
  size_t code = from;
  for (size_t q = from; q < line.size(); ++q) {
    const char c = line[q];
    const char next = q + 1 < line.size() ? line[q + 1] : '\0';
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return {q + 1, TokenState::None, depth};
    if (c == '"') return {q + 1, TokenState::ParenDq, depth};
    if (c == '\'') return {q + 1, TokenState::ParenSq, depth};
    if (c == '`') return {q + 1, TokenState::ParenTemplate, depth};
    if (server && c == '?' && next == '>') return {q, q == from ? TokenState::Other : TokenState::None, 0};
    if ((c == '/' && next == '/') || (server && c == '#' && next != '[')) {
      const size_t close = server ? line.find("?>", q + 1) : npos;
      if (close != npos) return {close, TokenState::None, 0};
      return {line.size(), TokenState::Parens, depth};
    }
    if (c == '/' && next == '*') {
      const size_t close = line.find("*/", q + 2);
      if (close == npos) return {line.size(), TokenState::ParenBlockComment, depth};
      operand = operandBefore(line, code, q, operand);
      code = close + 2;
      q = close + 1;
      continue;
    }
    const size_t regexEnd = c == '/' && !server && operandBefore(line, code, q, operand) ? regexAfter(line, q + 1) : npos;
    if (regexEnd != npos) {
      operand = false;
      code = regexEnd;
      q = regexEnd - 1;
      continue;
    }
    if (c == '<' && server && heredocOpener(line, q)) return {line.size(), TokenState::ParenHeredoc, depth};
  }
  return {line.size(), TokenState::Parens, depth};
}

TEST(ScriptGroupRandom, MatchesAPlainReading) {
  std::mt19937 rng(5);
  const std::string alphabet = "()\"'`/*#<?>[]xxxxxxxxxxxxxxxxxxxxE  ,.;{}";
  std::uniform_int_distribution<size_t> length(0, 120);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int64_t> depthOf(1, 3);
  for (int round = 0; round < 3000; ++round) {
    std::string line(length(rng), ' ');
    for (char& c : line) c = alphabet[pick(rng)];
    const bool server = round % 2 == 1;
    test::ContextFixture f;
    f.line = line;
    for (size_t from = 0; from <= line.size(); ++from) {
      const int64_t depth = depthOf(rng);
      const bool operand = rng() % 2 == 0;
      f.lineContext.reset(f.line.data(), f.line.data() + f.line.size());
      LexerState& state = f.state.lexer;
      carryState(state, TokenState::Parens, depth);
      state.operandExpected = operand;
      const char* at = f.line.data() + from;
      const Token token = server ? PhpLexer(state, f.lineContext, at).next() : ScriptLexer(state, f.lineContext, at).next();
      // A token other than a group's piece: where it begins.
      const char* gotEnd = token.kind == TokenKind::Group ? token.end : token.begin;
      const GroupResult got{static_cast<size_t>(gotEnd - f.line.data()), tokenStateAfter(token, state),
                            state.groupDepth};
      ASSERT_EQ(got, referenceGroup(line, from, depth, server, operand))
          << (server ? "server" : "script") << " line [" << line << "] from " << from;
    }
  }
}

}  // namespace
}  // namespace tagloom
