// Formatting named files: --in-place replaces each with its settled layout,
// --check only lists the files that would change. Each file is formatted from
// a fresh state, and a failure on one file does not stop the others.
#pragma once

#include <string>
#include <vector>

#include "io/atomic_replace.h"
#include "cli/settle.h"
#include "io/writer.h"

namespace tagloom {

enum class FileMode { InPlace, Check };

// Runs `mode` over `files`, each settled with `pass` (in the program, a fresh
// run of the filter with the command line's arguments). Check mode lists the names of files that would
// change on `out`, one a line; problems go to `err` as "tagloom: FILE:
// reason". Returns 0 when every file was handled and (in check mode) none
// would change, 1 otherwise. `write` is handed to replaceFile.
int runFileMode(FileMode mode, const FormatPass& pass, const std::vector<std::string>& files,
                Writer& out, Writer& err, const WriteHook& write = {});

}  // namespace tagloom
