// One file's work; see file_job.h.
#include "cli/file_job.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "cli/blank_check.h"
#include "cli/diff_name.h"
#include "cli/unified_diff.h"
#include "io/path_info.h"
#include "io/read_file.h"

namespace tagloom {

namespace {

FileOutcome failed(std::string problem) {
  FileOutcome outcome;
  outcome.state = FileState::Failed;
  outcome.problem = std::move(problem);
  return outcome;
}

bool looksBinary(const std::string& input) {
  return std::memchr(input.data(), 0, std::min(input.size(), kBinaryProbeBytes)) != nullptr;
}

std::string nameInDiff(const std::string& name) {
  if (!leavesWorkingFolder(name)) return diffPathName(name, {}, {});
  return diffPathName(name, absolutePath(name), absolutePath("."));
}

// `file` is the file open for InPlace, else null.
FileOutcome settleAndDecide(const FileJob& job, const FileItem& item, const std::string& input, InPlaceFile* file) {
  FileOutcome outcome;
  const FormatPass& pass = item.pass ? *item.pass : job.pass;
  if (item.found() && looksBinary(input)) {
    outcome.state = FileState::Skipped;
    outcome.problem = "skipped: not text (a NUL byte in its first 8 KB)";
    return outcome;
  }
  if (job.mode == Mode::Output) {
    outcome.output = pass(input);
    return outcome;
  }
  // Most files a check meets are laid out already: their pass is compared
  // with them as it goes, and no copy of them is held.
  if (pass.leavesAsIs(input)) return outcome;
  SettleResult settled = settleLayout(input, pass);
  if (!settled.settled) return failed("layout does not settle");
  if (settled.text == input) return outcome;
  if (!sameApartFromBlanks(input, settled.text)) {
    return failed("formatting would change more than blanks and line breaks; left as it is");
  }
  outcome.state = FileState::Changed;
  switch (job.mode) {
    case Mode::Check:
      outcome.output = item.name + "\n";
      break;
    case Mode::Diff:
      outcome.output = unifiedDiff(input, settled.text, nameInDiff(item.name), job.color);
      break;
    case Mode::InPlace:
      if (job.beforeReplace) job.beforeReplace(item);
      if (ReplaceResult replaced = file->replace(settled.text, job.replace); !replaced.ok) {
        return failed(replaced.reason);
      }
      break;
    case Mode::Output:
      break;
  }
  return outcome;
}

// The file is opened once, and read and replaced through that descriptor.
FileOutcome inPlace(const FileJob& job, const FileItem& item) {
  if (job.beforeOpen) job.beforeOpen(item);
  InPlaceFile file;
  // A file named as it is may sit behind links in the path the user gave,
  // but is not one itself.
  const size_t walkedFrom = item.below != std::string::npos ? item.below : item.name.rfind('/') + 1;
  if (ReplaceResult opened = file.open(item.name, walkedFrom, item.seen); !opened.ok) return failed(opened.reason);
  std::string input;
  if (int error = file.read(input); error != 0) return failed(std::strerror(error));
  return settleAndDecide(job, item, input, &file);
}

}  // namespace

std::string labelOf(const FileItem& item) { return item.standardInput ? "standard input" : item.name; }

FileOutcome processFile(const FileJob& job, const FileItem& item) {
  if (!item.problem.empty()) return failed(item.problem);
  try {
    if (item.standardInput) return settleAndDecide(job, item, job.standardInput, nullptr);
    if (job.mode == Mode::InPlace) return inPlace(job, item);
    std::string input;
    if (int error = readWholeFile(item.name, input); error != 0) return failed(std::strerror(error));
    return settleAndDecide(job, item, input, nullptr);
  } catch (const std::bad_alloc&) {
    // A file larger than the memory granted is left alone; the others go on.
    return failed(std::strerror(ENOMEM));
  }
}

}  // namespace tagloom
