// Where a server block that opens on a line ends on it: the first "?>" that
// lies outside strings, template literals and block comments. Each row is
// the code after the "<?".
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "format/next_marker.h"
#include "format/scanner_fixture.h"
#include "format/search_orders.h"
#include "format/script_literals.h"
#include "format/server_block_end.h"

namespace tagloom {
namespace {

struct EndCase {
  const char* what;
  std::string code;
  long end;  // offset of the "?>" found in the line, -1 for none
};

const std::vector<EndCase> kCases = {
    {"plain end", " echo 1; ?> x", 9},
    {"in a double-quoted string", " echo \"?>\"; ?>", 12},
    {"in a single-quoted string", " echo '?>'; ?>", 12},
    {"in a template literal and its substitution", " `a ?> ${\"?>\"}` ?>", 16},
    {"in a block comment", " /* ?> */ ?>", 10},
    {"a line comment ends at it", " // don't ?> x", 10},
    {"a # comment ends at it", " # it's ?> x", 8},
    {"#[ opens no comment", " #['?>'] ?>", 9},
    {"an odd backslash count escapes the quote", " 'a\\' ?>' ?>", 10},
    {"an even one does not", " 'a\\\\' ?>", 7},
    {"a string left open holds the rest", " $s = \"a ?> b", -1},
    {"a block comment left open holds the rest", " /* ?> ", -1},
    {"a \"<?\" opens nothing", " <? ?> ?>", 4},
    {"nor does one in a string", " echo \"<?\"; ?>", 12},
    {"the \"?>\" right after the opener", "?> x", 0},
    {"a \"?\" in a string and \">\" after it is no end", " \"?\">", -1},
};

TEST(ServerBlockEnd, PassesOverLiteralsAndComments) {
  for (const EndCase& c : kCases) {
    test::ScannerFixture f;
    const char* found = findServerBlockEnd(f.lineContext, f.setLine(c.code));
    EXPECT_EQ(found == nullptr ? -1 : found - f.line.data(), c.end) << c.what;
  }
}

// The search read as a plain walk from mark to mark, as PHP's reading is
// written down: "?>" outside literals and block comments ends the block,
// also inside a line comment; a literal that runs past the line hides the
// rest of it.
const char* plainBlockEnd(const char* start, const char* from, const char* end) {
  bool inLineComment = false;
  for (const char* q = from; q < end;) {
    const char c = *q;
    const bool pair = end - q >= 2;
    if (c == '?' && pair && q[1] == '>') return q;
    if (inLineComment || std::string_view("\"'`/#").find(c) == std::string_view::npos) {
      ++q;
      continue;
    }
    const char* after = q + 1;
    TemplateFrames frames;
    if (c == '"' || c == '\'') {
      after = closingQuoteAfter(start, q + 1, end, c);
      const char* expression = nullptr;
      for (const char* x = q + 1; c == '"' && x + 1 < end && expression == nullptr; ++x) {
        if (((x[0] == '{' && x[1] == '$') || (x[0] == '$' && x[1] == '{')) && !isEscaped(start, x)) expression = x;
      }
      if (expression != nullptr && (after == nullptr || expression < after - 1)) {
        frames.start(FrameKind::PhpStringText);
        after = runTemplate(frames, q + 1, end);
        if (!frames.empty()) after = nullptr;
      }
    } else if (c == '`') {
      frames.start(FrameKind::TemplateText);
      after = runTemplate(frames, q + 1, end);
      if (!frames.empty()) after = nullptr;
    } else if (c == '/' && pair && q[1] == '/') {
      inLineComment = true;
    } else if (c == '/' && pair && q[1] == '*') {
      const char* close = findIn(q + 2, end, "*/");
      after = close != nullptr ? close + 2 : nullptr;
    } else if (c == '#') {
      inLineComment = !(pair && q[1] == '[');
    }
    if (after == nullptr) return nullptr;
    q = after;
  }
  return nullptr;
}

TEST(ServerBlockEnd, MatchesAPlainWalkOnRandomLines) {
  // Lines of every byte that opens or ends a literal or comment, searched
  // from every position: the lexer's reading finds the same end.
  std::mt19937 random(3);
  const std::string alphabet = "?>\"'`/*#[{$}\\<( ab;";
  for (int round = 0; round < 4000; ++round) {
    std::string code(static_cast<size_t>(random() % 40), ' ');
    for (char& c : code) c = alphabet[random() % alphabet.size()];
    test::ScannerFixture f;
    f.line = code;
    const char* start = f.line.data();
    const char* end = start + f.line.size();
    // Forward and scrambled: what one search learns of the line serves the
    // later ones in any order.
    for (const std::vector<size_t>& positions : test::positionOrders(code.size(), random)) {
      f.lineContext.reset(start, end);
      for (size_t from : positions) {
        ASSERT_EQ(findServerBlockEnd(f.lineContext, start + from), plainBlockEnd(start, start + from, end))
            << "[" << code << "] from " << from;
      }
    }
  }
}

}  // namespace
}  // namespace tagloom
