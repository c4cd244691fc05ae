// Formatting a file in place so that it ends as its old bytes or its complete
// new ones, and nothing else on the disk is touched: the file is opened once,
// without following links below the folder the user named, read through that
// descriptor, and replaced by a temporary file in its folder that is written,
// flushed, given the old file's owner, permissions and attributes, and renamed
// over it, but only if the file is still the one that was read.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "io/path_info.h"

namespace tagloom {

// Writes all of [data, data + size) to `fd`; returns false and sets errno on
// failure. Tests pass their own to make the write fail part-way.
using WriteHook = std::function<bool(int fd, const char* data, size_t size)>;

// Steps of a replacement through which tests can make it fail.
enum class ReplaceStep {
  NamelessTemporary,  // failing it makes the replacement use a named temporary file
  CreateTemporary,
  SyncFile,    // flushing the new file to disk
  Rename,      // putting the new file in the old one's place
  SyncFolder,  // flushing the folder, so that the rename is on disk
};

struct ReplaceHooks {
  WriteHook write;  // empty: straight to the descriptor
  // Asked before each step: an errno fails the step as if the system had
  // returned it, 0 lets it run. Empty: every step runs.
  std::function<int(ReplaceStep)> fault;
};

struct ReplaceResult {
  bool ok = false;
  std::string reason;  // on failure: what went wrong, for "tagloom: FILE: reason"
};

class InPlaceFile {
 public:
  InPlaceFile();
  ~InPlaceFile();
  InPlaceFile(const InPlaceFile&) = delete;
  InPlaceFile& operator=(const InPlaceFile&) = delete;

  // Opens the regular file `name` for reading. The part of `name` before
  // `walkedFrom` is a folder the user named, whose links are followed; no
  // link is followed after it, down to the file itself. When `seen` is known
  // the file must still be the one it names.
  ReplaceResult open(const std::string& name, size_t walkedFrom, const FileIdentity& seen = {});

  // Replaces `content` with the whole file; returns 0 or the errno of the read.
  int read(std::string& content);

  // Replaces the file's content with `content`. Refused, with the file left
  // as it was: a file the user may not write, one with more than one hard
  // link, one whose owner, group or extended attributes the new file cannot
  // be given, and one that changed (or was replaced) since it was opened.
  ReplaceResult replace(std::string_view content, const ReplaceHooks& hooks = {});

  struct State;  // the system's handles

 private:
  std::unique_ptr<State> state_;
};

// Opens `path` (its last name not followed if a link) and replaces its
// content with `content`.
ReplaceResult replaceFile(const std::string& path, std::string_view content, const ReplaceHooks& hooks = {});

}  // namespace tagloom
