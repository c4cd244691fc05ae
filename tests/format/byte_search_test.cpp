// The sixteen-bytes-at-a-time searches against plain loops: every length
// and starting place around the sixteen-byte steps, and the template
// literal reader that skips by them against a reader that steps one byte
// at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "format/byte_search.h"
#include "format/script_literals.h"

namespace tagloom {
namespace {

// Holds two fast searches to simple ones over random texts, made from fixed seeds so that a
// failure comes back on the next run. skipToAny is compared with std::find_if. For runTemplate,
// each start stack goes to the fast reader through packed and to plainRunTemplate as a copy; both
// must stop at the same place and leave the same frames. The last test drives the brace counts of
// TemplateFrames directly.
TEST(SkipToAny, FindsTheFirstWantedByteFromEveryPlace) {
  std::mt19937 random(7);
  // Bytes above 127 and NUL are searched like any other.
  const std::string alphabet = std::string("ab<>\"'\xff") + '\0';
  for (int round = 0; round < 300; ++round) {
    // Lengths run from 0 to 69, so the longest text is four steps of sixteen and five bytes over.
    std::string text(static_cast<size_t>(random() % 70), 'x');
    for (char& c : text) {
      if (random() % 4 == 0) c = alphabet[random() % alphabet.size()];
    }
    const char* end = text.data() + text.size();
    for (size_t from = 0; from <= text.size(); ++from) {
      const char* p = text.data() + from;
      auto plain = [&](std::string_view wanted) {
        return std::find_if(p, end, [&](char c) { return wanted.find(c) != std::string_view::npos; });
      };
      EXPECT_EQ((skipToAny<'<'>(p, end)), plain("<"));
      EXPECT_EQ((skipToAny<'>', '"', '\'', '<'>(p, end)), plain(">\"'<"));
      // The length is given because a string_view built from the literal alone would stop at the
      // NUL.
      EXPECT_EQ((skipToAny<'\xff', '\0'>(p, end)), plain(std::string_view("\xff\0", 2)));
    }
  }
}

// The reader of template literals one byte at a time, over plain frames.
using PlainFrames = std::vector<TemplateFrame>;

// Changes frames in place and returns the place just after the outermost frame closes, or end when
// the text runs out first.
const char* plainRunTemplate(PlainFrames& frames, const char* p, const char* end) {
  while (p < end && !frames.empty()) {
    TemplateFrame& top = frames.back();
    const char c = *p;
    const char next = end - p >= 2 ? p[1] : '\0';
    if (top.kind == FrameKind::TemplateText || top.kind == FrameKind::PhpStringText) {
      const bool php = top.kind == FrameKind::PhpStringText;
      if (c == '\\') {
        p += 2;
      } else if (c == (php ? '"' : '`')) {
        frames.pop_back();
        ++p;
      } else if ((c == '$' && next == '{') || (php && c == '{' && next == '$')) {
        // The count starts at 1 for the brace of the marker itself: in "${a{b}}" it goes 1, 2, 1,
        // 0, and the frame closes at the last brace.
        frames.push_back({FrameKind::Code, 1});
        p += 2;
      } else {
        ++p;
      }
    } else if (top.kind == FrameKind::Code) {
      // c matches at most one of these tests, so top is not read again after a push or pop has
      // made the reference invalid.
      if (c == '{') ++top.braces;
      if (c == '}' && --top.braces == 0) frames.pop_back();
      if (c == '"') {
        // The outermost frame decides the language: under a PHP string a double quote opens a
        // string that can hold code again, otherwise one that is read straight to its closing
        // quote.
        frames.push_back({frames.front().kind == FrameKind::PhpStringText ? FrameKind::PhpStringText : FrameKind::CodeDq});
      }
      if (c == '\'') frames.push_back({FrameKind::CodeSq});
      if (c == '`') frames.push_back({FrameKind::TemplateText});
      if (c == '/' && next == '*') {
        frames.push_back({FrameKind::CodeComment});
        // Steps over the star as well, so that it cannot also serve as the star that ends the
        // comment.
        ++p;
      }
      ++p;
    } else if (top.kind == FrameKind::CodeComment) {
      if (c == '*' && next == '/') {
        frames.pop_back();
        ++p;
      }
      ++p;
    } else if (c == '\\') {
      p += 2;
    } else {
      if (c == (top.kind == FrameKind::CodeDq ? '"' : '\'')) frames.pop_back();
      ++p;
    }
  }
  // An escape at the last byte moves p one past end; the result is brought back to end.
  return p < end ? p : end;
}

TemplateFrames packed(const PlainFrames& plain) {
  TemplateFrames frames;
  for (const TemplateFrame& frame : plain) {
    frames.open(frame.kind);
    // open already counts one brace for a Code frame, so a count of 33 takes 32 more calls.
    for (uint64_t brace = 1; brace < frame.braces; ++brace) frames.openBrace();
  }
  return frames;
}

// The frames innermost first, emptying them.
PlainFrames drained(TemplateFrames& frames) {
  PlainFrames out;
  for (; !frames.empty(); frames.close()) out.push_back(frames.top());
  return out;
}

PlainFrames reversed(PlainFrames plain) {
  std::reverse(plain.begin(), plain.end());
  return plain;
}

TEST(RunTemplate, ReadsAsAReaderOfOneByteAtATime) {
  std::mt19937 random(11);
  const std::string alphabet = "`${}\"'\\/*ab ";
  const PlainFrames starts[] = {
      {{FrameKind::TemplateText}},
      {{FrameKind::PhpStringText}},
      {{FrameKind::TemplateText}, {FrameKind::Code, 2}, {FrameKind::CodeDq}},
      {{FrameKind::PhpStringText}, {FrameKind::Code, 1}, {FrameKind::PhpStringText}},
      {{FrameKind::TemplateText}, {FrameKind::Code, 1}, {FrameKind::CodeComment}},
      {{FrameKind::TemplateText}, {FrameKind::Code, 1}, {FrameKind::CodeSq}},
      {{FrameKind::TemplateText}, {FrameKind::Code, 33}},
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text(static_cast<size_t>(random() % 60), 'x');
    for (char& c : text) {
      if (random() % 3 != 0) c = alphabet[random() % alphabet.size()];
    }
    for (const PlainFrames& start : starts) {
      TemplateFrames frames = packed(start);
      PlainFrames plainFrames = start;
      const char* end = text.data() + text.size();
      ASSERT_EQ(runTemplate(frames, text.data(), end), plainRunTemplate(plainFrames, text.data(), end)) << text;
      ASSERT_EQ(drained(frames), reversed(plainFrames)) << text;
    }
  }
}

TEST(TemplateFrames, KeepBraceCountsOfAnySize) {
  // A byte per frame holds small counts; larger ones go to the side and
  // come back as the braces close.
  TemplateFrames frames;
  frames.open(FrameKind::TemplateText);
  frames.open(FrameKind::Code);
  for (int i = 0; i < 100; ++i) frames.openBrace();
  frames.open(FrameKind::TemplateText);
  frames.open(FrameKind::Code);
  for (int i = 0; i < 40; ++i) frames.openBrace();
  EXPECT_EQ(frames.top().braces, 41u);
  for (int i = 0; i < 41; ++i) frames.closeBrace();
  EXPECT_EQ(frames.top().kind, FrameKind::TemplateText);
  frames.close();
  // Opened with 1 plus 100 braces, the lower Code frame must still count 101 after another large
  // count was kept and dropped above it.
  for (uint64_t open = 101; open > 0; --open) {
    ASSERT_EQ(frames.top().kind, FrameKind::Code);
    ASSERT_EQ(frames.top().braces, open);
    frames.closeBrace();
  }
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames.top().kind, FrameKind::TemplateText);
}

}  // namespace
}  // namespace tagloom
