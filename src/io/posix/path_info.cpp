// File-system queries; see path_info.h.
#include "io/path_info.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tagloom {

namespace {

namespace fs = std::filesystem;

PathKind kindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::regular:
      return PathKind::File;
    case fs::file_type::directory:
      return PathKind::Folder;
    case fs::file_type::symlink:
      return PathKind::Link;
    default:
      return PathKind::Other;
  }
}

// Callers read 0 as success, so a zero code becomes EIO.
int errnoOf(const std::error_code& error) { return error.value() != 0 ? error.value() : EIO; }

}  // namespace

PathInfo inspectPath(const std::string& path) {
  std::error_code error;
  // Follows symbolic links: a link to a folder comes out as Folder, and a dangling link as an
  // error.
  fs::file_status status = fs::status(path, error);
  PathInfo info;
  if (error) {
    info.error = errnoOf(error);
    return info;
  }
  info.kind = kindOf(status.type());
  return info;
}

bool pathExists(const std::string& path) { return inspectPath(path).error == 0; }

int listFolder(const std::string& path, std::vector<FolderEntry>& entries) {
  entries.clear();
  std::error_code error;
  fs::directory_iterator it(path, error);
  if (error) return errnoOf(error);
  // A failed increment turns the iterator into the end one, so the loop stops and the error is
  // checked after it; entries gathered until then stay in the vector.
  for (; it != fs::directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    // Does not follow links, so a link to a folder is listed as Link. A failure here costs that
    // entry its kind, not the whole listing.
    fs::file_type type = it->symlink_status(typeError).type();
    entries.push_back(FolderEntry{it->path().filename().string(), typeError ? PathKind::Other : kindOf(type)});
  }
  if (error) return errnoOf(error);
  return 0;
}

}  // namespace tagloom
