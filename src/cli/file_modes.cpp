// File modes over many files; see file_modes.h.
#include "cli/file_modes.h"

#include <cstring>
#include <optional>
#include <string>

#include "io/interrupt_cleanup.h"

namespace tagloom {

namespace {

void print(Writer& w, const std::string& text) { w.write(text.data(), text.size()); }

struct Counts {
  size_t changed = 0;
  size_t unchanged = 0;
  size_t failed = 0;
  size_t skipped = 0;
};

std::string closingCount(Mode mode, const Counts& counts) {
  const size_t changed = counts.changed;
  std::string line = std::to_string(changed) + (changed == 1 ? " file " : " files ") +
                     (mode == Mode::InPlace ? "reformatted, " : "would be reformatted, ") +
                     std::to_string(counts.unchanged) + " unchanged";
  if (counts.skipped > 0) line += ", " + std::to_string(counts.skipped) + " skipped";
  if (counts.failed > 0) line += ", " + std::to_string(counts.failed) + " failed";
  return line + "\n";
}

// Writes what one file's run produced and counts it: its output, and its
// failure or, in the in-place mode, its rewrite reported on the error
// stream.
void deliverOutcome(const FileJob& job, const FileItem& item, const FileOutcome& outcome, Counts& counts,
                    Writer& out, Writer& err, bool quiet) {
  if (job.mode != Mode::Check || !quiet) print(out, outcome.output);
  switch (outcome.state) {
    case FileState::Failed:
      ++counts.failed;
      // What went to standard output so far comes first, as at a terminal
      // the two streams share one screen.
      out.flush();
      print(err, "tagloom: " + labelOf(item) + ": " + outcome.problem + "\n");
      err.flush();
      break;
    case FileState::Changed:
      ++counts.changed;
      if (job.mode == Mode::InPlace && !quiet) {
        print(err, "reformatted " + item.name + "\n");
        err.flush();
      }
      break;
    case FileState::Unchanged:
      ++counts.unchanged;
      break;
    case FileState::Skipped:
      ++counts.skipped;
      if (!quiet) {
        out.flush();
        print(err, "tagloom: " + labelOf(item) + ": " + outcome.problem + "\n");
        err.flush();
      }
      break;
  }
}

// The closing count and the exit status of the run.
int finishRun(const FileJob& job, const Counts& counts, Writer& out, Writer& err, bool quiet) {
  bool outputFailed = !out.flush();
  if (outputFailed) {
    print(err, std::string("tagloom: writing standard output: ") + std::strerror(out.error()) + "\n");
  } else if (job.mode != Mode::Output && !quiet) {
    print(err, closingCount(job.mode, counts));
  }
  // A report that could not be written is trouble too: whoever reads them
  // cannot tell what happened.
  const bool reportsFailed = !err.flush();
  if (counts.failed > 0 || outputFailed || reportsFailed) return 2;
  if ((job.mode == Mode::Check || job.mode == Mode::Diff) && counts.changed > 0) return 1;
  return 0;
}

}  // namespace

int runFileMode(const FileJob& job, const std::vector<FileItem>& items, Writer& out, Writer& err, bool quiet,
                PoolSize pool) {
  std::vector<FileOutcome> outcomes(items.size());
  Counts counts;
  // An interrupted run leaves no temporary file behind.
  std::optional<InterruptCleanup> cleanup;
  if (job.mode == Mode::InPlace) cleanup.emplace();

  auto work = [&](size_t i) { outcomes[i] = processFile(job, items[i]); };
  auto deliver = [&](size_t i) {
    const FileOutcome outcome = std::move(outcomes[i]);
    deliverOutcome(job, items[i], outcome, counts, out, err, quiet);
    // Output that can no longer be written is not worth producing.
    return !(out.failed() && job.mode != Mode::InPlace);
  };
  runInOrder(items.size(), pool, work, deliver);
  return finishRun(job, counts, out, err, quiet);
}

}  // namespace tagloom
