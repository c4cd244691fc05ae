// What the file system says about a path: the kind of thing it names, and
// the entries of a folder. The only place the command line looks at the file
// system other than to read and replace files.
#pragma once

#include <cstdint>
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

// `path` made absolute against the working folder and normalized ("." and
// ".." segments resolved by name, no trailing "/"), with "/" between folders
// on every system. Empty when the working folder cannot be found.
std::string absolutePath(const std::string& path);

// Which file a name stood for when it was looked at: device and file number
// where the system tells them, both 0 where it does not.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t file = 0;
  bool known() const { return device != 0 || file != 0; }
  bool operator==(const FileIdentity&) const = default;
};

// The file `path` names, links followed; unknown when it cannot be looked at.
FileIdentity identityOfPath(const std::string& path);

// The regular file open as `fd`; unknown for anything else (a terminal, a
// pipe, a device).
FileIdentity regularFileIdentity(int fd);

struct FolderEntry {
  std::string name;
  PathKind kind;            // of the entry itself: a symbolic link is a Link
  FileIdentity identity{};  // of the entry itself, where known
};

// Replaces `entries` with the entries of the folder `below` names inside the
// folder `root` ("." and ".." left out), in no particular order. A symbolic
// link in `root` is followed, as it was given; none is followed anywhere in
// `below`, which may be empty. Returns 0 or the errno of the failure.
int listFolder(const std::string& root, const std::string& below, std::vector<FolderEntry>& entries);

}  // namespace tagloom
