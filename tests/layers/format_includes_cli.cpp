// Must not compile: the formatting core cannot see the program's headers.
#include "cli/options.h"
