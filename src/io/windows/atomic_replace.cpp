// In-place replacement on Windows; see atomic_replace.h. The file is opened
// once without following a reparse point (a symbolic link or junction) and
// read through that handle. The new text goes to a temporary file in the same
// folder, is flushed, and is moved over the file with MOVEFILE_WRITE_THROUGH,
// once the handle shows that the file did not change and the name shows that
// it still stands for that file; the file's attributes are set again after.
#include "io/atomic_replace.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "io/descriptor.h"
#include "io/read_file.h"
#include "io/windows/wide_text.h"

namespace tagloom {

struct InPlaceFile::State {
  std::wstring path;
  int fd = -1;  // owns the handle the file was opened with
  BY_HANDLE_FILE_INFORMATION opened{};

  HANDLE handle() const { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }
  void closeFile() {
    if (fd >= 0) _close(fd);
    fd = -1;
  }
  ~State() { closeFile(); }
};

namespace {

ReplaceResult failure(const std::string& step, const std::string& reason) {
  ReplaceResult result;
  result.reason = step.empty() ? reason : step + ": " + reason;
  return result;
}

ReplaceResult systemFailure(const std::string& step, DWORD code) {
  return failure(step, windows::systemMessage(code));
}

const char* const kChanged = "changed while formatting";

int faultAt(const ReplaceHooks& hooks, ReplaceStep step) { return hooks.fault ? hooks.fault(step) : 0; }

bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

bool sameContent(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.nFileSizeHigh == b.nFileSizeHigh && a.nFileSizeLow == b.nFileSizeLow &&
         a.ftLastWriteTime.dwHighDateTime == b.ftLastWriteTime.dwHighDateTime &&
         a.ftLastWriteTime.dwLowDateTime == b.ftLastWriteTime.dwLowDateTime;
}

// What the name stands for now, without following a reparse point.
bool infoByName(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  return ok;
}

bool unchangedSinceOpened(const InPlaceFile::State& s) {
  BY_HANDLE_FILE_INFORMATION now{};
  BY_HANDLE_FILE_INFORMATION named{};
  return GetFileInformationByHandle(s.handle(), &now) && infoByName(s.path, named) && sameFile(now, s.opened) &&
         sameFile(named, s.opened) && sameContent(now, s.opened);
}

// Whether a folder between the walked folder and the file is a reparse point.
bool linkOnPath(const std::wstring& path, size_t from) {
  for (size_t cut = path.find_first_of(L"/\\", from); cut != std::wstring::npos;
       cut = path.find_first_of(L"/\\", cut + 1)) {
    const DWORD attributes = GetFileAttributesW(path.substr(0, cut).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return true;
  }
  return false;
}

// Temporary names differ between processes and threads (the process and
// thread ids) and between attempts of one replacement, which step past a
// name left behind by an earlier run.
std::wstring temporaryName(const std::wstring& folder, int attempt) {
  return folder + L".tagloom-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetCurrentThreadId()) + L"-" + std::to_wstring(attempt);
}

ReplaceResult mayReplace(const InPlaceFile::State& s) {
  // A read-only file was made so on purpose, and is left alone.
  if ((s.opened.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) return failure("", "no write permission; left as it is");
  if (s.opened.nNumberOfLinks > 1) {
    return failure("", "has " + std::to_string(s.opened.nNumberOfLinks) +
                           " hard links, which replacing it would split; left as it is");
  }
  return ReplaceResult{true, ""};
}

// The temporary file, open as `fd`, or the reason it could not be made.
ReplaceResult createTemporary(const std::wstring& folder, std::wstring& temporary, int& fd, const ReplaceHooks& hooks) {
  if (int error = faultAt(hooks, ReplaceStep::CreateTemporary); error != 0) {
    return failure("cannot create a temporary file", std::strerror(error));
  }
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = temporaryName(folder, attempt);
    handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) return systemFailure("cannot create a temporary file", GetLastError());
  fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    DeleteFileW(temporary.c_str());
    return failure("cannot create a temporary file", std::strerror(errno));
  }
  return ReplaceResult{true, ""};
}

}  // namespace

InPlaceFile::InPlaceFile() = default;
InPlaceFile::~InPlaceFile() = default;

ReplaceResult InPlaceFile::open(const std::string& name, size_t walkedFrom, const FileIdentity& seen) {
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.path = windows::widen(name);
  const size_t from = windows::widen(name.substr(0, std::min(walkedFrom, name.size()))).size();
  if (linkOnPath(s.path, from)) return failure("", "a folder on its path is a symbolic link; left as it is");
  HANDLE handle = CreateFileW(s.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                              nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return failure("", std::strerror(ENOENT));
    return systemFailure("", code);
  }
  if (!GetFileInformationByHandle(handle, &s.opened)) {
    const DWORD code = GetLastError();
    CloseHandle(handle);
    return systemFailure("", code);
  }
  s.fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (s.fd < 0) {
    CloseHandle(handle);
    return failure("", std::strerror(errno));
  }
  if ((s.opened.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return failure("", "is a symbolic link; left as it is");
  }
  if ((s.opened.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return failure("", "not a regular file");
  (void)seen;  // the walk on Windows does not see file numbers
  return ReplaceResult{true, ""};
}

int InPlaceFile::read(std::string& content) { return readWholeFd(state_->fd, content); }

ReplaceResult InPlaceFile::replace(std::string_view content, const ReplaceHooks& hooks) {
  State& s = *state_;
  if (ReplaceResult allowed = mayReplace(s); !allowed.ok) return allowed;
  const size_t cut = s.path.find_last_of(L"/\\");
  const std::wstring folder = cut == std::wstring::npos ? std::wstring() : s.path.substr(0, cut + 1);
  std::wstring temporary;
  int fd = -1;
  if (ReplaceResult created = createTemporary(folder, temporary, fd, hooks); !created.ok) return created;

  auto abandon = [&](const std::string& step, const std::string& reason) {
    if (fd >= 0) _close(fd);
    DeleteFileW(temporary.c_str());
    return failure(step, reason);
  };

  errno = 0;
  bool written = hooks.write ? hooks.write(fd, content.data(), content.size())
                             : FdSink(fd).write(content.data(), content.size());
  if (!written) return abandon("writing the new file", std::strerror(errno == 0 ? EIO : errno));
  if (int error = faultAt(hooks, ReplaceStep::SyncFile); error != 0) {
    return abandon("flushing the new file to disk", std::strerror(error));
  }
  if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd)))) {
    return abandon("flushing the new file to disk", windows::systemMessage(GetLastError()));
  }
  int closing = _close(fd);
  fd = -1;
  if (closing != 0) return abandon("closing the new file", std::strerror(errno));
  if (!unchangedSinceOpened(s)) return abandon("", kChanged);
  // The move needs the old file closed; it was opened sharing deletion, so
  // nobody else's handle is needed gone.
  s.closeFile();
  if (int error = faultAt(hooks, ReplaceStep::Rename); error != 0) {
    return abandon("renaming the new file over the old one", std::strerror(error));
  }
  if (!MoveFileExW(temporary.c_str(), s.path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return abandon("renaming the new file over the old one", windows::systemMessage(GetLastError()));
  }
  SetFileAttributesW(s.path.c_str(), s.opened.dwFileAttributes);
  return ReplaceResult{true, ""};
}

ReplaceResult replaceFile(const std::string& path, std::string_view content, const ReplaceHooks& hooks) {
  InPlaceFile file;
  const size_t cut = path.find_last_of("/\\");
  if (ReplaceResult opened = file.open(path, cut == std::string::npos ? 0 : cut + 1); !opened.ok) return opened;
  return file.replace(content, hooks);
}

}  // namespace tagloom
