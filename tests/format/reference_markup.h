// Slow, plain versions of the markup scanner's searches, written as directly
// as possible over std::string: every search is a fresh substring search of
// the rest of the line. The randomized tests compare the real scanner with them.
#pragma once

#include <cstdint>
#include <string>

#include "format/layout_state.h"

namespace tagloom::reference {

constexpr size_t npos = std::string::npos;

// How often `marker` begins in [p, before).
inline size_t countFrom(const std::string& s, size_t p, size_t before, const std::string& marker) {
  size_t count = 0;
  for (size_t i = p; i < before; ++i) count += s.compare(i, marker.size(), marker) == 0 ? 1 : 0;
  return count;
}

// The closer that pairs with an element opened just before p, read one byte
// at a time with a count of the elements of the same name opened since: the
// first closer met while that count is 0. At one position a closer is read
// before an opener (with an empty name the two begin alike). Outside server
// blocks the "<?" and "?>" before it must be as many.
inline size_t findCloser(const std::string& s, size_t p, const std::string& name) {
  const bool server = !name.empty() && name[0] == '?';
  const std::string opener = "<" + name;
  const std::string closer = server ? "?>" : "</" + name;
  size_t open = 0;
  for (size_t i = p; i < s.size(); ++i) {
    if (s.compare(i, closer.size(), closer) == 0) {
      if (open == 0) {
        if (!server && countFrom(s, p, i, "<?") != countFrom(s, p, i, "?>")) return npos;
        return i;
      }
      --open;
    }
    if (s.compare(i, opener.size(), opener) == 0) ++open;
  }
  return npos;
}

// The end of a server block whose code starts at p: read byte by byte in one
// of four modes (code, a quoted string, a block comment, a line comment); the
// first "?>" met in code or in a line comment.
inline size_t serverBlockEnd(const std::string& s, size_t p) {
  enum Mode { kCode, kString, kBlockComment, kLineComment } mode = kCode;
  char quote = 0;
  for (size_t i = p; i < s.size(); ++i) {
    if ((mode == kCode || mode == kLineComment) && s.compare(i, 2, "?>") == 0) return i;
    const char c = s[i];
    if (mode == kCode) {
      if (c == '"' || c == '\'') {
        mode = kString;
        quote = c;
      } else if (s.compare(i, 2, "/*") == 0) {
        mode = kBlockComment;
        ++i;
      } else if (s.compare(i, 2, "//") == 0 || (c == '#' && s.compare(i, 2, "#[") != 0)) {
        mode = kLineComment;
      }
    } else if (mode == kString) {
      size_t backslashes = 0;
      while (backslashes < i && s[i - 1 - backslashes] == '\\') ++backslashes;
      if (c == quote && backslashes % 2 == 0) mode = kCode;
    } else if (mode == kBlockComment && s.compare(i, 2, "*/") == 0) {
      mode = kCode;
      ++i;
    }
  }
  return npos;
}

struct Segment {
  size_t end = 0;
  std::string name;
  bool closing = false;
  bool operator==(const Segment&) const = default;
};

inline bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether a tag's name, up to a "/", is "script" in any letter case.
inline bool isScriptName(const std::string& name) {
  const std::string word = name.substr(0, name.find('/'));
  if (word.size() != 6) return false;
  std::string lower;
  for (char c : word) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower == "script";
}

// One segment of the trimmed line `s` from `rest`; `state` is markupState.
inline Segment scan(const std::string& s, size_t rest, MarkupState& state) {
  Segment seg;
  auto closeElement = [&](size_t after) {
    size_t c = seg.name == "?" ? serverBlockEnd(s, after) : findCloser(s, after, seg.name);
    if (c == npos) return false;
    size_t gt = s.find('>', c);
    seg.end = gt == npos ? s.size() : gt + 1;
    seg.name.clear();
    state = MarkupState::Ready;
    return true;
  };
  if (betweenSegments(state)) {
    if (s.compare(rest, 4, "<!--") == 0) {
      seg.name = "--";
      if (!closeElement(rest + 4)) {
        seg.end = rest + 4;
        state = MarkupState::Comment;
      }
      return seg;
    }
    if (s.compare(rest, 2, "<?") == 0) {
      seg.name = "?";
      if (!closeElement(rest + 2)) {
        seg.end = rest + 2;
        if (seg.end < s.size() && s[seg.end] == '=') {
          ++seg.end;
        } else {
          while (seg.end < s.size() && isLetter(s[seg.end])) ++seg.end;
        }
        state = MarkupState::Server;
      }
      return seg;
    }
    if (s[rest] != '<' || rest + 1 >= s.size() || !(isLetter(s[rest + 1]) || s[rest + 1] == '/')) {
      size_t lt = s.find('<', rest + 1);
      size_t gt = s.find('>', rest + 1);
      seg.end = (lt != npos && gt != npos) ? std::min(lt, gt) : s.size();
      if (gt == npos && s.find("<?", rest + 1) != npos) seg.end = s.find("<?", rest + 1);
      state = MarkupState::Ready;
      return seg;
    }
    state = MarkupState::InTag;
    size_t q = rest + 1;
    if (s[q] == '/') {
      seg.closing = true;
      ++q;
    }
    size_t e = s.find_first_of(" \t\r\n>", q);
    seg.name = s.substr(q, e == npos ? npos : e - q);
  }
  size_t p = rest;
  for (;;) {
    size_t gt = s.find('>', p), so = s.find("<?", p), dq = s.find('"', p), sq = s.find('\'', p);
    if (gt == npos && so == npos && dq == npos && sq == npos) {
      seg.end = s.size();
      break;
    }
    if (state == MarkupState::InTag) {
      size_t first = std::min(std::min(gt, so), std::min(dq, sq));
      if (first == gt) {
        seg.end = gt + 1;
        state = MarkupState::TagDone;
        break;
      }
      if (first == so) {
        p = so + 2;
        state = MarkupState::TagServer;
      } else if (first == dq) {
        p = dq + 1;
        state = MarkupState::TagDq;
      } else {
        p = sq + 1;
        state = MarkupState::TagSq;
      }
    } else if (state == MarkupState::TagServer || state == MarkupState::TagDqServer || state == MarkupState::TagSqServer) {
      size_t sc = serverBlockEnd(s, p);
      if (sc == npos) {
        seg.end = s.size();
        break;
      }
      p = sc + 2;
      state = state == MarkupState::TagServer ? MarkupState::InTag : state == MarkupState::TagDqServer ? MarkupState::TagDq : MarkupState::TagSq;
    } else {
      size_t quote = state == MarkupState::TagDq ? dq : sq;
      if (so != npos && (quote == npos || so < quote)) {
        p = so + 2;
        state = state == MarkupState::TagDq ? MarkupState::TagDqServer : MarkupState::TagSqServer;
      } else if (quote != npos) {
        p = quote + 1;
        state = MarkupState::InTag;
      } else {
        seg.end = gt == npos ? s.size() : gt + 1;
        state = MarkupState::TagDone;
        break;
      }
    }
  }
  if (state == MarkupState::TagDone && !seg.closing) {
    if (!closeElement(seg.end) && isScriptName(seg.name)) {
      state = MarkupState::Script;
    }
  }
  return seg;
}

}  // namespace tagloom::reference
