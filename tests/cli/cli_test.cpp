// The real program: the command line (settings by position or by name,
// files, standard input, options anywhere), the banner, usage errors, the
// file modes on temporary folders, the exit statuses, help and version.
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/options.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {

using tagloom::test::TempFolder;
using Names = std::vector<std::string>;

const std::string kHelpHint = "Run 'tagloom --help' for usage.\n";
const std::string kTooFew = "tagloom: four arguments are needed, such as 4t D D D\n";
const std::string kPage = "<div>\n<p>one</p>\n<ul>\n<li>a</li>\n</ul>\n</div>\n";
const std::string kPageLaidOut = "<div>\n    <p>one</p>\n    <ul>\n        <li>a</li>\n    </ul>\n</div>\n";

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

Outcome runCommand(const std::string& command, const TempFolder& outputs) {
  Outcome r;
  int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = outputs.read("out");
  r.err = outputs.read("err");
  return r;
}

// Runs the program inside `folder` with `args` and `input` on standard
// input (from a file, so not a terminal), or with the shell redirections
// given; what it writes is kept outside the folder, so the folder shows only
// what the program left there.
Outcome runIn(const TempFolder& folder, const std::string& args, const std::string& input = "",
              const std::string& stdinRedirect = "", const std::string& stdoutRedirect = "") {
  TempFolder outputs;
  outputs.write("in", input);
  std::string command = "cd '" + folder.path() + "' && '" + TAGLOOM_BINARY + "' " + args + " " +
                        (stdinRedirect.empty() ? "< " + outputs.file("in") : stdinRedirect) + " " +
                        (stdoutRedirect.empty() ? "> " + outputs.file("out") : stdoutRedirect) + " 2> " +
                        outputs.file("err");
  return runCommand(command, outputs);
}

Outcome run(const std::string& args, const std::string& input, const std::string& stdinRedirect = "",
            const std::string& stdoutRedirect = "") {
  TempFolder folder;
  return runIn(folder, args, input, stdinRedirect, stdoutRedirect);
}

std::string banner() {
  std::string rule;
  for (int i = 0; i < 26; ++i) rule += "\xA6\xAC";
  return rule + "\n Tagloom 2.0.2 for EditPlus2\n"
                "  Usage: tagloom UNITS INDENT-TAGS BREAK-TAGS VERBATIM-TAGS < in.html > out.html  (try: tagloom 4t D D D)\n"
                "  Homepage : https://example.org/tagloom\n" +
         rule + "\n";
}

// --- The plain filter and the banner ---------------------------------------

// A page edited on Windows keeps its CR LF line ends, and a byte-order mark
// stays first and apart: in-place rewrites only what the layout changes.
TEST(Cli, InPlaceKeepsLineEndsAndTheByteOrderMark) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const std::string bom = "\xef\xbb\xbf";
  for (const Case& c : {Case{"<div>\r\n<p>x</p>\r\n</div>\r\n", "<div>\r\n    <p>x</p>\r\n</div>\r\n"},
                        Case{bom + "  <div>\nx\n", bom + "  <div>\n      x\n"},
                        Case{bom + "<?php\nif ($a) { b(); }\n?>\n", bom + "<?php\nif ($a) {\n\tb();\n}\n?>\n"}}) {
    TempFolder folder;
    folder.write("page.html", c.input);
    Outcome r = runIn(folder, "-i 4t D D D page.html");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(folder.read("page.html"), c.expected);
    r = runIn(folder, "--check 4t D D D page.html");
    EXPECT_EQ(r.status, 0) << r.out;
  }
}

TEST(Cli, FiltersStandardInput) {
  Outcome r = run("4t D D D", "  a  \n\n b\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "  a\n\n  b\n");
  r = run("4t D D D", kPage);
  EXPECT_EQ(r.out, kPageLaidOut);
}

// --nest-server-blocks reaches the layout whether the page comes on standard
// input, as a file to write out, or as a file to check.
TEST(Cli, ServerNestingReachesEveryWayOfReading) {
  const std::string page = "<?php if ($a) : ?>\n<p>x</p>\n<?php endif; ?>\n";
  const std::string nested = "<?php if ($a) : ?>\n    <p>x</p>\n<?php endif; ?>\n";
  Outcome r = run("--nest-server-blocks 4t D D D", page);
  EXPECT_EQ(r.out, nested) << r.err;
  TempFolder folder;
  folder.write("page.html", page);
  r = runIn(folder, "--nest-server-blocks 4t D D D page.html");
  EXPECT_EQ(r.out, nested) << r.err;
  folder.write("page.html", nested);
  r = runIn(folder, "--check --nest-server-blocks 4t D D D page.html");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  r = runIn(folder, "--check 4t D D D page.html");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
}

// An editor's selection of code: --start-in says where it begins.
TEST(Cli, ASelectionOfCodeIsLaidOutAsCode) {
  TempFolder folder;
  folder.write("part.js", "if (a) {\nb();\n}\n");
  struct Case {
    std::string args;
    std::string input;
    std::string out;
  };
  const Case cases[] = {
      {"--start-in=script -", "  if (a) {\nb();\n}\n", "  if (a) {\n  \tb();\n  }\n"},
      {"--start-in script part.js", "", "if (a) {\n\tb();\n}\n"},
      {"--start-in=php --units 22", "if ($a) { echo 1; }\n?>\n<div>\n<p>x</p>\n</div>\n",
       "if ($a) {\n  echo 1;\n}\n?>\n<div>\n  <p>x</p>\n</div>\n"},
      {"--start-in=markup -", "if (a) {\nb();\n}\n", "if (a) {\nb();\n}\n"},
  };
  for (const Case& c : cases) {
    Outcome r = runIn(folder, c.args, c.input);
    EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << c.args;
  }
  Outcome r = runIn(folder, "--start-in=css -", "x\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tagloom: --start-in takes script, php or markup (not css)\n" + kHelpHint);
}

// An editor that sends the whole text and asks for some lines: those are
// re-laid in the state the lines before them leave, the others pass as read.
TEST(Cli, OnlyTheLinesAskedForAreRelaid) {
  TempFolder folder;
  const std::string page = "<div>\n<p>a</p>\n<script>\nif (a) { b(); }\nif (c) { d(); }\n</script>\n<p>z</p>\n</div>";
  folder.write("page.html", page);
  struct Case {
    std::string lines;
    std::string out;
  };
  const Case cases[] = {
      // Inside the script: read as code, at the level of the div.
      {"5-5", "<div>\n<p>a</p>\n<script>\nif (a) { b(); }\n    if (c) {\n    \td();\n    }\n</script>\n<p>z</p>\n</div>"},
      {"2-4", "<div>\n    <p>a</p>\n    <script>\n    if (a) {\n    \tb();\n    }\nif (c) { d(); }\n</script>\n<p>z</p>\n</div>"},
      // The last line, without a line end: laid out, it ends with one.
      {"7-8", "<div>\n<p>a</p>\n<script>\nif (a) { b(); }\nif (c) { d(); }\n</script>\n    <p>z</p>\n</div>\n"},
      {"1-1", page},
      {"9-20", page},
  };
  for (const Case& c : cases) {
    for (const std::string& args : {"--lines=" + c.lines + " page.html", "--lines " + c.lines + " -"}) {
      Outcome r = runIn(folder, args, page);
      EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
      EXPECT_EQ(r.out, c.out) << args;
    }
  }
  Outcome r = runIn(folder, "--lines=1-2 page.html page.html");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tagloom: --lines re-lays one text: standard input or one file\n" + kHelpHint);
}

TEST(Cli, EmptyInputWritesNothing) {
  Outcome r = run("4t D D D", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(Cli, FewerThanFourArgumentsWithoutATerminalFailAndWriteNoText) {
  struct Case {
    std::string args;
    std::string stdinRedirect;
    bool banner;
  };
  const Case cases[] = {
      {"", "", true},  {"4t D D", "", true}, {"4t", "<&-", true},
      {"tt", "", true}, {"-q", "", false},    {"-q 4t D D", "", false},
  };
  for (const Case& c : cases) {
    Outcome r = run(c.args, kPage, c.stdinRedirect);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err, (c.banner ? banner() : "") + kTooFew) << c.args;
  }
}

// A pseudo-terminal for one run of the program: its standard input, and its
// standard output and error unless they go to a file.
class Terminal {
 public:
  Terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
  }
  ~Terminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool ready() const { return !slave_.empty(); }

  // Starts the program in `folder` with `args`; with `outFile` empty its
  // output goes to the terminal.
  void start(const std::vector<const char*>& args, const std::string& folder, const std::string& outFile) {
    std::vector<char*> argv{const_cast<char*>(TAGLOOM_BINARY)};
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      const int terminal = open(slave_.c_str(), O_RDWR);  // the controlling terminal from now on
      const int out = outFile.empty() ? terminal : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (terminal < 0 || out < 0 || dup2(terminal, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
      if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
      execv(TAGLOOM_BINARY, argv.data());
      _exit(127);
    }
  }
  bool running() const { return waitpid(pid_, nullptr, WNOHANG) == 0; }
  // Whether the terminal reads keys one by one, without a line's Enter.
  bool readsSingleKeys() const {
    termios modes{};
    return tcgetattr(master_, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
  }
  bool press(char key) const { return write(master_, &key, 1) == 1; }
  // The exit status, once the program has ended.
  int status() {
    int raw = 0;
    const pid_t ended = waitpid(pid_, &raw, 0);
    pid_ = 0;
    return ended > 0 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // What the program wrote to the terminal, up to its end.
  std::string output() const {
    std::string text;
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) {
        text.append(buffer, static_cast<size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        return text;  // EIO once the program's end of the terminal is closed
      }
    }
  }

 private:
  int master_ = -1;
  std::string slave_;
  pid_t pid_ = 0;
};

// Polls `done` for up to ten seconds.
template <typename Condition>
bool within10s(Condition done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    usleep(10000);
  }
  return done();
}

TEST(Cli, AtATerminalTheBannerWaitsForAKeyAsBefore) {
  Terminal terminal;
  ASSERT_TRUE(terminal.ready());
  TempFolder outputs;
  const std::string prompt = "Press any key to continue . . .";
  terminal.start({"4t", "D", "D"}, "", outputs.file("out"));
  // The key is pressed only once the program is seen waiting for it: the
  // prompt written, the terminal set to take a single key, and the program
  // still there a moment later, the line after the prompt not yet written.
  const bool waiting = within10s([&] {
    return outputs.read("out") == banner() + prompt && terminal.readsSingleKeys() && terminal.running();
  });
  ASSERT_TRUE(waiting) << "output so far: " << outputs.read("out");
  usleep(100000);
  ASSERT_TRUE(terminal.running()) << "the program ended without a key";
  EXPECT_EQ(outputs.read("out"), banner() + prompt);
  ASSERT_TRUE(terminal.press('k'));
  EXPECT_EQ(terminal.status(), 0);
  EXPECT_EQ(outputs.read("out"), banner() + prompt + "\n");
  EXPECT_FALSE(terminal.readsSingleKeys()) << "the terminal's modes are restored";
}

TEST(Cli, ColourAtATerminalUnlessNever) {
  unsetenv("NO_COLOR");  // the program started takes the environment as it is
  TempFolder folder;
  folder.write("a.html", kPage);
  for (const char* when : {"--color=auto", "--color=never"}) {
    Terminal terminal;
    ASSERT_TRUE(terminal.ready());
    terminal.start({"--diff", when, "a.html"}, folder.path(), "");
    const std::string shown = terminal.output();
    EXPECT_EQ(terminal.status(), 1) << when;
    EXPECT_NE(shown.find("-<p>one</p>"), std::string::npos) << when << ": " << shown;
    const bool coloured = shown.find("\033[31m-<p>one</p>\033[m") != std::string::npos;
    EXPECT_EQ(coloured, std::string(when) == "--color=auto") << when << ": " << shown;
  }
}

TEST(Cli, UnknownOptionsAreUsageErrorsWhereverTheyStand) {
  for (const std::string args : {"-V 4t D D D", "-v 4t D D D", "-r 4t D D D", "-w 4t D D D", "4t D D D -x",
                                 "4t -V D D D page.html", "--bogus 4t D D D"}) {
    Outcome r = run(args, kPage);
    std::string option = args.substr(args.find('-'));
    option = option.substr(0, option.find(' '));
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.err, "tagloom: unknown option " + option + "\n" + kHelpHint) << args;
  }
}

// --- Files and standard input ------------------------------------------------

TEST(Cli, EveryWayOfNamingThePageGivesTheSameText) {
  TempFolder folder;
  folder.write("page.html", kPage);
  folder.write("-x.html", kPage);
  for (const std::string args :
       {"4t D D D page.html", "page.html", "-", "4t D D D -", "-- page.html", "-q 4t D D D", "-- 4t D D D",
        "--units 4t", "--units=4t page.html", "--indent-tags D --break-tags=D page.html", "-- -x.html",
        "4t -- D D D -x.html"}) {
    Outcome r = runIn(folder, args, kPage);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_EQ(r.err, "") << args;
    EXPECT_EQ(r.out, kPageLaidOut) << args;
  }
  EXPECT_EQ(folder.read("page.html"), kPage);
}

TEST(Cli, OptionsAfterTheSettingsAndFilesStillCount) {
  TempFolder folder;
  folder.write("page.html", kPage);
  Outcome r = runIn(folder, "4t D D D --check page.html");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "page.html\n");
  r = runIn(folder, "4t D D D page.html --diff -q -- -", kPage);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("+++ b/page.html\n"), std::string::npos);
  EXPECT_NE(r.out.find("+++ b/-\n"), std::string::npos);
  EXPECT_EQ(folder.read("page.html"), kPage);
}

TEST(Cli, SettingsByNameOrPositionMeanTheSame) {
  TempFolder folder;
  folder.write("page.html", "<div>\n<span>\n<p>x</p>\n</span>\n</div>\n");
  Outcome byPosition = runIn(folder, "2t D,span D D page.html");
  Outcome byName = runIn(folder, "--units 2t --indent-tags D,span page.html");
  EXPECT_EQ(byPosition.status, 0);
  EXPECT_EQ(byPosition.out, "<div>\n  <span>\n    <p>x</p>\n  </span>\n</div>\n");
  EXPECT_EQ(byName.out, byPosition.out);
}

TEST(Cli, ManyFilesComeOutInTheOrderGiven) {
  TempFolder folder;
  std::string args;
  std::string expected;
  for (int i = 0; i < 60; ++i) {
    std::string name = "p" + std::to_string(i) + ".html";
    const std::string number = std::to_string(i);
    const std::string filler((i + 1) * 50, 'x');  // files of different sizes finish at different times
    folder.write(name, "<div>\n<p>" + number + "</p>\n" + filler + "\n</div>\n");
    args += " " + name;
    expected += "<div>\n    <p>" + number + "</p>\n    " + filler + "\n</div>\n";
  }
  Outcome r = runIn(folder, args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected);
}

TEST(Cli, WhatCouldBeGuessedWrongIsAUsageError) {
  TempFolder folder;
  folder.write("page.html", kPage);
  struct Case {
    std::string args;
    std::string problem;
  };
  const Case cases[] = {
      {"2t D D page.html", "page.html stands where the VERBATIM-TAGS setting belongs: four settings come before the files, such as 4t D D D"},
      // Settings written after the files: one hint instead of an error for each.
      {"page.html 4t D D D", "4t is no file or folder: settings by position come before the files, as in tagloom 4t D D D FILE..., or go by name anywhere (--units 4t)"},
      {"--check page.html 2t", "2t is no file or folder: settings by position come before the files, as in tagloom 2t FILE..., or go by name anywhere (--units 2t)"},
      {"--check", "--check needs at least one file or folder"},
      {"-i -", "-i cannot replace standard input; without it the text goes to standard output"},
      {"--check -i page.html", "--check and -i cannot be used together"},
  };
  for (const Case& c : cases) {
    Outcome r = runIn(folder, c.args, kPage);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tagloom: " + c.problem + "\n" + kHelpHint);
  }
}

// Runs the program with `args` in the folder `where` below `folder`.
Outcome runBelow(const TempFolder& folder, const std::string& where, const std::string& args) {
  TempFolder outputs;
  const std::string command = "cd '" + folder.file(where) + "' && '" + TAGLOOM_BINARY + "' " + args + " < /dev/null > " +
                              outputs.file("out") + " 2> " + outputs.file("err");
  return runCommand(command, outputs);
}

// An operand that names something that exists is a file or a folder, whatever
// its name: ".", "..", "./", short folder names, and a file named like units.
// The files found in a folder are named from the folder as given, without a
// leading "./".
TEST(Cli, WhatExistsIsAFile) {
  TempFolder folder;
  for (const char* dir : {"site/en", "site/js"}) std::filesystem::create_directories(folder.file(dir));
  folder.write("site/en/a.html", kPage);
  folder.write("site/js/b.html", kPageLaidOut);
  folder.write("site/index.html", kPageLaidOut);
  struct Case {
    std::string where;  // below the temporary folder
    std::string args;
    std::string out;
  };
  const Case cases[] = {
      {"site", "--check .", "en/a.html\n"},
      {"site", "--check ./", "en/a.html\n"},
      {"site", "--check en js", "en/a.html\n"},
      {"site", "--check ./en", "en/a.html\n"},
      {"site", "--check . en/a.html", "en/a.html\n"},  // named twice, taken once
      {"site/js", "--check ..", "../en/a.html\n"},
      {"site/en", "--check ../en", "../en/a.html\n"},
      {"", "--check site", "site/en/a.html\n"},
      {"", "--check ./site/", "site/en/a.html\n"},
  };
  for (const Case& c : cases) {
    Outcome r = runBelow(folder, c.where, c.args);
    EXPECT_EQ(r.status, 1) << c.where << ": " << c.args << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << c.where << ": " << c.args;
  }

  // A short name that names nothing is a missing file, not a setting.
  for (const char* args : {"--check eb", "eb", "-i js eb"}) {
    Outcome r = runBelow(folder, "site", args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("tagloom: eb: No such file or directory\n"), std::string::npos) << args << "\n" << r.err;
  }

  Outcome r = runBelow(folder, "site", "-i .");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "reformatted en/a.html\n1 file reformatted, 2 unchanged\n");
  EXPECT_EQ(folder.read("site/en/a.html"), kPageLaidOut);

  // A file named like the units is a file; the four settings still come
  // before it.
  folder.write("site/4t", kPage);
  EXPECT_EQ(runBelow(folder, "site", "4t").out, kPageLaidOut);
  r = runBelow(folder, "site", "2t D D D 4t");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "<div>\n  <p>one</p>\n  <ul>\n    <li>a</li>\n  </ul>\n</div>\n");
}

// A file that is also standard output would be read while it is written, and
// grow without end: refused before anything is written.
TEST(Cli, AFileThatIsAlsoStandardOutputIsRefused) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file("site"));
  folder.write("page.html", kPage);
  folder.write("other.html", kPage);
  folder.write("site/a.html", kPage);
  struct Case {
    std::string args;
    std::string stdinRedirect;  // empty: an empty file
    std::string stdoutRedirect;
    std::string reading;        // what the message names
    std::string file;           // the file that must stay as it was
  };
  const Case cases[] = {
      {"page.html", "", ">> page.html", "page.html", "page.html"},
      {"other.html page.html", "", ">> page.html", "page.html", "page.html"},
      {"--check page.html", "", ">> page.html", "page.html", "page.html"},
      {"--diff site", "", ">> site/a.html", "site/a.html", "site/a.html"},
      {"--diff .", "", ">> ./site/a.html", "site/a.html", "site/a.html"},
      {"-", "< page.html", ">> page.html", "standard input", "page.html"},
      {"4t D D D", "< page.html", ">> page.html", "standard input", "page.html"},
  };
  for (const Case& c : cases) {
    Outcome r = runIn(folder, c.args, "", c.stdinRedirect, c.stdoutRedirect);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.err, "tagloom: " + c.reading + ": is also the standard output, and would be read while written\n")
        << c.args;
    EXPECT_EQ(folder.read(c.file), kPage) << c.args;
  }
  // Another file, and -i, which writes nothing there, are fine.
  EXPECT_EQ(runIn(folder, "page.html", "", "", ">> other.html").status, 0);
  EXPECT_EQ(folder.read("other.html"), kPage + kPageLaidOut);
  EXPECT_EQ(runIn(folder, "-i -q page.html", "", "", ">> page.html").status, 0);
  EXPECT_EQ(folder.read("page.html"), kPageLaidOut);
}

TEST(Cli, AFileThatCannotBeReadIsTroubleAndTheOthersAreStillDone) {
  TempFolder folder;
  folder.write("a.html", "a \n");
  folder.write("c.html", "c \n");
  std::filesystem::create_directory(folder.file("dir"));
  Outcome r = runIn(folder, "a.html missing.html dir c.html");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "a\nc\n");
  EXPECT_EQ(r.err,
            "tagloom: missing.html: No such file or directory\n"
            "tagloom: dir: is a folder; folders are walked by -i, --check and --diff\n");
  r = runIn(folder, "missing.html");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tagloom: missing.html: No such file or directory\n");
}

// --- File modes ----------------------------------------------------------------

TEST(Cli, InPlaceFormatsEveryFileSaysWhichAndKeepsPermissions) {
  TempFolder folder;
  folder.write("a.html", "\tfirst  \n   second\n\n\n");
  folder.write("b.php", "text\t\n  more\n");
  folder.write("settled.html", "one\ntwo\n");
  chmod(folder.file("b.php").c_str(), 0751);
  tagloom::test::ageFile(folder.file("settled.html"));
  auto before = tagloom::test::stampOf(folder.file("settled.html"));

  Outcome r = runIn(folder, "-i a.html b.php settled.html");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "reformatted a.html\nreformatted b.php\n2 files reformatted, 1 unchanged\n");
  EXPECT_EQ(folder.read("a.html"), "    first\n    second\n\n\n");
  EXPECT_EQ(folder.read("b.php"), "text\nmore\n");
  EXPECT_EQ(tagloom::test::stampOf(folder.file("b.php")).mode, 0751);
  EXPECT_EQ(tagloom::test::stampOf(folder.file("settled.html")), before);
  EXPECT_EQ(folder.names(), (Names{"a.html", "b.php", "settled.html"}));

  // What in-place wrote passes the check.
  r = runIn(folder, "--check --quiet 4t D D D a.html b.php settled.html");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(Cli, InPlaceRefusesAReadOnlyFile) {
  TempFolder folder;
  folder.write("locked.html", kPage);
  folder.write("open.html", kPage);
  chmod(folder.file("locked.html").c_str(), 0444);
  Outcome r = runIn(folder, "-i locked.html open.html");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "tagloom: locked.html: no write permission; left as it is\n"
            "reformatted open.html\n1 file reformatted, 0 unchanged, 1 failed\n");
  EXPECT_EQ(folder.read("locked.html"), kPage);
  EXPECT_EQ(folder.read("open.html"), kPageLaidOut);
}

TEST(Cli, ExitStatusOfCheckAndDiffTellsAChangeFromTrouble) {
  TempFolder folder;
  folder.write("messy.html", kPage);
  folder.write("clean.html", kPageLaidOut);
  struct Case {
    std::string files;
    int status;
  };
  const Case cases[] = {
      {"clean.html", 0},
      {"messy.html clean.html", 1},
      {"missing.html", 2},
      {"clean.html missing.html", 2},
      {"messy.html missing.html", 2},
  };
  for (const std::string mode : {"--check", "--diff"}) {
    for (const Case& c : cases) {
      Outcome r = runIn(folder, mode + " -q " + c.files);
      EXPECT_EQ(r.status, c.status) << mode << " " << c.files;
      EXPECT_EQ(r.err.empty(), c.status != 2) << r.err;
    }
  }
  Outcome r = runIn(folder, "--check messy.html clean.html");
  EXPECT_EQ(r.out, "messy.html\n");
  EXPECT_EQ(r.err, "1 file would be reformatted, 1 unchanged\n");
  EXPECT_EQ(folder.read("messy.html"), kPage);
}

TEST(Cli, DiffShowsWhatInPlaceWouldDo) {
  TempFolder folder;
  std::filesystem::create_directories(folder.file("site/sub"));
  folder.write("site/a.html", kPage);
  folder.write("site/sub/b.php", "<?php\nif ($x) { echo 1; }\n?>\n<div>\n<p>x</p>\n</div>");
  folder.write("site/clean.html", kPageLaidOut);
  Outcome r = runIn(folder, "--diff site");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "2 files would be reformatted, 1 unchanged\n");
  EXPECT_EQ(r.out.rfind("--- a/site/a.html\n+++ b/site/a.html\n@@ -1,6 +1,6 @@\n <div>\n-<p>one</p>\n", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find("\\ No newline at end of file\n"), std::string::npos);
  EXPECT_EQ(r.out.find("\033["), std::string::npos);  // not a terminal: no colour
  // The diff, applied, gives what --in-place writes.
  TempFolder copy;
  std::filesystem::copy(folder.file("site"), copy.file("site"), std::filesystem::copy_options::recursive);
  copy.write("p.diff", r.out);
  ASSERT_EQ(std::system("command -v patch >/dev/null"), 0) << "patch is needed to apply the diff (apt-get install patch)";
  ASSERT_EQ(std::system(("cd '" + copy.path() + "' && patch -s -p1 < p.diff").c_str()), 0);
  EXPECT_EQ(runIn(folder, "-i -q site").status, 0);
  for (const char* name : {"site/a.html", "site/sub/b.php", "site/clean.html"}) {
    EXPECT_EQ(copy.read(name), folder.read(name)) << name;
  }
  EXPECT_EQ(runIn(folder, "--diff site").out, "");

  folder.write("site/a.html", kPage);
  r = runIn(folder, "--diff --color=always site/a.html");
  EXPECT_EQ(r.out.rfind("\033[1m--- a/site/a.html\033[m\n", 0), 0u);
  EXPECT_NE(r.out.find("\n <div>\n\033[31m-<p>one</p>\033[m\n"), std::string::npos);
  EXPECT_NE(r.out.find("\n\033[32m+    <p>one</p>\033[m\n"), std::string::npos);
}

// Whether `diff`, made in the folder `site` below `folder` with `operands`,
// applied with git apply (checked first) in one copy of that folder and with
// patch -p1 in another, gives in both what -i makes of those operands.
void expectDiffApplies(const TempFolder& folder, const std::string& operands, const std::string& diff) {
  ASSERT_EQ(std::system("command -v patch >/dev/null && command -v git >/dev/null"), 0)
      << "git and patch are needed to apply the diff (apt-get install git patch)";
  TempFolder copies;
  for (const char* copy : {"git", "patch", "laid-out"}) {
    std::filesystem::copy(folder.file("site"), copies.file(copy), std::filesystem::copy_options::recursive);
  }
  copies.write("d.diff", diff);
  const std::string git = "cd '" + copies.file("git") + "' && git apply --whitespace=nowarn ";
  EXPECT_EQ(std::system((git + "--check '" + copies.file("d.diff") + "'").c_str()), 0) << diff;
  EXPECT_EQ(std::system((git + "'" + copies.file("d.diff") + "'").c_str()), 0);
  const std::string patch = "cd '" + copies.file("patch") + "' && patch -s -p1 < '" + copies.file("d.diff") + "'";
  EXPECT_EQ(std::system(patch.c_str()), 0) << diff;
  ASSERT_EQ(runBelow(copies, "laid-out", "-i -q " + operands).status, 0);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(copies.file("laid-out"))) {
    if (!entry.is_regular_file()) continue;
    const std::string below = std::filesystem::relative(entry.path(), copies.file("laid-out")).string();
    const std::string expected = tagloom::test::readFile(entry.path().string());
    EXPECT_EQ(tagloom::test::readFile(copies.file("git/" + below)), expected) << below;
    EXPECT_EQ(tagloom::test::readFile(copies.file("patch/" + below)), expected) << below;
  }
}

// The diffs are written as git writes them, names quoted where they need it,
// and git apply and patch -p1 both take them.
TEST(Cli, DiffsApplyWithGitAndPatch) {
  TempFolder folder;
  const std::string page = "<div>\n<p>x</p>\n<script>\nif (a) { b(); }\n</script>\n  </div>\n";
  std::filesystem::create_directories(folder.file("site/sub dir"));
  const std::string names[] = {"site/with blank.html", "site/quo\"te.html", "site/back\\slash.html",
                               "site/caf\xC3\xA9.html", "site/sub dir/x.php", "site/tab\t.html", "site/plain.html"};
  for (const std::string& name : names) folder.write(name, page);
  folder.write("site/clean.html", kPageLaidOut);

  Outcome r = runBelow(folder, "site", "--diff .");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("--- \"a/with blank.html\"\n+++ \"b/with blank.html\"\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--- \"a/caf\\303\\251.html\"\n"), std::string::npos);
  EXPECT_NE(r.out.find("--- a/plain.html\n+++ b/plain.html\n"), std::string::npos);
  EXPECT_EQ(r.out.find("a/./"), std::string::npos);
  expectDiffApplies(folder, ".", r.out);

  // Named with a leading "./", or from the folder above.
  const std::string named = "./plain.html './with blank.html' ./sub\\ dir";
  r = runBelow(folder, "site", "--diff " + named);
  EXPECT_EQ(r.out.rfind("--- a/plain.html\n", 0), 0u) << r.out;
  expectDiffApplies(folder, named, r.out);
  r = runBelow(folder, "", "--diff ./site/sub\\ dir");
  EXPECT_EQ(r.out.rfind("--- \"a/site/sub dir/x.php\"\n", 0), 0u) << r.out;

  // Named from the root, or through "..", inside the working folder.
  const std::string roundabout = "'" + folder.file("site/plain.html") + "' 'sub dir/../with blank.html'";
  r = runBelow(folder, "site", "--diff " + roundabout);
  EXPECT_EQ(r.out.rfind("--- a/plain.html\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("--- \"a/with blank.html\"\n"), std::string::npos) << r.out;
  expectDiffApplies(folder, "plain.html 'with blank.html'", r.out);
  // Outside it: from the root, as git names absolute paths.
  r = runBelow(folder, "site/sub dir", "--diff ../plain.html");
  EXPECT_EQ(r.out.rfind("--- a/" + folder.file("site/plain.html").substr(1) + "\n", 0), 0u) << r.out;
}

TEST(Cli, DiffColourFollowsTheTerminalNoColorAndTheOption) {
  TempFolder folder;
  folder.write("page.html", kPage);
  struct Case {
    const char* noColor;
    const char* option;
    bool colored;
  };
  const Case cases[] = {
      {nullptr, "-q", true},      {"", "-q", true},         {"1", "-q", false},
      {"1", "--color", true},     {"1", "--color=always", true}, {nullptr, "--color=never", false},
  };
  for (const Case& c : cases) {
    Terminal terminal;
    ASSERT_TRUE(terminal.ready());
    // The program started takes the environment as it is now.
    if (c.noColor != nullptr) setenv("NO_COLOR", c.noColor, 1);
    terminal.start({"--diff", "page.html", c.option}, folder.path(), "");
    unsetenv("NO_COLOR");
    const std::string text = terminal.output();
    EXPECT_EQ(terminal.status(), 1);
    EXPECT_NE(text.find("+++ b/page.html"), std::string::npos) << text;
    EXPECT_EQ(text.find("\033[") != std::string::npos, c.colored) << (c.noColor ? c.noColor : "unset") << " " << c.option;
  }
  // Not a terminal: plain unless asked.
  EXPECT_EQ(runIn(folder, "--diff page.html").out.find("\033["), std::string::npos);
  EXPECT_NE(runIn(folder, "--diff --color page.html").out.find("\033["), std::string::npos);
}

TEST(Cli, FoldersAreWalkedForPages) {
  TempFolder folder;
  for (const char* dir : {"templates/partials", "templates/.cache", "templates/vendor"}) {
    std::filesystem::create_directories(folder.file(dir));
  }
  for (const char* name : {"templates/index.html", "templates/partials/nav.php", "templates/.cache/old.html",
                           "templates/vendor/lib.html", "templates/notes.txt", "templates/z.tpl"}) {
    folder.write(name, kPage);
  }
  Outcome r = runIn(folder, "--check templates/");
  EXPECT_EQ(r.status, 1);
  // vendor/ is third-party code, skipped without being asked.
  EXPECT_EQ(r.out, "templates/index.html\ntemplates/partials/nav.php\ntemplates/z.tpl\n");
  EXPECT_EQ(r.err, "3 files would be reformatted, 0 unchanged\n");

  r = runIn(folder, "-i --exclude vendor --include '*.html' --include '*.php' templates templates/notes.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "reformatted templates/index.html\nreformatted templates/partials/nav.php\n"
            "reformatted templates/notes.txt\n3 files reformatted, 0 unchanged\n");
  EXPECT_EQ(folder.read("templates/vendor/lib.html"), kPage);
  EXPECT_EQ(folder.read("templates/.cache/old.html"), kPage);
  EXPECT_EQ(folder.read("templates/z.tpl"), kPage);
  EXPECT_EQ(folder.read("templates/notes.txt"), kPageLaidOut);
}

// --- Failures of the standard streams, help and version -----------------------

TEST(Cli, StandardStreamFailuresAreTrouble) {
  TempFolder folder;
  folder.write("page.html", kPage);
  struct Case {
    std::string args;
    std::string stdinRedirect;
    std::string stdoutRedirect;
    std::string err;
  };
  const Case cases[] = {
      {"4t D D D", "", "> /dev/full", "tagloom: writing standard output: No space left on device\n"},
      {"page.html", "", "> /dev/full", "tagloom: writing standard output: No space left on device\n"},
      {"page.html page.html", "", "> /dev/full", "tagloom: writing standard output: No space left on device\n"},
      {"--diff -q page.html", "", "> /dev/full", "tagloom: writing standard output: No space left on device\n"},
      // A folder opens but cannot be read.
      {"4t D D D", "< /", "", "tagloom: reading standard input: Is a directory\n"},
      {"--check -q -", "< /", "", "tagloom: standard input: reading failed: Is a directory\n"},
  };
  for (const Case& c : cases) {
    Outcome r = runIn(folder, c.args, kPage, c.stdinRedirect, c.stdoutRedirect);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
  }
}

TEST(Cli, HelpAndVersion) {
  for (const std::string args : {"--help", "-h", "-h 4t D D D file", "4t D D D --help"}) {
    Outcome r = run(args, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("Usage: tagloom ", 0), 0u) << args;
  }
  Outcome r = run("--version", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "tagloom 2.0.2\n");
}

// Every option and exit status is in --help and in the manual page.
TEST(Cli, HelpAndManualPageDescribeEveryOption) {
  std::string help = run("--help", "").out;
  std::string manual = tagloom::test::readFile(TAGLOOM_MANUAL);
  ASSERT_FALSE(manual.empty());
  std::string plainManual;  // "\-" as "-"
  for (size_t i = 0; i < manual.size(); ++i) {
    if (manual[i] == '\\' && i + 1 < manual.size() && manual[i + 1] == '-') continue;
    plainManual += manual[i];
  }
  for (const tagloom::OptionRow& option : tagloom::optionTable()) {
    const std::string name = "--" + std::string(option.longName);
    EXPECT_NE(help.find(name), std::string::npos) << name;
    EXPECT_NE(plainManual.find(name), std::string::npos) << name;
    if (!option.positional.empty()) {
      EXPECT_NE(help.find(option.positional), std::string::npos) << option.positional;
      EXPECT_NE(plainManual.find(option.positional), std::string::npos) << option.positional;
    }
    if (option.shortName != '\0') {
      const std::string pair = std::string("-") + option.shortName + ", " + name;
      EXPECT_NE(help.find("  " + pair), std::string::npos) << pair;
      EXPECT_NE(plainManual.find(".BR -" + std::string(1, option.shortName) + " \", \" " + name), std::string::npos)
          << pair;
    }
  }
  for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  "}) EXPECT_NE(help.find(status), std::string::npos);
  for (const char* status : {".B 0\n", ".B 1\n", ".B 2\n"}) EXPECT_NE(manual.find(status), std::string::npos);
}

// The sanitizers reserve far more address space than the limit below allows.
#if !defined(__SANITIZE_ADDRESS__)
TEST(Cli, ALineLargerThanMemoryIsReported) {
#if defined(TAGLOOM_TEST_EMULATED)
  GTEST_SKIP() << "the emulator's own buffers take more than the limit";
#endif
  TempFolder folder;
  // 64 MB on one line, under a 32 MB limit of address space.
  std::string command = "cd '" + folder.path() + "' && (ulimit -v 32768; head -c 67108864 /dev/zero | tr '\\0' a | '" +
                        TAGLOOM_BINARY + "' 4t D D D > out 2> err)";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(folder.read("err"), "tagloom: formatting: Cannot allocate memory\n");
}
#endif

}  // namespace
