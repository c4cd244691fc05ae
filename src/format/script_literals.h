// Readers of the literals inside scripts and server blocks that more than
// one token needs: template literals with their frames, the test for a PHP
// string's expressions, heredoc openers, and the rule that says whether a
// "/" starts a regular expression.
#pragma once

#include <string>
#include <string_view>

#include "format/bytes.h"
#include "format/lexer_state.h"
#include "format/unescaped_search.h"

namespace tagloom {

// What the substitutions of a script's template literals need to read
// regular expressions: the start of the line (escapes and names look back
// as far as it) and the line's remembered regular-expression ends.
struct SubstitutionRegexes {
  const char* lineStart;
  NextRegexEnd& ends;
};

// Reads on from `p` through the template literals open in `frames`: a
// backtick not escaped ends a template's text, "${" opens a substitution,
// in which "{" and "}" are counted, strings and block comments are passed
// over and a backtick opens a nested template; the "}" that brings the
// count to 0 returns to the text. With `regexes`, a "/" in a substitution
// where an operand is expected starts a regular expression that is passed
// over when it closes on the line. A PHP "..." string read this way (its
// outermost frame PhpStringText) closes at its unescaped '"', "{$" or "${"
// opens the code of an expression, and a '"' in that code opens another
// such string. Returns the position after the byte that closes the
// outermost frame, with `frames` empty, or `end` with the frames as they
// stand there.
const char* runTemplate(TemplateFrames& frames, const char* p, const char* end,
                        const SubstitutionRegexes* regexes = nullptr);

// Whether a PHP double-quoted string whose text starts at `from` holds an
// expression ("{$" or "${", its first byte not escaped) before its closing
// quote, which ends at `after` (nullptr when the line holds none). Such a
// string may hold quotes inside the expression, and is read with frames
// starting with PhpStringText. The two searches keep their answers for the
// line that begins at lineStart and ends at lineEnd.
bool opensPhpExpression(NextUnescaped& braceDollar, NextUnescaped& dollarBrace, const char* lineStart,
                        const char* from, const char* after, const char* lineEnd);

// Whether code that ends with the last non-blank byte of [from, end) leaves
// an operand expected, so that a "/" after it starts a regular expression:
// that byte is one of ( , = : [ ! & | ? { } ; + - * % < > ~ ^ (but "++" and
// "--" end an operand), or the word it ends is one of return, typeof, case,
// do, else, in, of, new, delete, void, throw, instanceof, yield, await,
// and is a whole name: not the tail of a longer identifier ("$in"), nor a
// property after "." or "?." ("x.in"), looking back as far as lineStart.
// Carriage returns count as blanks. `otherwise` is the answer when
// [from, end) holds only blanks.
bool expectsOperandAfter(const char* lineStart, const char* from, const char* end, bool otherwise);

// What the word run [from, end) (word bytes and blanks, beginning with a
// word byte) tells by the word it ends with, a whole name (the same test as
// above, looking back as far as lineStart): whether an operand is expected
// after it (expectsOperandAfter), whether it is if, while, for or with, so
// that a "(" after it opens the head of a statement, after whose ")" an
// operand is expected, and whether a statement may start after it
// (startsStatementAfter). One look at the word for all three.
struct WordRunEnd {
  bool operandExpected = false;
  bool statementHead = false;
  bool startsStatement = false;
};
WordRunEnd readWordRunEnd(const char* lineStart, const char* from, const char* end);

// Whether a statement may start after the word or operator run [from, end),
// so that a "{" there opens a block: it ends with the whole name else or
// do, with "=>", or, unless `inObjectLiteral`, with the ":" of a label or a
// case.
bool startsStatementAfter(const char* lineStart, const char* from, const char* end, bool inObjectLiteral);

// Whether a heredoc or nowdoc opener starts at `p`: "<<<", blanks, an
// identifier (letters, digits and "_", not starting with a digit), bare or
// in matching double or single quotes, then only blanks to `end`. Sets
// `label` to the identifier when it does.
bool readHeredocOpener(const char* p, const char* end, std::string& label);

// Whether [p, end) begins with `text`.
inline bool startsWithText(const char* p, const char* end, std::string_view text) {
  return static_cast<size_t>(end - p) >= text.size() && std::string_view(p, text.size()) == text;
}

}  // namespace tagloom
