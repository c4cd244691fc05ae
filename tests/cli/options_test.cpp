// Reading options and operands from the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"

namespace tagloom {
namespace {

using Args = std::vector<std::string>;

TEST(Options, OptionsMayStandAnywhereBeforeTheEndMarker) {
  CommandLine line = parseCommandLine({"4t", "--check", "D", "-q", "D", "D", "a.html", "--", "--diff", "-"});
  EXPECT_EQ(line.action, Action::Run);
  EXPECT_EQ(line.mode, Mode::Check);
  EXPECT_TRUE(line.quiet);
  EXPECT_EQ(line.operands, (Args{"4t", "D", "D", "D", "a.html", "--diff", "-"}));
}

TEST(Options, SettingsAndPatternsByName) {
  CommandLine line = parseCommandLine({"--units", "2n", "--indent-tags=D,span", "--break-tags", ",li",
                                       "--verbatim-tags=", "-i", "--include", "*.twig", "--include=*.html",
                                       "--exclude", "vendor", "x"});
  EXPECT_EQ(line.mode, Mode::InPlace);
  EXPECT_EQ(line.named.units, "2n");
  EXPECT_EQ(line.named.indentTags, "D,span");
  EXPECT_EQ(line.named.breakTags, ",li");
  EXPECT_EQ(line.named.verbatimTags, "");
  EXPECT_EQ(line.includes, (Args{"*.twig", "*.html"}));
  EXPECT_EQ(line.excludes, Args{"vendor"});
  EXPECT_EQ(line.operands, Args{"x"});
}

TEST(Options, ModesAndColour) {
  struct Case {
    Args args;
    Mode mode;
    ColorChoice color;
  };
  const Case cases[] = {
      {{}, Mode::Output, ColorChoice::Auto},
      {{"-i"}, Mode::InPlace, ColorChoice::Auto},
      {{"--in-place", "-i"}, Mode::InPlace, ColorChoice::Auto},
      {{"--check"}, Mode::Check, ColorChoice::Auto},
      {{"--diff", "--color=always"}, Mode::Diff, ColorChoice::Always},
      {{"--check", "--diff", "--color=never"}, Mode::Diff, ColorChoice::Never},
      {{"--diff", "--check", "--color=auto"}, Mode::Diff, ColorChoice::Auto},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.action, Action::Run) << line.problem;
    EXPECT_EQ(line.mode, c.mode);
    EXPECT_EQ(line.color, c.color);
  }
}

TEST(Options, HelpAndVersionActWhereTheyStand) {
  EXPECT_EQ(parseCommandLine({"--help"}).action, Action::Help);
  EXPECT_EQ(parseCommandLine({"4t", "-h"}).action, Action::Help);
  EXPECT_EQ(parseCommandLine({"--version", "--bogus"}).action, Action::Version);
  EXPECT_EQ(parseCommandLine({"-i", "--check", "--help"}).action, Action::UsageError);
  EXPECT_EQ(parseCommandLine({"--", "--help"}).action, Action::Run);
}

TEST(Options, UsageErrors) {
  struct Case {
    Args args;
    std::string problem;
  };
  const Case cases[] = {
      {{"-V", "4t", "D", "D", "D"}, "unknown option -V"},
      {{"4t", "D", "D", "D", "-w"}, "unknown option -w"},
      {{"-iq"}, "unknown option -iq"},
      {{"--bogus=1"}, "unknown option --bogus=1"},
      {{"--check=yes"}, "--check takes no value"},
      {{"--check", "-i"}, "--check and -i cannot be used together"},
      {{"-i", "--diff"}, "-i and --diff cannot be used together"},
      {{"--units"}, "--units needs a value"},
      {{"--units", "4t", "--units=2t"}, "--units is given more than once"},
      {{"--diff", "--color"}, "--color needs a value: --color=auto, --color=always or --color=never"},
      {{"--diff", "--color=red"}, "--color takes auto, always or never, not red"},
      {{"--check", "--color=always"}, "--color applies only to --diff"},
      {{"--include=*.html", "x"}, "--include applies only to -i, --check and --diff"},
      {{"--exclude", "x", "y"}, "--exclude applies only to -i, --check and --diff"},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.action, Action::UsageError) << c.problem;
    EXPECT_EQ(line.problem, c.problem);
    EXPECT_TRUE(line.hint);
  }
}

}  // namespace
}  // namespace tagloom
