// In-place and check modes; see file_modes.h.
#include "cli/file_modes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "cli/blank_check.h"
#include "io/read_file.h"

namespace tagloom {

namespace {

void report(Writer& err, const std::string& file, const std::string& reason) {
  std::string line = "tagloom: " + file + ": " + reason + "\n";
  err.write(line.data(), line.size());
  err.flush();
}

// Handles one file; returns whether it counts against the exit status.
bool handleFile(FileMode mode, const FormatPass& pass, const std::string& file, Writer& out,
                Writer& err, const WriteHook& write) {
  if (mode == FileMode::InPlace) {
    // Only regular files can be replaced; checking first also keeps a FIFO
    // from blocking the run.
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) {
      report(err, file, std::strerror(errno));
      return true;
    }
    if (!S_ISREG(info.st_mode)) {
      report(err, file, "not a regular file");
      return true;
    }
  }

  std::string input;
  if (int error = readWholeFile(file, input); error != 0) {
    report(err, file, std::strerror(error));
    return true;
  }
  SettleResult settled = settleLayout(input, pass);
  if (!settled.settled) {
    report(err, file, "layout does not settle");
    return true;
  }
  if (settled.text == input) return false;
  if (!sameApartFromBlanks(input, settled.text)) {
    report(err, file, "formatting would change more than blanks and line breaks; left as it is");
    return true;
  }
  if (mode == FileMode::Check) {
    out.write(file.data(), file.size());
    out.put('\n');
    return true;
  }
  ReplaceResult replaced = replaceFile(file, settled.text, write);
  if (!replaced.ok) {
    report(err, file, replaced.reason);
    return true;
  }
  return false;
}

}  // namespace

int runFileMode(FileMode mode, const FormatPass& pass, const std::vector<std::string>& files,
                Writer& out, Writer& err, const WriteHook& write) {
  bool failed = false;
  for (const std::string& file : files) {
    if (handleFile(mode, pass, file, out, err, write)) failed = true;
  }
  if (!out.flush()) {
    std::string line = std::string("tagloom: writing standard output: ") + std::strerror(out.error()) + "\n";
    err.write(line.data(), line.size());
    failed = true;
  }
  err.flush();
  return failed ? 1 : 0;
}

}  // namespace tagloom
