// Readers of the literals inside scripts and server blocks: quoted strings,
// template literals, regular expressions and heredoc openers, and the rule
// that says whether a "/" starts a regular expression. Shared by the token
// scanner and by the search for a server block's end on its opener's line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/next_marker.h"
#include "format/text.h"

namespace tagloom {

inline bool isWordByte(char c) { return isLetter(c) || isDigit(c) || c == '_'; }

// Frames of open template literals, innermost last (see runTemplate).
inline constexpr int32_t kTemplateText = 0;  // the text of a template
inline constexpr int32_t kCodeDq = -1;       // a "..." string inside a substitution
inline constexpr int32_t kCodeSq = -2;       // a '...' string inside a substitution
inline constexpr int32_t kCodeComment = -3;  // a block comment inside a substitution
inline constexpr int32_t kPhpDqText = -4;    // the text of a PHP "..." string
// Any count above 0: the code of a "${" substitution with that many "{" open.
//
// A PHP double-quoted string read this way (frames starting with
// kPhpDqText) closes at its unescaped '"', and "{$" or "${" opens the code
// of an expression, counted as a substitution; a '"' in that code opens
// another such string.

// Reads on from `p` through the template literals open in `frames`: a
// backtick not escaped ends a template's text, "${" opens a substitution,
// in which "{" and "}" are counted, strings and block comments are passed
// over and a backtick opens a nested template; the "}" that brings the
// count to 0 returns to the text. Returns the position after the backtick
// that closes the outermost template, with `frames` empty, or `end` with the
// frames as they stand there.
const char* runTemplate(std::vector<int32_t>& frames, const char* p, const char* end);

// Whether a PHP double-quoted string whose text starts at `from` holds an
// expression ("{$" or "${", its first byte not escaped) before its closing
// quote, which ends at `after` (nullptr when the line holds none). Such a
// string may hold quotes inside the expression, and is read with frames
// starting with kPhpDqText. `ends` keeps the searches' answers for the line
// [lineStart, lineEnd).
bool opensPhpExpression(LineContext::LiteralEnds& ends, const char* lineStart, const char* from, const char* after,
                        const char* lineEnd);

// Whether code that ends with the last non-blank byte of [from, end) leaves
// an operand expected, so that a "/" after it starts a regular expression:
// that byte is one of ( , = : [ ! & | ? { } ; + - * % < > ~ ^ (but "++" and
// "--" end an operand), or the word it ends is one of return, typeof, case,
// do, else, in, of, new, delete, void, throw, instanceof, yield, await.
// `otherwise` is the answer when [from, end) holds only blanks.
bool expectsOperandAfter(const char* from, const char* end, bool otherwise);

// Whether a heredoc or nowdoc opener starts at `p`: "<<<", blanks, an
// identifier (letters, digits and "_", not starting with a digit), bare or
// in matching double or single quotes, then only blanks to `end`. Sets
// `label` to the identifier when it does.
bool readHeredocOpener(const char* p, const char* end, std::string& label);

// A "#" at `p` that starts a PHP comment: anything but the "#[" of an
// attribute.
inline bool startsHashComment(const char* p, const char* end) {
  return *p == '#' && !(end - p >= 2 && p[1] == '[');
}

// Whether [p, end) begins with `text`.
inline bool startsWithText(const char* p, const char* end, std::string_view text) {
  return static_cast<size_t>(end - p) >= text.size() && std::string_view(p, text.size()) == text;
}

}  // namespace tagloom
