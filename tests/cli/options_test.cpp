// Reading options and operands from the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"

namespace tagloom {
namespace {

using Args = std::vector<std::string>;

// Options are taken out from between the operands, which keep their order. After -- nothing is an
// option: --diff becomes an operand, so the mode stays Check, and the marker itself is dropped.
TEST(Options, OptionsMayStandAnywhereBeforeTheEndMarker) {
  CommandLine line = parseCommandLine({"4t", "--check", "D", "-q", "D", "D", "a.html", "--", "--diff", "-"});
  EXPECT_EQ(line.action, Action::Run);
  EXPECT_EQ(line.mode, Mode::Check);
  EXPECT_TRUE(line.quiet);
  EXPECT_EQ(line.operands, (Args{"4t", "D", "D", "D", "a.html", "--diff", "-"}));
}

// A value may be the next argument or follow an =, and both forms end in the same field.
TEST(Options, SettingsAndPatternsByName) {
  CommandLine line = parseCommandLine({"--units", "2n", "--indent-tags=D,span", "--break-tags", ",li",
                                       "--verbatim-tags=", "-i", "--include", "*.twig", "--include=*.html",
                                       "--exclude", "vendor", "x"});
  EXPECT_EQ(line.mode, Mode::InPlace);
  EXPECT_EQ(line.named.units, "2n");
  EXPECT_EQ(line.named.indentTags, "D,span");
  EXPECT_EQ(line.named.breakTags, ",li");
  // An = with nothing after it gives an empty value, and that counts as given: the usage errors
  // below refuse a second --verbatim-tags after it.
  EXPECT_EQ(line.named.verbatimTags, "");
  // Patterns add up in the order written, whichever form they came in; --units, by contrast, is
  // refused when repeated.
  EXPECT_EQ(line.includes, (Args{"*.twig", "*.html"}));
  EXPECT_EQ(line.excludes, Args{"vendor"});
  EXPECT_EQ(line.operands, Args{"x"});
}

// --diff wins over --check in either order, while the usage errors below refuse -i together with
// either. --color without a value means always, and the last --color counts, so never followed by
// a bare --color ends as Always.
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
      {{"--diff", "--color"}, Mode::Diff, ColorChoice::Always},
      {{"--color=never", "--diff", "--color"}, Mode::Diff, ColorChoice::Always},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.action, Action::Run) << line.problem;
    EXPECT_EQ(line.mode, c.mode);
    EXPECT_EQ(line.color, c.color);
  }
}

// In a bundle, j takes the rest of its argument as the value or, when nothing is left, the next
// argument: -qj4 gives 4 and -ij 16 gives 16. A repeated job count is no error; --jobs 2 -j 5
// leaves 5.
TEST(Options, ShortOptionsBundleAndTakeTheirValueAttachedOrNext) {
  struct Case {
    Args args;
    Mode mode;
    bool quiet;
    // 0 is what the parser leaves when no count was given; as a typed value it is refused, so the
    // two cannot be confused.
    unsigned jobs;
    Args operands;
  };
  const Case cases[] = {
      {{"-iq", "a"}, Mode::InPlace, true, 0, {"a"}},
      {{"-qi", "-j", "3", "a"}, Mode::InPlace, true, 3, {"a"}},
      {{"-qj4", "a"}, Mode::Output, true, 4, {"a"}},
      {{"-ij", "16", "a"}, Mode::InPlace, false, 16, {"a"}},
      {{"--jobs=1", "--check", "a"}, Mode::Check, false, 1, {"a"}},
      {{"--jobs", "2", "-j", "5", "a"}, Mode::Output, false, 5, {"a"}},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.args);
    ASSERT_EQ(line.action, Action::Run) << line.problem;
    EXPECT_EQ(line.mode, c.mode);
    EXPECT_EQ(line.quiet, c.quiet);
    EXPECT_EQ(line.jobs, c.jobs);
    EXPECT_EQ(line.operands, c.operands);
  }
  EXPECT_EQ(parseCommandLine({"-qh"}).action, Action::Help);
}

// Tag lists by name: the leading comma is optional, names are folded to lower
// case, empty entries are dropped, and a first D is the default list.
TEST(Options, NamedTagListsAreBroughtToThePlainForm) {
  struct Case {
    std::string value;
    std::string list;
  };
  // For Div,,SPAN, the empty entries go, the names fold to div and span, and a comma is put in
  // front, giving ,div,span. D is the default list only in first place: ,D,span loses its comma,
  // while the D in span,D folds to a plain d.
  const Case cases[] = {
      {"section,p", ",section,p"}, {",section,p", ",section,p"}, {"D,SECTION", "D,section"}, {"D", "D"},
      {"D,", "D"},                 {"", ""},                     {"Div,,SPAN,", ",div,span"},   {"?,script", ",?,script"},
      {",D,span", "D,span"},       {"span,D", ",span,d"},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine({"--indent-tags=" + c.value});
    ASSERT_EQ(line.action, Action::Run) << line.problem;
    EXPECT_EQ(line.named.indentTags, c.list) << c.value;
  }
  EXPECT_EQ(parseCommandLine({"--units", "tn"}).named.units, "tn");
  // html first is the elements as HTML defines them, in any letter case, and
  // only for the indenting list; elsewhere, and later in a list, it is a name.
  const Case html[] = {{"html", "html"}, {"HTML", "html"}, {"Html,SPAN,?", "html,span,?"}, {"D,html", "D,html"},
                       {"span,HTML", ",span,html"}};
  for (const Case& c : html) {
    EXPECT_EQ(parseCommandLine({"--indent-tags=" + c.value}).named.indentTags, c.list) << c.value;
  }
  EXPECT_EQ(parseCommandLine({"--break-tags=HTML"}).named.breakTags, ",html");
  CommandLine style = parseCommandLine({"--style=html", "--nest-server-blocks"});
  EXPECT_EQ(style.action, Action::Run) << style.problem;
  EXPECT_EQ(style.named.style, "html");
  EXPECT_TRUE(style.nestServerBlocks);
}

// Walks the whole option table, so a new row is checked without a change here. A row has a
// positional name exactly when it is in the Setting group, as the check compares the two
// conditions with each other.
TEST(Options, EveryOptionHasALongNameAHandlerAndHelp) {
  for (const OptionRow& option : optionTable()) {
    EXPECT_FALSE(option.longName.empty());
    EXPECT_NE(option.apply, nullptr) << option.longName;
    EXPECT_FALSE(option.help.empty()) << option.longName;
    EXPECT_EQ(option.group == HelpGroup::Setting, !option.positional.empty()) << option.longName;
    for (const OptionRow& other : optionTable()) {
      // Skips the row itself by address, not by name, so two rows with one name are still caught.
      // Both calls of optionTable must therefore give the same row objects; with a fresh copy each
      // time, a row would clash with itself.
      if (&other == &option) continue;
      EXPECT_NE(other.longName, option.longName);
      // A zero byte stands for no short name, which several rows may share.
      if (option.shortName != '\0') {
        EXPECT_NE(other.shortName, option.shortName);
      }
    }
  }
}

// A repeated --start-in is no error and the last one counts, so php followed by markup ends as
// Markup, which is also the default.
TEST(Options, WhereTheTextStartsAndWhichLinesAreRelaid) {
  EXPECT_EQ(parseCommandLine({"--start-in=script"}).startIn, CodeStart::Script);
  EXPECT_EQ(parseCommandLine({"--start-in", "php"}).startIn, CodeStart::Server);
  EXPECT_EQ(parseCommandLine({"--start-in=php", "--start-in=markup"}).startIn, CodeStart::Markup);
  EXPECT_EQ(parseCommandLine({}).startIn, CodeStart::Markup);
  const CommandLine line = parseCommandLine({"--lines", "7-12"});
  // Fatal, since the next lines read through the optional, which is undefined when it is empty.
  ASSERT_TRUE(line.lines.has_value());
  EXPECT_EQ(line.lines->from, 7u);
  EXPECT_EQ(line.lines->to, 12u);
  // FROM may equal TO; the usage errors below refuse 4-3, where FROM is the larger.
  const CommandLine one = parseCommandLine({"--lines=3-3"});
  ASSERT_TRUE(one.lines.has_value());
  EXPECT_EQ(one.lines->from, 3u);
  EXPECT_EQ(one.lines->to, 3u);
  EXPECT_FALSE(parseCommandLine({}).lines.has_value());
}

// Arguments count from left to right: --version comes before --bogus and wins, while -i --check is
// already a conflict when --help is reached. After -- the word --help is a mere operand.
TEST(Options, HelpAndVersionActWhereTheyStand) {
  EXPECT_EQ(parseCommandLine({"--help"}).action, Action::Help);
  EXPECT_EQ(parseCommandLine({"4t", "-h"}).action, Action::Help);
  EXPECT_EQ(parseCommandLine({"--version", "--bogus"}).action, Action::Version);
  EXPECT_EQ(parseCommandLine({"-i", "--check", "--help"}).action, Action::UsageError);
  EXPECT_EQ(parseCommandLine({"--", "--help"}).action, Action::Run);
}

// Messages repeat an option as it was typed, -j or --jobs, though both set the same count. The
// number rows cover zero, trailing letters and values too large to hold: 99999999999999999999 is
// above 2 to the 64th. T4 is refused by name, although the reading by position accepts it before
// three tag lists.
TEST(Options, UsageErrors) {
  struct Case {
    Args args;
    std::string problem;
  };
  const Case cases[] = {
      {{"-V", "4t", "D", "D", "D"}, "unknown option -V"},
      {{"4t", "D", "D", "D", "-w"}, "unknown option -w"},
      {{"-iV"}, "unknown option -V"},
      {{"-qj"}, "-j needs a value"},
      {{"-j", "0"}, "-j takes a number of workers from 1 to 1024 (not 0)"},
      {{"--jobs=2x"}, "--jobs takes a number of workers from 1 to 1024 (not 2x)"},
      {{"-j99999999999"}, "-j takes a number of workers from 1 to 1024 (not 99999999999)"},
      {{"--units", "x4"}, "--units takes two characters, t or a digit for markup and t, n or a digit for scripts, such as 4t (not x4)"},
      {{"--units=T4"}, "--units takes two characters, t or a digit for markup and t, n or a digit for scripts, such as 4t (not T4)"},
      {{"--units=4"}, "--units takes two characters, t or a digit for markup and t, n or a digit for scripts, such as 4t (not 4)"},
      {{"--indent-tags", "D,<b>"}, "--indent-tags takes tag names separated by commas, such as D,span,p (not D,<b>): <b> is no tag name"},
      {{"--break-tags=li p"}, "--break-tags takes tag names separated by commas, such as D,span,p (not li p): li p is no tag name"},
      {{"--style=HTML"}, "--style takes html (not HTML)"},
      {{"--style", "html", "--style=html"}, "--style is given more than once"},
      {{"--nest-server-blocks=yes"}, "--nest-server-blocks takes no value"},
      {{"--bogus=1"}, "unknown option --bogus=1"},
      {{"--check=yes"}, "--check takes no value"},
      {{"--check", "-i"}, "--check and -i cannot be used together"},
      {{"-i", "--diff"}, "-i and --diff cannot be used together"},
      {{"--units"}, "--units needs a value"},
      {{"--units", "4t", "--units=2t"}, "--units is given more than once"},
      {{"--verbatim-tags=", "--verbatim-tags", "D"}, "--verbatim-tags is given more than once"},
      {{"--diff", "--color=red"}, "--color takes auto, always or never, not red"},
      {{"--check", "--color=always"}, "--color applies only to --diff"},
      {{"--include=*.html", "x"}, "--include applies only to -i, --check and --diff"},
      {{"--exclude", "x", "y"}, "--exclude applies only to -i, --check and --diff"},
      {{"--start-in", "css"}, "--start-in takes script, php or markup (not css)"},
      {{"--lines=5"}, "--lines takes FROM-TO, two line numbers from 1 on, such as 10-20 (not 5)"},
      {{"--lines=0-3"}, "--lines takes FROM-TO, two line numbers from 1 on, such as 10-20 (not 0-3)"},
      {{"--lines=4-3"}, "--lines takes FROM-TO, two line numbers from 1 on, such as 10-20 (not 4-3)"},
      {{"--lines=1-2x"}, "--lines takes FROM-TO, two line numbers from 1 on, such as 10-20 (not 1-2x)"},
      {{"--lines=-2"}, "--lines takes FROM-TO, two line numbers from 1 on, such as 10-20 (not -2)"},
      {{"--lines=1-99999999999999999999"}, "--lines takes FROM-TO, two line numbers from 1 on, such as 10-20 (not 1-99999999999999999999)"},
      {{"--lines=1-2", "--check", "x"}, "--lines applies only without -i, --check and --diff"},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.action, Action::UsageError) << c.problem;
    EXPECT_EQ(line.problem, c.problem);
    // The hint flag has to come with each of these errors, whatever its kind.
    EXPECT_TRUE(line.hint);
  }
}

}  // namespace
}  // namespace tagloom
