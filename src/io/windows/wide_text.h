// Conversions between the program's UTF-8 and the UTF-16 of the Windows API,
// and the system's text for a Windows error code. Used only inside the
// Windows implementations of the io layer.
#pragma once

#include <string>
#include <string_view>

namespace tagloom::windows {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// FormatMessageW's text for a GetLastError() code, as UTF-8 without the
// trailing line end.
std::string systemMessage(unsigned long code);

}  // namespace tagloom::windows
