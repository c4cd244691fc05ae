// The filter only moves and replaces whitespace, never inside a literal of a
// script or server block, and ends no line in a blank but a literal's own:
// checked on the bundled pages, the whole-document inputs and a few hundred
// generated broken pages, under a table of unit and list arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "format_helper.h"
#include "reliability/document_generator.h"
#include "reliability/literal_check.h"
#include "reliability/whitespace_invariant.h"
#include "test_files.h"

namespace tagloom {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSeed = 20260107;
constexpr uint64_t kGeneratedDocuments = 400;
constexpr int kReportedFailures = 3;

// A C-style literal of `text`, so a failing document can be pasted into a test.
std::string asLiteral(std::string_view text) {
  std::string q = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      q += '\\';
      q += static_cast<char>(c);
    } else if (c == '\n') {
      q += "\\n";
    } else if (c == '\t') {
      q += "\\t";
    } else if (c == '\r') {
      q += "\\r";
    } else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x\"\"", c);
      q += hex;
    } else {
      q += static_cast<char>(c);
    }
  }
  return q + "\"";
}

Arguments argumentSet(size_t unitIndex, size_t tripleIndex) {
  constexpr size_t n = std::size(test::kInvariantLists);
  return Arguments{std::string(test::kInvariantUnits[unitIndex]),
                   std::string(test::kInvariantLists[tripleIndex % n]),
                   std::string(test::kInvariantLists[tripleIndex / n % n]),
                   std::string(test::kInvariantLists[tripleIndex / (n * n) % n]),
                   // Every other set nests markup in server code's control structures.
                   tripleIndex % 2 == 1};
}

// Formats `input` and records a failure when more than whitespace changed,
// when any byte of a literal of its scripts or server blocks did, or when a
// line ends in a blank that is not a literal's.
// Returns false once enough failures were reported to stop the caller.
bool check(const std::string& what, const Arguments& args, const std::string& input, int& failures) {
  LiteralLog literals;
  const std::string output = formatString(settingsFrom(args), input, &literals);
  const std::string shown =
      input.size() <= 600 ? "\ninput:  " + asLiteral(input) + "\noutput: " + asLiteral(output) : std::string();
  if (!test::keepsAllButWhitespace(input, output)) {
    const std::string in = test::withoutWhitespace(input);
    const std::string out = test::withoutWhitespace(output);
    const size_t at =
        static_cast<size_t>(std::mismatch(in.begin(), in.end(), out.begin(), out.end()).first - in.begin());
    const size_t from = at > 40 ? at - 40 : 0;
    ADD_FAILURE() << what << " with arguments " << args.units << ' ' << args.indentList << ' ' << args.breakList
                  << ' ' << args.verbatimList << ": non-blank bytes differ from position " << at
                  << " of the stripped text\nstripped input:  ..." << asLiteral(in.substr(from, 80))
                  << "\nstripped output: ..." << asLiteral(out.substr(std::min(from, out.size()), 80)) << shown;
    return ++failures < kReportedFailures;
  }
  // Inside literals even blanks and carriage returns stay as they were;
  // outside them no line ends in a blank.
  std::string fault = test::literalFault(literals, input, output);
  if (fault.empty()) fault = test::trailingBlankFault(literals, input, output);
  if (!fault.empty()) {
    ADD_FAILURE() << what << " with arguments " << args.units << ' ' << args.indentList << ' ' << args.breakList
                  << ' ' << args.verbatimList << ": " << fault << shown;
    return ++failures < kReportedFailures;
  }
  return true;
}

TEST(WhitespaceInvariant, ExamplePagesUnderEveryArgumentSet) {
  auto pages = test::inputDocuments(TAGLOOM_EXAMPLES);
  ASSERT_FALSE(pages.empty());
  int failures = 0;
  for (const fs::path& page : pages) {
    const std::string input = test::readFile(page);
    for (size_t u = 0; u < std::size(test::kInvariantUnits); ++u) {
      for (size_t t = 0; t < test::kInvariantListTriples; ++t) {
        if (!check(page.filename().string(), argumentSet(u, t), input, failures)) return;
      }
    }
  }
}

TEST(WhitespaceInvariant, DocumentInputsUnderEveryUnit) {
  // Each document as it is and with CR LF line ends.
  const std::vector<fs::path> docs = test::inputDocuments(fs::path(TAGLOOM_TEST_DATA) / "documents");
  ASSERT_FALSE(docs.empty()) << "no documents in " << TAGLOOM_TEST_DATA;
  int failures = 0;
  size_t k = 0;
  for (const fs::path& doc : docs) {
    const std::string input = test::readFile(doc);
    for (const std::string& variant : {input, test::withCrLf(input)}) {
      for (size_t u = 0; u < std::size(test::kInvariantUnits); ++u, ++k) {
        if (!check(doc.filename().string(), argumentSet(u, k * 7 % test::kInvariantListTriples), variant, failures)) {
          return;
        }
      }
    }
  }
}

TEST(WhitespaceInvariant, GeneratedDocuments) {
  int failures = 0;
  for (uint64_t i = 0; i < kGeneratedDocuments; ++i) {
    const std::string input = test::generateDocument(kSeed, i);
    for (size_t u = 0; u < std::size(test::kInvariantUnits); ++u) {
      // Every unit meets every list triple across the documents.
      const size_t triple = (i * std::size(test::kInvariantUnits) + u) % test::kInvariantListTriples;
      if (!check("generated document " + std::to_string(i), argumentSet(u, triple), input, failures)) return;
    }
  }
}

// The check itself must see a changed byte: a filter that dropped one
// non-blank byte, or turned a blank into something else, would be caught.
TEST(WhitespaceInvariant, DetectsAnyChangeBeyondWhitespace) {
  EXPECT_TRUE(test::keepsAllButWhitespace(" a\tb\r\n", "a b\n\n"));
  EXPECT_FALSE(test::keepsAllButWhitespace("a b", "ab c"));
  EXPECT_FALSE(test::keepsAllButWhitespace(std::string("a\0b", 3), "ab"));
  EXPECT_FALSE(test::keepsAllButWhitespace("a\x0b" "b", "a b"));
}

// The literal check compares with the input, not with the log the layout
// keeps: a carriage return written twice where a literal's line ends, into
// the output and the log alike, is seen; so is a blank dropped inside one.
TEST(WhitespaceInvariant, LiteralCheckTrustsOnlyTheInput) {
  const std::string input = "<div>\r\n<script>\r\na = 'x  \r\n y';\r\n</script>\r\n";
  LiteralLog log;
  const std::string output = formatString(Settings::fromArguments("4t", "D", "D", "D"), input, &log);
  ASSERT_EQ(log.literals.size(), 1u);
  ASSERT_EQ(log.literals[0].text, "'x  \r\n y'");
  EXPECT_EQ(test::literalFault(log, input, output), "");

  LiteralLog agreeing = log;
  agreeing.literals[0].text.insert(4, "\r");
  std::string doubled = output;
  doubled.insert(log.literals[0].at + 4, "\r");
  EXPECT_TRUE(literalsKept(agreeing, doubled));
  EXPECT_TRUE(test::keepsAllButWhitespace(input, doubled));
  EXPECT_NE(test::literalFault(agreeing, input, doubled), "");

  std::string dropped = output;
  dropped.erase(log.literals[0].at + 2, 1);
  EXPECT_NE(test::literalFault(log, input, dropped), "");
}

// A blank at the end of a line is a fault outside a literal, and a literal's
// own byte inside one: a template literal whose first line ends in blanks.
TEST(WhitespaceInvariant, TrailingBlankCheckSparesOnlyLiterals) {
  const std::string input = "<div>\n<script>\nt = `a  \nb`;\n</script>\n</div>\n";
  LiteralLog log;
  const std::string output = formatString(Settings::fromArguments("4t", "D", "D", "D"), input, &log);
  ASSERT_EQ(output, "<div>\n    <script>\n    t = `a  \nb`;\n    </script>\n</div>\n");
  EXPECT_EQ(test::trailingBlankFault(log, input, output), "");
  EXPECT_NE(test::trailingBlankFault(LiteralLog{}, input, output), "");
  for (const char* blank : {" ", "\t", "\r"}) {
    std::string changed = output;
    changed.insert(changed.find("\n</div>"), blank);
    EXPECT_NE(test::trailingBlankFault(log, input, changed), "") << "blank " << static_cast<int>(*blank);
  }
  // With CR LF line ends the blank stands before the CR.
  const std::string crlfInput = test::withCrLf(input);
  LiteralLog crlfLog;
  const std::string crlfOutput = formatString(Settings::fromArguments("4t", "D", "D", "D"), crlfInput, &crlfLog);
  EXPECT_EQ(test::trailingBlankFault(crlfLog, crlfInput, crlfOutput), "");
  std::string changed = crlfOutput;
  changed.insert(changed.find("\r\n</div>"), " ");
  EXPECT_NE(test::trailingBlankFault(crlfLog, crlfInput, changed), "");
}

}  // namespace
}  // namespace tagloom
