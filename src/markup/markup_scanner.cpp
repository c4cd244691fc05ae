// Markup segment scanner; see markup_scanner.h.
//
// Marker searches that may run far go through the line's MarkupCache;
// positions only move forward within a line, so each marker's bytes are
// searched about once per line however many segments the line holds. The
// inside of a tag is read byte by byte, once, as the tag is scanned.
#include "markup/markup_scanner.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "driver/text_helpers.h"

namespace tagloom {

namespace {

constexpr std::string_view kCommentName = "--";
constexpr std::string_view kServerName = "?";

bool startsWith(const char* p, const char* end, std::string_view text) {
  return static_cast<size_t>(end - p) >= text.size() &&
         std::equal(text.begin(), text.end(), p);
}

// Through the first ">" at or after `from`, or to the end of the line.
const char* throughNextGt(FormatterState& state, const char* from) {
  const char* gt =
      state.markupCache.gt.find(from, state.lineEnd, ">", state.lineMaps.base, state.lineMaps.greater);
  return gt != nullptr ? gt + 1 : state.lineEnd;
}

bool namesScript(std::string_view name) {
  return name.find("script") != std::string_view::npos ||
         name.find("SCRIPT") != std::string_view::npos ||
         name.find("Script") != std::string_view::npos;
}

// The opener of a server block keeps the word that names its language
// ("<?php", "<?xml") or the echo sign of "<?=": the code of the block starts
// on a new line, and splitting the opener there would break the template.
const char* afterServerTarget(const char* after, const char* end) {
  if (after < end && *after == '=') return after + 1;
  while (after < end && isLetter(*after)) ++after;
  return after;
}

// "<!--" or "<?" at the start of a segment: the whole comment or block when it
// closes on this line, otherwise the opener alone and the state that carries
// the rest.
const char* scanOpener(FormatterState& state, const char* after, std::string_view name,
                       int32_t openState, MarkupSegment& segment) {
  const char* closer = findCloser(state, after, name);
  if (closer != nullptr) {
    segment.end = throughNextGt(state, closer);
    segment.name = {};
    state.markupState = MS_READY;
  } else {
    segment.end = after;
    if (openState == MS_SERVER) segment.end = afterServerTarget(after, state.lineEnd);
    segment.name = name;
    state.markupState = openState;
  }
  return segment.end;
}

// A text run ends before the first "<" or ">" after its first character, but
// only when the rest of the line holds both; otherwise it runs to the end.
const char* scanText(FormatterState& state, const char* rest, MarkupSegment& segment) {
  MarkupCache& cache = state.markupCache;
  const char* end = state.lineEnd;
  const ByteMaps& maps = state.lineMaps;
  const char* lt = cache.lt.find(rest + 1, end, "<", maps.base, maps.less);
  const char* gt = cache.gt.find(rest + 1, end, ">", maps.base, maps.greater);
  segment.end = (lt != nullptr && gt != nullptr) ? std::min(lt, gt) : end;
  state.markupState = MS_READY;
  return segment.end;
}

// The first of the bytes A, B, C in [p, end) that is not a "<" without a "?"
// after it, or nullptr. Tags and quoted values run from a few bytes to a few
// hundred: sixteen bytes are compared at a time where the vector unit allows
// it, the rest one byte at a time.
template <char A, char B, char C>
inline const char* firstMark(const char* p, const char* end) {
  for (;;) {
#if defined(__SSE2__)
    if (end - p >= 16) {
      const __m128i a = _mm_set1_epi8(A);
      const __m128i b = _mm_set1_epi8(B);
      const __m128i c = _mm_set1_epi8(C);
      const __m128i lt = _mm_set1_epi8('<');
      unsigned mask = 0;
      for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, lt));
        if (B != A) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, b));
        if (C != A) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, c));
        mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0) break;
      }
      if (mask != 0) {
        p += __builtin_ctz(mask);
        if (*p != '<' || (p + 1 < end && p[1] == '?')) return p;
        ++p;
        continue;
      }
    }
#endif
    for (; p < end; ++p) {
      const char x = *p;
      if (x == A || x == B || x == C) return p;
      if (x == '<' && p + 1 < end && p[1] == '?') return p;
    }
    return nullptr;
  }
}

// The first ">", '"', "'" or "<?" in [p, end), or nullptr. Inside a tag
// these lie close together, so one pass over the bytes beats a separate
// search for each.
const char* nextTagMark(const char* p, const char* end) { return firstMark<'>', '"', '\''>(p, end); }

// The first `quote` or "<?" in [p, end), or nullptr.
const char* nextValueMark(const char* p, const char* end, char quote) {
  return quote == '"' ? firstMark<'"', '"', '"'>(p, end) : firstMark<'\'', '\'', '\''>(p, end);
}

// The inside of a tag from `p`, through its ">" or to the end of the line.
// Quoted values may hold ">" and embedded "<?" ... "?>" blocks, which may in
// turn hold any quote. Of the markers ">", '"', "'" and "<?" the earliest
// wins; when none is left on the line, the tag goes on in the next line in
// the state it is in.
const char* scanInsideTag(FormatterState& state, const char* p) {
  const char* end = state.lineEnd;
  int32_t& ms = state.markupState;
  for (;;) {
    switch (ms) {
      case MS_IN_TAG: {
        const char* mark = nextTagMark(p, end);
        if (mark == nullptr) return end;
        if (*mark == '>') {
          ms = MS_TAG_DONE;
          return mark + 1;
        }
        if (*mark == '<') {
          p = mark + 2;
          ms = MS_TAG_SERVER;
        } else {
          p = mark + 1;
          ms = *mark == '"' ? MS_TAG_DQ : MS_TAG_SQ;
        }
        break;
      }
      case MS_TAG_SERVER:
      case MS_TAG_DQ_SERVER:
      case MS_TAG_SQ_SERVER: {
        const char* serverClose = state.markupCache.serverClose.find(p, end, "?>");
        if (serverClose == nullptr) return end;
        p = serverClose + 2;
        ms = ms == MS_TAG_SERVER ? MS_IN_TAG : ms == MS_TAG_DQ_SERVER ? MS_TAG_DQ : MS_TAG_SQ;
        break;
      }
      default: {  // MS_TAG_DQ or MS_TAG_SQ
        const bool dq = ms == MS_TAG_DQ;
        const char* mark = nextValueMark(p, end, dq ? '"' : '\'');
        if (mark != nullptr && *mark == '<') {
          p = mark + 2;
          ms = dq ? MS_TAG_DQ_SERVER : MS_TAG_SQ_SERVER;
        } else if (mark != nullptr) {
          p = mark + 1;
          ms = MS_IN_TAG;
        } else {
          // The value never closes on this line: the tag is taken to end at
          // the next ">", or, when there is none but another marker is left,
          // at the end of the line.
          const char* gt = findByte(p, end, '>');
          if (gt != nullptr) {
            ms = MS_TAG_DONE;
            return gt + 1;
          }
          if (findByte(p, end, dq ? '\'' : '"') != nullptr) ms = MS_TAG_DONE;
          return end;
        }
        break;
      }
    }
  }
}

// Classes of the bytes of a tag's name: those that end it (the trim set and
// ">"), and those of the markers that the scan of the inside looks for.
enum : uint8_t { kEndsName = 1, kTagMark = 2 };
struct NameBytes {
  uint8_t of[256] = {};
  constexpr NameBytes() {
    for (unsigned char c : {' ', '\t', '\r', '\n', '>'}) of[c] = kEndsName;
    for (unsigned char c : {'"', '\'', '<'}) of[c] = kTagMark;
  }
};
constexpr NameBytes kNameBytes;

// readTagName, inline for the scanner's own use. Also sets `inside` to where
// the scan of the inside of the tag may start: the end of the name when the
// name holds none of the markers of that scan, else `p` itself.
inline bool readName(FormatterState& state, const char* p, std::string_view& name,
                     const char*& inside) {
  const char* end = state.lineEnd;
  inside = p;
  bool closing = false;
  if (p < end && *p == '/') {
    closing = true;
    ++p;
  }
  const char* q = p;
  unsigned seen = 0;
  for (; q < end; ++q) {
    const unsigned kind = kNameBytes.of[static_cast<unsigned char>(*q)];
    if (kind == kEndsName) break;
    seen |= kind;
  }
  name = std::string_view(p, static_cast<size_t>(q - p));
  if (seen == 0) inside = q;
  return closing;
}

}  // namespace

bool readTagName(FormatterState& state, const char* p, std::string_view& name) {
  const char* inside = nullptr;
  return readName(state, p, name, inside);
}

const char* findCloser(FormatterState& state, const char* p, std::string_view name) {
  return state.markupCache.closers.find(p, state.lineEnd, name, state.lineMaps);
}

const char* scanMarkupSegment(FormatterState& state, const char* rest, MarkupSegment& segment) {
  const char* end = state.lineEnd;
  segment.begin = rest;
  segment.name = {};
  const char* inside = rest;  // where the inside of the tag is scanned from

  if (state.markupState < MS_COMMENT) {
    if (*rest != '<' || rest + 1 == end) return scanText(state, rest, segment);
    // A tag, a comment, a server block, or a "<" that starts none and
    // begins a text run.
    if (!isLetter(rest[1]) && rest[1] != '/') {
      if (startsWith(rest, end, "<!--")) {
        return scanOpener(state, rest + 4, kCommentName, MS_COMMENT, segment);
      }
      if (rest[1] == '?') return scanOpener(state, rest + 2, kServerName, MS_SERVER, segment);
      return scanText(state, rest, segment);
    }
    state.markupState = MS_IN_TAG;
    // The "<" that opens the tag is followed by a letter or "/": it cannot
    // begin a server mark, so the scan of the inside starts after it, or
    // after the name when nothing in the name counts.
    segment.closing = readName(state, rest + 1, segment.name, inside);
  }

  // Most tags end right after their name.
  const char* next = nullptr;
  if (state.markupState == MS_IN_TAG && inside < end && *inside == '>') {
    state.markupState = MS_TAG_DONE;
    next = inside + 1;
  } else {
    next = scanInsideTag(state, inside);
  }

  if (state.markupState == MS_TAG_DONE && !segment.closing) {
    // An element that closes on this line travels whole, as one nameless
    // segment.
    const char* closer = findCloser(state, next, segment.name);
    if (closer != nullptr) {
      // Most closers end right after the name: "</name>". No ">" can come
      // earlier, as a name holds none.
      const char* gt = closer + 2 + segment.name.size();
      next = gt < end && *gt == '>' ? gt + 1 : throughNextGt(state, closer);
      segment.name = {};
      state.markupState = MS_READY;
    } else if (namesScript(segment.name)) {
      state.markupState = MS_SCRIPT;
    }
  }
  segment.end = next;
  return next;
}

}  // namespace tagloom
