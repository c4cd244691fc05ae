// Terminal test; see terminal.h.
#include "io/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace tagloom {

bool isTerminal(int fd) { return isatty(fd) != 0; }

void waitForKeyPress(int fd) {
  termios saved{};
  const bool restore = tcgetattr(fd, &saved) == 0;
  if (restore) {
    termios raw = saved;
    // Without ICANON a key arrives at once instead of after Enter.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // With VMIN 1 and VTIME 0, read blocks until one byte is there, with no timeout.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
  }
  char key = 0;
  // Only an interrupting signal restarts the wait; end of input or another error ends it.
  while (read(fd, &key, 1) < 0 && errno == EINTR) {
  }
  if (restore) tcsetattr(fd, TCSANOW, &saved);
}

// A POSIX terminal takes bytes.
bool writeConsoleText(int, std::string_view) { return false; }

}  // namespace tagloom
