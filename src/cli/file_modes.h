// Running a file mode over many files, laid out in parallel each from a fresh
// state; what each one prints comes out in the order the files were given, and
// a failure on one file does not stop the others.
#pragma once

#include <vector>

#include "cli/file_job.h"
#include "cli/file_walk.h"
#include "cli/worker_pool.h"
#include "io/writer.h"

namespace tagloom {

// Runs `job` over `items`, printing on `out` and `err` (both flushed at the
// end). Reports: in place, "reformatted NAME" for each file changed; check,
// the names of the files that would change on `out`; all but output, a
// closing count. `quiet` leaves out every report, but not problems, diffs or
// formatted text. Returns the exit status: 2 when anything failed (a file,
// or writing `out` or `err`), else 1 when Check or Diff found a file to
// change, else 0. In place, SIGINT, SIGTERM and SIGHUP remove the temporary
// file of a replacement under way before the program ends.
int runFileMode(const FileJob& job, const std::vector<FileItem>& items, Writer& out, Writer& err, bool quiet,
                PoolSize pool = {});

}  // namespace tagloom
