// What the file system says about a path: the kind of thing it names, and
// the entries of a folder. The only place the command line looks at the file
// system other than to read and replace files.
#pragma once

#include <string>
#include <vector>

namespace tagloom {

enum class PathKind { File, Folder, Link, Other };

struct PathInfo {
  int error = 0;  // errno when the path could not be looked at
  PathKind kind = PathKind::Other;
};

// Follows symbolic links: a link to a file is a File.
PathInfo inspectPath(const std::string& path);

bool pathExists(const std::string& path);

struct FolderEntry {
  std::string name;
  PathKind kind;  // of the entry itself: a symbolic link is a Link
};

// Replaces `entries` with the entries of the folder at `path` ("." and ".."
// left out), in no particular order. Returns 0 or the errno of the failure.
int listFolder(const std::string& path, std::vector<FolderEntry>& entries);

}  // namespace tagloom
