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
const Args kExisting = {"page.html", "site", "ab", "x"};

Operands read(const Args& args) {
  CommandLine line = parseCommandLine(args);
  EXPECT_EQ(line.action, Action::Run) << line.problem;
  return readOperands(line, [](const std::string& name) {
    return std::find(kExisting.begin(), kExisting.end(), name) != kExisting.end();
  });
}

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
  };
  for (const Case& c : cases) {
    Operands r = read(c.args);
    ASSERT_EQ(r.kind, OperandKind::Ready) << r.problem;
    EXPECT_EQ(r.settings.units, c.settings.units);
    EXPECT_EQ(r.settings.indentList, c.settings.indentList);
    EXPECT_EQ(r.settings.breakList, c.settings.breakList);
    EXPECT_EQ(r.settings.verbatimList, c.settings.verbatimList);
    EXPECT_EQ(r.files, c.files);
  }
}

TEST(Operands, FewerThanFourSettings) {
  for (const Args& args : {Args{}, Args{"-q"}, Args{"4t", "D", "D"}, Args{"y"}, Args{"--check", "4t", "D"}}) {
    EXPECT_EQ(read(args).kind, OperandKind::FewerThanFour) << args.size();
  }
}

TEST(Operands, WhatCouldBeGuessedWrongIsRefused) {
  struct Case {
    Args args;
    std::string problem;
  };
  const Case cases[] = {
      {{"ab", "D", "D", "D"}, "ab could be the units setting or the file of that name: write ./ab for the file, or --units ab for the setting"},
      {{"4t", "D", "D", "page.html"}, "page.html stands where the VERBATIM-TAGS setting belongs: four settings come before the files, such as 4t D D D"},
      {{"4t", "D", "site", "D", "x"}, "site stands where the BREAK-TAGS setting belongs: four settings come before the files, such as 4t D D D"},
      {{"4t", "D", "D", "-"}, "- (standard input) stands where the VERBATIM-TAGS setting belongs: four settings come before the files, such as 4t D D D"},
      {{"4t", "x", "D", "D", "D"}, "x stands where the INDENT-TAGS setting belongs: four settings come before the files, such as 4t D D D"},
      {{"--units", "2t", "4t", "D", "D", "D", "page.html"}, "the settings are given by name, so 4t would be a file, and there is none of that name; give every setting by name, or all four by position"},
      {{"4", "E", "E", "E"}, "the units setting needs two characters, such as 4t (not 4)"},
      {{"-i"}, "-i needs at least one file or folder"},
      {{"--diff", "4t", "E", "E", "E"}, "--diff needs at least one file or folder"},
      {{"-i", "-"}, "-i cannot replace standard input; without it the text goes to standard output"},
      {{"-", "page.html", "-"}, "- (standard input) can be given only once"},
  };
  for (const Case& c : cases) {
    Operands r = read(c.args);
    EXPECT_EQ(r.kind, OperandKind::UsageError) << c.problem;
    EXPECT_EQ(r.problem, c.problem);
  }
}

}  // namespace
}  // namespace tagloom
