// Which file a name or a descriptor stands for, on Windows: the volume's
// serial number and the file's index; see path_info.h.
#include <io.h>
#include <windows.h>

#include "io/path_info.h"
#include "io/windows/wide_text.h"

namespace tagloom {

namespace {

FileIdentity identityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) return {};
  // Joins the two 32-bit halves of the index: high 1 and low 2 give 0x100000002. The cast must
  // come before the shift, which would otherwise be as wide as the operand.
  return FileIdentity{info.dwVolumeSerialNumber, (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

FileIdentity identityOfPath(const std::string& path) {
  // Access 0 suffices to query attributes, and FILE_FLAG_BACKUP_SEMANTICS lets folders be opened
  // too. Links are followed, so a link has its target's identity.
  HANDLE handle = CreateFileW(windows::widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const FileIdentity identity = identityOf(handle);
  CloseHandle(handle);
  return identity;
}

FileIdentity regularFileIdentity(int fd) {
  // The descriptor keeps owning this handle, so it is not closed here.
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  // Pipes and consoles are not disk files and get the empty identity.
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
  return identityOf(handle);
}

}  // namespace tagloom
