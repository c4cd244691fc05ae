// A run that starts inside a script element or server block, the way the
// markup formatter leaves the state after a script start tag or a "<?"
// opener, so the script layout can be checked line by line on its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "driver/filter.h"
#include "driver/formatter_state.h"

namespace tagloom::test {

struct ScriptRun {
  explicit ScriptRun(const std::string& units = "4t", int32_t kind = MS_SCRIPT, int64_t depth = 1,
                     const std::string& verbatimList = "D")
      : sink(output), writer(sink), state(writer) {
    applyArguments(state, Arguments{units, "D", "D", verbatimList});
    state.firstLine = false;  // the lines fed carry no base indentation
    state.markupState = kind;
    state.depth = depth;
  }

  // Lays out `lines` and returns the output they produced.
  std::string feed(std::string_view lines) {
    output.clear();
    formatText(state, lines);
    writer.flush();
    return output;
  }

  std::string output;
  StringSink sink;
  Writer writer;
  FormatterState state;
};

// Script lines at markup level 1 with the given units.
inline std::string script(std::string_view lines, const std::string& units = "4t") {
  ScriptRun run(units);
  return run.feed(lines);
}

}  // namespace tagloom::test
