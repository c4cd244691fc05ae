// Unified diffs: exact output on small cases, and on many generated pairs of
// texts the hunks rebuild the new text from the old, with three lines of
// context, changes closer than seven unchanged lines sharing a hunk.
#include "cli/diff_name.h"
#include "cli/unified_diff.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tagloom {
namespace {

std::string lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "l" + std::to_string(i) + "\n";
  return text;
}

TEST(UnifiedDiff, Table) {
  struct Case {
    std::string before;
    std::string after;
    std::string diff;  // after the two header lines
  };
  const Case cases[] = {
      {"a\n", "a\n", ""},
      {"a\nb\nc\n", "a\nB\nc\n", "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n"},
      {"", "x\n", "@@ -0,0 +1 @@\n+x\n"},
      {"x\ny\n", "", "@@ -1,2 +0,0 @@\n-x\n-y\n"},
      {"a\nb", "a\nb\n", "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
      // Three lines of context on either side.
      {lines(1, 10), lines(1, 4) + "X\n" + lines(6, 10), "@@ -2,7 +2,7 @@\n l2\n l3\n l4\n-l5\n+X\n l6\n l7\n l8\n"},
      // Changes six unchanged lines apart share a hunk; seven apart they do not.
      {lines(1, 8), "A\n" + lines(2, 7) + "B\n", "@@ -1,8 +1,8 @@\n-l1\n+A\n l2\n l3\n l4\n l5\n l6\n l7\n-l8\n+B\n"},
      {lines(1, 9), "A\n" + lines(2, 8) + "B\n",
       "@@ -1,4 +1,4 @@\n-l1\n+A\n l2\n l3\n l4\n@@ -6,4 +6,4 @@\n l6\n l7\n l8\n-l9\n+B\n"},
      // Bytes pass as they are: a CR stays on its line.
      {"a\r\nb\r\n", "a\r\nc\r\n", "@@ -1,2 +1,2 @@\n a\r\n-b\r\n+c\r\n"},
  };
  for (const Case& c : cases) {
    std::string expected = c.diff.empty() ? "" : "--- a/dir/p.html\n+++ b/dir/p.html\n" + c.diff;
    EXPECT_EQ(unifiedDiff(c.before, c.after, "dir/p.html", false), expected) << c.diff;
  }
}

// Texts that differ only in blanks and line breaks, as the file modes make
// them: lines kept where they stand in the text apart from blanks.
TEST(UnifiedDiff, BlanksOnly) {
  struct Case {
    std::string before;
    std::string after;
    std::string diff;  // after the two header lines
  };
  const Case cases[] = {
      {"a\nb\nc\n", "a\n  b\nc\n", "@@ -1,3 +1,3 @@\n a\n-b\n+  b\n c\n"},
      // A line broken in three; the removed line comes first.
      {"a\nx{y}\nc\n", "a\nx{\n\ty\n}\nc\n", "@@ -1,3 +1,5 @@\n a\n-x{y}\n+x{\n+\ty\n+}\n c\n"},
      // Changed lines next to each other are one run: all removed, then all added.
      {"a\nb\nc\n", " a\n b\nc\n", "@@ -1,3 +1,3 @@\n-a\n-b\n+ a\n+ b\n c\n"},
      // Blank lines are kept when they stand where they stood.
      {"a\n\nb\n", "  a\n\n  b\n", "@@ -1,3 +1,3 @@\n-a\n+  a\n \n-b\n+  b\n"},
      {"a\n  \nb\n", "a\n\nb\n", "@@ -1,3 +1,3 @@\n a\n-  \n+\n b\n"},
      {"a\n\n\nb\n", "a\n\nb\n", "@@ -1,4 +1,3 @@\n a\n \n-\n b\n"},
      // Trailing blanks dropped, and a line end added at the end.
      {"a \nb", "a\nb\n", "@@ -1,2 +1,2 @@\n-a \n-b\n\\ No newline at end of file\n+a\n+b\n"},
      // The same line twice: the one at the same place is kept.
      {"x\nx\n", "x\n  x\n", "@@ -1,2 +1,2 @@\n x\n-x\n+  x\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unifiedDiff(c.before, c.after, "p", false), "--- a/p\n+++ b/p\n" + c.diff) << c.diff;
  }
}

TEST(UnifiedDiff, NamesAsGitWritesThem) {
  struct Case {
    std::string name;
    std::string header;
  };
  const Case cases[] = {
      {"site/p.html", "a/site/p.html"},
      {"with blank.html", "\"a/with blank.html\""},
      {"tab\t.html", "\"a/tab\\t.html\""},
      {"q\"uote\\.html", "\"a/q\\\"uote\\\\.html\""},
      {"caf\xC3\xA9.html", "\"a/caf\\303\\251.html\""},
      {std::string("nul\0\x7f", 5), "\"a/nul\\000\\177\""},
      {"-", "a/-"},
  };
  for (const Case& c : cases) EXPECT_EQ(diffHeaderName("a/", c.name), c.header) << c.name;
  EXPECT_EQ(unifiedDiff("a\n", " a\n", "x y", false), "--- \"a/x y\"\n+++ \"b/x y\"\n@@ -1 +1 @@\n-a\n+ a\n");
}

// Names that climb out of the working folder or start at the root are
// written from the root, or below the working folder where they lie in it;
// the others lose their "." segments only.
TEST(UnifiedDiff, NamesThatApplyInTheWorkingFolder) {
  struct Case {
    std::string name;
    std::string absolute;
    std::string working;
    std::string expected;
  };
  const Case cases[] = {
      {"site/p.html", "", "", "site/p.html"},
      {"./site/p.html", "", "", "site/p.html"},
      {".//p.html", "", "", "p.html"},
      {"site/./sub//p.html", "", "", "site/sub/p.html"},
      {"site/../p.html", "", "", "p.html"},
      {"-", "", "", "-"},
      {"/tmp/x.html", "/tmp/x.html", "/home/u", "tmp/x.html"},
      {"/home/u/site/x.html", "/home/u/site/x.html", "/home/u", "site/x.html"},
      {"/home/user/x.html", "/home/user/x.html", "/home/u", "home/user/x.html"},
      {"../up/p.html", "/home/up/p.html", "/home/u", "home/up/p.html"},
      {"site/../../p.html", "/home/p.html", "/home/u", "home/p.html"},
      {"/x.html", "/x.html", "/", "x.html"},
      {"../up/p.html", "", "", "../up/p.html"},  // the working folder unknown
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tagloom::diffPathName(c.name, c.absolute, c.working), c.expected) << c.name;
  }
}

TEST(UnifiedDiff, Colour) {
  EXPECT_EQ(unifiedDiff("a\nb\n", "a\nc\n", "p", true),
            "\033[1m--- a/p\033[m\n\033[1m+++ b/p\033[m\n\033[36m@@ -1,2 +1,2 @@\033[m\n a\n"
            "\033[31m-b\033[m\n\033[32m+c\033[m\n");
}

// Applies the hunks of `diff` to `before`; checks the counts in each hunk's
// header and the size of its context on the way.
std::string applyDiff(const std::string& before, const std::string& diff) {
  std::vector<std::string> old;
  std::istringstream in(before);
  for (std::string line; std::getline(in, line);) old.push_back(line);
  std::istringstream d(diff);
  std::string line;
  std::getline(d, line);
  std::getline(d, line);
  std::vector<std::string> result;
  size_t next = 0;  // the next old line not yet copied
  std::getline(d, line);
  while (!line.empty()) {
    // "@@ -a[,b] +c[,e] @@", a count of 1 being left out.
    long a = 0, b = 1, c = 0, e = 1;
    std::istringstream header(line.substr(4));
    char sign;
    header >> a;
    if (header.peek() == ',') header >> sign >> b;
    header >> sign >> c;
    if (header.peek() == ',') header >> sign >> e;
    size_t start = b == 0 ? static_cast<size_t>(a) : static_cast<size_t>(a - 1);
    EXPECT_GE(start, next);
    // Changes seven or more unchanged lines apart: with three lines of
    // context each side, at least one line lies between their hunks.
    if (!result.empty() || next > 0) {
      EXPECT_GT(start, next) << "hunks that should be one";
    }
    while (next < start) result.push_back(old[next++]);
    long seenOld = 0, seenNew = 0, leading = 0, trailing = 0;
    bool changed = false;
    bool added = false;   // an added line since the last unchanged one
    bool ordered = true;  // no removed line after an added one in a run of changes
    while (std::getline(d, line) && !line.starts_with("@@")) {
      if (line[0] == ' ') {
        added = false;
        EXPECT_EQ(line.substr(1), old[next]);
        result.push_back(old[next++]);
        ++seenOld, ++seenNew;
        (changed ? trailing : leading)++;
      } else if (line[0] == '-') {
        ordered = ordered && !added;
        EXPECT_EQ(line.substr(1), old[next]);
        ++next, ++seenOld, changed = true, trailing = 0;
      } else {
        added = true;
        result.push_back(line.substr(1));
        ++seenNew, changed = true, trailing = 0;
      }
      line.clear();
    }
    EXPECT_EQ(seenOld, b);
    EXPECT_EQ(ordered, true) << "a removed line after an added one";
    EXPECT_EQ(seenNew, e);
    EXPECT_LE(leading, 3);
    EXPECT_LE(trailing, 3);
    EXPECT_TRUE(leading == 3 || start == 0);
    EXPECT_TRUE(trailing == 3 || next == old.size());
  }
  while (next < old.size()) result.push_back(old[next++]);
  std::string text;
  for (const std::string& l : result) text += l + "\n";
  return text;
}

TEST(UnifiedDiff, HunksRebuildTheNewText) {
  std::mt19937 random(11);
  int differing = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> a(random() % 40);
    for (std::string& l : a) l = std::string(1, static_cast<char>('a' + random() % 6));
    std::vector<std::string> b = a;
    for (unsigned edits = random() % 6; edits > 0; --edits) {
      size_t at = b.empty() ? 0 : random() % b.size();
      switch (random() % 3) {
        case 0:
          if (!b.empty()) b.erase(b.begin() + static_cast<long>(at));
          break;
        case 1:
          b.insert(b.begin() + static_cast<long>(at), "x");
          break;
        default:
          if (!b.empty()) b[at] = "y";
      }
    }
    std::string before, after;
    for (const std::string& l : a) before += l + "\n";
    for (const std::string& l : b) after += l + "\n";
    std::string diff = unifiedDiff(before, after, "f", false);
    if (before == after) {
      EXPECT_EQ(diff, "");
      continue;
    }
    ++differing;
    ASSERT_EQ(applyDiff(before, diff), after) << before << "--\n" << after << "--\n" << diff;
  }
  EXPECT_GT(differing, 2000);
}

}  // namespace
}  // namespace tagloom

namespace tagloom {
namespace {

// Texts re-laid as the file modes re-lay them: lines indented anew, broken in
// two, trailing blanks dropped, blank lines emptied. The hunks rebuild the new
// text, and each change lists its removed lines first.
TEST(UnifiedDiff, BlankChangesRebuildTheNewText) {
  std::mt19937 random(23);
  const char* const words[] = {"a", "b", "x;", "{", "}", "<p>"};
  const char* const blanks[] = {"", " ", "  ", "\t", "    "};
  int differing = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string before, after;
    for (unsigned n = random() % 30; n > 0; --n) {
      std::vector<std::string> parts;
      for (unsigned w = random() % 4; w > 0; --w) parts.push_back(words[random() % 6]);
      std::string line = blanks[random() % 5];
      for (const std::string& part : parts) line += part + " ";
      if (random() % 2 == 0 && !line.empty()) line.pop_back();
      before += line + "\n";
      // The new layout of the same words.
      std::string laid = blanks[random() % 5];
      for (size_t k = 0; k < parts.size(); ++k) {
        laid += parts[k];
        if (k + 1 < parts.size()) laid += random() % 4 == 0 ? "\n" + std::string(blanks[random() % 5]) : " ";
      }
      after += laid + "\n";
    }
    std::string diff = unifiedDiff(before, after, "f", false);
    if (before == after) {
      EXPECT_EQ(diff, "");
      continue;
    }
    ++differing;
    ASSERT_EQ(applyDiff(before, diff), after) << before << "--\n" << after << "--\n" << diff;
  }
  EXPECT_GT(differing, 1500);
}

}  // namespace
}  // namespace tagloom
