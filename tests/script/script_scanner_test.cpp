// Token cuts of the script scanner: which token starts at a position of a
// line, the state it leaves, and the parenthesis depth a group keeps. Each
// row is one line and one scanner call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/formatter_state.h"
#include "script/script_scanner.h"

namespace tagloom {
namespace {

using namespace std::string_literals;

// One scanner call: the line and state it is given, and the token, state and depth it must leave.
// The rows of kCases fill the members by position, so a member added or moved here must be added
// or moved in every row.
struct TokenCase {
  const char* what;
  // Held as a std::string so that a line can contain NUL bytes. The row for NUL needs its s suffix
  // too, since a plain literal would end at the first NUL.
  std::string line;
  // Above 0 when the bytes in front matter or a line is cut in several calls. The three rows on
  // one parenthesis group start at 1, 9 and 11, each where the token before it ended.
  size_t from;           // where the token starts within the line
  // TS_NONE starts a new token, while an open string, comment or group state carries on one begun
  // earlier.
  int32_t stateBefore;   // tokenState at entry
  int64_t depthBefore;   // parenDepth at entry
  // Empty when the scanner must hand back the very position it was given.
  std::string token;     // expected [from, returned)
  int32_t stateAfter;
  // Parentheses still open after the call: "(a, (b" leaves 2, and a group that closes leaves 0.
  int64_t depthAfter;
};

const std::vector<TokenCase> kCases = {
    // Token kinds that start in TS_NONE.
    {"blank run", " \t x", 0, TS_NONE, 0, " \t ", TS_NONE, 0},
    {"open brace", "{x", 0, TS_NONE, 0, "{", TS_OPEN_BRACE, 0},
    {"close brace", "}}", 0, TS_NONE, 0, "}", TS_CLOSE_BRACE, 0},
    {"word run takes blanks", "if (a)", 0, TS_NONE, 0, "if ", TS_WORD, 0},
    {"word run of letters, digits, _ and blanks", "a_1 b\tc+d", 0, TS_NONE, 0, "a_1 b\tc", TS_WORD,
     0},
    {"word run starting with _ or a digit", "_9x;", 0, TS_NONE, 0, "_9x", TS_WORD, 0},
    {"operator run with blanks", "+= x", 0, TS_NONE, 0, "+= ", TS_OTHER, 0},
    {"operator run stops before /", "=/2", 0, TS_NONE, 0, "=", TS_OTHER, 0},
    {"a lone ) starts an operator run", ") + a", 0, TS_NONE, 0, ") + ", TS_OTHER, 0},
    {"operator run stops at a quote", "<\"a\"", 0, TS_NONE, 0, "<", TS_OTHER, 0},
    {"NUL is an operator byte", "\0\0x"s, 0, TS_NONE, 0, "\0\0"s, TS_OTHER, 0},
    {"high byte ends a word run", "ab\xC3\xA9"
                                  "cd",
     0, TS_NONE, 0, "ab", TS_WORD, 0},
    {"high bytes start an operator run", "\xC3\xA9 x", 0, TS_NONE, 0, "\xC3\xA9 ", TS_OTHER, 0},
    {"high byte inside an operator run", "=\x80y", 0, TS_NONE, 0, "=\x80", TS_OTHER, 0},
    {"new token resets parenDepth", "x", 0, TS_NONE, 5, "x", TS_WORD, 0},

    // Slashes and comments.
    {"line comment takes the rest", "// a; }", 0, TS_NONE, 0, "// a; }", TS_NONE, 0},
    {"lone / before a letter", "/x", 0, TS_NONE, 0, "/", TS_OTHER, 0},
    {"lone / before a blank", "/ x", 0, TS_NONE, 0, "/", TS_OTHER, 0},
    {"/ at the end of the line", "/", 0, TS_NONE, 0, "/", TS_OTHER, 0},
    {"block comment closed", "/* a */b", 0, TS_NONE, 0, "/* a */", TS_NONE, 0},
    {"/*/ closes itself", "/*/ x */", 0, TS_NONE, 0, "/*/", TS_NONE, 0},
    {"block comment left open", "/* a", 0, TS_NONE, 0, "/* a", TS_BLOCK_COMMENT, 0},

    // The ";" token and the comment it swallows.
    {"; alone leaves the blanks", ";  x", 0, TS_NONE, 0, ";", TS_SEMICOLON, 0},
    {"; with a line comment", ";  // note", 0, TS_NONE, 0, ";  // note", TS_SEMICOLON, 0},
    {"; with a closed block comment", "; /* c */}", 0, TS_NONE, 0, "; /* c */", TS_SEMICOLON, 0},
    {"; with an open block comment", "; /* c", 0, TS_NONE, 0, "; /* c", TS_BLOCK_COMMENT, 0},
    {"; then /*/ is not closed by its own /", ";/*/ x */ y", 0, TS_NONE, 0, ";/*/ x */",
     TS_SEMICOLON, 0},
    {"; then /*/ left open", ";/*/ x", 0, TS_NONE, 0, ";/*/ x", TS_BLOCK_COMMENT, 0},

    // Strings.
    {"double-quoted string", "\"a'b\" c", 0, TS_NONE, 0, "\"a'b\"", TS_NONE, 0},
    {"single-quoted string", "'a\"b' c", 0, TS_NONE, 0, "'a\"b'", TS_NONE, 0},
    {"escaped quote continues", "\"a\\\"b\" c", 0, TS_NONE, 0, "\"a\\\"b\"", TS_NONE, 0},
    {"escaped backslash before the quote also continues", "\"a\\\\\" c\" d", 0, TS_NONE, 0,
     "\"a\\\\\" c\"", TS_NONE, 0},
    {"string left open", "'abc", 0, TS_NONE, 0, "'abc", TS_SQ_STRING, 0},
    {"carried string closes", "abc\" x", 0, TS_DQ_STRING, 0, "abc\"", TS_NONE, 0},
    {"carried string stays open", "abc", 0, TS_SQ_STRING, 0, "abc", TS_SQ_STRING, 0},
    {"quote at the start of the line follows nothing", "\" x", 0, TS_DQ_STRING, 0, "\"", TS_NONE,
     0},
    {"the byte before the token counts as escape", "\\\"x\"", 1, TS_DQ_STRING, 0, "\"x\"", TS_NONE,
     0},

    // Parenthesis groups, split at the quotes inside them.
    {"group with a nested group and a string: first piece", "f(a(b), \")\") + 1", 1, TS_NONE, 0,
     "(a(b), \"", TS_PAREN_DQ, 1},
    {"the string inside the group", "f(a(b), \")\") + 1", 9, TS_PAREN_DQ, 1, ")\"", TS_PARENS, 1},
    {"the rest of the group", "f(a(b), \")\") + 1", 11, TS_PARENS, 1, ")", TS_NONE, 0},
    {"single quote inside a group", "(a, 'b')", 0, TS_NONE, 0, "(a, '", TS_PAREN_SQ, 1},
    {"single-quoted string inside a group closes", "b') x", 0, TS_PAREN_SQ, 1, "b'", TS_PARENS, 1},
    {"group left open keeps its depth", "(a, (b", 0, TS_NONE, 0, "(a, (b", TS_PARENS, 2},
    {"carried group closes at depth 0", "b(c)) x", 0, TS_PARENS, 1, "b(c))", TS_NONE, 0},
    {"carried block comment closes", "x */ y", 0, TS_BLOCK_COMMENT, 0, "x */", TS_NONE, 0},
    {"carried block comment stays open", "x / * y", 0, TS_BLOCK_COMMENT, 0, "x / * y",
     TS_BLOCK_COMMENT, 0},

    // A state that describes a finished token reads nothing.
    {"finished-token state reads nothing", "x", 0, TS_WORD, 0, "", TS_WORD, 0},
};

TEST(ScriptScanner, CutsEachTokenKind) {
  // The state needs a writer to be constructed, and one serves all the rows.
  std::string sinkText;
  StringSink sink(sinkText);
  Writer writer(sink);
  for (const TokenCase& c : kCases) {
    // Built anew for each row, so no state or depth carries over from the row before.
    FormatterState state(writer);
    // The pointers refer to the row's own string, which outlives the call. The line starts at its
    // first byte even when the token starts later, which leaves the byte before the token within
    // the line.
    state.lineStart = c.line.data();
    state.lineEnd = c.line.data() + c.line.size();
    // Both ends coincide here, so no row covers a line where they differ.
    state.rawEnd = state.lineEnd;
    state.tokenState = c.stateBefore;
    state.parenDepth = c.depthBefore;
    const char* p = c.line.data() + c.from;
    // The result points one past the token's last byte, so p and next bound the token.
    const char* next = scanScriptToken(state, p);
    // These expectations do not stop the test, so one run reports every failing row, and only the
    // row's description tells which it was.
    EXPECT_EQ(std::string(p, next), c.token) << c.what;
    EXPECT_EQ(state.tokenState, c.stateAfter) << c.what;
    EXPECT_EQ(state.parenDepth, c.depthAfter) << c.what;
  }
  EXPECT_TRUE(sinkText.empty());
}

}  // namespace
}  // namespace tagloom
