// Shell-style patterns, against a table and against the C library's fnmatch
// with FNM_PATHNAME on many generated cases.
#include "cli/glob.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tagloom {
namespace {

// Pairs with a known answer. The wildcards * and ? stop at a slash, so ?.php misses /.php, but a
// leading dot is nothing special, so *.html takes .html. A ] straight after [ belongs to the set,
// while a lone [ stands for itself.
TEST(Glob, Table) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  const Case cases[] = {
      {"*.html", "index.html", true},    {"*.html", "index.htm", false},   {"*.html", ".html", true},
      {"*.html", "a/b.html", false},     {"a/*.html", "a/b.html", true},  {"a/*", "a/b/c", false},
      {"?.php", "x.php", true},          {"?.php", "/.php", false},        {"[abc]*", "b1", true},
      {"[!abc]*", "b1", false},          {"[^abc]*", "d1", true},          {"[a-c]x", "cx", true},
      {"[a-c]x", "dx", false},           {"[]]", "]", true},               {"[", "[", true},
      {"\\*", "*", true},                {"\\*", "a", false},              {"vendor", "vendor", true},
      {"vendor", "vendors", false},      {"*", "", true},                  {"", "", true},
      {"", "a", false},                  {"**", "a/b", false},             {"*a*b", "xaybzb", true},
  };
  for (const Case& c : cases) EXPECT_EQ(globMatches(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

TEST(Glob, AgreesWithFnmatch) {
  // The fixed seed gives the same cases on every run, so a mismatch can be repeated.
  std::mt19937 random(7);
  const std::string patternBytes = "ab/*?[]!-\\";
  const std::string textBytes = "ab/-]!";
  // Draws a string of 0 to most bytes; for 6 the remainder by 7 gives lengths 0 to 6, so empty
  // patterns and texts come up too.
  auto pick = [&](const std::string& from, size_t most) {
    std::string s(random() % (most + 1), ' ');
    for (char& c : s) c = from[random() % from.size()];
    return s;
  };
  int matches = 0;
  for (int i = 0; i < 200000; ++i) {
    std::string pattern = pick(patternBytes, 6);
    std::string text = pick(textBytes, 6);
    // fnmatch lets no escaped "/" match a "/"; here it is an ordinary "/".
    if (pattern.find("\\/") != std::string::npos) continue;
    // fnmatch returns 0 for a match. FNM_PATHNAME is what keeps its wildcards from taking a slash.
    bool expected = fnmatch(pattern.c_str(), text.c_str(), FNM_PATHNAME) == 0;
    matches += expected ? 1 : 0;
    ASSERT_EQ(globMatches(pattern, text), expected) << "pattern '" << pattern << "' text '" << text << "'";
  }
  EXPECT_GT(matches, 1000);  // the cases are not all misses
}

}  // namespace
}  // namespace tagloom
