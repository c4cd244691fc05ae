// Whole documents: every tests/data/documents/NAME.html is formatted and
// compared with NAME.expected.html beside it. NAME.args, when present, holds
// the four arguments on one line; otherwise they are 4t D D D.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "format_helper.h"

namespace tagloom {
namespace {

namespace fs = std::filesystem;

// Opens in binary so that line endings reach the comparison byte for byte. A file that cannot be
// opened reads as an empty string.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> argumentsFor(const fs::path& input) {
  fs::path argsFile = input;
  argsFile.replace_extension(".args");
  std::vector<std::string> args{"4t", "D", "D", "D"};
  if (fs::exists(argsFile)) {
    std::istringstream words(slurp(argsFile));
    // The words of an .args file replace the four defaults as a whole, so a file with two words
    // gives two arguments, not two plus defaults.
    args.clear();
    std::string w;
    while (words >> w) args.push_back(w);
  }
  return args;
}

std::vector<fs::path> documents() {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(fs::path(TAGLOOM_TEST_DATA) / "documents")) {
    const std::string name = entry.path().filename().string();
    // The expected outputs end in .html too and must be left out, or each would be taken as an
    // input of its own.
    if (name.size() > 5 && name.ends_with(".html") && !name.ends_with(".expected.html")) {
      found.push_back(entry.path());
    }
  }
  // Directory order is unspecified; sorting keeps the order of failures the same from run to run.
  std::sort(found.begin(), found.end());
  return found;
}

TEST(Documents, EachFormatsToItsExpectedOutput) {
  auto inputs = documents();
  for (const fs::path& input : inputs) {
    fs::path expectedPath = input;
    expectedPath.replace_extension(".expected.html");
    ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath;
    auto args = argumentsFor(input);
    // Must stop the test here, since args[3] below would otherwise read past a short list.
    ASSERT_EQ(args.size(), 4u) << input;
    EXPECT_EQ(test::format(args[0], args[1], args[2], args[3], slurp(input)), slurp(expectedPath))
        << "document " << input.filename();
  }
}

}  // namespace
}  // namespace tagloom
