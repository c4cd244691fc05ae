// Where each file's settings come from: the command line first, then the
// nearest project file, then (for the units) .editorconfig, then the
// defaults. Also the text of --show-settings.
#pragma once

#include <string>

#include "cli/arguments.h"
#include "cli/options.h"
#include "cli/project_file.h"

namespace tagloom {

enum class Origin { Default, CommandLine, ProjectFile, EditorConfig };

struct Setting {
  std::string value;
  Origin origin = Origin::Default;
  std::string file;  // ProjectFile and EditorConfig: the file it came from
};

struct ResolvedSettings {
  Setting units;
  Setting indentTags;
  Setting breakTags;
  Setting verbatimTags;
  const ProjectFile* project = nullptr;  // the project file that applies, if any

  Arguments arguments() const { return Arguments{units.value, indentTags.value, breakTags.value, verbatimTags.value}; }
};

// The units an .editorconfig's indent_style and indent_size give: "tt" for
// tabs; for spaces the size for both units ("22"); a size without a style
// sets only the markup unit ("2t"); empty when they say nothing usable (no
// size of 1 to 9 spaces).
std::string unitsFromEditorConfig(const std::string& style, const std::string& size, const std::string& tabWidth);

class SettingsResolver {
 public:
  // `given`: the settings of the command line (by name or by position).
  // `useConfig` false (--no-config): neither project files nor .editorconfig.
  SettingsResolver(NamedSettings given, bool useConfig);

  // The settings of the file at `path` as named (found in a walk or given);
  // empty for standard input, which takes the working folder's.
  ResolvedSettings forFile(const std::string& path);

  // The first project file or .editorconfig that could not be read, as
  // "PATH: reason"; once set, the run must stop.
  std::string problem() const;

  ProjectFiles& projects() { return projects_; }

 private:
  void unitsFromEditorConfigFor(const std::string& absolute, Setting& units);

  NamedSettings given_;
  bool useConfig_;
  ProjectFiles projects_;
  std::string editorConfigProblem_;
};

// Each setting, its value and where it came from, as TOML lines that could
// be pasted into a project file, followed by the project file and the walk
// patterns that apply.
std::string describeSettings(const ResolvedSettings& settings, const std::string& path);

}  // namespace tagloom
