// libFuzzer target: any bytes become four arguments and a document (see
// fuzz_input.h), the document is formatted in memory, and the run aborts when
// anything but whitespace changed, when a literal of a script or server
// block (string, template literal, regular expression, heredoc) does not
// hold the input's own bytes, blanks and carriage returns included, or when
// a line ends in a blank that is not a literal's. Memory and
// undefined-behaviour faults are caught by the sanitizers the target is built
// with.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/arguments.h"
#include "format/formatter.h"
#include "fuzz_input.h"
#include "reliability/literal_check.h"
#include "reliability/whitespace_invariant.h"

namespace {

// Indentation grows with depth and is written before every line, and the
// first line's own indentation before every line too, so a few kilobytes of
// input can make megabytes of blanks. Coverage counters reward ever longer
// runs of them and the search would drift there and crawl. Such inputs are
// still checked, but kept out of the corpus.
constexpr size_t kMaxKeptOutput = size_t{64} << 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tagloom::fuzz::FuzzInput in = tagloom::fuzz::decodeFuzzInput(data, size);
  tagloom::LiteralLog literals;
  const std::string output = tagloom::formatString(tagloom::settingsFrom(in.arguments), in.document, &literals);
  const char* fault = nullptr;
  if (!tagloom::test::keepsAllButWhitespace(in.document, output)) {
    fault = "more than whitespace changed";
  } else if (const std::string literal = tagloom::test::literalFault(literals, in.document, output); !literal.empty()) {
    fault = "the bytes of a literal changed";
    std::fprintf(stderr, "tagloom fuzzer: %s\n", literal.c_str());
  } else if (const std::string blank = tagloom::test::trailingBlankFault(literals, in.document, output);
             !blank.empty()) {
    fault = "a line ends in a blank outside a literal";
    std::fprintf(stderr, "tagloom fuzzer: %s\n", blank.c_str());
  }
  if (fault != nullptr) {
    std::fprintf(stderr, "tagloom fuzzer: %s with arguments [%s] [%s] [%s] [%s]\n", fault,
                 in.arguments.units.c_str(), in.arguments.indentList.c_str(), in.arguments.breakList.c_str(),
                 in.arguments.verbatimList.c_str());
    std::abort();
  }
  return output.size() > kMaxKeptOutput ? -1 : 0;  // -1: not added to the corpus
}
