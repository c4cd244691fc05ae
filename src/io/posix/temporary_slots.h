// The named temporary files that exist right now, where a signal handler can
// find them: see interrupt_cleanup.h.
#pragma once

#include <string>

namespace tagloom::posix {

// Records that `name` in the folder open as `folder` is about to be created
// or linked; returns the slot to give back to forgetTemporary once the file
// is renamed or removed. Waits while every slot is taken.
int rememberTemporary(int folder, const std::string& name);
void forgetTemporary(int slot);

}  // namespace tagloom::posix
