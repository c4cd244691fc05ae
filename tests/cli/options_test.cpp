// Reading options and positional arguments from the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"

namespace tagloom {
namespace {

using Args = std::vector<std::string>;

TEST(Options, WithoutOptionsTheFourArgumentsAreTheFilter) {
  CommandLine line = parseCommandLine({"4t", "D", "D,span", ",pre", "--check", "extra"});
  EXPECT_EQ(line.action, Action::Filter);
  EXPECT_EQ(line.arguments.units, "4t");
  EXPECT_EQ(line.arguments.breakList, "D,span");
  EXPECT_EQ(line.arguments.verbatimList, ",pre");
  EXPECT_TRUE(line.files.empty());  // arguments after the fourth are ignored

  // A units argument beginning with a single "-" other than -h and -i is
  // still a units argument.
  EXPECT_EQ(parseCommandLine({"-x", "D", "D", "D"}).action, Action::Filter);
}

TEST(Options, FewerThanFourArgumentsShowTheBanner) {
  for (const Args& args : {Args{}, Args{"4t"}, Args{"4t", "D", "D"}, Args{"-x"}}) {
    EXPECT_EQ(parseCommandLine(args).action, Action::Banner);
  }
}

TEST(Options, HelpAndVersionActWhereTheyStand) {
  EXPECT_EQ(parseCommandLine({"--help"}).action, Action::Help);
  EXPECT_EQ(parseCommandLine({"-h", "4t"}).action, Action::Help);
  EXPECT_EQ(parseCommandLine({"--version"}).action, Action::Version);
  EXPECT_EQ(parseCommandLine({"-i", "--help"}).action, Action::Help);
  EXPECT_EQ(parseCommandLine({"--bogus", "--help"}).action, Action::UsageError);
}

TEST(Options, FileModesTakeTheFilesAfterTheFourArguments) {
  CommandLine line = parseCommandLine({"--in-place", "2n", "D", "D", "D", "a.html", "b.php"});
  EXPECT_EQ(line.action, Action::InPlace);
  EXPECT_EQ(line.arguments.units, "2n");
  EXPECT_EQ(line.files, (Args{"a.html", "b.php"}));

  line = parseCommandLine({"-i", "-i", "4t", "D", "D", "D", "-h"});
  EXPECT_EQ(line.action, Action::InPlace);
  EXPECT_EQ(line.files, Args{"-h"});  // after the four arguments, a file name

  line = parseCommandLine({"--check", "4t", "D", "D", "D", "x"});
  EXPECT_EQ(line.action, Action::Check);
  EXPECT_EQ(line.files, Args{"x"});
}

TEST(Options, UsageErrors) {
  struct Case {
    Args args;
    std::string problem;
    bool hint;
  };
  const Case cases[] = {
      {{"--bogus", "4t", "D", "D", "D"}, "unknown option --bogus", true},
      {{"--", "4t", "D", "D", "D"}, "unknown option --", true},
      {{"--in-place", "4t", "D", "D", "D"}, "--in-place needs the four arguments and then at least one file", true},
      {{"-i", "a.html"}, "-i needs the four arguments and then at least one file", true},
      {{"--check"}, "--check needs the four arguments and then at least one file", true},
      {{"--check", "-i", "4t", "D", "D", "D", "x"}, "--check and -i cannot be used together", true},
      {{"4", "D", "D", "D"}, "the units argument needs two characters, such as 4t", false},
      {{"--check", "", "D", "D", "D", "x"}, "the units argument needs two characters, such as 4t", false},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.action, Action::UsageError) << c.problem;
    EXPECT_EQ(line.problem, c.problem);
    EXPECT_EQ(line.hint, c.hint) << c.problem;
  }
}

}  // namespace
}  // namespace tagloom
