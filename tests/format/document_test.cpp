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
#include "test_files.h"

namespace tagloom {
namespace {

namespace fs = std::filesystem;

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

TEST(Documents, EachFormatsToItsExpectedOutput) {
  auto inputs = test::inputDocuments(fs::path(TAGLOOM_TEST_DATA) / "documents");
  ASSERT_FALSE(inputs.empty()) << "no documents in " << TAGLOOM_TEST_DATA;
  for (const fs::path& input : inputs) {
    fs::path expectedPath = input;
    expectedPath.replace_extension(".expected.html");
    ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath;
    auto args = argumentsFor(input);
    ASSERT_EQ(args.size(), 4u) << input;
    EXPECT_EQ(test::format(args[0], args[1], args[2], args[3], test::readFile(input)), test::readFile(expectedPath))
        << "document " << input.filename();
  }
}

}  // namespace
}  // namespace tagloom
