// Walking folders; see file_walk.h.
#include "cli/file_walk.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "cli/ignore_rules.h"
#include "io/path_info.h"
#include "io/read_file.h"

namespace tagloom {

namespace {

FileItem itemOf(std::string name, std::string problem = {}) {
  FileItem item;
  item.name = std::move(name);
  item.problem = std::move(problem);
  return item;
}

// What the files found below the folder `root` are called: `root` and "/",
// with "./" in front and "." alone dropped, so that the files of "." are
// named "en/a.html", those of "./site" "site/a.html", as other tools name them.
std::string namePrefix(std::string_view root) {
  while (root.starts_with("./")) {
    root.remove_prefix(2);
    while (root.starts_with('/')) root.remove_prefix(1);
  }
  if (root == ".") root = {};
  std::string prefix(root);
  if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
  return prefix;
}

// A file found at `path` below the folder walked; `prefix` is empty or ends in "/".
FileItem foundItem(const std::string& prefix, const std::string& path, FileIdentity identity) {
  FileItem item = itemOf(prefix + path);
  item.below = prefix.size();
  item.seen = identity;
  return item;
}

// The path of `absolute` below `folder` ("" for the folder itself).
std::string_view below(std::string_view absolute, std::string_view folder) {
  if (absolute.size() <= folder.size()) return {};
  return absolute.substr(folder.size() + (folder.ends_with('/') ? 0 : 1));
}

std::string joined(const std::string& folder, std::string_view name) {
  return folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
}

// Adds the patterns of the ignore file at `path`, if there is one.
void addIgnoreFile(const std::string& path, IgnoreList& list) {
  if (inspectPath(path).kind != PathKind::File) return;
  std::string text;
  if (readWholeFile(path, text) == 0) list.addText(text);
}

// The folder holding git's own files for the work tree at `top`: ".git", or
// the one a ".git" file names (a linked work tree or a submodule), and then
// the shared one its "commondir" names.
std::string gitFolder(const std::string& top) {
  const std::string dotGit = joined(top, ".git");
  if (inspectPath(dotGit).kind == PathKind::Folder) return dotGit;
  std::string text;
  if (readWholeFile(dotGit, text) != 0 || !text.starts_with("gitdir:")) return {};
  std::string folder(text.substr(7));
  folder.erase(0, folder.find_first_not_of(" \t"));
  while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
  if (!folder.starts_with('/') && folder.find(':') == std::string::npos) folder = joined(top, folder);
  std::string common;
  if (readWholeFile(joined(folder, "commondir"), common) == 0) {
    while (!common.empty() && (common.back() == '\n' || common.back() == '\r')) common.pop_back();
    return common.starts_with('/') ? common : joined(folder, common);
  }
  return folder;
}

// The nearest folder at or above `folder` that holds ".git", or empty.
std::string workTreeTop(std::string folder) {
  for (; !folder.empty(); folder = parentFolder(folder)) {
    if (pathExists(joined(folder, ".git"))) return folder;
  }
  return {};
}

bool hasEntry(const std::vector<FolderEntry>& entries, std::string_view name) {
  return std::any_of(entries.begin(), entries.end(), [&](const FolderEntry& entry) { return entry.name == name; });
}

bool matchesAny(const std::vector<std::string>& patterns, std::string_view name, std::string_view path,
                GlobCase letterCase) {
  for (const std::string& pattern : patterns) {
    const bool byPath = pattern.find('/') != std::string::npos;
    if (byPath ? pathMatches(pattern, path, letterCase) : globMatches(pattern, name, letterCase)) return true;
  }
  return false;
}

// "./a" and "a" mean the same below the folder walked.
std::string withoutDotSlash(std::string pattern) {
  const bool negated = pattern.starts_with('!');
  size_t start = negated ? 1 : 0;
  while (pattern.compare(start, 2, "./") == 0) pattern.erase(start, 2);
  return pattern;
}

struct Layer {
  std::string folder;  // absolute; the list's patterns are anchored here
  IgnoreList list;
};

class Walker {
 public:
  explicit Walker(const WalkRules& rules) : rules_(rules) {
    for (size_t i = 0; i < rules.excludes.size(); ++i) {
      if (excludes_.add(withoutDotSlash(rules.excludes[i])) >= 0) excludeOf_.push_back(i);
    }
    used_.assign(rules.excludes.size(), false);
  }

  // Adds the files below `root` to `found`, sorted by path.
  void walk(const std::string& root, std::vector<FileItem>& found) {
    const std::string prefix = root.ends_with('/') ? root : root + "/";
    names_ = namePrefix(root);
    rootAbsolute_ = absolutePath(root);
    if (rootAbsolute_.empty()) rootAbsolute_ = root;
    const ProjectFile* project = rules_.projects ? rules_.projects->nearest(rootAbsolute_) : nullptr;
    const bool inWorkTree = startLayers(project);
    std::vector<FileItem> items;
    visit(prefix, "", Context{project, inWorkTree}, items);
    if (items.empty()) items.push_back(itemOf(root, "no page found in this folder (see --include, "
                                                             "--exclude and ignore files)"));
    std::sort(items.begin(), items.end(), [](const FileItem& a, const FileItem& b) { return a.name < b.name; });
    for (FileItem& item : items) found.push_back(std::move(item));
  }

  std::vector<std::string> unusedExcludes() const {
    std::vector<std::string> unused;
    for (size_t i = 0; i < used_.size(); ++i) {
      if (!used_[i]) unused.push_back(rules_.excludes[i]);
    }
    return unused;
  }

 private:
  struct Context {
    const ProjectFile* project;  // the nearest project file
    bool inWorkTree;             // .gitignore files count
  };

  // The layers that hold before the walk's first folder: the default skips,
  // .git/info/exclude and the ignore files of the folders above. Returns
  // whether the walk starts inside a git work tree.
  bool startLayers(const ProjectFile* project) {
    layers_.clear();
    if (!rules_.ignoreFiles) return false;
    layers_.push_back(Layer{rootAbsolute_, {}});
    for (const std::string& skip : kDefaultSkips) layers_.back().list.add(skip);
    const std::string top = workTreeTop(rootAbsolute_);
    if (!top.empty()) {
      if (std::string git = gitFolder(top); !git.empty()) {
        layers_.push_back(Layer{top, {}});
        addIgnoreFile(joined(git, "info/exclude"), layers_.back().list);
      }
    }
    addFoldersAbove(top, project);
    return !top.empty();
  }

  // The ignore files of the folders from the higher of the work tree's top
  // and the project file's folder down to the folder above the walk's root.
  void addFoldersAbove(const std::string& top, const ProjectFile* project) {
    std::string highest = top;
    if (project != nullptr && (highest.empty() || project->folder.size() < highest.size())) highest = project->folder;
    if (highest.empty()) return;
    std::vector<std::string> folders;
    for (std::string folder = parentFolder(rootAbsolute_); folder.size() >= highest.size();
         folder = parentFolder(folder)) {
      folders.push_back(folder);
      if (folder == highest) break;
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
      Layer layer{*it, {}};
      if (!top.empty() && it->starts_with(top)) addIgnoreFile(joined(*it, ".gitignore"), layer.list);
      addIgnoreFile(joined(*it, kIgnoreFileName), layer.list);
      if (!layer.list.empty()) layers_.push_back(std::move(layer));
    }
  }

  GlobCase caseFor(const ProjectFile* project) const {
    if (rules_.letterCase == GlobCase::Insensitive) return GlobCase::Insensitive;
    return project && project->globCaseInsensitive.value_or(false) ? GlobCase::Insensitive : GlobCase::Sensitive;
  }

  // Whether an ignore rule leaves out the entry at `relative` below the root.
  bool ignored(const std::string& relative, bool folder, const ProjectFile* project) {
    const GlobCase letterCase = caseFor(project);
    int matched = -1;
    if (excludes_.verdict(relative, folder, letterCase, &matched) == IgnoreVerdict::Ignored) {
      used_[excludeOf_[static_cast<size_t>(matched)]] = true;
      return true;
    }
    const std::string absolute = joined(rootAbsolute_, relative);
    if (project != nullptr) {
      IgnoreVerdict verdict = project->excludes.verdict(below(absolute, project->folder), folder, letterCase);
      if (verdict != IgnoreVerdict::None) return verdict == IgnoreVerdict::Ignored;
    }
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
      IgnoreVerdict verdict = layer->list.verdict(below(absolute, layer->folder), folder, letterCase);
      if (verdict != IgnoreVerdict::None) return verdict == IgnoreVerdict::Ignored;
    }
    return false;
  }

  bool included(const std::string& name, const std::string& relative, const ProjectFile* project) const {
    const GlobCase letterCase = caseFor(project);
    if (!rules_.includes.empty()) return matchesAny(rules_.includes, name, relative, letterCase);
    if (project != nullptr && project->includes) {
      return matchesAny(*project->includes, name, below(joined(rootAbsolute_, relative), project->folder), letterCase);
    }
    return matchesAny(kDefaultIncludes, name, relative, letterCase);
  }

  // The context of the folder at `relative`, whose entries are `entries`,
  // with its ignore files read onto the layers (the caller takes them off).
  Context enter(const std::string& relative, const std::vector<FolderEntry>& entries, Context context) {
    const std::string absolute = relative.empty() ? rootAbsolute_ : joined(rootAbsolute_, relative);
    if (!relative.empty() && rules_.projects != nullptr && hasEntry(entries, kProjectFileName)) {
      context.project = rules_.projects->nearest(absolute);
    }
    context.inWorkTree = context.inWorkTree || hasEntry(entries, ".git");
    Layer layer{absolute, {}};
    if (rules_.ignoreFiles) {
      if (context.inWorkTree && hasEntry(entries, ".gitignore")) addIgnoreFile(joined(absolute, ".gitignore"), layer.list);
      if (hasEntry(entries, kIgnoreFileName)) addIgnoreFile(joined(absolute, kIgnoreFileName), layer.list);
    }
    layers_.push_back(std::move(layer));
    return context;
  }

  void visit(const std::string& prefix, const std::string& relative, Context context, std::vector<FileItem>& items) {
    std::vector<FolderEntry> entries;
    if (int error = listFolder(prefix, relative, entries); error != 0) {
      std::string name = relative.empty() ? prefix : names_ + relative;
      name.pop_back();  // the "/" that ends a folder's path
      items.push_back(itemOf(name, std::strerror(error)));
      return;
    }
    std::string folderPath = relative;
    if (!folderPath.empty()) folderPath.pop_back();
    context = enter(folderPath, entries, context);
    for (const FolderEntry& entry : entries) {
      const std::string path = relative + entry.name;
      const bool folder = entry.kind == PathKind::Folder;
      if (folder && entry.name.starts_with('.')) continue;
      if ((folder || entry.kind == PathKind::File) && ignored(path, folder, context.project)) continue;
      if (folder) {
        visit(prefix, path + "/", context, items);
      } else if (entry.kind == PathKind::File && included(entry.name, path, context.project)) {
        items.push_back(foundItem(names_, path, entry.identity));
      }
    }
    layers_.pop_back();
  }

  const WalkRules& rules_;
  IgnoreList excludes_;
  std::vector<size_t> excludeOf_;  // for each pattern of excludes_, its index in the rules
  std::vector<bool> used_;
  std::string rootAbsolute_;
  std::string names_;  // what the files found are called: this, then their path below the root
  std::vector<Layer> layers_;
};

// A file named twice (or named and found in a folder) is worked on once:
// two workers must not replace the same file at the same time. Drops the
// items from `from` on whose name is in `seen`, and adds the others' names.
void dropRepeats(std::vector<FileItem>& items, size_t from, std::unordered_set<std::string>& seen) {
  auto repeated = [&](const FileItem& item) { return !seen.insert(item.name).second; };
  items.erase(std::remove_if(items.begin() + static_cast<std::ptrdiff_t>(from), items.end(), repeated), items.end());
}

}  // namespace

WalkResult walkOperands(const std::vector<std::string>& operands, const WalkRules& rules) {
  Walker walker(rules);
  WalkResult result;
  std::vector<FileItem>& found = result.items;
  std::unordered_set<std::string> seen;
  for (const std::string& operand : operands) {
    const size_t before = found.size();
    if (operand == "-") {
      found.push_back(itemOf(operand));
      found.back().standardInput = true;
      continue;
    }
    PathInfo info = inspectPath(operand);
    if (info.error != 0) {
      found.push_back(itemOf(operand, std::strerror(info.error)));
    } else if (info.kind != PathKind::Folder) {
      found.push_back(itemOf(operand));
    } else if (rules.walkFolders) {
      walker.walk(operand, found);
    } else {
      found.push_back(itemOf(operand, "is a folder; folders are walked by -i, --check and --diff"));
    }
    if (rules.walkFolders) dropRepeats(found, before, seen);
  }
  result.unusedExcludes = walker.unusedExcludes();
  return result;
}

std::vector<FileItem> expandOperands(const std::vector<std::string>& operands, const WalkRules& rules) {
  return walkOperands(operands, rules).items;
}

}  // namespace tagloom
