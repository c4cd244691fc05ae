// Writes the fuzzer's seed corpus: the bundled example pages, the inputs of
// the whole-document tests (with their own arguments, with LF and with CR LF
// line ends) and generated broken pages, each under several argument sets.
// Same files on every run.
//
//   tagloom_fuzz_corpus OUTPUT-DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "reliability/document_generator.h"
#include "reliability/whitespace_invariant.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using tagloom::Arguments;

constexpr uint64_t kCorpusSeed = 1;
constexpr uint64_t kGeneratedDocuments = 300;

// The k-th entry of the property test's table of argument sets.
Arguments tableArguments(size_t k) {
  using tagloom::test::kInvariantLists;
  using tagloom::test::kInvariantUnits;
  constexpr size_t n = std::size(kInvariantLists);
  // Dividing by 1, 3, 5 and 7 makes the fields change at different rates, so the entries mix the
  // lists. For k = 16 the list indexes are 5, 3 and 2, each modulo n.
  return Arguments{std::string(kInvariantUnits[k % std::size(kInvariantUnits)]),
                   std::string(kInvariantLists[k / 3 % n]), std::string(kInvariantLists[k / 5 % n]),
                   std::string(kInvariantLists[k / 7 % n])};
}

class CorpusWriter {
 public:
  explicit CorpusWriter(fs::path dir) : dir_(std::move(dir)) {}
  bool add(const Arguments& arguments, std::string_view document) {
    char name[32];
    // The number advances even when the write fails, so the names depend only on the order of the
    // calls.
    std::snprintf(name, sizeof name, "seed-%05zu", count_++);
    // Binary mode, so that no platform rewrites the line ends in the bytes.
    std::ofstream out(dir_ / name, std::ios::binary);
    const std::string bytes = tagloom::fuzz::encodeFuzzInput(arguments, document);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
  }
  size_t count() const { return count_; }

 private:
  fs::path dir_;
  size_t count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-DIR\n", argv[0]);
    return 2;
  }
  const fs::path dir = argv[1];
  // Files already in the folder stay; those with the same seed number are overwritten.
  fs::create_directories(dir);
  CorpusWriter corpus(dir);
  bool ok = true;

  // Runs on through the example pages and the generated documents, so the first page takes entries
  // 0 to 5 and the second 6 to 11.
  size_t k = 0;
  for (const fs::path& page : tagloom::test::inputDocuments(TAGLOOM_EXAMPLES)) {
    const std::string text = tagloom::test::readFile(page);
    // The &= still calls add after an earlier failure, where && would skip it; the failure shows
    // in the exit status at the end.
    ok &= corpus.add(Arguments{"4t", "D", "D", "D"}, text);
    for (size_t i = 0; i < 6; ++i) ok &= corpus.add(tableArguments(k++), text);
  }
  for (const fs::path& doc : tagloom::test::inputDocuments(fs::path(TAGLOOM_TEST_DATA) / "documents")) {
    Arguments arguments{"4t", "D", "D", "D"};
    fs::path argsFile = doc;
    argsFile.replace_extension(".args");
    if (fs::exists(argsFile)) {
      std::istringstream words(tagloom::test::readFile(argsFile));
      // A file with fewer than four words leaves the remaining settings at their defaults, as an
      // extraction that finds no more text does not touch its string.
      words >> arguments.units >> arguments.indentList >> arguments.breakList >> arguments.verbatimList;
    }
    const std::string text = tagloom::test::readFile(doc);
    ok &= corpus.add(arguments, text);
    ok &= corpus.add(arguments, tagloom::test::withCrLf(text));
  }
  for (uint64_t i = 0; i < kGeneratedDocuments; ++i) {
    ok &= corpus.add(tableArguments(k++), tagloom::test::generateDocument(kCorpusSeed, i));
  }
  if (!ok) {
    std::fprintf(stderr, "%s: could not write the corpus to %s\n", argv[0], dir.c_str());
    return 1;
  }
  std::printf("%zu seed inputs written to %s\n", corpus.count(), dir.c_str());
  return 0;
}
