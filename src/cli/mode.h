// What a run does with its files: the one choice the options make and the
// file modes carry out.
#pragma once

namespace tagloom {

enum class Mode {
  Output,   // the formatted text to standard output
  InPlace,  // -i, --in-place: replace each file with its settled layout
  Check,    // --check: list the files whose layout would change
  Diff,     // --diff: show what --in-place would change
};

}  // namespace tagloom
