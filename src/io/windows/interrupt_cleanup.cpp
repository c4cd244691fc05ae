// Windows has no SIGTERM or SIGHUP to stop a program that a handler could
// catch; the replacement's temporary files are removed on every failure it
// can see. See interrupt_cleanup.h.
#include "io/interrupt_cleanup.h"

namespace tagloom {

InterruptCleanup::InterruptCleanup() = default;
InterruptCleanup::~InterruptCleanup() = default;

}  // namespace tagloom
