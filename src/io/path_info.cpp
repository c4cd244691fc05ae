// File-system queries through std::filesystem; see path_info.h. Names pass
// through native_name.h; folders are listed by each system's own code.
#include "io/path_info.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "io/native_name.h"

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

// The callers speak errno; a system error code (Windows reports its own) is
// mapped to its errno counterpart where there is one.
int errnoOf(const std::error_code& error) {
  if (error.value() == 0) return EIO;
  if (error.category() == std::generic_category()) return error.value();
  int mapped = error.default_error_condition().value();
  return error.default_error_condition().category() == std::generic_category() && mapped != 0 ? mapped : EIO;
}

}  // namespace

PathInfo inspectPath(const std::string& path) {
  std::error_code error;
  fs::file_status status = fs::status(nativePath(path), error);
  PathInfo info;
  if (error) {
    info.error = errnoOf(error);
    return info;
  }
  info.kind = kindOf(status.type());
  return info;
}

bool pathExists(const std::string& path) { return inspectPath(path).error == 0; }

std::string absolutePath(const std::string& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(nativePath(path), error);
  if (error) return {};
  std::string name = utf8Name(absolute.lexically_normal());
  // "\" is a separator only where the system says so; in UTF-8 that byte
  // never stands inside another character.
  if constexpr (fs::path::preferred_separator != '/') std::replace(name.begin(), name.end(), '\\', '/');
  while (name.size() > 1 && name.back() == '/' && name[name.size() - 2] != ':') name.pop_back();
  return name;
}

#ifdef _WIN32
// POSIX systems list folders through descriptors (posix/list_folder.cpp);
// here the links below the root are seen as entries and never walked into.
int listFolder(const std::string& root, const std::string& below, std::vector<FolderEntry>& entries) {
  entries.clear();
  std::error_code error;
  fs::directory_iterator it(nativePath(root) / nativePath(below), error);
  if (error) return errnoOf(error);
  for (; it != fs::directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    fs::file_type type = it->symlink_status(typeError).type();
    entries.push_back(FolderEntry{utf8Name(it->path().filename()), typeError ? PathKind::Other : kindOf(type)});
  }
  if (error) return errnoOf(error);
  return 0;
}
#endif

}  // namespace tagloom
