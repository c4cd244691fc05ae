// Ignore files in git's syntax (.gitignore, .git/info/exclude, .tagloomignore,
// and the exclude patterns of --exclude and the project file): one list per
// folder, the last matching pattern of a list deciding.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/glob.h"

namespace tagloom {

struct IgnorePattern {
  std::string glob;         // without "!", a leading "/" and a trailing "/"
  bool negated = false;     // "!": what an earlier pattern ignored is taken again
  bool folderOnly = false;  // ended in "/": matches folders only
  bool anchored = false;    // held a "/" before its end: matched against the path, else the name
};

enum class IgnoreVerdict { None, Ignored, Kept };

// One line of an ignore file as a pattern; false for a blank line or a
// comment. Trailing blanks are dropped unless escaped with "\", a trailing
// CR too (a file with CR LF line ends).
bool parseIgnoreLine(std::string_view line, IgnorePattern& pattern);

class IgnoreList {
 public:
  // Adds the patterns of an ignore file's text after those already held.
  void addText(std::string_view text);
  // Adds one pattern; returns its index, or -1 for a blank or a comment.
  int add(std::string_view line);
  bool empty() const { return patterns_.empty(); }

  // The verdict of the last pattern that matches `path` (relative to the
  // folder the list belongs to, "/" between folders), or None. `matched`,
  // when given, receives the index of that pattern.
  IgnoreVerdict verdict(std::string_view path, bool folder, GlobCase letterCase, int* matched = nullptr) const;

 private:
  std::vector<IgnorePattern> patterns_;
};

}  // namespace tagloom
