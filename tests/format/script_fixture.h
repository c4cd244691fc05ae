// A run that has just entered a script element or server block inside
// `depth` div elements, as a page would lead into it, so the script layout
// can be checked on the lines that follow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/formatter.h"

namespace tagloom::test {

struct ScriptRun {
  explicit ScriptRun(const std::string& units = "4t", MarkupState kind = MarkupState::Script, int64_t depth = 1,
                     const std::string& verbatimList = "D", int64_t baseIndent = 0)
      : settings(Settings::fromArguments(units, "D", "D", verbatimList)), formatter(settings, writer) {
    std::string lead;
    for (int64_t level = 0; level < depth; ++level) lead += "<div>\n";
    lead += kind == MarkupState::Server ? "<?\n" : "<script>\n";
    formatter.formatText(std::string(static_cast<size_t>(baseIndent), ' ') + lead);
    writer.flush();
  }

  // Lays out `lines` and returns the output they produced.
  std::string feed(std::string_view lines) {
    writer.flush();
    output.clear();
    formatter.formatText(lines);
    writer.flush();
    return output;
  }

  const LayoutState& state() const { return formatter.state(); }
  LayoutState& state() { return formatter.state(); }

  Settings settings;
  std::string output;
  StringSink sink{output};
  Writer writer{sink};
  Formatter formatter;
};

// Script lines at markup level 1 with the given units.
inline std::string script(std::string_view lines, const std::string& units = "4t") {
  ScriptRun run(units);
  return run.feed(lines);
}

}  // namespace tagloom::test
