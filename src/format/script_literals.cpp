// Literal readers of the script scanner; see script_literals.h.
#include "format/script_literals.h"

#include <string_view>

#include "format/byte_search.h"

namespace tagloom {

// Each state skips to the next byte that can change it: template text and
// strings are long runs of bytes that change nothing.
const char* runTemplate(std::vector<int32_t>& frames, const char* p, const char* end) {
  while (p < end && !frames.empty()) {
    const int32_t top = frames.back();
    if (top == kTemplateText || top == kPhpDqText) {
      const bool php = top == kPhpDqText;
      p = php ? skipToAny<'\\', '"', '{', '$'>(p, end) : skipToAny<'\\', '`', '$'>(p, end);
      if (p == end) break;
      const char c = *p;
      const char next = end - p >= 2 ? p[1] : '\0';
      if (c == '\\') {
        p += 2;
      } else if (c == (php ? '"' : '`')) {
        frames.pop_back();
        ++p;
      } else if ((c == '$' && next == '{') || (php && c == '{' && next == '$')) {
        frames.push_back(1);
        p += 2;
      } else {
        ++p;
      }
    } else if (top > 0) {
      p = skipToAny<'{', '}', '"', '\'', '`', '/'>(p, end);
      if (p == end) break;
      switch (*p) {
        case '{':
          ++frames.back();
          break;
        case '}':
          if (--frames.back() == 0) frames.pop_back();
          break;
        case '"':
          frames.push_back(frames.front() == kPhpDqText ? kPhpDqText : kCodeDq);
          break;
        case '\'':
          frames.push_back(kCodeSq);
          break;
        case '`':
          frames.push_back(kTemplateText);
          break;
        default:  // '/'
          if (end - p >= 2 && p[1] == '*') {
            frames.push_back(kCodeComment);
            ++p;
          }
          break;
      }
      ++p;
    } else if (top == kCodeComment) {
      p = skipToAny<'*'>(p, end);
      if (p == end) break;
      if (end - p >= 2 && p[1] == '/') {
        frames.pop_back();
        p += 2;
      } else {
        ++p;
      }
    } else {
      p = top == kCodeDq ? skipToAny<'\\', '"'>(p, end) : skipToAny<'\\', '\''>(p, end);
      if (p == end) break;
      if (*p == '\\') {
        p += 2;
      } else {
        frames.pop_back();
        ++p;
      }
    }
  }
  // A backslash at the very end steps past it.
  return p < end ? p : end;
}

bool opensPhpExpression(LineContext::LiteralEnds& ends, const char* lineStart, const char* from, const char* after,
                        const char* lineEnd) {
  const char* first = nullptr;
  for (NextMarker* marker : {&ends.braceDollar, &ends.dollarBrace}) {
    const char* found = marker->find(from, lineEnd);
    while (found != nullptr && isEscaped(lineStart, found)) found = marker->find(found + 1, lineEnd);
    if (found != nullptr && (first == nullptr || found < first)) first = found;
  }
  return first != nullptr && (after == nullptr || first < after - 1);
}

namespace {

bool isOperandKeyword(std::string_view word) {
  static constexpr std::string_view kWords[] = {"return", "typeof", "case",       "do",    "else",
                                                "in",     "of",     "new",        "delete", "void",
                                                "throw",  "yield",  "instanceof", "await"};
  for (std::string_view k : kWords) {
    if (word == k) return true;
  }
  return false;
}

}  // namespace

bool expectsOperandAfter(const char* from, const char* end, bool otherwise) {
  const char* e = end;
  while (e > from && isBlank(e[-1])) --e;
  if (e == from) return otherwise;
  const char c = e[-1];
  if (isWordByte(c)) {
    const char* b = e - 1;
    while (b > from && isWordByte(b[-1])) --b;
    return isOperandKeyword(std::string_view(b, static_cast<size_t>(e - b)));
  }
  switch (c) {
    case '+':
    case '-':
      // "++" and "--" end an operand.
      return !(e - 1 > from && e[-2] == c);
    case '(':
    case ',':
    case '=':
    case ':':
    case '[':
    case '!':
    case '&':
    case '|':
    case '?':
    case '{':
    case '}':
    case ';':
    case '*':
    case '%':
    case '<':
    case '>':
    case '~':
    case '^':
      return true;
    default:
      return false;
  }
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
