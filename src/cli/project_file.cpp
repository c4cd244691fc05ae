// Reading and finding project files; see project_file.h. The TOML is read by
// toml++ (Debian: libtomlplusplus-dev), header-only.
#include "cli/project_file.h"

#include <cstring>

// Has to stand before the toml++ include, because the header reads the macro while it is being
// compiled. Nothing here prints TOML through the library; describeSettings builds its lines
// itself.
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include "cli/setting_values.h"
#include "io/path_info.h"
#include "io/read_file.h"

namespace tagloom {

namespace {

// Only text for the unknown-key message: a key added to settingOf or readKey must be added here by
// hand.
constexpr const char* kKnownKeys =
    "units, indent-tags, break-tags, verbatim-tags, include, exclude, glob-case-insensitive";

// Hands back a pointer into the caller's settings, so that readKey can both test for a setting and
// pass on where to store it. NamedSettings::style has no row here, so a key named style is
// reported as unknown.
std::optional<std::string>* settingOf(NamedSettings& settings, std::string_view key) {
  if (key == "units") return &settings.units;
  if (key == "indent-tags") return &settings.indentTags;
  if (key == "break-tags") return &settings.breakTags;
  if (key == "verbatim-tags") return &settings.verbatimTags;
  return nullptr;
}

// Built like the prefix readProjectText gives syntax errors, so that both kinds of message read
// alike.
std::string where(const toml::node& node) {
  const toml::source_position begin = node.source().begin;
  return "line " + std::to_string(begin.line) + ", column " + std::to_string(begin.column) + ": ";
}

// A pattern list: an array of strings, or one string.
std::string readPatterns(const toml::node& node, std::string_view key, std::vector<std::string>& patterns) {
  if (const toml::value<std::string>* one = node.as_string()) {
    patterns.push_back(one->get());
    return {};
  }
  const toml::array* many = node.as_array();
  if (many == nullptr) return where(node) + std::string(key) + " must be a list of patterns, such as [\"*.tpl\"]";
  for (const toml::node& item : *many) {
    const toml::value<std::string>* text = item.as_string();
    // Patterns before the faulty item stay in the list; the returned problem is what makes
    // nearest() withhold the whole file.
    if (text == nullptr) return where(item) + std::string(key) + " must hold patterns in quotes";
    patterns.push_back(text->get());
  }
  return {};
}

// A setting, checked and brought to its plain form as on the command line.
std::string readSetting(const toml::node& node, std::string_view key, std::optional<std::string>& setting) {
  const toml::value<std::string>* text = node.as_string();
  if (text == nullptr) return where(node) + std::string(key) + " must be a string in quotes, such as \"2t\"";
  if (key == "units") {
    if (std::string problem = unitsProblem(text->get(), key); !problem.empty()) return where(node) + problem;
    setting = text->get();
    return {};
  }
  // Only indent-tags gives html its special meaning. In break-tags the same text is an ordinary
  // tag name and becomes ",html".
  TagListValue list = normalizeTagList(text->get(), key, key == "indent-tags");
  if (!list.problem.empty()) return where(node) + list.problem;
  setting = list.list;
  return {};
}

std::string readKey(std::string_view key, const toml::node& node, ProjectFile& file) {
  if (std::optional<std::string>* setting = settingOf(file.settings, key)) return readSetting(node, key, *setting);
  if (key == "include") {
    // Set before reading, so that "include = []" leaves an empty list that differs from an absent
    // key.
    file.includes.emplace();
    return readPatterns(node, key, *file.includes);
  }
  if (key == "exclude") {
    std::string problem = readPatterns(node, key, file.excludeTexts);
    // The texts remain for describeSettings, which prints them as written, beside the rules made
    // from them.
    for (const std::string& pattern : file.excludeTexts) file.excludes.add(pattern);
    return problem;
  }
  if (key == "glob-case-insensitive") {
    const toml::value<bool>* flag = node.as_boolean();
    if (flag == nullptr) return where(node) + "glob-case-insensitive must be true or false";
    file.globCaseInsensitive = flag->get();
    return {};
  }
  return where(node) + "unknown key \"" + std::string(key) + "\" (known: " + kKnownKeys + ")";
}

}  // namespace

std::string readProjectText(std::string_view text, ProjectFile& file) {
  toml::table table;
  try {
    table = toml::parse(text, file.path);
  } catch (const toml::parse_error& error) {
    const toml::source_position begin = error.source().begin;
    return "line " + std::to_string(begin.line) + ", column " + std::to_string(begin.column) + ": " +
           std::string(error.description());
  }
  for (const auto& [key, node] : table) {
    if (std::string problem = readKey(key.str(), node, file); !problem.empty()) return problem;
  }
  return {};
}

std::string parentFolder(const std::string& folder) {
  const size_t slash = folder.rfind('/');
  // A folder ending in "/" counts as the top, so "/" and "C:/" give empty. Other folders must come
  // without a trailing slash, or the upward search would end at them.
  if (slash == std::string::npos || slash + 1 == folder.size()) return {};
  // "/a" and "C:/a" keep their root's "/".
  const bool root = slash == 0 || (slash == 2 && folder[1] == ':');
  // "/a/b" gives "/a". In "C:/a" the slash is at 2 and is kept, giving "C:/"; "/a" likewise gives
  // "/".
  return folder.substr(0, root ? slash + 1 : slash);
}

// Looks in `folder`, then calls itself on the parent, and stores the answer for each folder on the
// way back. With a file only in /a, asking for /a/b/c records it for c, b and a, and null answers
// are remembered as well.
const ProjectFile* ProjectFiles::nearest(const std::string& folder) {
  // The problem is tested before the map, so after one failure even folders already answered give
  // null. An empty folder is the step above the top and ends the recursion.
  if (!enabled_ || !problem_.empty() || folder.empty()) return nullptr;
  if (auto known = nearest_.find(folder); known != nearest_.end()) return known->second;
  const std::string path = folder + (folder.ends_with('/') ? "" : "/") + kProjectFileName;
  const ProjectFile* found = nullptr;
  if (inspectPath(path).kind == PathKind::File) {
    // A deque does not move its elements when it grows at the end, so the pointers in nearest_ and
    // in ResolvedSettings stay valid. A vector would leave them dangling.
    ProjectFile& file = files_.emplace_back();
    file.path = path;
    file.folder = folder;
    std::string text;
    std::string problem;
    if (int error = readWholeFile(path, text); error != 0) {
      problem = std::strerror(error);
    } else {
      problem = readProjectText(text, file);
    }
    if (!problem.empty()) {
      problem_ = path + ": " + problem;
      return nullptr;
    }
    found = &file;
  } else {
    found = nearest(parentFolder(folder));
  }
  nearest_[folder] = found;
  return found;
}

}  // namespace tagloom
