// Markup segment scanner; see markup_scanner.h.
//
// Searches that may run far go through the line's remembered markers and
// closer index; positions only move forward within a line, so each marker's
// bytes are searched about once per line. The inside of a tag is read once,
// as the tag is scanned.
#include "format/markup_scanner.h"

#include <algorithm>
#include <cstring>

#include "format/byte_search.h"
#include "format/script_type.h"
#include "format/server_block_end.h"
#include "format/text.h"

namespace tagloom {

namespace {

// What the scanner reads and keeps: the line, and the markup state.
struct MarkupScan {
  LineContext& line;
  MarkupState& state;
};

constexpr std::string_view kCommentName = "--";
constexpr std::string_view kServerName = "?";

bool startsWith(const char* p, const char* end, std::string_view text) {
  return static_cast<size_t>(end - p) >= text.size() && std::equal(text.begin(), text.end(), p);
}

const char* findByte(const char* from, const char* end, char c) {
  if (from >= end) return nullptr;
  return static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(end - from)));
}

// Through the first ">" at or after `from`, or to the end of the line.
const char* throughNextGt(MarkupScan& c, const char* from) {
  const char* gt = c.line.gt.find(from, c.line.end);
  return gt != nullptr ? gt + 1 : c.line.end;
}

// A script element is named "script" in any letter case, as browsers read
// the name: a "/" ends it ("<script/>" opens one too). Other names that hold
// the word ("noscript", "scripts") hold markup.
bool namesScript(std::string_view name) {
  return equalsFoldingCase(name.substr(0, name.find('/')), "script");
}

// What a script start tag that ends at `tagEnd` opens: code, or content
// kept as read when its type is not JavaScript. The attributes follow the
// six letters of the name (a "/" after them separates them, as a blank
// does).
MarkupState scriptState(std::string_view name, const char* tagEnd) {
  const char* attributes = name.data() + std::string_view("script").size();
  const std::string_view tag(attributes, static_cast<size_t>(tagEnd - attributes));
  return runsAsJavaScript(tag) ? MarkupState::Script : MarkupState::KeptScript;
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
void scanOpener(MarkupScan& c, const char* after, std::string_view name, MarkupState openState,
                MarkupSegment& segment) {
  // A server block is read as PHP reads it: it ends at the first "?>" of
  // its code, not at one in a string or comment, and a "<?" in it opens
  // nothing.
  const char* closer =
      openState == MarkupState::Server ? findServerBlockEnd(c.line, after) : c.line.closers.find(after, name);
  if (closer != nullptr) {
    segment.end = throughNextGt(c, closer);
    c.state = MarkupState::Ready;
  } else {
    segment.end = openState == MarkupState::Server ? afterServerTarget(after, c.line.end) : after;
    segment.name = name;
    c.state = openState;
  }
}

// A text run ends before the first "<" or ">" after its first byte, but only
// when the rest of the line holds both; otherwise it runs to the end, or to
// the first "<?": the code of a server block is never taken for text, whose
// layout would change what the code means.
void scanText(MarkupScan& c, const char* rest, MarkupSegment& segment) {
  const char* lt = c.line.lt.find(rest + 1, c.line.end);
  const char* gt = c.line.gt.find(rest + 1, c.line.end);
  segment.end = (lt != nullptr && gt != nullptr) ? std::min(lt, gt) : c.line.end;
  if (lt != nullptr && gt == nullptr) {
    if (const char* opener = c.line.serverOpen.find(lt, c.line.end)) segment.end = opener;
  }
  c.state = MarkupState::Ready;
}

// The bytes that end a tag's name.
struct NameEnds {
  bool of[256] = {};
  constexpr NameEnds() {
    for (unsigned char c : {' ', '\t', '\r', '\n', '>'}) of[c] = true;
  }
};
constexpr NameEnds kNameEnds;

// The first ">", '"', "'" or "<?" in [p, end) (the first `Quote` or "<?"
// when a quote is given), or nullptr.
template <char Quote = '\0'>
const char* firstMark(const char* p, const char* end) {
  for (;; ++p) {
    if constexpr (Quote == '\0') {
      p = skipToAny<'>', '"', '\'', '<'>(p, end);
    } else {
      p = skipToAny<Quote, '<'>(p, end);
    }
    if (p == end) return nullptr;
    if (*p != '<' || (p + 1 < end && p[1] == '?')) return p;
  }
}

// Between a tag's attributes (InTag): the earliest of ">", a quote and
// "<?" decides. Returns where reading goes on, or the end of the inside of
// the tag with the state TagDone, or nullptr when none is left on the line.
const char* stepInTag(MarkupState& ms, const char* p, const char* end) {
  const char* mark = firstMark(p, end);
  if (mark == nullptr) return nullptr;
  if (*mark == '>') {
    ms = MarkupState::TagDone;
    return mark + 1;
  }
  if (*mark == '<') {
    ms = MarkupState::TagServer;
    return mark + 2;
  }
  ms = *mark == '"' ? MarkupState::TagDq : MarkupState::TagSq;
  return mark + 1;
}

// Inside a server block of a tag: the block's code is read as PHP reads it,
// so a "?>" in one of its strings or comments does not end it. Returns
// where reading goes on, back in the state the block opened in, or nullptr
// when the block does not end on the line.
const char* stepInTagServer(MarkupScan& c, const char* p) {
  const char* serverClose = findServerBlockEnd(c.line, p);
  if (serverClose == nullptr) return nullptr;
  MarkupState& ms = c.state;
  ms = ms == MarkupState::TagServer     ? MarkupState::InTag
       : ms == MarkupState::TagDqServer ? MarkupState::TagDq
                                        : MarkupState::TagSq;
  return serverClose + 2;
}

// Inside a quoted value (TagDq or TagSq): its closing quote, or a "<?".
// A value that never closes on this line is taken to end the tag at the
// next ">", or, when there is none but the other quote is left, at the end
// of the line; then the state is TagDone, or still in the value.
const char* stepInValue(MarkupState& ms, const char* p, const char* end) {
  const bool dq = ms == MarkupState::TagDq;
  const char* mark = dq ? firstMark<'"'>(p, end) : firstMark<'\''>(p, end);
  if (mark != nullptr && *mark == '<') {
    ms = dq ? MarkupState::TagDqServer : MarkupState::TagSqServer;
    return mark + 2;
  }
  if (mark != nullptr) {
    ms = MarkupState::InTag;
    return mark + 1;
  }
  const char* gt = findByte(p, end, '>');
  if (gt != nullptr) {
    ms = MarkupState::TagDone;
    return gt + 1;
  }
  if (findByte(p, end, dq ? '\'' : '"') != nullptr) ms = MarkupState::TagDone;
  return end;
}

// The inside of a tag from `p`, through its ">" or to the end of the line.
// Quoted values may hold ">" and embedded "<?" ... "?>" blocks, which may in
// turn hold any quote. Of the markers ">", '"', "'" and "<?" the earliest
// wins; when none is left on the line, the tag goes on in the next line in
// the state it is in.
const char* scanInsideTag(MarkupScan& c, const char* p) {
  const char* end = c.line.end;
  MarkupState& ms = c.state;
  while (ms != MarkupState::TagDone && p != nullptr && p != end) {
    switch (ms) {
      case MarkupState::InTag:
        p = stepInTag(ms, p, end);
        break;
      case MarkupState::TagServer:
      case MarkupState::TagDqServer:
      case MarkupState::TagSqServer:
        p = stepInTagServer(c, p);
        break;
      default:  // TagDq or TagSq
        p = stepInValue(ms, p, end);
        break;
    }
  }
  return p != nullptr ? p : end;
}

// Reads a tag's name from the byte after its "<": returns whether the tag
// begins with "</". The name runs to a blank or ">" and keeps any "/".
bool readTagName(const char* p, const char* end, std::string_view& name) {
  bool closing = false;
  if (p < end && *p == '/') {
    closing = true;
    ++p;
  }
  const char* q = p;
  while (q < end && !kNameEnds.of[static_cast<unsigned char>(*q)]) ++q;
  name = std::string_view(p, static_cast<size_t>(q - p));
  return closing;
}

}  // namespace

MarkupSegment scanMarkupSegment(LineContext& line, MarkupState& state, const char* rest) {
  MarkupScan c{line, state};
  const char* end = c.line.end;
  MarkupSegment segment;
  segment.begin = rest;

  bool newTag = false;
  if (betweenSegments(c.state)) {
    if (*rest != '<' || rest + 1 == end) {
      scanText(c, rest, segment);
      return segment;
    }
    // A tag, a comment, a server block, or a "<" that starts none and
    // begins a text run.
    if (!isLetter(rest[1]) && rest[1] != '/') {
      if (startsWith(rest, end, "<!--")) {
        scanOpener(c, rest + 4, kCommentName, MarkupState::Comment, segment);
      } else if (rest[1] == '?') {
        scanOpener(c, rest + 2, kServerName, MarkupState::Server, segment);
      } else {
        scanText(c, rest, segment);
      }
      return segment;
    }
    c.state = MarkupState::InTag;
    newTag = true;
    segment.closing = readTagName(rest + 1, end, segment.name);
  }

  // The "<" that opens a tag is followed by a letter or "/", so it cannot
  // begin a server mark: the inside is scanned from the byte after it.
  const char* next = scanInsideTag(c, newTag ? rest + 1 : rest);

  if (c.state == MarkupState::TagDone && !segment.closing) {
    // An element that closes on this line travels whole, as one nameless
    // segment.
    const char* closer = c.line.closers.find(next, segment.name);
    if (closer != nullptr) {
      next = throughNextGt(c, closer);
      segment.name = {};
      c.state = MarkupState::Ready;
    } else if (namesScript(segment.name)) {
      c.state = scriptState(segment.name, next);
    }
  }
  segment.end = next;
  return segment;
}

}  // namespace tagloom
