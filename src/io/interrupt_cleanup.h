// Removing the named temporary files of replacements under way when the
// program is stopped by SIGINT, SIGTERM or SIGHUP, so that an interrupted
// run leaves nothing behind; the program then ends by that signal as usual.
#pragma once

namespace tagloom {

// While one of these lives, the three signals remove the temporary files
// first (a signal that was ignored when it was made stays ignored). On
// systems without such signals it does nothing.
class InterruptCleanup {
 public:
  InterruptCleanup();
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

 private:
  bool installed_[3] = {false, false, false};
};

}  // namespace tagloom
