// Console test and key press on Windows; see terminal.h. _isatty is true for
// the NUL device too, so "is a console" asks the console itself.
#include "io/terminal.h"

#include <conio.h>
#include <io.h>
#include <windows.h>

#include "io/windows/wide_text.h"

namespace tagloom {

namespace {
HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }
}  // namespace

bool isTerminal(int fd) {
  DWORD mode = 0;
  HANDLE handle = handleOf(fd);
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void waitForKeyPress(int fd) {
  if (isTerminal(fd)) _getch();
}

bool writeConsoleText(int fd, std::string_view utf8) {
  if (!isTerminal(fd)) return false;
  const std::wstring wide = windows::widen(utf8);
  const wchar_t* data = wide.data();
  size_t left = wide.size();
  while (left > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(handleOf(fd), data, static_cast<DWORD>(left), &written, nullptr) || written == 0) return false;
    data += written;
    left -= written;
  }
  return true;
}

}  // namespace tagloom
