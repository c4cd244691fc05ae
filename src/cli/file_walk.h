// From operands to the list of files to work on: folders walked for the
// pages they hold, in a sorted order that is the same from run to run.
#pragma once

#include <string>
#include <vector>

#include "io/path_info.h"

namespace tagloom {

// Taken from a folder when no --include is given.
inline const std::vector<std::string> kDefaultIncludes = {"*.html", "*.htm",   "*.xhtml", "*.shtml",
                                                          "*.php",  "*.phtml", "*.tpl",   "*.inc"};

struct WalkRules {
  bool walkFolders = true;             // false: a folder is a problem, not a source of files
  std::vector<std::string> includes;   // empty: kDefaultIncludes
  std::vector<std::string> excludes;
};

struct FileItem {
  std::string name;            // the operand, or a folder operand joined with the path found below it
  bool standardInput = false;  // the operand "-"
  std::string problem;         // why it cannot be worked on, for "tagloom: NAME: problem"
  // Found in a folder: where the path below that folder begins in `name`,
  // and the file the walk saw there. A file named as it is: npos, unknown.
  size_t below = std::string::npos;
  FileIdentity seen{};
};

// A folder is walked recursively for the files that match the include
// patterns, skipping hidden folders, symbolic links and whatever an exclude
// pattern matches; a file named on the command line is always taken. A
// pattern without "/" is matched against an entry's name, one with "/"
// against its path below the folder that was named. Each folder's files come
// sorted by path. With folders walked (the file modes) a file is taken only
// once, however often it turns up.
std::vector<FileItem> expandOperands(const std::vector<std::string>& operands, const WalkRules& rules);

}  // namespace tagloom
