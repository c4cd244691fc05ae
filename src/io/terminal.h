// The terminal: whether a standard stream is one (it decides between the
// banner and its pause or a usage error, and whether --color=auto colours a
// diff), and the key press that ends the pause after the banner.
#pragma once

namespace tagloom {

bool isTerminal(int fd);

// Waits for one key press on the terminal `fd`, without echo.
void waitForKeyPress(int fd);

}  // namespace tagloom
