// Native names on POSIX: the bytes as they are; see native_name.h.
#include "io/native_name.h"

namespace tagloom {

std::filesystem::path nativePath(const std::string& utf8) { return std::filesystem::path(utf8); }
std::string utf8Name(const std::filesystem::path& path) { return path.string(); }

}  // namespace tagloom
