// Token cuts of the code lexers: which token starts at a position of a
// line, the state it leaves (in the numbered token states), and the
// parenthesis depth a group keeps. Each row is one line and one token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/context_fixture.h"
#include "format/script_lexer.h"

namespace tagloom {
namespace {

using namespace std::string_literals;

// Must differ from every value the check can compute: offsets run from 0 upwards and -1 stands for
// a token without a literal part. With -1 as the marker, rows that expect no literal would be
// skipped without a word.
constexpr long kUnchecked = -2;

// Rows fill this aggregate by position, so the order of the members is part of the table. The last
// three have defaults and can be left off only from the end: a row that sets literalAt must spell
// out kind, and one that sets operandExpected must give both, as "a / after an operand divides"
// does with Script, -1, false. A new member belongs at the end, with a default, or the rows need
// changing.
struct TokenCase {
  const char* what;
  // Held as std::string so that a line may contain NUL bytes. The row "\0\0x"s relies on the s
  // suffix for its length; as a plain literal it would end at the first NUL and become an empty
  // line.
  std::string line;
  // Starting past 0 keeps the earlier bytes in view of the lexer, which some cuts depend on. In
  // the line \"x" entered at 1 as DqString, the backslash at 0 escapes the quote at 1, so the
  // token runs on to the quote at 3.
  size_t from;           // where the token starts within the line
  // None cuts a new token; another state resumes what an earlier line or piece left open. The text
  // abc" is a string's tail when entered as DqString, and its quote closes it.
  TokenState stateBefore;   // tokenState at entry
  // Counts only when a group is being resumed. In "b(c)) x" entered as Parens at depth 1, the "("
  // makes 2 and the two ")" bring it to 1 and 0, so the token ends after five bytes. Entered as
  // None, the depth is dropped: the row that brings 5 to the word "x" expects 0.
  int64_t depthBefore;   // parenDepth at entry
  // What is absent matters as much as what is here: ";  x" expects just ";", which leaves the
  // blanks to the next token, while ";  // note" expects the blanks and the comment too.
  std::string token;     // expected [from, returned)
  // Says two things in one value. For a finished token it can be the kind, such as Word, Other or
  // OpenBrace, with None for blanks, closed strings and closed comments; for an unfinished one it
  // is the state to resume in, so 'abc without its closing quote gives SqString.
  TokenState stateAfter;
  // The state alone does not tell how many ")" are still due: "(a, (b" leaves Parens at depth 2. A
  // "?>" in a server block drops the whole count, so a group carried in at 2 comes out at 0.
  int64_t depthAfter;
  // Selects the lexer, and the same bytes can be cut differently by each: "<<<EOT" is a Heredoc
  // opener in a server block, but in a script element the token is "<<<", an Other run.
  MarkupState kind = MarkupState::Script;  // a script element, or MarkupState::Server
  // Where the token's literal part begins within the line, -1 for nowhere;
  // kUnchecked leaves it alone.
  long literalAt = kUnchecked;
  // A row reads a single token, so the code before `from` has not been lexed and its effect must
  // be given here. At the "/" of "/x/", true takes all three bytes as a regular expression and
  // false cuts a lone "/" as Other.
  bool operandExpected = true;  // state.operandExpected at entry
};

// Rows are independent, yet some follow one another along the same line, and then each must enter
// with the state and depth the previous one left. In f(a(b), ")") + 1 the piece from 1 goes to
// depth 2 at the inner "(", back to 1, and stops after the quote at 8 as ParenDq. The piece from 9
// is the string's rest and returns to Parens at 1, where its ")" counts for nothing. The piece
// from 11 is the last ")", which brings the depth to 0 and the state to None.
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
    {"an escaped backslash does not escape the quote after it", "\"a\\\\\" c\" d", 0, TokenState::None, 0,
     "\"a\\\\\"", TokenState::None, 0},
    {"three backslashes escape the quote", "'a\\\\\\' b' c", 0, TokenState::None, 0, "'a\\\\\\' b'", TokenState::None, 0},
    {"string left open", "'abc", 0, TokenState::None, 0, "'abc", TokenState::SqString, 0},
    {"carried string closes", "abc\" x", 0, TokenState::DqString, 0, "abc\"", TokenState::None, 0},
    {"carried string stays open", "abc", 0, TokenState::SqString, 0, "abc", TokenState::SqString, 0},
    {"quote at the start of the line follows nothing", "\" x", 0, TokenState::DqString, 0, "\"", TokenState::None,
     0},
    {"the byte before the token counts as escape", "\\\"x\"", 1, TokenState::DqString, 0, "\"x\"", TokenState::None,
     0},

    // A script's string may hold a whole server block, whose quotes are its own.
    {"server block in a script's string", "'<?php echo __('a;b'); ?>' x", 0, TokenState::None, 0,
     "'<?php echo __('a;b'); ?>'", TokenState::None, 0},
    {"server block left open in a script's string", "'<? f('a'); x", 0, TokenState::None, 0, "'<? f('", TokenState::None, 0},
    {"a server block's own string holds no block", "'<? f('a'); ?>'", 0, TokenState::None, 0, "'<? f('", TokenState::None, 0,
     MarkupState::Server},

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

    // Regular expressions in script elements: a "/" where an operand is
    // expected, through its closing "/" and flags.
    {"regex at the start of a block", "/a;b/g.test(s)", 0, TokenState::None, 0, "/a;b/g", TokenState::None, 0, MarkupState::Script, 0},
    {"regex after =", "=/x/", 1, TokenState::None, 0, "/x/", TokenState::None, 0, MarkupState::Script, 1, true},
    {"a / after an operand divides", "/x/", 0, TokenState::None, 0, "/", TokenState::Other, 0, MarkupState::Script, -1, false},
    {"a / in a class does not close it", "/[/;]{2}/ x", 0, TokenState::None, 0, "/[/;]{2}/", TokenState::None, 0},
    {"an escaped / does not close it", "/a\\/;/i;", 0, TokenState::None, 0, "/a\\/;/i", TokenState::None, 0},
    {"a regex the line ends in is a lone /", "/a;b", 0, TokenState::None, 0, "/", TokenState::Other, 0},
    {"no regex in a server block", "/a;b/", 0, TokenState::None, 0, "/", TokenState::Other, 0, MarkupState::Server},
    {"operator run leaves an operand expected", "+= /", 0, TokenState::None, 0, "+= ", TokenState::Other, 0},
    // A group goes on after a regular expression inside it, whose "(", ")"
    // and quotes count for nothing.
    {"a group goes on after a regex", "(a, /)/g) x", 0, TokenState::None, 0, "(a, /)/g)", TokenState::None, 0,
     MarkupState::Script, -1},
    {"a / after a name in a group divides", "(a / b) / c", 0, TokenState::None, 0, "(a / b)", TokenState::None, 0},
    {"regex after a keyword in a group", "(typeof /'/)", 0, TokenState::None, 0, "(typeof /'/)", TokenState::None, 0},
    {"a / after a regex in a group divides", "(/a/ /\")/, 1)", 0, TokenState::None, 0, "(/a/ /\"",
     TokenState::ParenDq, 1},
    {"a regex that does not close on the line is a / in a group", "(a, /)", 0, TokenState::None, 0, "(a, /)",
     TokenState::None, 0},

    // Template literals, in both kinds of block.
    {"template on one line", "`a; ${b} {`; x", 0, TokenState::None, 0, "`a; ${b} {`", TokenState::None, 0, MarkupState::Script, 0},
    {"escaped backtick and a } in a string of a substitution", "`\\` ${f(\"}\")} `;", 0, TokenState::None, 0,
     "`\\` ${f(\"}\")} `", TokenState::None, 0},
    {"nested template", "`a ${`b ${c}`} d` e", 0, TokenState::None, 0, "`a ${`b ${c}`} d`", TokenState::None, 0},
    {"template left open", "`a; ${ {", 0, TokenState::None, 0, "`a; ${ {", TokenState::Template, 0},
    {"carried template closes", "b;` x", 0, TokenState::Template, 0, "b;`", TokenState::None, 0, MarkupState::Script, 0},
    {"backtick inside a group", "(a, `)`)", 0, TokenState::None, 0, "(a, `", TokenState::ParenTemplate, 1, MarkupState::Script, 4},
    {"template inside a group closes", ")`)", 0, TokenState::ParenTemplate, 1, ")`", TokenState::Parens, 1},
    {"operator run stops before a backtick", "=`x`", 0, TokenState::None, 0, "=", TokenState::Other, 0, MarkupState::Server},
    // Regular expressions in a substitution's code, in script elements.
    {"regex in a substitution", "`${s.replace(/\"/g, '&quot;')}`; x", 0, TokenState::None, 0,
     "`${s.replace(/\"/g, '&quot;')}`", TokenState::None, 0},
    {"a substitution's regex holds a backtick and a brace", "`${typeof /[`}]/}` x", 0, TokenState::None, 0,
     "`${typeof /[`}]/}`", TokenState::None, 0},
    {"a / after a name in a substitution divides", "`${n / 2 + \"/\"}` x", 0, TokenState::None, 0,
     "`${n / 2 + \"/\"}`", TokenState::None, 0},
    {"a substitution's regex that does not close on its line divides", "`${f(/\"}`", 0, TokenState::None, 0,
     "`${f(/\"}`", TokenState::Template, 0},
    {"no regex in a server block's substitution", "`${f(/\"/)}` x", 0, TokenState::None, 0, "`${f(/\"/)}` x",
     TokenState::Template, 0, MarkupState::Server},

    // Heredocs and nowdocs in server blocks.
    {"heredoc opener", "<<<EOT", 0, TokenState::None, 0, "<<<EOT", TokenState::Heredoc, 0, MarkupState::Server, 0},
    {"quoted nowdoc opener with blanks", "<<< 'N_1'  ", 0, TokenState::None, 0, "<<< 'N_1'  ", TokenState::Heredoc, 0, MarkupState::Server},
    {"operator run stops before an opener", "=<<<EOT", 0, TokenState::None, 0, "=", TokenState::Other, 0, MarkupState::Server},
    {"no opener when code follows", "<<<EOT;", 0, TokenState::None, 0, "<<<", TokenState::Other, 0, MarkupState::Server},
    {"no opener for a name starting with a digit", "<<<1A", 0, TokenState::None, 0, "<<<", TokenState::Other, 0, MarkupState::Server},
    {"no heredoc in a script element", "<<<EOT", 0, TokenState::None, 0, "<<<", TokenState::Other, 0, MarkupState::Script},
    {"body line", "  x; EOT {", 0, TokenState::Heredoc, 0, "  x; EOT {", TokenState::Heredoc, 0, MarkupState::Server, 0},
    {"a longer name does not close", "EOTX;", 0, TokenState::Heredoc, 0, "EOTX;", TokenState::Heredoc, 0, MarkupState::Server},
    {"closing line", "  EOT, 2);", 0, TokenState::Heredoc, 0, "  EOT", TokenState::None, 0, MarkupState::Server, 0},
    {"heredoc in a group", "f(<<<EOT", 1, TokenState::None, 0, "(<<<EOT", TokenState::ParenHeredoc, 1, MarkupState::Server, 2},
    {"heredoc in a group closes into it", "EOT, 2);", 0, TokenState::ParenHeredoc, 1, "EOT", TokenState::Parens, 1,
     MarkupState::Server},

    // Code point escapes of identifiers: their braces open no block.
    {"identifier escape", "\\u{41}BC = 1;", 0, TokenState::None, 0, "\\u{41}", TokenState::None, 0, MarkupState::Script, 0},
    {"identifier escape inside a name", "a\\u{62}c", 1, TokenState::None, 0, "\\u{62}", TokenState::None, 0},
    {"a word run stops before an identifier escape", "a\\u{62}c", 0, TokenState::None, 0, "a", TokenState::Word, 0},
    {"operator run stops before an identifier escape", "=\\u{41}", 0, TokenState::None, 0, "=", TokenState::Other, 0},
    {"no escape without hex digits", "\\u{}x", 0, TokenState::None, 0, "\\", TokenState::Other, 0},
    {"no escape without its }", "\\u{41 x", 0, TokenState::None, 0, "\\", TokenState::Other, 0},
    {"no identifier escape in a server block", "\\u{41}", 0, TokenState::None, 0, "\\", TokenState::Other, 0,
     MarkupState::Server},

    // Comments the layout must leave whole.
    {"# comment in a server block", "# a; {", 0, TokenState::None, 0, "# a; {", TokenState::None, 0, MarkupState::Server, -1},
    {"#[ is an attribute", "#[A]", 0, TokenState::None, 0, "#[", TokenState::Other, 0, MarkupState::Server},
    {"# in a script element is code", "#a", 0, TokenState::None, 0, "#", TokenState::Other, 0, MarkupState::Script},
    {"operator run stops before #", "+# x", 0, TokenState::None, 0, "+", TokenState::Other, 0, MarkupState::Server},
    {"; keeps a # comment", "; # a; b", 0, TokenState::None, 0, "; # a; b", TokenState::Semicolon, 0, MarkupState::Server},
    {"<!-- in a script element", "<!-- a; {", 0, TokenState::None, 0, "<!-- a; {", TokenState::None, 0},
    {"operator run stops before <!--", "=<!-- a", 0, TokenState::None, 0, "=", TokenState::Other, 0},
    {"; keeps a <!-- comment", ";<!-- a;", 0, TokenState::None, 0, ";<!-- a;", TokenState::Semicolon, 0},
    {"--> as the first code of its line", "  --> a; b", 2, TokenState::None, 0, "--> a; b", TokenState::None, 0},
    {"--> after code is code", "x --> a", 2, TokenState::None, 0, "--> ", TokenState::Other, 0},

    // Comments inside a group: quotes and parentheses in them count for nothing.
    {"line comment in a group", "(a, // it's (", 0, TokenState::None, 0, "(a, // it's (", TokenState::Parens, 1},
    {"# comment in a group", "(a, # it's (", 0, TokenState::None, 0, "(a, # it's (", TokenState::Parens, 1, MarkupState::Server},
    // A group goes on after a block comment that closes on the line.
    {"block comment in a group", "(a /* ' ) */ b)", 0, TokenState::None, 0, "(a /* ' ) */ b)", TokenState::None, 0,
     MarkupState::Script, -1},
    {"/*/ in a group is not closed by its own /", "(a /*/ ) */ b) x", 0, TokenState::None, 0, "(a /*/ ) */ b)",
     TokenState::None, 0},
    {"a regex after a group's block comment, where the code before it expects one", "(a, /* c */ /)/) x", 0,
     TokenState::None, 0, "(a, /* c */ /)/)", TokenState::None, 0},
    {"block comment left open in a group", "(a /* ' ) ", 0, TokenState::None, 0, "(a /* ' ) ",
     TokenState::ParenBlockComment, 1, MarkupState::Script, 3},
    {"group's block comment closes into it", " ' ) */ b)", 0, TokenState::ParenBlockComment, 1, " ' ) */",
     TokenState::Parens, 1, MarkupState::Script, 0},
    {"group's block comment stays open", " ' ) ", 0, TokenState::ParenBlockComment, 1, " ' ) ",
     TokenState::ParenBlockComment, 1},

    // In a server block "?>" ends the code and the group open in it, also
    // inside a line comment; one inside a string or block comment ends nothing.
    {"?> ends a server block's group", "f($a ?> b)", 1, TokenState::None, 0, "($a ", TokenState::None, 0,
     MarkupState::Server},
    {"?> in a group's block comment ends nothing", "($a /* ?> */ ?>", 0, TokenState::None, 0, "($a /* ?> */ ",
     TokenState::None, 0, MarkupState::Server},
    {"?> in a group's line comment", "($a // x ?> y", 0, TokenState::None, 0, "($a // x ", TokenState::None, 0,
     MarkupState::Server},
    {"?> in a group's # comment", "($a # x ?> y", 0, TokenState::None, 0, "($a # x ", TokenState::None, 0,
     MarkupState::Server},
    {"a carried group ends at the ?> it begins with", "?> <b>", 0, TokenState::Parens, 2, "?> <", TokenState::Other, 0,
     MarkupState::Server},
    {"?> in a script element's group is code", "(a ?> b) x", 0, TokenState::None, 0, "(a ?> b)", TokenState::None, 0},
};

// One token of the lexer of `kind`'s language, from `from`.
Token lexOne(test::ContextFixture& f, MarkupState kind, const char* from) {
  // The lexer is a temporary. What outlasts the call is the state in `f` and the returned token,
  // whose pointers lead into f.line, so the caller must keep that string unchanged while it uses
  // the token.
  if (kind == MarkupState::Server) return PhpLexer(f.state.lexer, f.lineContext, from).next();
  // Any kind other than Server ends up here, so a row given some further MarkupState would be read
  // as script without complaint.
  return ScriptLexer(f.state.lexer, f.lineContext, from).next();
}

// The checks are EXPECT rather than ASSERT, so a failing row does not hide the ones after it, and
// a change to the lexer shows all the cuts it moves in one run.
TEST(CodeLexer, CutsEachTokenKind) {
  for (const TokenCase& c : kCases) {
    // A fixture for each row keeps what one token leaves, such as an open heredoc or a depth of 2,
    // from reaching the next row.
    test::ContextFixture f;
    f.line = c.line;
    // Has to follow the assignment to f.line: the context is given raw pointers to the string's
    // first byte and its end, and a later assignment could move the buffer or change its length
    // under them.
    f.lineContext.reset(f.line.data(), f.line.data() + f.line.size());
    // Carried templates are in their text; carried heredocs end at EOT.
    carryState(f.state.lexer, c.stateBefore, c.depthBefore);
    f.state.lexer.operandExpected = c.operandExpected;
    // A row that enters inside a heredoc never reads the opener that would name its end, so the
    // name is supplied. With it, "  EOT, 2);" closes after "  EOT", while "EOTX;" remains a body
    // line because the name goes on. Rows outside heredocs get it as well, which changes nothing
    // they expect.
    f.state.lexer.heredocLabel = "EOT";
    // Points into the fixture's copy, not into c.line. The token's pointers are compared with and
    // subtracted from this buffer's, which has a meaning only within one string.
    const char* p = f.line.data() + c.from;
    const Token token = lexOne(f, c.kind, p);
    // Checked separately because the text below is built from `p`, not from token.begin. A lexer
    // that skipped leading blanks and began later would otherwise pass unnoticed.
    EXPECT_EQ(token.begin, p) << c.what;
    // The length comes from the pointers, so NUL bytes take part in the comparison.
    EXPECT_EQ(std::string(p, token.end), c.token) << c.what;
    EXPECT_EQ(tokenStateAfter(token, f.state.lexer), c.stateAfter) << c.what;
    // Read from the carried state, as the next piece would find it. After the first piece of (a,
    // 'b') it must still be 1, or the ")" that follows the string could not close the group.
    EXPECT_EQ(f.state.lexer.groupDepth, c.depthAfter) << c.what;
    if (c.literalAt != kUnchecked) {
      // The null test comes first because subtracting from a null pointer is undefined. For the
      // piece of a group that ends at a backtick at offset 4 the result is 4; a group whose block
      // comment closes on the line has no literal part and gives -1.
      const long at = token.literalFrom == nullptr ? -1 : token.literalFrom - f.line.data();
      EXPECT_EQ(at, c.literalAt) << c.what;
    }
  }
}

// Complements the table, where each row sets up its own entry state: here a wrong state or end
// after one token spoils the cuts that follow it.
TEST(CodeLexer, WalksALineToItsEnd) {
  // Token after token, each starting where the last ended, with what each
  // leaves carried into the next.
  test::ContextFixture f;
  // Each construct holds a byte that would end or deepen it if read as code: the "(" in the string
  // inside the group, the "}" in the string inside the substitution, and the "/" in the regular
  // expression's class.
  f.line = "if (a[\"(\"]) { s = `x${f('}')}y` + /[/]/g; } // c";
  f.lineContext.reset(f.line.data(), f.line.data() + f.line.size());
  // A single lexer serves the whole line, since it keeps its position between calls to next().
  ScriptLexer lexer(f.state.lexer, f.lineContext, f.line.data());
  std::vector<std::string> tokens;
  // Ends only if each call to next() moves the position forward; a token of no length would repeat
  // for ever.
  while (lexer.position() < f.lineContext.end) {
    const Token token = lexer.next();
    tokens.emplace_back(token.begin, token.end);
  }
  // Joined together, the pieces give back the line, with no byte lost or read twice. Blanks belong
  // to the word or operator run before them, as in "if " and "= ", but form a token of their own
  // after a group, a brace, a template or ";". The "+ " leaves an operand expected, which is why
  // "/[/]/g" is one token and not a division.
  EXPECT_EQ(tokens, (std::vector<std::string>{"if ", "(a[\"", "(\"", "])", " ", "{", " ", "s ", "= ",
                                              "`x${f('}')}y`", " ", "+ ", "/[/]/g", ";", " ", "}", " ", "// c"}));
}

// Whether a "/" after the code of a script element's lines would start a
// regular expression: the lines are read token by token from a fresh
// block, each line with the state the last one left.
struct AfterCodeCase {
  const char* what;
  // Lines stand without their line ends, and splitting code over several entries tests what is
  // carried: {"if", "(ok)"} must give the same answer as the two on one line.
  std::vector<std::string> lines;
  bool operandExpected;
};

// The answer is taken from the state after the last token, so no "/" has to be added to the lines.
// Trailing blanks do not disturb it: "if (ok) " still gives true.
bool operandExpectedAfter(const std::vector<std::string>& lines) {
  // Declared outside the loop, because the keyword awaiting its head and the braces still open
  // must survive from one line to the next.
  test::ContextFixture f;
  for (const std::string& text : lines) {
    f.line = text;
    f.lineContext.reset(f.line.data(), f.line.data() + f.line.size());
    // Made anew for each line, as its start and the context's bounds belong to the text just
    // assigned. Nothing is lost by that, since what must last is in the state it refers to.
    ScriptLexer lexer(f.state.lexer, f.lineContext, f.line.data());
    while (lexer.position() < f.lineContext.end) lexer.next();
  }
  return f.state.lexer.operandExpected;
}

TEST(CodeLexer, ReadsTheCodeBeforeASlash) {
  // The flag depends on more than the last byte. Both if(ok) and f(ok) end in ")", but only the
  // first is a head with a body to follow; in o.if(ok) the word is a method's name, and in "if (a)
  // (b)" the second group is already the body. For "}" the code before its "{" decides, and after
  // ":" also the brace around it: in "o = {a: {}" the inner pair is a value, so false, while in
  // "switch (k) { case 1: {}" it is a block, so true.
  const std::vector<AfterCodeCase> cases = {
      // A statement's head is followed by its body.
      {"after the head of an if", {"if (ok) "}, true},
      {"after the head of a while", {"while (a(b)) "}, true},
      {"after the head of a for", {"for (i = 0; i < n; i++)"}, true},
      {"after the head of a with", {"with (o)"}, true},
      {"after else if", {"x(); else if (b)"}, true},
      {"a comment between the keyword and its head", {"if /* c */ (ok)"}, true},
      {"the keyword on the line before its head", {"if", "(ok)"}, true},
      {"the head carried over a line", {"while (a &&", "b)"}, true},
      {"after a call", {"f(ok)"}, false},
      {"after a call whose name ends in a keyword", {"iff(ok)"}, false},
      {"after a method named as a keyword", {"o.if(ok)"}, false},
      {"after a name with $ before a keyword", {"$while(ok)"}, false},
      {"a group after the head's group", {"if (a) (b)"}, false},
      {"code between the keyword and the group", {"if x (ok)"}, false},
      // A "}" that closes an object literal is an operand; one that closes
      // a block ends a statement. Which it is depends on the code before
      // its "{".
      {"after an object literal", {"var o = {w: 8}"}, false},
      {"after nested object literals", {"o = {a: {b: [{c: 1}]}}"}, false},
      {"after an object literal in a block", {"{ o = {a: 1}"}, false},
      {"after an object literal over lines", {"var o = {", "a: 1", "}"}, false},
      {"after an object returned", {"return {a: 1}"}, false},
      {"after an object value closed inside an object", {"o = {a: {}"}, false},
      {"after a block", {"{ x(); }"}, true},
      {"after a block that holds an object literal", {"if (a) { o = {b: 1} }"}, true},
      {"after a block after an object literal", {"o = {a: 1}; { x(); }"}, true},
      {"after a function's body", {"function f() {}"}, true},
      {"after an if's block", {"if (a) {}"}, true},
      {"after an else's block", {"if (a) {} else {}"}, true},
      {"after a do's block", {"do {}"}, true},
      {"after an arrow function's body", {"f = () => {}"}, true},
      {"after a case's block", {"switch (k) { case 1: {}"}, true},
      {"after a label's block", {"done: {}"}, true},
      {"after a } with no { open", {"}"}, true},
  };
  // Each case is read from a new fixture inside operandExpectedAfter, so a brace left open by one,
  // as in "{ o = {a: 1}", does not count in the next.
  for (const AfterCodeCase& c : cases) EXPECT_EQ(operandExpectedAfter(c.lines), c.operandExpected) << c.what;
}

}  // namespace
}  // namespace tagloom
