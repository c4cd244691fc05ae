// Native names on Windows: UTF-16; see native_name.h.
#include "io/native_name.h"

#include "io/windows/wide_text.h"

namespace tagloom {

std::filesystem::path nativePath(const std::string& utf8) { return std::filesystem::path(windows::widen(utf8)); }
std::string utf8Name(const std::filesystem::path& path) { return windows::narrow(path.wstring()); }

}  // namespace tagloom
