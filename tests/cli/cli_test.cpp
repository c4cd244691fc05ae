// The real program: banner, usage errors, a run from standard input, failures
// to write, help and version, and the file modes on temporary folders.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "test_files.h"

namespace {

using tagloom::test::TempFolder;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program through the shell with `args`; `stdinRedirect` and
// `stdoutRedirect` are shell redirections or empty.
Outcome run(const std::string& args, const std::string& input, const std::string& stdinRedirect = "",
        const std::string& stdoutRedirect = "") {
  char dir[] = "/tmp/tagloom-cli-XXXXXX";
  EXPECT_NE(mkdtemp(dir), nullptr);
  std::string base = dir;
  std::ofstream(base + "/in", std::ios::binary) << input;
  std::string command = std::string("'") + TAGLOOM_BINARY + "' " + args + " " +
                        (stdinRedirect.empty() ? "< " + base + "/in" : stdinRedirect) + " " +
                        (stdoutRedirect.empty() ? "> " + base + "/out" : stdoutRedirect) + " 2> " + base +
                        "/err";
  Outcome r;
  int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = tagloom::test::readFile(base + "/out");
  r.err = tagloom::test::readFile(base + "/err");
  std::system(("rm -rf '" + base + "'").c_str());
  return r;
}

TEST(Cli, BannerWithFewerThanFourArguments) {
  for (const std::string args : {"", "4t D D"}) {
    Outcome r = run(args, "", "<&-");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string rule;
    for (int i = 0; i < 26; ++i) rule += "\xA6\xAC";
    ASSERT_GE(r.out.size(), rule.size() * 2);
    EXPECT_EQ(r.out.substr(0, rule.size() + 1), rule + "\n");
    EXPECT_NE(r.out.find("\n Tagloom 2.0.2 for EditPlus2\n  "), std::string::npos);
    EXPECT_NE(r.out.find("\n  Homepage : "), std::string::npos);
    EXPECT_EQ(r.out.substr(r.out.size() - rule.size() - 1), rule + "\n");
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);
  }
}

TEST(Cli, BannerDoesNotReadStandardInput) {
  Outcome r = run("", "this input is never read\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("never"), std::string::npos);
}

TEST(Cli, ShortUnitsArgumentIsAUsageError) {
  Outcome r = run("4 D D D", "x\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tagloom: the units argument needs two characters, such as 4t\n");
}

TEST(Cli, FiltersStandardInput) {
  Outcome r = run("4t D D D extra arguments", "  a  \r\n\n b\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The first line ends in CR LF, so every line does.
  EXPECT_EQ(r.out, "  a\r\n\r\n  b\r\n");
}

TEST(Cli, EmptyInputWritesNothing) {
  Outcome r = run("4t D D D", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(Cli, WriteErrorIsReported) {
  Outcome r = run("4t D D D", "<div>\nx\n</div>\n", "", "> /dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tagloom: writing standard output: No space left on device\n");
}

TEST(Cli, ReadErrorIsReported) {
  // A directory opens but cannot be read.
  Outcome r = run("4t D D D", "", "< /");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tagloom: reading standard input: Is a directory\n");
}

// Runs the program inside `folder` with `args`, standard input from the file
// `input` there (or nothing); what it writes is kept outside the folder, so the folder shows only what the
// program left there.
Outcome runIn(const TempFolder& folder, const std::string& args, const std::string& input = "/dev/null") {
  TempFolder outputs;
  std::string command = "cd '" + folder.path() + "' && '" + TAGLOOM_BINARY + "' " + args + " < " + input + " > " +
                        outputs.file("out") + " 2> " + outputs.file("err");
  Outcome r;
  int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = outputs.read("out");
  r.err = outputs.read("err");
  return r;
}

using Names = std::vector<std::string>;

TEST(Cli, HelpAndVersion) {
  for (const std::string args : {"--help", "-h", "-h 4t D D D file"}) {
    Outcome r = run(args, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("Usage: tagloom ", 0), 0u) << args;
    for (const char* part : {"VERBATIM-TAGS", "--in-place", "--check", "Examples:", "Exit status:"}) {
      EXPECT_NE(r.out.find(part), std::string::npos) << part;
    }
  }
  Outcome r = run("--version", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "tagloom 2.0.2\n");
}

TEST(Cli, OptionUsageErrorsPointAtHelp) {
  const std::string hint = "Run 'tagloom --help' for usage.\n";
  struct Case {
    std::string args;
    std::string problem;
  };
  const Case cases[] = {
      {"--bogus 4t D D D", "unknown option --bogus"},
      {"--bogus", "unknown option --bogus"},
      {"--in-place 4t D D D", "--in-place needs the four arguments and then at least one file"},
      {"-i page.html", "-i needs the four arguments and then at least one file"},
      {"--check 4t D D", "--check needs the four arguments and then at least one file"},
  };
  for (const Case& c : cases) {
    Outcome r = run(c.args, "<p>\n");
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tagloom: " + c.problem + "\n" + hint);
  }
}

TEST(Cli, OptionsAfterTheFourArgumentsAreIgnoredByTheFilter) {
  TempFolder folder;
  folder.write("a.html", "a  \n");
  Outcome r = runIn(folder, "4t D D D --check a.html", "a.html");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "a\n");
  EXPECT_EQ(folder.read("a.html"), "a  \n");
  r = runIn(folder, "4t D D D -i a.html", "a.html");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "a\n");
  EXPECT_EQ(folder.read("a.html"), "a  \n");
}

TEST(Cli, InPlaceFormatsEveryFileAndKeepsPermissions) {
  TempFolder folder;
  folder.write("a.html", "\tfirst  \n   second\r\n\n\n");
  folder.write("b.php", "text\t\n  more\n");
  folder.write("settled.html", "one\ntwo\n");
  chmod(folder.file("b.php").c_str(), 0751);
  tagloom::test::ageFile(folder.file("settled.html"));
  auto before = tagloom::test::stampOf(folder.file("settled.html"));

  Outcome r = runIn(folder, "--in-place 4t D D D a.html b.php settled.html");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(folder.read("a.html"), "    first\n    second\n\n\n");
  EXPECT_EQ(folder.read("b.php"), "text\nmore\n");
  EXPECT_EQ(tagloom::test::stampOf(folder.file("b.php")).mode, 0751);
  EXPECT_EQ(folder.read("settled.html"), "one\ntwo\n");
  EXPECT_EQ(tagloom::test::stampOf(folder.file("settled.html")), before);
  EXPECT_EQ(folder.names(), (Names{"a.html", "b.php", "settled.html"}));

  // What in-place wrote passes the check.
  r = runIn(folder, "--check 4t D D D a.html b.php settled.html");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(Cli, CheckListsWhatWouldChangeAndChangesNothing) {
  TempFolder folder;
  folder.write("a.html", "x \n");
  folder.write("b.html", "y\n");
  folder.write("c.html", "z\r\n");
  Outcome r = runIn(folder, "--check 4t D D D a.html b.html c.html");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "a.html\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(folder.read("a.html"), "x \n");
  EXPECT_EQ(folder.read("c.html"), "z\r\n");
  EXPECT_EQ(folder.names(), (Names{"a.html", "b.html", "c.html"}));

  r = runIn(folder, "--check 4t D D D b.html");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(Cli, AMissingFileIsReportedAndTheOthersAreStillDone) {
  TempFolder folder;
  folder.write("a.html", "a \n");
  folder.write("c.html", "c \n");
  Outcome r = runIn(folder, "-i 4t D D D a.html missing.html c.html");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tagloom: missing.html: No such file or directory\n");
  EXPECT_EQ(folder.read("a.html"), "a\n");
  EXPECT_EQ(folder.read("c.html"), "c\n");
  EXPECT_EQ(folder.names(), (Names{"a.html", "c.html"}));

  r = runIn(folder, "--check 4t D D D a.html missing.html");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tagloom: missing.html: No such file or directory\n");
}

// The sanitizers reserve far more address space than the limit below allows.
#if !defined(__SANITIZE_ADDRESS__)
TEST(Cli, ALineLargerThanMemoryIsReported) {
  TempFolder folder;
  // 64 MB on one line, under a 32 MB limit of address space.
  std::string command = "cd '" + folder.path() + "' && (ulimit -v 32768; head -c 67108864 /dev/zero | tr '\\0' a | '" +
                        TAGLOOM_BINARY + "' 4t D D D > out 2> err)";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(folder.read("err"), "tagloom: formatting: Cannot allocate memory\n");
}
#endif

}  // namespace
