// File names between the program, which holds them as UTF-8, and
// std::filesystem's native paths: byte for byte on POSIX, UTF-16 on Windows,
// so that names outside the ANSI code page survive.
#pragma once

#include <filesystem>
#include <string>

namespace tagloom {

std::filesystem::path nativePath(const std::string& utf8);
std::string utf8Name(const std::filesystem::path& path);

}  // namespace tagloom
