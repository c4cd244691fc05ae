// The work on one file, done on a worker thread: read it, lay it out, and
// decide what the file mode does with it. Nothing is printed here; the
// outcome says what to print, so that output can be printed in order.
#pragma once

#include <functional>
#include <string>

#include "io/atomic_replace.h"
#include "cli/file_walk.h"
#include "cli/mode.h"
#include "cli/settle.h"

namespace tagloom {

enum class FileState { Unchanged, Changed, Failed, Skipped };

// A file found in a folder walk is taken for binary, and skipped, when a NUL
// byte stands in its first this many bytes.
inline constexpr size_t kBinaryProbeBytes = 8192;

struct FileOutcome {
  FileState state = FileState::Unchanged;
  std::string output;   // for standard output: the text, the name or the diff
  std::string problem;  // Failed: why, for "tagloom: NAME: problem"; Skipped: the note
};

struct FileJob {
  Mode mode = Mode::Output;       // Output: one pass, no settling
  FormatPass pass;            // one whole pass of the filter, for the items that bring none
  bool color = false;         // Diff: colour codes
  ReplaceHooks replace;       // InPlace: handed to the replacement
  std::string standardInput;  // the text of "-", read beforehand
  // InPlace, for tests that change the disk while a run goes on: called
  // between the walk and the opening of each file, and between its reading
  // and its replacement.
  std::function<void(const FileItem&)> beforeOpen;
  std::function<void(const FileItem&)> beforeReplace;
};

// What messages call a file: "standard input" for "-".
std::string labelOf(const FileItem& item);

// Safe to call from several threads at once: each call lays out its file with
// fresh formatter states of its own.
FileOutcome processFile(const FileJob& job, const FileItem& item);

}  // namespace tagloom
