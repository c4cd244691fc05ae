// A formatting context over a line held by the test, its output going to a
// string, for tests that drive the helpers and scanners directly instead of
// running the whole filter.
#pragma once

#include <string>

#include "format/context.h"
#include "format/text.h"

namespace tagloom::test {

struct ContextFixture {
  explicit ContextFixture(const std::string& units = "4t", const std::string& verbatimList = "D")
      : settings(Settings::fromArguments(units, "D", "D", verbatimList)) {}

  // Makes `text` the current line, trimmed as the run loop trims it; returns
  // the start of the trimmed rest.
  const char* setLine(const std::string& text) {
    line = text;
    return lineContext.begin(line.data(), line.data() + line.size());
  }
  std::string written() {
    writer.flush();
    return output;
  }

  Settings settings;
  LayoutState state;
  LineContext lineContext;
  std::string output;
  StringSink sink{output};
  Writer writer{sink};
  FormatContext context{settings, state, lineContext, writer};
  std::string line;
};

}  // namespace tagloom::test
