// Walking folders; see file_walk.h.
#include "cli/file_walk.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "cli/glob.h"
#include "io/path_info.h"

namespace tagloom {

namespace {

// A trailing "/" (as in "vendor/") asks for nothing more than the name.
std::vector<std::string> trimmed(const std::vector<std::string>& patterns) {
  std::vector<std::string> result;
  for (std::string pattern : patterns) {
    while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
    result.push_back(pattern);
  }
  return result;
}

bool anyMatches(const std::vector<std::string>& patterns, const std::string& name, const std::string& relative) {
  for (const std::string& pattern : patterns) {
    const bool byPath = pattern.find('/') != std::string::npos;
    if (globMatches(pattern, byPath ? relative : name)) return true;
  }
  return false;
}

class Walker {
 public:
  Walker(const WalkRules& rules)
      : includes_(trimmed(rules.includes.empty() ? kDefaultIncludes : rules.includes)),
        excludes_(trimmed(rules.excludes)) {}

  // Adds the files below `root` to `found`, sorted by path.
  void walk(const std::string& root, std::vector<FileItem>& found) {
    const std::string prefix = root.ends_with('/') ? root : root + "/";
    std::vector<FileItem> items;
    visit(prefix, "", items);
    std::sort(items.begin(), items.end(),
              [](const FileItem& a, const FileItem& b) { return a.name < b.name; });
    for (FileItem& item : items) found.push_back(std::move(item));
  }

 private:
  void visit(const std::string& prefix, const std::string& relative, std::vector<FileItem>& items) {
    std::vector<FolderEntry> entries;
    if (int error = listFolder(prefix, relative, entries); error != 0) {
      std::string name = prefix + relative;
      if (!relative.empty()) name.pop_back();  // the "/" that ends a folder's relative path
      items.push_back(FileItem{name, false, std::strerror(error)});
      return;
    }
    for (const FolderEntry& entry : entries) {
      const std::string path = relative + entry.name;
      if (anyMatches(excludes_, entry.name, path)) continue;
      if (entry.kind == PathKind::Folder) {
        if (entry.name.starts_with('.')) continue;
        visit(prefix, path + "/", items);
      } else if (entry.kind == PathKind::File && anyMatches(includes_, entry.name, path)) {
        items.push_back(FileItem{prefix + path, false, {}, prefix.size(), entry.identity});
      }
    }
  }

  std::vector<std::string> includes_;
  std::vector<std::string> excludes_;
};

// A file named twice (or named and found in a folder) is worked on once:
// two workers must not replace the same file at the same time. Drops the
// items from `from` on whose name is in `seen`, and adds the others' names.
void dropRepeats(std::vector<FileItem>& items, size_t from, std::unordered_set<std::string>& seen) {
  auto repeated = [&](const FileItem& item) { return !seen.insert(item.name).second; };
  items.erase(std::remove_if(items.begin() + static_cast<std::ptrdiff_t>(from), items.end(), repeated), items.end());
}

}  // namespace

std::vector<FileItem> expandOperands(const std::vector<std::string>& operands, const WalkRules& rules) {
  Walker walker(rules);
  std::vector<FileItem> found;
  std::unordered_set<std::string> seen;
  for (const std::string& operand : operands) {
    const size_t before = found.size();
    if (operand == "-") {
      found.push_back(FileItem{operand, true, {}});
      continue;
    }
    PathInfo info = inspectPath(operand);
    if (info.error != 0) {
      found.push_back(FileItem{operand, false, std::strerror(info.error)});
    } else if (info.kind != PathKind::Folder) {
      found.push_back(FileItem{operand, false, {}});
    } else if (rules.walkFolders) {
      walker.walk(operand, found);
    } else {
      found.push_back(FileItem{operand, false, "is a folder; folders are walked by -i, --check and --diff"});
    }
    if (rules.walkFolders) dropRepeats(found, before, seen);
  }
  return found;
}

}  // namespace tagloom
