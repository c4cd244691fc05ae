// Must not compile: the system layer cannot see the formatting core's headers.
#include "format/formatter.h"
