// A formatter state whose output goes to a string, for tests that drive the
// helpers and scanners directly instead of running the whole filter.
#pragma once

#include <string>

#include "driver/formatter_state.h"

namespace tagloom::test {

struct StateFixture {
  std::string output;
  StringSink sink{output};
  Writer writer{sink};
  FormatterState state{writer};
};

}  // namespace tagloom::test
