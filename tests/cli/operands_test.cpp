// Telling the positional settings from file names, with a file system made of
// a list of names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/operands.h"

namespace tagloom {
namespace {

using Args = std::vector<std::string>;

// The names that exist in the pretend file system.
const Args kExisting = {"page.html", "site", "ab", "x", "3t", ".", "..", "./", "en"};

// Runs both stages: parseCommandLine takes the options out, then readOperands sorts what is left
// into settings and files. The check on the action does not stop the helper, so a line that fails
// to parse still goes on to the second stage.
Operands read(const Args& args) {
  CommandLine line = parseCommandLine(args);
  EXPECT_EQ(line.action, Action::Run) << line.problem;
  // Names are compared letter for letter, so . and ./ each need their own entry in the list.
  return readOperands(line, [](const std::string& name) {
    return std::find(kExisting.begin(), kExisting.end(), name) != kExisting.end();
  });
}

// An operand that exists is not read as units: 3t looks like a units value, but it is in the list,
// so 3t page.html gives two files and the default 4t. In 4 E E E the first operand has only one
// character, so it cannot be units and all four become files.
TEST(Operands, SettingsByPositionOrByNameOrDefaults) {
  struct Case {
    Args args;
    Arguments settings;
    Args files;
  };
  const Case cases[] = {
      {{"4t", "D", "D", "D"}, {"4t", "D", "D", "D"}, {}},
      {{"2n", "D,span", ",li", ",pre", "page.html", "missing.html"}, {"2n", "D,span", ",li", ",pre"}, {"page.html", "missing.html"}},
      {{"T4", "D", "D", "D", "-"}, {"T4", "D", "D", "D"}, {"-"}},
      {{"page.html"}, {"4t", "D", "D", "D"}, {"page.html"}},
      {{"missing.html", "site"}, {"4t", "D", "D", "D"}, {"missing.html", "site"}},
      {{"-", "page.html"}, {"4t", "D", "D", "D"}, {"-", "page.html"}},
      {{"--units", "2t"}, {"2t", "D", "D", "D"}, {}},
      {{"--break-tags=,li", "--units=tt", "ab"}, {"tt", "D", ",li", "D"}, {"ab"}},
      {{"-i", "page.html"}, {"4t", "D", "D", "D"}, {"page.html"}},
      {{"--check", "site", "--", "-x.html"}, {"4t", "D", "D", "D"}, {"site", "-x.html"}},
      // What exists is a file, whatever its name.
      {{"--check", "."}, {"4t", "D", "D", "D"}, {"."}},
      {{"-i", "..", "./"}, {"4t", "D", "D", "D"}, {"..", "./"}},
      {{"3t", "page.html"}, {"4t", "D", "D", "D"}, {"3t", "page.html"}},
      {{"ab", "page.html"}, {"4t", "D", "D", "D"}, {"ab", "page.html"}},
      {{"en", "x"}, {"4t", "D", "D", "D"}, {"en", "x"}},
      // What is no units value is a file too, even when it names nothing.
      {{"js"}, {"4t", "D", "D", "D"}, {"js"}},
      {{"--check", "en", "ui"}, {"4t", "D", "D", "D"}, {"en", "ui"}},
      {{"4", "E", "E", "E"}, {"4t", "D", "D", "D"}, {"4", "E", "E", "E"}},
      {{"tt", "D", "D", "D", "3t"}, {"tt", "D", "D", "D"}, {"3t"}},
      // Four operands or more keep the historical reading of any two characters.
      {{"nn", "D", "D", "D"}, {"nn", "D", "D", "D"}, {}},
      {{"aZ", "D", ",li", "D", "page.html"}, {"aZ", "D", ",li", "D"}, {"page.html"}},
  };
  for (const Case& c : cases) {
    Operands r = read(c.args);
    // Fatal, because the settings and files of a refused row mean nothing; the test ends here and
    // shows the reason.
    ASSERT_EQ(r.kind, OperandKind::Ready) << r.problem;
    EXPECT_EQ(r.settings.units, c.settings.units);
    EXPECT_EQ(r.settings.indentList, c.settings.indentList);
    EXPECT_EQ(r.settings.breakList, c.settings.breakList);
    EXPECT_EQ(r.settings.verbatimList, c.settings.verbatimList);
    EXPECT_EQ(r.files, c.files);
  }
}

// Too few settings is a kind of its own, not a usage error. 4t D D reads as the start of four
// settings, unlike page.html alone, which is ready with the defaults.
TEST(Operands, FewerThanFourSettings) {
  for (const Args& args : {Args{}, Args{"-q"}, Args{"4t", "D", "D"}, Args{"2n"}, Args{"--check", "4t", "D"}}) {
    EXPECT_EQ(read(args).kind, OperandKind::FewerThanFour) << args.size();
  }
}

// An existing name in the place of a tag list is refused rather than guessed at. In 4t D site D x
// the third place belongs to BREAK-TAGS, so the message names site and that setting. Messages are
// compared in full, so rewording one means changing its rows.
TEST(Operands, WhatCouldBeGuessedWrongIsRefused) {
  struct Case {
    Args args;
    std::string problem;
  };
  const Case cases[] = {
      {{"4t", "D", "D", "page.html"}, "page.html stands where the VERBATIM-TAGS setting belongs: four settings come before the files, such as 4t D D D"},
      {{"4t", "D", "site", "D", "x"}, "site stands where the BREAK-TAGS setting belongs: four settings come before the files, such as 4t D D D"},
      {{"4t", "D", "D", "-"}, "- (standard input) stands where the VERBATIM-TAGS setting belongs: four settings come before the files, such as 4t D D D"},
      {{"4t", "x", "D", "D", "D"}, "x stands where the INDENT-TAGS setting belongs: four settings come before the files, such as 4t D D D"},
      {{"--units", "2t", "4t", "D", "D", "D", "page.html"}, "4t is no file or folder, and settings by position cannot go with settings by name: give every setting by name (--units 4t)"},
      // Settings written after the files: one hint, not an error for each.
      {{"page.html", "2t", "D,span", "D", "D"}, "2t is no file or folder: settings by position come before the files, as in tagloom 2t D,span D D FILE..., or go by name anywhere (--units 2t)"},
      {{"--check", "site", "tt"}, "tt is no file or folder: settings by position come before the files, as in tagloom tt FILE..., or go by name anywhere (--units tt)"},
      {{"-i"}, "-i needs at least one file or folder"},
      {{"--diff", "4t", "E", "E", "E"}, "--diff needs at least one file or folder"},
      {{"-i", "-"}, "-i cannot replace standard input; without it the text goes to standard output"},
      {{"-", "page.html", "-"}, "- (standard input) can be given only once"},
  };
  for (const Case& c : cases) {
    Operands r = read(c.args);
    // Not fatal, so a wrong kind still shows the message that came with it, and the later rows
    // still run.
    EXPECT_EQ(r.kind, OperandKind::UsageError) << c.problem;
    EXPECT_EQ(r.problem, c.problem);
  }
}

}  // namespace
}  // namespace tagloom
