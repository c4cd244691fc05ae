// The terminal: whether a standard stream is one (it decides between the
// banner and its pause or a usage error, and whether --color=auto colours a
// diff), and the key press that ends the pause after the banner.
#pragma once

#include <string_view>

namespace tagloom {

bool isTerminal(int fd);

// Waits for one key press on the terminal `fd`, without echo.
void waitForKeyPress(int fd);

// Writes UTF-8 text to `fd` as characters when it is a console that takes
// characters rather than bytes (Windows), so that any letter shows whatever
// the console's code page. Returns false, having written nothing, when `fd`
// is not such a console: the caller then writes bytes.
bool writeConsoleText(int fd, std::string_view utf8);

}  // namespace tagloom
