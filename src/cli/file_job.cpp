// One file's work; see file_job.h.
#include "cli/file_job.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "cli/blank_check.h"
#include "io/path_info.h"
#include "io/read_file.h"
#include "cli/unified_diff.h"

namespace tagloom {

namespace {

FileOutcome failed(std::string problem) {
  FileOutcome outcome;
  outcome.state = FileState::Failed;
  outcome.problem = std::move(problem);
  return outcome;
}

FileOutcome settleAndDecide(const FileJob& job, const FileItem& item, const std::string& input) {
  FileOutcome outcome;
  if (job.mode == Mode::Output) {
    outcome.output = job.pass(input);
    return outcome;
  }
  SettleResult settled = settleLayout(input, job.pass);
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
      outcome.output = unifiedDiff(input, settled.text, item.name, job.color);
      break;
    case Mode::InPlace:
      if (ReplaceResult replaced = replaceFile(item.name, settled.text, job.write); !replaced.ok) {
        return failed(replaced.reason);
      }
      break;
    case Mode::Output:
      break;
  }
  return outcome;
}

}  // namespace

std::string labelOf(const FileItem& item) { return item.standardInput ? "standard input" : item.name; }

FileOutcome processFile(const FileJob& job, const FileItem& item) {
  if (!item.problem.empty()) return failed(item.problem);
  try {
    if (item.standardInput) return settleAndDecide(job, item, job.standardInput);
    if (job.mode == Mode::InPlace) {
      // Only regular files can be replaced; looking first also keeps a FIFO
      // from blocking the run.
      PathInfo info = inspectPath(item.name);
      if (info.error != 0) return failed(std::strerror(info.error));
      if (info.kind != PathKind::File) return failed("not a regular file");
    }
    std::string input;
    if (int error = readWholeFile(item.name, input); error != 0) return failed(std::strerror(error));
    return settleAndDecide(job, item, input);
  } catch (const std::bad_alloc&) {
    // A file larger than the memory granted is left alone; the others go on.
    return failed(std::strerror(ENOMEM));
  }
}

}  // namespace tagloom
