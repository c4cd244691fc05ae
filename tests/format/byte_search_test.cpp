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

TEST(SkipToAny, FindsTheFirstWantedByteFromEveryPlace) {
  std::mt19937 random(7);
  // Bytes above 127 and NUL are searched like any other.
  const std::string alphabet = std::string("ab<>\"'\xff") + '\0';
  for (int round = 0; round < 300; ++round) {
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
      EXPECT_EQ((skipToAny<'\xff', '\0'>(p, end)), plain(std::string_view("\xff\0", 2)));
    }
  }
}

// The reader of template literals one byte at a time.
const char* plainRunTemplate(std::vector<int32_t>& frames, const char* p, const char* end) {
  while (p < end && !frames.empty()) {
    const int32_t top = frames.back();
    const char c = *p;
    const char next = end - p >= 2 ? p[1] : '\0';
    if (top == kTemplateText || top == kPhpDqText) {
      const bool php = top == kPhpDqText;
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
      if (c == '{') ++frames.back();
      if (c == '}' && --frames.back() == 0) frames.pop_back();
      if (c == '"') frames.push_back(frames.front() == kPhpDqText ? kPhpDqText : kCodeDq);
      if (c == '\'') frames.push_back(kCodeSq);
      if (c == '`') frames.push_back(kTemplateText);
      if (c == '/' && next == '*') {
        frames.push_back(kCodeComment);
        ++p;
      }
      ++p;
    } else if (top == kCodeComment) {
      if (c == '*' && next == '/') {
        frames.pop_back();
        ++p;
      }
      ++p;
    } else if (c == '\\') {
      p += 2;
    } else {
      if (c == (top == kCodeDq ? '"' : '\'')) frames.pop_back();
      ++p;
    }
  }
  return p < end ? p : end;
}

TEST(RunTemplate, ReadsAsAReaderOfOneByteAtATime) {
  std::mt19937 random(11);
  const std::string alphabet = "`${}\"'\\/*ab ";
  for (int round = 0; round < 20000; ++round) {
    std::string text(static_cast<size_t>(random() % 60), 'x');
    for (char& c : text) {
      if (random() % 3 != 0) c = alphabet[random() % alphabet.size()];
    }
    const std::vector<int32_t> starts[] = {{kTemplateText}, {kPhpDqText}, {kTemplateText, 2, kCodeDq},
                                           {kPhpDqText, 1, kPhpDqText}, {kTemplateText, 1, kCodeComment},
                                           {kTemplateText, 1, kCodeSq}};
    for (const auto& start : starts) {
      std::vector<int32_t> frames = start;
      std::vector<int32_t> plainFrames = start;
      const char* end = text.data() + text.size();
      ASSERT_EQ(runTemplate(frames, text.data(), end), plainRunTemplate(plainFrames, text.data(), end)) << text;
      ASSERT_EQ(frames, plainFrames) << text;
    }
  }
}

}  // namespace
}  // namespace tagloom
