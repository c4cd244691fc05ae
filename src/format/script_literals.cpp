// Literal readers shared by the code lexers; see script_literals.h.
#include "format/script_literals.h"

#include <initializer_list>
#include <string_view>

#include "format/byte_search.h"

namespace tagloom {

namespace {

// Template text, or the text of a PHP string: skips to the next byte that
// can change the frames.
const char* runText(TemplateFrames& frames, bool php, const char* p, const char* end) {
  p = php ? skipToAny<'\\', '"', '{', '$'>(p, end) : skipToAny<'\\', '`', '$'>(p, end);
  if (p == end) return p;
  const char c = *p;
  const char next = end - p >= 2 ? p[1] : '\0';
  if (c == '\\') return p + 2;
  if (c == (php ? '"' : '`')) {
    frames.close();
    return p + 1;
  }
  if ((c == '$' && next == '{') || (php && c == '{' && next == '$')) {
    frames.open(FrameKind::Code);
    return p + 2;
  }
  return p + 1;
}

// A "/" at p in the code of a substitution: the position after the regular
// expression it starts, or nullptr when it divides (or opens a comment).
const char* regexInCode(const SubstitutionRegexes& regexes, const char* p, const char* end) {
  if (end - p >= 2 && (p[1] == '/' || p[1] == '*')) return nullptr;
  // The code before it on the line; a substitution that began on an
  // earlier line with only blanks before the "/" on this one divides.
  if (!expectsOperandAfter(regexes.lineStart, regexes.lineStart, p, false)) return nullptr;
  return regexes.ends.after(regexes.lineStart, p + 1, end);
}

// The code of a substitution or expression.
const char* runCode(TemplateFrames& frames, const char* p, const char* end, const SubstitutionRegexes* regexes) {
  p = skipToAny<'{', '}', '"', '\'', '`', '/'>(p, end);
  if (p == end) return p;
  switch (*p) {
    case '{':
      frames.openBrace();
      break;
    case '}':
      frames.closeBrace();
      break;
    case '"':
      frames.open(frames.outermost() == FrameKind::PhpStringText ? FrameKind::PhpStringText : FrameKind::CodeDq);
      break;
    case '\'':
      frames.open(FrameKind::CodeSq);
      break;
    case '`':
      frames.open(FrameKind::TemplateText);
      break;
    default:  // '/'
      if (const char* after = regexes != nullptr ? regexInCode(*regexes, p, end) : nullptr) return after;
      if (end - p >= 2 && p[1] == '*') {
        frames.open(FrameKind::CodeComment);
        ++p;
      }
      break;
  }
  return p + 1;
}

const char* runCodeComment(TemplateFrames& frames, const char* p, const char* end) {
  p = skipToAny<'*'>(p, end);
  if (p == end) return p;
  if (end - p >= 2 && p[1] == '/') {
    frames.close();
    return p + 2;
  }
  return p + 1;
}

const char* runCodeString(TemplateFrames& frames, char quote, const char* p, const char* end) {
  p = quote == '"' ? skipToAny<'\\', '"'>(p, end) : skipToAny<'\\', '\''>(p, end);
  if (p == end) return p;
  if (*p == '\\') return p + 2;
  frames.close();
  return p + 1;
}

}  // namespace

// Each frame skips to the next byte that can change it: template text and
// strings are long runs of bytes that change nothing.
const char* runTemplate(TemplateFrames& frames, const char* p, const char* end, const SubstitutionRegexes* regexes) {
  while (p < end && !frames.empty()) {
    switch (frames.top().kind) {
      case FrameKind::TemplateText:
        p = runText(frames, false, p, end);
        break;
      case FrameKind::PhpStringText:
        p = runText(frames, true, p, end);
        break;
      case FrameKind::Code:
        p = runCode(frames, p, end, regexes);
        break;
      case FrameKind::CodeComment:
        p = runCodeComment(frames, p, end);
        break;
      case FrameKind::CodeDq:
        p = runCodeString(frames, '"', p, end);
        break;
      case FrameKind::CodeSq:
        p = runCodeString(frames, '\'', p, end);
        break;
    }
  }
  // A backslash at the very end steps past it.
  return p < end ? p : end;
}

bool opensPhpExpression(NextUnescaped& braceDollar, NextUnescaped& dollarBrace, const char* lineStart,
                        const char* from, const char* after, const char* lineEnd) {
  const char* first = braceDollar.find(lineStart, from, lineEnd);
  const char* other = dollarBrace.find(lineStart, from, lineEnd);
  if (other != nullptr && (first == nullptr || other < first)) first = other;
  return first != nullptr && (after == nullptr || first < after - 1);
}

namespace {

// Blanks for the operand test: a carriage return inside a line is one too.
bool isOperandBlank(char c) { return isBlank(c) || c == '\r'; }

// A byte that goes on an identifier: a word byte, "$", or a byte of a
// multi-byte character.
bool isIdentifierByte(char c) { return isWordByte(c) || c == '$' || static_cast<unsigned char>(c) >= 0x80; }

// Whether the keyword-like word that begins at `word` is only part of a
// name: the tail of a longer identifier ("$in"), or a property after "."
// or "?." ("x.in", "o?.delete").
bool isPartOfName(const char* lineStart, const char* word) {
  if (word > lineStart && isIdentifierByte(word[-1])) return true;
  const char* b = word;
  while (b > lineStart && isOperandBlank(b[-1])) --b;
  return b > lineStart && b[-1] == '.';
}

// What a keyword at the end of code tells, as bits.
constexpr unsigned kOperandAfter = 1;    // an operand is expected after it
constexpr unsigned kStatementHead = 2;   // a "(" after it opens a statement's head
constexpr unsigned kStatementAfter = 4;  // a statement may start after it

// The bits of `word`, 0 for a word that is no such keyword. Word runs are
// the most frequent tokens: one switch on the length, then a compare or
// few, in place of a compare with each keyword of three lists.
unsigned keywordBits(std::string_view word) {
  auto is = [word](std::initializer_list<std::string_view> words) {
    for (std::string_view w : words) {
      if (word == w) return true;
    }
    return false;
  };
  switch (word.size()) {
    case 2:
      if (word == "do") return kOperandAfter | kStatementAfter;
      if (word == "if") return kStatementHead;
      return is({"in", "of"}) ? kOperandAfter : 0;
    case 3:
      if (word == "for") return kStatementHead;
      return word == "new" ? kOperandAfter : 0;
    case 4:
      if (word == "else") return kOperandAfter | kStatementAfter;
      if (word == "with") return kStatementHead;
      return is({"case", "void"}) ? kOperandAfter : 0;
    case 5:
      if (word == "while") return kStatementHead;
      return is({"throw", "yield", "await"}) ? kOperandAfter : 0;
    case 6:
      return is({"return", "typeof", "delete"}) ? kOperandAfter : 0;
    case 10:
      return word == "instanceof" ? kOperandAfter : 0;
    default:
      return 0;
  }
}

// The last bytes of code after which an operand is expected.
struct OperandBefore {
  bool of[256] = {};
  constexpr OperandBefore() {
    for (unsigned char c : {'+', '-', '(', ',', '=', ':', '[', '!', '&', '|', '?', '{', '}', ';', '*', '%', '<', '>',
                            '~', '^'}) {
      of[c] = true;
    }
  }
};
constexpr OperandBefore kOperandBefore;

// Where the code before `end` ends, blanks skipped back no further than `from`.
const char* codeEndBefore(const char* from, const char* end) {
  while (end > from && isOperandBlank(end[-1])) --end;
  return end;
}

// Where the word run that ends at `end` begins, no further back than `from`.
const char* wordStart(const char* from, const char* end) {
  while (end > from && isWordByte(end[-1])) --end;
  return end;
}

// The bits of the keyword that ends the code [from, e), whose last byte is
// a word byte; 0 when that word is only part of a name.
unsigned lastKeywordBits(const char* lineStart, const char* from, const char* e) {
  const char* b = wordStart(from, e);
  const unsigned bits = keywordBits(std::string_view(b, static_cast<size_t>(e - b)));
  return bits != 0 && !isPartOfName(lineStart, b) ? bits : 0;
}

}  // namespace

bool expectsOperandAfter(const char* lineStart, const char* from, const char* end, bool otherwise) {
  const char* e = codeEndBefore(from, end);
  if (e == from) return otherwise;
  const char c = e[-1];
  if (isWordByte(c)) return (lastKeywordBits(lineStart, from, e) & kOperandAfter) != 0;
  // "++" and "--" end an operand.
  if ((c == '+' || c == '-') && e - 1 > from && e[-2] == c) return false;
  return kOperandBefore.of[static_cast<unsigned char>(c)];
}

WordRunEnd readWordRunEnd(const char* lineStart, const char* from, const char* end) {
  const unsigned bits = lastKeywordBits(lineStart, from, codeEndBefore(from, end));
  return {(bits & kOperandAfter) != 0, (bits & kStatementHead) != 0, (bits & kStatementAfter) != 0};
}

bool startsStatementAfter(const char* lineStart, const char* from, const char* end, bool inObjectLiteral) {
  const char* e = codeEndBefore(from, end);
  if (e == from) return false;
  const char c = e[-1];
  if (isWordByte(c)) return (lastKeywordBits(lineStart, from, e) & kStatementAfter) != 0;
  if (c == '>') return e - 1 > from && e[-2] == '=';
  return c == ':' && !inObjectLiteral;
}

bool readHeredocOpener(const char* p, const char* end, std::string& label) {
  if (!startsWithText(p, end, "<<<")) return false;
  const char* q = p + 3;
  while (q < end && isBlank(*q)) ++q;
  char quote = 0;
  if (q < end && (*q == '"' || *q == '\'')) quote = *q++;
  const char* name = q;
  if (q == end || !(isLetter(*q) || *q == '_')) return false;
  while (q < end && isWordByte(*q)) ++q;
  const char* nameEnd = q;
  if (quote != 0) {
    if (q == end || *q != quote) return false;
    ++q;
  }
  while (q < end && isBlank(*q)) ++q;
  if (q != end) return false;
  label.assign(name, nameEnd);
  return true;
}

}  // namespace tagloom
