// Micro-benchmarks of the whole filter run in memory on generated pages: the
// same markup over many lines and as one line, and script-heavy pages. They
// guide optimisation work; nothing here asserts a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "cli/arguments.h"
#include "format/formatter.h"

namespace {

// A small deterministic generator, so every run sees the same bytes.
struct Lcg {
  uint64_t state = 0x2545F4914F6CDD1Dull;
  uint32_t next() {
    // The arithmetic wraps modulo 2^64, which unsigned types define. The shift keeps the top 31
    // bits, because the low bits of such a generator repeat after short cycles.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
  uint32_t below(uint32_t n) { return next() % n; }
};

const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur",
                              "adipiscing", "elit", "sed", "do", "eiusmod", "tempor"};

// Each word costs one draw, so changing a count here or in pageBlock shifts the draws that follow
// and with them the rest of the page.
void words(std::string& out, Lcg& rng, int count) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ' ';
    // The bound is the length of kWords; the two must change together, or the index runs past the
    // table or misses words.
    out += kWords[rng.below(12)];
  }
}

// One block of a typical documentation page: nested lists and tables, links,
// a comment, a verbatim block, a script and a server block.
void pageBlock(std::string& out, Lcg& rng) {
  out += "<div class=\"section\" id=\"s";
  out += std::to_string(rng.next() % 100000);
  out += "\">\n  <h2>";
  words(out, rng, 3);
  out += "</h2>\n  <p>";
  words(out, rng, 20);
  out += " <a href=\"page.html#x\">";
  words(out, rng, 2);
  out += "</a> ";
  words(out, rng, 10);
  out += "</p>\n  <!-- ";
  words(out, rng, 4);
  out += " -->\n  <ul>\n";
  for (uint32_t i = 0, n = 2 + rng.below(4); i < n; ++i) {
    out += "    <li><code>";
    words(out, rng, 1);
    out += "</code> ";
    words(out, rng, 6);
    out += "</li>\n";
  }
  out += "  </ul>\n  <table border=\"1\">\n";
  for (uint32_t r = 0, n = 1 + rng.below(3); r < n; ++r) {
    out += "    <tr><td>";
    words(out, rng, 2);
    out += "</td><td>";
    words(out, rng, 3);
    out += "</td></tr>\n";
  }
  out += "  </table>\n  <pre>\n  int x = 1;\n    return x;\n  </pre>\n";
  out += "  <script type=\"text/javascript\">\n    function f(a) { if (a) { return a + 1; } else { return 0; } }\n"
         "    var x = f(2); for (var i = 0; i < 3; i++) { x += i; }\n  </script>\n";
  out += "  <?php if ($a) { echo \"<b>\" . $a . \"</b>\"; } ?>\n</div>\n";
}

// Whole blocks are added until the size is reached, so the result runs over by up to a block and
// the closing tags. The generator starts afresh on each call, so equal sizes give equal pages.
std::string page(size_t bytes) {
  Lcg rng;
  std::string out = "<html>\n<head><title>t</title></head>\n<body>\n";
  while (out.size() < bytes) pageBlock(out, rng);
  out += "</body>\n</html>\n";
  return out;
}

// Only the newlines go: the indentation after them stays, so the text is slightly smaller than the
// page it came from. One newline is put back to end the single line.
std::string withoutNewlines(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\n') out += c;
  out += '\n';
  return out;
}

std::string scriptPage(size_t bytes) {
  std::string out = "<script>\n";
  while (out.size() < bytes)
    out += "function g(a, b) { var s = \"}{;\"; if (a < b) { return a; } while (b) { b--; } return b; }\n";
  out += "</script>\n";
  return out;
}

void run(benchmark::State& state, const std::string& input) {
  const tagloom::Arguments arguments{"4t", "D", "D", "D"};
  for (auto _ : state) {
    // The settings are built inside the timed loop, so their cost counts too, and weighs most on
    // the smallest input.
    std::string out = tagloom::formatString(tagloom::settingsFrom(arguments), input);
    benchmark::DoNotOptimize(out.data());
  }
  // Throughput is counted in input bytes, so added indentation does not inflate it.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.size()));
}

void BM_PageManyLines(benchmark::State& state) {
  // The static is built on the first call and kept when the library calls the function again to
  // settle its iteration count. It keeps that first size, so this works for one Arg per benchmark.
  static const std::string input = page(static_cast<size_t>(state.range(0)));
  run(state, input);
}

void BM_PageOneLine(benchmark::State& state) {
  static const std::string input = withoutNewlines(page(static_cast<size_t>(state.range(0))));
  run(state, input);
}

void BM_ScriptManyLines(benchmark::State& state) {
  static const std::string input = scriptPage(static_cast<size_t>(state.range(0)));
  run(state, input);
}

void BM_TinyPage(benchmark::State& state) {
  static const std::string input = "<p>Hello, world</p>\n";
  run(state, input);
}

}  // namespace

BENCHMARK(BM_PageManyLines)->Arg(1 << 20);
BENCHMARK(BM_PageOneLine)->Arg(1 << 20);
BENCHMARK(BM_ScriptManyLines)->Arg(1 << 20);
// Takes no Arg, since its function does not read state.range.
BENCHMARK(BM_TinyPage);

BENCHMARK_MAIN();
