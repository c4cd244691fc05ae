// From operands to the list of files to work on: folders walked for the
// pages they hold, in a sorted order that is the same from run to run, past
// what ignore files, the project file and --exclude leave out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/glob.h"
#include "cli/project_file.h"
#include "cli/settle.h"
#include "io/path_info.h"

namespace tagloom {

// Taken from a folder when neither --include nor the project file names others.
inline const std::vector<std::string> kDefaultIncludes = {"*.html", "*.htm",   "*.xhtml", "*.shtml",
                                                          "*.php",  "*.phtml", "*.tpl",   "*.inc"};

// Folders of third-party code and of version control, skipped in every walk
// unless an ignore file takes them back ("!vendor/"); hidden folders (.git,
// .hg, .svn) are never walked.
inline const std::vector<std::string> kDefaultSkips = {"node_modules/", "vendor/", "CVS/", "_darcs/"};

inline constexpr const char* kIgnoreFileName = ".tagloomignore";

struct WalkRules {
  bool walkFolders = true;             // false: a folder is a problem, not a source of files
  std::vector<std::string> includes;   // empty: the project file's, or kDefaultIncludes
  std::vector<std::string> excludes;   // --exclude, in ignore-file syntax, anchored at the folder walked
  GlobCase letterCase = GlobCase::Sensitive;  // Insensitive: also when a project file asks for it
  bool ignoreFiles = true;             // .gitignore, .git/info/exclude, .tagloomignore, kDefaultSkips
  ProjectFiles* projects = nullptr;    // where project files are found; null: none are read
};

struct FileItem {
  std::string name;            // the operand, or a folder operand joined with the path found below it
  bool standardInput = false;  // the operand "-"
  std::string problem;         // why it cannot be worked on, for "tagloom: NAME: problem"
  // Found in a folder: where the path below that folder begins in `name`,
  // and the file the walk saw there. A file named as it is: npos, unknown.
  size_t below = std::string::npos;
  FileIdentity seen{};
  std::shared_ptr<const FormatPass> pass;  // this file's settings; null: the job's

  bool found() const { return below != std::string::npos; }  // in a folder walk: binary files are skipped
};

struct WalkResult {
  std::vector<FileItem> items;
  std::vector<std::string> unusedExcludes;  // --exclude patterns that matched nothing
};

// A folder is walked recursively for the files that match the include
// patterns, skipping hidden folders, symbolic links and whatever an ignore
// rule leaves out; a file named on the command line is always taken. Ignore
// rules, the first that decides winning: --exclude; the nearest project
// file's exclude list; the ignore files (.gitignore inside a git work tree,
// and .tagloomignore), the deepest folder's first, those of the folders
// above the one walked included up to the work tree's top or the project
// file's folder; .git/info/exclude; kDefaultSkips. An include pattern
// without "/" is matched against an entry's name, one with "/" against its
// path below the folder named (below the project file, for its own). Each
// folder's files come sorted by path; a folder that yields no page is a
// problem. With folders walked (the file modes) a file is taken only once,
// however often it turns up.
WalkResult walkOperands(const std::vector<std::string>& operands, const WalkRules& rules);

// walkOperands' items alone.
std::vector<FileItem> expandOperands(const std::vector<std::string>& operands, const WalkRules& rules);

}  // namespace tagloom
