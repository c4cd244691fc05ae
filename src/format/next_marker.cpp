// Regular-expression ends, plain and remembered; see next_marker.h.
#include "format/next_marker.h"

#include "format/text.h"

namespace tagloom {

const char* regexEnd(const char* p, const char* end) {
  bool inClass = false;
  while (p < end) {
    const char c = *p;
    if (c == '\\') {
      // Skips the escaped byte too. A backslash ending the line puts p one past end, so the loop
      // must test p < end, not p != end.
      p += 2;
      continue;
    }
    if (c == '[') {
      inClass = true;
    } else if (c == ']') {
      inClass = false;
    } else if (c == '/' && !inClass) {
      ++p;
      while (p < end && isLetter(*p)) ++p;
      return p;
    }
    ++p;
  }
  return nullptr;
}

const char* NextRegexEnd::slashAfterClass(const char* k, const char* end) {
  return slashAfterClass_.find(k, [end](const char* open) -> const char* {
    // Starts inside the class; a later "[" opens another, so in "[a][/]/" only the last "/"
    // counts.
    char lastBracket = '[';
    for (const char* x = open + 1; x < end; ++x) {
      const char c = *x;
      if (c == '\\') {
        ++x;
      } else if (c == '[' || c == ']') {
        lastBracket = c;
      } else if (c == '/' && lastBracket == ']') {
        return x;
      }
    }
    return nullptr;
  });
}

const char* NextRegexEnd::after(const char* lineStart, const char* p, const char* end) {
  // After a backslash the escapes would depend on p: read plainly.
  if (p > lineStart && p[-1] == '\\') return regexEnd(p, end);
  const char* slash = slash_.after(lineStart, p, end);
  const char* open = classOpen_.after(lineStart, p, end);
  const char* close = nullptr;
  if (slash != nullptr && (open == nullptr || slash < open)) {
    // slash_ and classOpen_ answer one past their byte, hence the step back here and below.
    close = slash - 1;
  } else if (open != nullptr) {
    // For "a[/]b/g" read from 0, slash is 3 and open is 2: the search from the "[" at 1 passes the
    // "/" at 2 and stops at 5, and the flag makes the result 7.
    close = slashAfterClass(open - 1, end);
  }
  if (close == nullptr) return nullptr;
  const char* q = close + 1;
  while (q < end && isLetter(*q)) ++q;
  return q;
}

}  // namespace tagloom
