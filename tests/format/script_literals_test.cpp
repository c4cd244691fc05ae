// What the layout does around literals: a line that begins or ends inside
// one keeps its bytes and touches no indentation state, a "?>" inside a
// literal or comment of a server block ends nothing, and the literal log
// records where each literal went.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "format/formatter.h"
#include "format/literal_log.h"
#include "format/script_fixture.h"
#include "format/script_literals.h"
#include "format/search_orders.h"

namespace tagloom {
namespace {

using test::script;
using test::ScriptRun;

TEST(LiteralLines, KeepTheirBytesToTheLineFeed) {
  // The blanks and the carriage return before a line feed inside a string
  // are part of it; outside one, they go as everywhere.
  EXPECT_EQ(script("a = 'x  \r\n\t y';  \r\nb;\r\n"), "    a = 'x  \r\n\t y';\n    b;\n");
  // A line of blanks inside a template literal is part of it too.
  EXPECT_EQ(script("t = `a\n  \t\n  b`;\n"), "    t = `a\n  \t\n  b`;\n");
}

TEST(LiteralLines, LeaveTheIndentationStateAlone) {
  ScriptRun run("4t", MarkupState::Server, 1);
  EXPECT_EQ(run.feed("$s = \"a\n"), "    $s = \"a\n");
  EXPECT_EQ(run.state().savedDepth, 1);
  run.state().depth = 3;
  run.state().dedentPending = true;
  EXPECT_EQ(run.feed("  b\";\n"), "  b\";\n");
  EXPECT_EQ(run.state().savedDepth, 1);
  EXPECT_TRUE(run.state().dedentPending);
}

TEST(ServerEndTag, InsideALiteralOrBlockCommentEndsNothing) {
  ScriptRun run("4t", MarkupState::Server, 1);
  EXPECT_EQ(run.feed("echo \"?>\", f('?>'), `?>`; /* ?> */ ?>\n"),
            "    echo \"?>\", f('?>'), `?>`; /* ?> */\n    ?>\n");
  EXPECT_EQ(run.state().markupState, MarkupState::Ready);

  ScriptRun across("4t", MarkupState::Server, 1);
  EXPECT_EQ(across.feed("$s = 'a\n?> b'; ?>\n"), "    $s = 'a\n?> b';\n    ?>\n");
  EXPECT_EQ(across.state().markupState, MarkupState::Ready);

  ScriptRun heredoc("4t", MarkupState::Server, 1);
  EXPECT_EQ(heredoc.feed("$h = <<<EOT\n?>\nEOT; ?>\n"), "    $h = <<<EOT\n?>\nEOT;\n    ?>\n");
  EXPECT_EQ(heredoc.state().markupState, MarkupState::Ready);
}

TEST(ScriptEndTag, EndsAClosedTemplateLiteralAsAString) {
  // In a script element "</script" ends the element wherever it is, as a
  // browser ends it.
  ScriptRun run;
  const std::string out = run.feed("t = `a</script>b`;\n");
  EXPECT_EQ(out.substr(0, 22), "    t = `a\n    </scrip");
  EXPECT_EQ(run.state().markupState, MarkupState::Ready);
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
