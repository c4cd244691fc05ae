// Replacing a file's content so that a reader, a crash or a full disk never
// sees a half-written file: the new text goes to a temporary file in the same
// folder, is flushed to disk, given the old file's permissions and renamed
// over the old one. On any failure the old file stays as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tagloom {

// Writes all of [data, data + size) to `fd`; returns false and sets errno on
// failure. Tests pass their own to make the write fail part-way.
using WriteHook = std::function<bool(int fd, const char* data, size_t size)>;

struct ReplaceResult {
  bool ok = false;
  std::string reason;  // on failure: what went wrong, for "tagloom: FILE: reason"
};

// Replaces the content of the regular file at `path` (a symbolic link is
// followed, so the link stays and its target gets the new content). A file
// without any write permission bit is refused. An empty
// `write` writes straight to the descriptor.
ReplaceResult replaceFile(const std::string& path, std::string_view content, const WriteHook& write = {});

}  // namespace tagloom
