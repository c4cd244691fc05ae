// Token cuts of the script scanner: which token starts at a position of a
// line, the state it leaves, and the parenthesis depth a group keeps. Each
// row is one line and one scanner call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/context_fixture.h"
#include "format/script_scanner.h"

namespace tagloom {
namespace {

using namespace std::string_literals;

// Holds one call's inputs and the outcome expected of it. A line of several tokens is spread over
// rows that hand on state and depth: in `f(a(b), ")") + 1` the first piece runs from 1 to 9, the
// string from 9 to 11 and the last ")" from 11 to 12, each row starting with what the row before
// it expects to be left. Rows fill the fields by position, so a new or moved field means editing
// every row.
struct TokenCase {
  const char* what;
  // A std::string, not a C string, so that the row with NUL bytes keeps its full length of 3; its
  // literal needs the "s" suffix for the same reason.
  std::string line;
  // Must not exceed the line's length. A value above 0 also leaves earlier bytes for the scanner
  // to look back at: in the line `\"x"` read from 1, the quote at 1 counts as escaped and the
  // carried string runs on to the quote at 3.
  size_t from;           // where the token starts within the line
  TokenState stateBefore;   // tokenState at entry
  // Matters when a group is carried in, where it is the number of parentheses still open; a token
  // that starts from None drops it, as the row that enters with 5 and leaves with 0 shows.
  int64_t depthBefore;   // parenDepth at entry
  // Empty when the scanner is expected to return its starting position, so a caller that looped on
  // such a state without changing it would get no further.
  std::string token;     // expected [from, returned)
  TokenState stateAfter;
  // Parentheses inside strings do not count. In `(a(b), "` the depth goes 1, 2, 1 and stays 1 at
  // the quote; the ")" within the string leaves it there, and the last ")" brings it to 0, which
  // ends the group with None.
  int64_t depthAfter;
};

// The row with a high byte in a word splits its literal before "cd" because a hex escape takes
// every hex digit that follows, and "c" and "d" are hex digits.
const std::vector<TokenCase> kCases = {
    // Token kinds that start in TokenState::None.
    {"blank run", " \t x", 0, TokenState::None, 0, " \t ", TokenState::None, 0},
    {"open brace", "{x", 0, TokenState::None, 0, "{", TokenState::OpenBrace, 0},
    {"close brace", "}}", 0, TokenState::None, 0, "}", TokenState::CloseBrace, 0},
    {"word run takes blanks", "if (a)", 0, TokenState::None, 0, "if ", TokenState::Word, 0},
    {"word run of letters, digits, _ and blanks", "a_1 b\tc+d", 0, TokenState::None, 0, "a_1 b\tc", TokenState::Word,
     0},
    {"word run starting with _ or a digit", "_9x;", 0, TokenState::None, 0, "_9x", TokenState::Word, 0},
    {"operator run with blanks", "+= x", 0, TokenState::None, 0, "+= ", TokenState::Other, 0},
    {"operator run stops before /", "=/2", 0, TokenState::None, 0, "=", TokenState::Other, 0},
    {"a lone ) starts an operator run", ") + a", 0, TokenState::None, 0, ") + ", TokenState::Other, 0},
    {"operator run stops at a quote", "<\"a\"", 0, TokenState::None, 0, "<", TokenState::Other, 0},
    {"NUL is an operator byte", "\0\0x"s, 0, TokenState::None, 0, "\0\0"s, TokenState::Other, 0},
    {"high byte ends a word run", "ab\xC3\xA9"
                                  "cd",
     0, TokenState::None, 0, "ab", TokenState::Word, 0},
    {"high bytes start an operator run", "\xC3\xA9 x", 0, TokenState::None, 0, "\xC3\xA9 ", TokenState::Other, 0},
    {"high byte inside an operator run", "=\x80y", 0, TokenState::None, 0, "=\x80", TokenState::Other, 0},
    {"new token resets parenDepth", "x", 0, TokenState::None, 5, "x", TokenState::Word, 0},

    // Slashes and comments.
    {"line comment takes the rest", "// a; }", 0, TokenState::None, 0, "// a; }", TokenState::None, 0},
    {"lone / before a letter", "/x", 0, TokenState::None, 0, "/", TokenState::Other, 0},
    {"lone / before a blank", "/ x", 0, TokenState::None, 0, "/", TokenState::Other, 0},
    {"/ at the end of the line", "/", 0, TokenState::None, 0, "/", TokenState::Other, 0},
    {"block comment closed", "/* a */b", 0, TokenState::None, 0, "/* a */", TokenState::None, 0},
    {"/*/ closes itself", "/*/ x */", 0, TokenState::None, 0, "/*/", TokenState::None, 0},
    {"block comment left open", "/* a", 0, TokenState::None, 0, "/* a", TokenState::BlockComment, 0},

    // The ";" token and the comment it swallows.
    {"; alone leaves the blanks", ";  x", 0, TokenState::None, 0, ";", TokenState::Semicolon, 0},
    {"; with a line comment", ";  // note", 0, TokenState::None, 0, ";  // note", TokenState::Semicolon, 0},
    {"; with a closed block comment", "; /* c */}", 0, TokenState::None, 0, "; /* c */", TokenState::Semicolon, 0},
    {"; with an open block comment", "; /* c", 0, TokenState::None, 0, "; /* c", TokenState::BlockComment, 0},
    {"; then /*/ is not closed by its own /", ";/*/ x */ y", 0, TokenState::None, 0, ";/*/ x */",
     TokenState::Semicolon, 0},
    {"; then /*/ left open", ";/*/ x", 0, TokenState::None, 0, ";/*/ x", TokenState::BlockComment, 0},

    // Strings.
    {"double-quoted string", "\"a'b\" c", 0, TokenState::None, 0, "\"a'b\"", TokenState::None, 0},
    {"single-quoted string", "'a\"b' c", 0, TokenState::None, 0, "'a\"b'", TokenState::None, 0},
    {"escaped quote continues", "\"a\\\"b\" c", 0, TokenState::None, 0, "\"a\\\"b\"", TokenState::None, 0},
    {"escaped backslash before the quote also continues", "\"a\\\\\" c\" d", 0, TokenState::None, 0,
     "\"a\\\\\" c\"", TokenState::None, 0},
    {"string left open", "'abc", 0, TokenState::None, 0, "'abc", TokenState::SqString, 0},
    {"carried string closes", "abc\" x", 0, TokenState::DqString, 0, "abc\"", TokenState::None, 0},
    {"carried string stays open", "abc", 0, TokenState::SqString, 0, "abc", TokenState::SqString, 0},
    {"quote at the start of the line follows nothing", "\" x", 0, TokenState::DqString, 0, "\"", TokenState::None,
     0},
    {"the byte before the token counts as escape", "\\\"x\"", 1, TokenState::DqString, 0, "\"x\"", TokenState::None,
     0},

    // Parenthesis groups, split at the quotes inside them.
    {"group with a nested group and a string: first piece", "f(a(b), \")\") + 1", 1, TokenState::None, 0,
     "(a(b), \"", TokenState::ParenDq, 1},
    {"the string inside the group", "f(a(b), \")\") + 1", 9, TokenState::ParenDq, 1, ")\"", TokenState::Parens, 1},
    {"the rest of the group", "f(a(b), \")\") + 1", 11, TokenState::Parens, 1, ")", TokenState::None, 0},
    {"single quote inside a group", "(a, 'b')", 0, TokenState::None, 0, "(a, '", TokenState::ParenSq, 1},
    {"single-quoted string inside a group closes", "b') x", 0, TokenState::ParenSq, 1, "b'", TokenState::Parens, 1},
    {"group left open keeps its depth", "(a, (b", 0, TokenState::None, 0, "(a, (b", TokenState::Parens, 2},
    {"carried group closes at depth 0", "b(c)) x", 0, TokenState::Parens, 1, "b(c))", TokenState::None, 0},
    {"carried block comment closes", "x */ y", 0, TokenState::BlockComment, 0, "x */", TokenState::None, 0},
    {"carried block comment stays open", "x / * y", 0, TokenState::BlockComment, 0, "x / * y",
     TokenState::BlockComment, 0},

    // A state that describes a finished token reads nothing.
    {"finished-token state reads nothing", "x", 0, TokenState::Word, 0, "", TokenState::Word, 0},
};

TEST(ScriptScanner, CutsEachTokenKind) {
  for (const TokenCase& c : kCases) {
    // Built anew for each row, so no state, depth or output of one row reaches the next.
    test::ContextFixture f;
    f.line = c.line;
    // Comes after the line is assigned: the context is given pointers into that string's buffer,
    // which a later assignment could move.
    f.lineContext.reset(f.line.data(), f.line.data() + f.line.size());
    // Setting state and depth directly lets a row begin in the middle of a string, comment or
    // group without scanning the line that opened it.
    f.state.tokenState = c.stateBefore;
    f.state.parenDepth = c.depthBefore;
    // Points into the fixture's copy, not the table's string, since the bounds given to the
    // context belong to that copy.
    const char* p = f.line.data() + c.from;
    const char* next = scanScriptToken(f.context, p);
    EXPECT_EQ(std::string(p, next), c.token) << c.what;
    EXPECT_EQ(f.state.tokenState, c.stateAfter) << c.what;
    EXPECT_EQ(f.state.parenDepth, c.depthAfter) << c.what;
    // Scanning only finds where a token ends and updates the state; it must write no output,
    // whatever the token.
    EXPECT_EQ(f.written(), "") << c.what;
  }
}

}  // namespace
}  // namespace tagloom
