// Plain marker, quote and regular-expression searches within a line, and a
// memory of the last one, so that a scanner whose position only moves
// forward searches each marker's bytes once per line however many segments
// or tokens it holds.
#pragma once

#include <cstring>
#include <string_view>

#include "format/bytes.h"

namespace tagloom {

// Whether the n bytes at a and at b are the same. Markers and tag names are
// a few bytes long: a plain loop costs less than a call to memcmp.
inline bool sameBytes(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The first `marker` in [from, end), or nullptr: memchr for its first byte,
// the rest compared in place.
inline const char* findIn(const char* from, const char* end, std::string_view marker) {
  if (from >= end) return nullptr;
  const size_t n = marker.size();
  if (n == 0) return from;
  if (static_cast<size_t>(end - from) < n) return nullptr;
  const char first = marker.front();
  const char* last = end - n;  // the last place the marker can begin
  for (const char* x = from; x <= last; ++x) {
    x = static_cast<const char*>(std::memchr(x, first, static_cast<size_t>(last - x) + 1));
    if (x == nullptr) return nullptr;
    if (sameBytes(x + 1, marker.data() + 1, n - 1)) return x;
  }
  return nullptr;
}

// The answer of a search that depends only on where it starts, remembered
// for one line: a place found from one start, or none, is also the answer
// from every later start up to `Past` bytes before that place (the search
// may answer a place just past what it found). So a scanner whose position
// only moves forward searches each byte about once per line however often
// it asks; a start before the last search, or past its answer, searches
// again, so answers are always exact. Call reset() when a new line starts.
template <size_t Past = 0>
class Remembered {
 public:
  void reset() { valid_ = false; }

  // The answer of `search` (called with the start) from `from`.
  template <class Search>
  const char* find(const char* from, Search search) {
    if (!holds(from)) keep(from, search(from));
    return found_;
  }

  // Whether the answer kept holds from `from`.
  bool holds(const char* from) const {
    return valid_ && from >= from_ && (found_ == nullptr || (from <= found_ && static_cast<size_t>(found_ - from) >= Past));
  }

  // Keeps `found` as the answer from `from`.
  void keep(const char* from, const char* found) {
    from_ = from;
    found_ = found;
    valid_ = true;
  }

 private:
  const char* from_ = nullptr;
  const char* found_ = nullptr;
  bool valid_ = false;
};

// The next occurrence of one fixed marker, remembered for one line.
class NextMarker {
 public:
  explicit NextMarker(std::string_view marker) : marker_(marker) {}

  void reset() { memory_.reset(); }

  const char* find(const char* from, const char* end) {
    return memory_.find(from, [&](const char* start) { return findIn(start, end, marker_); });
  }

 private:
  std::string_view marker_;
  Remembered<> memory_;
};

// The end tag of a script element on the rest of a line: the first "</"
// followed by "script" in any letter case, remembered for the line like
// NextMarker, so that a script line is walked once however many tokens ask.
class NextScriptEnd {
 public:
  void reset() { memory_.reset(); }

  const char* find(const char* from, const char* end) {
    return memory_.find(from, [end](const char* start) { return walk(start, end); });
  }

 private:
  static const char* walk(const char* from, const char* end) {
    constexpr std::string_view kName = "script";
    for (const char* x = findIn(from, end, "</"); x != nullptr; x = findIn(x + 2, end, "</")) {
      if (static_cast<size_t>(end - x) < 2 + kName.size()) return nullptr;
      if (equalsFoldingCase(std::string_view(x + 2, kName.size()), kName)) return x;
    }
    return nullptr;
  }

  Remembered<> memory_;
};

// Whether the byte at `at` is escaped: an odd number of backslashes stand
// right before it on the line that begins at lineStart.
inline bool isEscaped(const char* lineStart, const char* at) {
  const char* b = at;
  while (b > lineStart && b[-1] == '\\') --b;
  return ((at - b) & 1) != 0;
}

// The position after the first `quote` in [from, end) that is not escaped,
// or nullptr when the line holds none.
inline const char* closingQuoteAfter(const char* lineStart, const char* from, const char* end, char quote) {
  const char* q = from;
  while (q < end) {
    const void* hit = std::memchr(q, quote, static_cast<size_t>(end - q));
    if (hit == nullptr) return nullptr;
    const char* found = static_cast<const char*>(hit);
    if (!isEscaped(lineStart, found)) return found + 1;
    q = found + 1;
  }
  return nullptr;
}

// The next quote of one kind that is not escaped, remembered for one line
// like NextMarker: the answer depends only on where the search starts, so an
// answer found from an earlier position serves every later position up to
// the quote. A string whose later quotes are all escaped would otherwise
// send every string that opens after it to the line's end again. Call
// reset() when a new line starts.
class NextQuote {
 public:
  explicit NextQuote(char quote) : quote_(quote) {}

  void reset() { memory_.reset(); }

  // closingQuoteAfter(lineStart, from, end, quote) for this line's quote.
  const char* after(const char* lineStart, const char* from, const char* end) {
    return memory_.find(from, [&](const char* start) { return closingQuoteAfter(lineStart, start, end, quote_); });
  }

 private:
  char quote_;
  // The answer is the position after the quote: it holds up to the quote.
  Remembered<1> memory_;
};

// A regular expression whose body starts at `p`, right after its opening
// "/": the position after its closing "/" (the first one not escaped and not
// inside a [...] class) and the letters of its flags, or nullptr when the
// line ends first.
const char* regexEnd(const char* p, const char* end);

// regexEnd remembered for one line, so that a scanner whose position only
// moves forward reads each byte a bounded number of times however many "/"
// it tries: a line full of "[/" would otherwise send every "/" to the
// line's end again. Call reset() when a new line starts.
//
// From a body start p whose byte before is not a backslash, whether a byte
// is escaped does not depend on p, and a "[" at or after p is inside a class
// until a "]": the expression closes at the first unescaped "/" before the
// first unescaped "[", or else at the first unescaped "/" after that "["
// whose last unescaped bracket before it is a "]". The three searches each
// depend only on where they start, so each keeps its last answer.
class NextRegexEnd {
 public:
  void reset() {
    slash_.reset();
    classOpen_.reset();
    slashAfterClass_.reset();
  }

  // regexEnd(p, end) for a body start p of the line that begins at lineStart.
  const char* after(const char* lineStart, const char* p, const char* end);

 private:
  // The first "/" after the "[" at k whose last bracket before it is "]".
  const char* slashAfterClass(const char* k, const char* end);

  NextQuote slash_{'/'};
  NextQuote classOpen_{'['};
  // Asked with the "[" before the search's start: holds up to the byte
  // before the "/".
  Remembered<1> slashAfterClass_;
};

}  // namespace tagloom
