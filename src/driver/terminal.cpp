// Terminal test; see terminal.h.
#include "driver/terminal.h"

#include <unistd.h>

namespace tagloom {

bool isTerminal(int fd) { return isatty(fd) != 0; }

}  // namespace tagloom
