// Formatting named files: --in-place replaces each with its settled layout,
// --check only lists the files that would change. Each file is formatted from
// a fresh state, and a failure on one file does not stop the others.
#pragma once

#include <string>
#include <vector>

#include "driver/arguments.h"
#include "driver/atomic_replace.h"
#include "driver/writer.h"

namespace tagloom {

enum class FileMode { InPlace, Check };

// Runs `mode` over `files`. Check mode lists the names of files that would
// change on `out`, one a line; problems go to `err` as "tagloom: FILE:
// reason". Returns 0 when every file was handled and (in check mode) none
// would change, 1 otherwise. `write` is handed to replaceFile.
int runFileMode(FileMode mode, const Arguments& arguments, const std::vector<std::string>& files,
                Writer& out, Writer& err, const WriteHook& write = {});

}  // namespace tagloom
