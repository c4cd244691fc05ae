// The project file, .tagloom.toml: the settings and the folder-walk patterns
// of the files below it, found by walking up from a file's folder; the
// nearest one counts, alone.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ignore_rules.h"
#include "cli/options.h"

namespace tagloom {

inline constexpr const char* kProjectFileName = ".tagloom.toml";

struct ProjectFile {
  std::string path;    // absolute
  std::string folder;  // absolute, the folder it lies in
  NamedSettings settings;
  std::optional<std::vector<std::string>> includes;  // walks take these instead of the default patterns
  std::vector<std::string> excludeTexts;              // as written
  IgnoreList excludes;                                // anchored at `folder`
  std::optional<bool> globCaseInsensitive;
};

// Reads the TOML text of a project file into `file`. Returns empty, or what
// is wrong with it ("line 3, column 9: ...", "unknown key ...").
std::string readProjectText(std::string_view text, ProjectFile& file);

// The parent of an absolute folder, or empty at the top.
std::string parentFolder(const std::string& folder);

// Finds and reads project files, each folder's answer kept for the run.
class ProjectFiles {
 public:
  explicit ProjectFiles(bool enabled = true) : enabled_(enabled) {}

  // The nearest project file in `folder` (absolute) or above it, or null:
  // also null once one could not be read (see problem()).
  const ProjectFile* nearest(const std::string& folder);

  // The first project file that could not be read, as "PATH: reason".
  const std::string& problem() const { return problem_; }
  bool enabled() const { return enabled_; }

 private:
  bool enabled_;
  std::map<std::string, const ProjectFile*> nearest_;
  std::deque<ProjectFile> files_;
  std::string problem_;
};

}  // namespace tagloom
