// Settings from their sources; see project_settings.h.
#include "cli/project_settings.h"

#include "cli/operands.h"
#include "io/editorconfig.h"
#include "io/path_info.h"

namespace tagloom {

namespace {

// A value of the command line, or of the project file, over `setting`.
void take(Setting& setting, const std::optional<std::string>& value, Origin origin, const std::string& file = {}) {
  // Only a command-line value is protected; any other is overwritten. The order of the calls in
  // forFile therefore decides who wins, and the command line has to be taken first.
  if (!value || setting.origin == Origin::CommandLine) return;
  setting = Setting{*value, origin, file};
}

// A root has no parent and is returned itself, so that the search still has a folder to start
// from.
std::string folderOf(const std::string& absolute) {
  std::string parent = parentFolder(absolute);
  return parent.empty() ? absolute : parent;
}

std::string originText(const Setting& setting) {
  switch (setting.origin) {
    case Origin::CommandLine:
      return "command line";
    case Origin::ProjectFile:
      return setting.file;
    case Origin::EditorConfig:
      return setting.file + " (indent_style, indent_size)";
    case Origin::Default:
      break;
  }
  return "default";
}

// Backslashes are escaped as well as quotes, so the pattern a\b prints as "a\\b" and reads back
// unchanged in TOML.
std::string quoted(const std::string& text) {
  std::string result = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') result += '\\';
    result += c;
  }
  return result + "\"";
}

std::string patternList(const std::vector<std::string>& patterns) {
  std::string list = "[";
  for (const std::string& pattern : patterns) {
    // More than the opening bracket means an item is already there; even an empty pattern adds its
    // two quotes.
    if (list.size() > 1) list += ", ";
    list += quoted(pattern);
  }
  list += ']';
  return list;
}

}  // namespace

std::string unitsFromEditorConfig(const std::string& style, const std::string& size, const std::string& tabWidth) {
  if (style == "tab") return "tt";
  // With indent_size = tab the width comes from tab_width, which may be empty and is then not
  // usable.
  const std::string& width = size == "tab" ? tabWidth : size;
  // Each unit is a single character, so "0", "10" and words are not usable.
  const bool usable = width.size() == 1 && width[0] >= '1' && width[0] <= '9';
  // Size 4 gives "44", and so does no size at all. Size 12 gives empty, which leaves the units at
  // their default.
  if (style == "space") return usable ? width + width : (size.empty() ? "44" : "");
  if (style.empty() && usable) return width + "t";
  return {};
}

// The flag goes to projects_ too, so that callers reaching it through projects() also get null
// from nearest() under --no-config.
SettingsResolver::SettingsResolver(NamedSettings given, bool useConfig)
    : given_(std::move(given)), useConfig_(useConfig), projects_(useConfig) {}

// Applies the sources from strongest to weakest, each filling only what is still open. Settings
// come back filled even after a failed read, so the caller has to ask problem() before using them.
ResolvedSettings SettingsResolver::forFile(const std::string& path) {
  ResolvedSettings settings;
  settings.units.value = kDefaultUnits;
  settings.indentTags.value = settings.breakTags.value = settings.verbatimTags.value = kDefaultList;
  take(settings.units, given_.units, Origin::CommandLine);
  take(settings.indentTags, given_.indentTags, Origin::CommandLine);
  take(settings.breakTags, given_.breakTags, Origin::CommandLine);
  take(settings.verbatimTags, given_.verbatimTags, Origin::CommandLine);
  if (!useConfig_) return settings;

  // Standard input is taken as a file of the working folder.
  const std::string absolute = absolutePath(path.empty() ? "-" : path);
  // Without an absolute path there is no folder to search from; the command line and the defaults
  // stand.
  if (absolute.empty()) return settings;
  if (const ProjectFile* project = projects_.nearest(folderOf(absolute))) {
    // The pointer belongs to projects_, so the result must not outlive this resolver.
    settings.project = project;
    take(settings.units, project->settings.units, Origin::ProjectFile, project->path);
    take(settings.indentTags, project->settings.indentTags, Origin::ProjectFile, project->path);
    take(settings.breakTags, project->settings.breakTags, Origin::ProjectFile, project->path);
    take(settings.verbatimTags, project->settings.verbatimTags, Origin::ProjectFile, project->path);
  }
  // Runs only if neither the command line nor a project file gave units. A project file that sets
  // just tag lists still lets .editorconfig decide them.
  if (settings.units.origin == Origin::Default) unitsFromEditorConfigFor(absolute, settings.units);
  return settings;
}

void SettingsResolver::unitsFromEditorConfigFor(const std::string& absolute, Setting& units) {
  // After the first problem no further lookups are made, so the message kept is that of the first
  // failure.
  if (!editorConfigSupported() || !editorConfigProblem_.empty()) return;
  EditorConfigLookup found = lookupEditorConfig(absolute);
  if (!found.problem.empty()) {
    // When the lookup names no file, the message falls back on the path being formatted.
    editorConfigProblem_ = (found.file.empty() ? absolute : found.file) + ": " + found.problem;
    return;
  }
  std::string style;
  std::string size;
  std::string tabWidth;
  // Properties not found stay empty, which unitsFromEditorConfig reads as not given.
  for (const auto& [name, value] : found.properties) {
    if (name == "indent_style") style = value;
    if (name == "indent_size") size = value;
    if (name == "tab_width") tabWidth = value;
  }
  std::string value = unitsFromEditorConfig(style, size, tabWidth);
  // An empty value leaves the origin at Default. The file field holds a phrase here, not a path,
  // and originText appends the property names to it.
  if (!value.empty()) units = Setting{value, Origin::EditorConfig, ".editorconfig for " + absolute};
}

std::string SettingsResolver::problem() const {
  // A project file's problem hides one from .editorconfig.
  return projects_.problem().empty() ? editorConfigProblem_ : projects_.problem();
}

std::string describeSettings(const ResolvedSettings& settings, const std::string& path) {
  std::string text = "# settings for " + path + "\n";
  const std::pair<const char*, const Setting*> rows[] = {{"units", &settings.units},
                                                         {"indent-tags", &settings.indentTags},
                                                         {"break-tags", &settings.breakTags},
                                                         {"verbatim-tags", &settings.verbatimTags}};
  for (const auto& [name, setting] : rows) {
    // The origin follows "#", a TOML comment, so the line still parses when pasted: units = "2t"
    // # default.
    text += std::string(name) + " = " + quoted(setting->value) + "  # " + originText(*setting) + "\n";
  }
  if (const ProjectFile* project = settings.project) {
    // An empty include list is printed as [], since it still replaces the default patterns; an
    // empty exclude list changes nothing and is left out below.
    if (project->includes) text += "include = " + patternList(*project->includes) + "  # " + project->path + "\n";
    if (!project->excludeTexts.empty()) {
      text += "exclude = " + patternList(project->excludeTexts) + "  # " + project->path + "\n";
    }
  }
  return text;
}

}  // namespace tagloom
