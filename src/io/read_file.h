// Reading whole inputs into memory, and opening a named file to stream it,
// for the modes that work on files rather than on standard input alone.
#pragma once

#include <cstddef>
#include <string>

namespace tagloom {

// Replaces `content` with every byte of the file at `path`. Returns 0, or the
// errno of the failed open or read (a folder gives EISDIR).
int readWholeFile(const std::string& path, std::string& content);

// Replaces `content` with every byte read from `fd` up to its end. Returns 0
// or the errno of the failed read.
int readWholeFd(int fd, std::string& content);

// Opens `path` for reading into `fd`; returns 0 or the errno of the failure.
int openForReading(const std::string& path, int& fd);
void closeFile(int fd);

// The size of the regular file open as `fd`, or 0 for anything else.
size_t regularFileSize(int fd);

}  // namespace tagloom
