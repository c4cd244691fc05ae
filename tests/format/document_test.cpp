// Whole documents: every tests/data/documents/NAME.html is formatted and
// compared with NAME.expected.html beside it. NAME.args, when present, holds
// the four arguments on one line; otherwise they are 4t D D D.
//
// TAGLOOM_UPDATE_GOLDEN=1 in the environment rewrites each expected output
// with what the filter now writes (review the diff before committing it).
// Each expected output is also a fixed point (formatting it again changes
// nothing) unless it is listed below with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "format_helper.h"
#include "test_files.h"

namespace tagloom {
namespace {

namespace fs = std::filesystem;

// Expected outputs that change when formatted again, by document name, with
// the reason. None does now.
const std::map<std::string, std::string> kNotFixedPoints = {};

std::vector<std::string> argumentsFor(const fs::path& input) {
  fs::path argsFile = input;
  argsFile.replace_extension(".args");
  std::vector<std::string> args{"4t", "D", "D", "D"};
  if (fs::exists(argsFile)) {
    std::istringstream words(test::readFile(argsFile));
    args.clear();
    std::string w;
    while (words >> w) args.push_back(w);
  }
  return args;
}

// Where `actual` first differs from `expected`: the line number and both
// lines, shown with their line ends.
std::string firstDifference(std::string_view expected, std::string_view actual) {
  size_t line = 1;
  size_t start = 0;
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
    if (expected[at] == '\n') {
      ++line;
      start = at + 1;
    }
    ++at;
  }
  auto lineOf = [&](std::string_view text) {
    if (start >= text.size()) return std::string("(end of text)");
    const size_t end = text.find('\n', start);
    std::string shown(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start + 1));
    std::string escaped;
    for (char c : shown) {
      escaped += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : c == '\t' ? std::string("\\t")
                                                                                            : std::string(1, c);
    }
    return "\"" + escaped + "\"";
  };
  return "first difference on line " + std::to_string(line) + ", byte " + std::to_string(at - start + 1) +
         "\n  expected: " + lineOf(expected) + "\n  actual:   " + lineOf(actual);
}

std::string formatWith(const std::vector<std::string>& args, std::string_view text) {
  return test::format(args[0], args[1], args[2], args[3], text);
}

bool updating() {
  const char* update = std::getenv("TAGLOOM_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

std::vector<fs::path> documents() { return test::inputDocuments(fs::path(TAGLOOM_TEST_DATA) / "documents"); }

fs::path expectedPathOf(const fs::path& input) {
  fs::path expected = input;
  expected.replace_extension(".expected.html");
  return expected;
}

TEST(Documents, EachFormatsToItsExpectedOutput) {
  const std::vector<fs::path> inputs = documents();
  ASSERT_FALSE(inputs.empty()) << "no documents in " << TAGLOOM_TEST_DATA;
  for (const fs::path& input : inputs) {
    const fs::path expectedPath = expectedPathOf(input);
    const std::vector<std::string> args = argumentsFor(input);
    ASSERT_EQ(args.size(), 4u) << input;
    const std::string actual = formatWith(args, test::readFile(input));
    if (updating()) {
      std::ofstream(expectedPath, std::ios::binary | std::ios::trunc) << actual;
      continue;
    }
    ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath << " is missing (TAGLOOM_UPDATE_GOLDEN=1 writes it)";
    const std::string expected = test::readFile(expectedPath);
    if (actual != expected) {
      ADD_FAILURE() << "document " << input.filename() << ": " << firstDifference(expected, actual);
    }
  }
  if (updating()) GTEST_SKIP() << "expected outputs rewritten; review them with git diff";
}

TEST(Documents, ExpectedOutputsAreFixedPointsOrListed) {
  const std::vector<fs::path> inputs = documents();
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    const std::string name = input.stem().string();
    const std::string expected = test::readFile(expectedPathOf(input));
    const std::string again = formatWith(argumentsFor(input), expected);
    const auto listed = kNotFixedPoints.find(name);
    if (listed == kNotFixedPoints.end()) {
      if (again != expected) {
        ADD_FAILURE() << name << ".expected.html changes when formatted again (" << firstDifference(expected, again)
                      << "); list it here with the reason";
      }
    } else {
      EXPECT_NE(again, expected) << name << " is listed as changing when formatted again (" << listed->second
                                 << "), but is a fixed point now: take it off the list";
    }
  }
  for (const auto& [name, reason] : kNotFixedPoints) {
    EXPECT_TRUE(fs::exists(fs::path(TAGLOOM_TEST_DATA) / "documents" / (name + ".html"))) << name << " is listed but missing";
  }
}

}  // namespace
}  // namespace tagloom
