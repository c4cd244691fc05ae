// What the layout does around literals: a line that begins or ends inside
// one keeps its bytes and changes no level, a "?>" inside a literal or
// comment of a server block ends nothing, and the literal log records where
// each literal went.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "format/formatter.h"
#include "format/literal_log.h"
#include "format/script_literals.h"
#include "format/search_orders.h"
#include "format_helper.h"

namespace tagloom {
namespace {

TEST(LiteralLines, KeepTheirBytesToTheLineFeed) {
  // The blanks and the carriage return before a line feed inside a literal
  // are part of it; outside one, they go as everywhere. With CR LF line ends
  // the CR LF of a line that ends inside a literal is written once, as read.
  test::expectLayouts({
      {"a string across lines",
       "<div>\n<script>\na = 'x  \r\n\t y';  \r\nb;\r\n",
       "<div>\n    <script>\n    a = 'x  \r\n\t y';\n    b;\n"},
      {"a line of blanks inside a template literal",
       "<div>\n<script>\nt = `a\n  \t\n  b`;\n",
       "<div>\n    <script>\n    t = `a\n  \t\n  b`;\n"},
      {"CR LF lines: a string across lines",
       "<div>\r\n<script>\r\na = 'x  \r\n\t y';  \r\nb;\r\n",
       "<div>\r\n    <script>\r\n    a = 'x  \r\n\t y';\r\n    b;\r\n"},
      {"CR LF lines: a template literal across lines, with a line of blanks",
       "<div>\r\n<script>\r\nt = `a \r\n  \t\r\n  b`;\r\nc;\r\n",
       "<div>\r\n    <script>\r\n    t = `a \r\n  \t\r\n  b`;\r\n    c;\r\n"},
      {"CR LF lines: a heredoc with an empty line",
       "<div>\r\n<?\r\n$h = <<<EOT\r\n  a  \r\n\r\n  EOT;\r\nb;\r\n?>\r\n",
       "<div>\r\n    <?\r\n    $h = <<<EOT\r\n  a  \r\n\r\n  EOT;\r\n    b;\r\n    ?>\r\n"},
      {"CR LF lines: a lone CR inside a string",
       "<div>\r\n<script>\r\na = 'x\r  \r\ny';\r\n",
       "<div>\r\n    <script>\r\n    a = 'x\r  \r\ny';\r\n"},
  });
}

TEST(LiteralLines, LeaveTheLayoutAlone) {
  // Braces, keywords and "?>" in a literal or block comment count for
  // nothing; a markup line "a; b;" after the block shows that it ended
  // (code would be broken after its ";").
  test::expectLayouts({
      {"a string's lines hold braces and keywords",
       "<div>\n<?\nif ($a) {\n$s = \"a\n  } {\n  if b\";\nx; y;\n}\n?>\n",
       "<div>\n    <?\n    if ($a) {\n    \t$s = \"a\n  } {\n  if b\";\n    \tx;\n    \ty;\n    }\n    ?>\n"},
      {"server braces across blocks with a string's line between",
       "<div>\n<?\nif ($a) {\n$s = 'a\n  b';\n?>\n<div>\n<?\nx;\n}\n?>\n</div>\n",
       "<div>\n    <?\n    if ($a) {\n    \t$s = 'a\n  b';\n    ?>\n    <div>\n        <?\n    \tx;\n        }\n"
       "        ?>\n    </div>\n"},
      {"after a keyword line",
       "<div>\n<?\nif ($a)\n$s = \"a\n{\n\";\nx;\n?>\n",
       "<div>\n    <?\n    if ($a)\n    \t$s = \"a\n{\n\";\n    x;\n    ?>\n"},
      {"\"?>\" inside literals and a block comment ends nothing",
       "<div>\n<?\necho \"?>\", f('?>'), `?>`; /* ?> */ ?>\na; b;\n",
       "<div>\n    <?\n    echo \"?>\", f('?>'), `?>`; /* ?> */\n    ?>\n    a; b;\n"},
      {"nor inside a string across lines",
       "<div>\n<?\n$s = 'a\n?> b'; ?>\na; b;\n",
       "<div>\n    <?\n    $s = 'a\n?> b';\n    ?>\n    a; b;\n"},
      {"nor inside a heredoc",
       "<div>\n<?\n$h = <<<EOT\n?>\nEOT; ?>\na; b;\n",
       "<div>\n    <?\n    $h = <<<EOT\n?>\nEOT;\n    ?>\n    a; b;\n"},
  });
}

TEST(LiteralLog, RecordsEachLiteralWhereItWasWritten) {
  const std::string input =
      "<div>\n<script>\nx = 'a;\n  b' + `c` + /d;/;\n</script>\n<?php $h = <<<EOT\n  e\n  EOT;\n?>\n</div>\n";
  LiteralLog log;
  const std::string output = formatString(Settings::fromArguments("4t", "D", "D", "D"), input, &log);
  std::vector<std::string> texts;
  for (const LiteralLog::Literal& literal : log.literals) texts.push_back(literal.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"'a;\n  b'", "`c`", "/d;/", "<<<EOT\n  e\n  EOT"}));
  EXPECT_TRUE(literalsKept(log, output));

  // The check sees a byte changed inside a literal, and a literal cut off.
  std::string changed = output;
  changed[log.literals[0].at + 3] = '\t';
  EXPECT_FALSE(literalsKept(log, changed));
  EXPECT_FALSE(literalsKept(log, output.substr(0, log.literals.back().at + 2)));
}

TEST(NextQuote, AnswersAsAFreshSearchFromEveryPosition) {
  // The remembered answer serves later positions up to the quote; any other
  // position searches again. Escaped quotes, a doubled backslash and a line
  // that ends with no quote of one kind are covered, in both directions.
  const std::string line = "a\\\"b'c\"d\\\\\"e\\'f\"";
  const char* begin = line.data();
  const char* end = begin + line.size();
  for (char quote : {'"', '\''}) {
    NextQuote forward(quote);
    NextQuote backward(quote);
    for (size_t i = 0; i <= line.size(); ++i) {
      const char* from = begin + i;
      const char* back = end - i;
      EXPECT_EQ(forward.after(begin, from, end), closingQuoteAfter(begin, from, end, quote)) << quote << i;
      EXPECT_EQ(backward.after(begin, back, end), closingQuoteAfter(begin, back, end, quote)) << quote << i;
    }
  }
}

TEST(NextRegexEnd, AnswersAsAFreshReadFromEveryPosition) {
  // Lines of slashes, brackets, backslashes and letters, read from every
  // position forward (as the scanner does), backward and in a scrambled
  // order: the remembered answers are those of a fresh read.
  std::mt19937 random(7);
  const std::string alphabet = "/[]\\ag";
  for (int round = 0; round < 300; ++round) {
    std::string line(1 + random() % 40, ' ');
    for (char& c : line) c = alphabet[random() % alphabet.size()];
    const char* begin = line.data();
    const char* end = begin + line.size();
    for (const std::vector<size_t>& positions : test::positionOrders(line.size(), random)) {
      NextRegexEnd forward;
      NextRegexEnd backward;
      for (size_t at : positions) {
        const char* from = begin + at;
        const char* back = end - at;
        EXPECT_EQ(forward.after(begin, from, end), regexEnd(from, end)) << line << " from " << (from - begin);
        EXPECT_EQ(backward.after(begin, back, end), regexEnd(back, end)) << line << " from " << (back - begin);
      }
    }
  }
}

}  // namespace
}  // namespace tagloom
