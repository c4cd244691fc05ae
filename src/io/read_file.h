// Reading a whole named file into memory, for the modes that format files
// rather than standard input.
#pragma once

#include <string>

namespace tagloom {

// Replaces `content` with every byte of the file at `path`. Returns 0, or the
// errno of the failed open or read (a folder gives EISDIR).
int readWholeFile(const std::string& path, std::string& content);

}  // namespace tagloom
