// The new file of a replacement until it takes the old one's place: nameless
// where the file system allows (Linux's O_TMPFILE), so that nothing of it is
// seen or left behind before it is complete; otherwise named, and known to
// the signal handlers that remove it. Removed on destruction unless renamed.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "io/atomic_replace.h"

namespace tagloom::posix {

class TemporaryFile {
 public:
  explicit TemporaryFile(int folder) : folder_(folder) {}
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Each returns 0 or an errno.
  int createNameless();
  int createNamed();
  int fd() const { return fd_; }
  bool write(std::string_view content, const WriteHook& hook);
  int takeOwner(uid_t owner, gid_t group);
  // Gives a nameless file its name in the folder; nothing for a named one.
  int link();
  int closeFile();
  int renameOver(const std::string& name);

 private:
  template <class Create>
  int underFreshName(Create create);
  int folder_;
  int fd_ = -1;
  std::string name_;      // once the file has a name
  int slot_ = -1;         // the name's place in temporary_slots.h
  bool linked_ = false;   // the name exists in the folder
};

}  // namespace tagloom::posix
