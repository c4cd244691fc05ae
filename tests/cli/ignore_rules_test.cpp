// Ignore-file patterns read and matched as git documents them (gitignore(5)):
// "**" across folders, anchoring by a "/", folders-only patterns, negation,
// last match wins, escapes, comments and trailing blanks.
#include "cli/ignore_rules.h"

#include <gtest/gtest.h>

namespace tagloom {
namespace {

TEST(PathMatches, DoubleStarsTakeWholeFolders) {
  struct Case {
    const char* pattern;
    const char* path;
    bool match;
  };
  const Case cases[] = {
      // "**/" in front: in every folder, the top one included.
      {"**/foo", "foo", true},
      {"**/foo", "a/b/foo", true},
      {"**/foo/bar", "x/foo/bar", true},
      {"**/foo/bar", "foo/baz", false},
      // "/**" at the end: everything inside, not the folder itself.
      {"abc/**", "abc/x", true},
      {"abc/**", "abc/x/y.html", true},
      {"abc/**", "abc", false},
      {"abc/**", "xabc/x", false},
      // "/**/" inside: zero or more folders.
      {"a/**/b", "a/b", true},
      {"a/**/b", "a/x/b", true},
      {"a/**/b", "a/x/y/b", true},
      {"a/**/b", "a/x/y/c", false},
      {"**/vendor/**", "inc/vendor/lib.php", true},
      {"**/vendor/**", "vendor/lib.php", true},
      {"**/vendor/**", "vendors/lib.php", false},
      // Other runs of stars are single stars, which stop at "/".
      {"a**b", "axyb", true},
      {"a**b", "ax/yb", false},
      {"a/*.html", "a/b/c.html", false},
      {"a/*/c.html", "a/b/c.html", true},
      {"inc/vendor", "inc/vendor", true},
      {"inc/vendor", "x/inc/vendor", false},
  };
  for (const Case& c : cases) EXPECT_EQ(pathMatches(c.pattern, c.path), c.match) << c.pattern << " " << c.path;
}

TEST(PathMatches, LetterCaseOnRequest) {
  EXPECT_FALSE(globMatches("*.html", "r.HTML"));
  EXPECT_TRUE(globMatches("*.html", "r.HTML", GlobCase::Insensitive));
  EXPECT_TRUE(globMatches("[a-c].PHP", "B.php", GlobCase::Insensitive));
  EXPECT_FALSE(globMatches("[a-c].php", "B.php"));
  EXPECT_TRUE(pathMatches("Inc/**", "inc/a.html", GlobCase::Insensitive));
  // Only ASCII letters fold; other bytes compare as they are.
  EXPECT_FALSE(globMatches("\xc3\xa9", "\xc3\x89", GlobCase::Insensitive));
}

TEST(IgnoreList, GitDocumentedRules) {
  IgnoreList list;
  list.addText(
      "# a comment\n"
      "\n"
      "*.log\n"
      "!keep.log\n"
      "/build\n"
      "cache/\n"
      "doc/*.html\n"
      "\\#hash.html\n"
      "\\!bang.html\n"
      "blank.html   \n"
      "escaped.html\\ \n"
      "**/gen/**\r\n");
  struct Case {
    const char* path;
    bool folder;
    IgnoreVerdict verdict;
  };
  const Case cases[] = {
      {"a.log", false, IgnoreVerdict::Ignored},
      {"sub/deep/a.log", false, IgnoreVerdict::Ignored},
      {"sub/keep.log", false, IgnoreVerdict::Kept},  // the later "!" wins
      {"build", true, IgnoreVerdict::Ignored},       // anchored: only at the top
      {"sub/build", true, IgnoreVerdict::None},
      {"cache", true, IgnoreVerdict::Ignored},       // folders only
      {"sub/cache", true, IgnoreVerdict::Ignored},
      {"cache", false, IgnoreVerdict::None},
      {"doc/a.html", false, IgnoreVerdict::Ignored},
      {"doc/x/a.html", false, IgnoreVerdict::None},  // "*" stops at "/"
      {"x/doc/a.html", false, IgnoreVerdict::None},  // a "/" inside anchors
      {"#hash.html", false, IgnoreVerdict::Ignored},
      {"!bang.html", false, IgnoreVerdict::Ignored},
      {"blank.html", false, IgnoreVerdict::Ignored},  // trailing blanks dropped
      {"escaped.html ", false, IgnoreVerdict::Ignored},
      {"escaped.html", false, IgnoreVerdict::None},
      {"a/gen/b.html", false, IgnoreVerdict::Ignored},
      {"a.html", false, IgnoreVerdict::None},
      {"# a comment", false, IgnoreVerdict::None},
  };
  for (const Case& c : cases) EXPECT_EQ(list.verdict(c.path, c.folder, GlobCase::Sensitive), c.verdict) << c.path;
}

TEST(IgnoreList, ReportsWhichPatternDecided) {
  IgnoreList list;
  EXPECT_EQ(list.add("# nothing"), -1);
  EXPECT_EQ(list.add("   "), -1);
  EXPECT_EQ(list.add("vendor/"), 0);
  EXPECT_EQ(list.add("*.min.html"), 1);
  int matched = -1;
  EXPECT_EQ(list.verdict("a/b.min.html", false, GlobCase::Sensitive, &matched), IgnoreVerdict::Ignored);
  EXPECT_EQ(matched, 1);
  EXPECT_EQ(list.verdict("A.MIN.HTML", false, GlobCase::Insensitive, &matched), IgnoreVerdict::Ignored);
  EXPECT_EQ(list.verdict("A.MIN.HTML", false, GlobCase::Sensitive), IgnoreVerdict::None);
}

}  // namespace
}  // namespace tagloom
