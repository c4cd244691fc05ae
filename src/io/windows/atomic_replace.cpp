// Atomic file replacement on Windows; see atomic_replace.h. The new text goes
// to a temporary file in the target's folder, is flushed, and is moved over
// the target with MOVEFILE_WRITE_THROUGH; the target's attributes are saved
// first and set again afterwards.
#include "io/atomic_replace.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "io/descriptor.h"
#include "io/windows/wide_text.h"

namespace tagloom {

namespace {

ReplaceResult failure(const std::string& step, const std::string& reason) {
  ReplaceResult result;
  result.reason = step.empty() ? reason : step + ": " + reason;
  return result;
}

ReplaceResult systemFailure(const std::string& step, DWORD code) {
  return failure(step, windows::systemMessage(code));
}

// Temporary names differ between processes and threads (the process and
// thread ids) and between attempts of one replacement, which step past a
// name left behind by an earlier run.
std::wstring temporaryName(const std::wstring& folder, int attempt) {
  return folder + L".tagloom-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetCurrentThreadId()) + L"-" + std::to_wstring(attempt);
}

}  // namespace

ReplaceResult replaceFile(const std::string& path, std::string_view content, const WriteHook& write) {
  const std::wstring target = windows::widen(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return systemFailure("", GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return failure("", "not a regular file");
  // A read-only file was made so on purpose, and is left alone.
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return failure("", "no write permission; left as it is");

  const size_t cut = target.find_last_of(L"/\\");
  const std::wstring folder = cut == std::wstring::npos ? std::wstring() : target.substr(0, cut + 1);
  std::wstring temporary;
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = temporaryName(folder, attempt);
    handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) return systemFailure("cannot create a temporary file", GetLastError());
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    DeleteFileW(temporary.c_str());
    return failure("cannot create a temporary file", std::strerror(errno));
  }

  auto abandon = [&](const std::string& step, const std::string& reason) {
    if (fd >= 0) _close(fd);
    DeleteFileW(temporary.c_str());
    return failure(step, reason);
  };

  errno = 0;
  bool written = write ? write(fd, content.data(), content.size())
                       : FdSink(fd).write(content.data(), content.size());
  if (!written) return abandon("writing the new file", std::strerror(errno == 0 ? EIO : errno));
  if (!FlushFileBuffers(handle)) return abandon("flushing the new file to disk", windows::systemMessage(GetLastError()));
  int closing = _close(fd);
  fd = -1;
  if (closing != 0) return abandon("closing the new file", std::strerror(errno));
  if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return abandon("renaming the new file over the old one", windows::systemMessage(GetLastError()));
  }
  SetFileAttributesW(target.c_str(), attributes);
  return ReplaceResult{true, ""};
}

}  // namespace tagloom
