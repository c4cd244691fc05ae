// The real program: banner, usage error, a run from standard input, and
// failures to write.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Outcome {
  // Stays -1 unless the command exits normally, so it cannot be mistaken for an exit code.
  int status = -1;
  std::string out;
  std::string err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program through the shell with `args`; `stdinRedirect` and
// `stdoutRedirect` are shell redirections or empty.
Outcome run(const std::string& args, const std::string& input, const std::string& stdinRedirect = "",
        const std::string& stdoutRedirect = "") {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array.
  char dir[] = "/tmp/tagloom-cli-XXXXXX";
  EXPECT_NE(mkdtemp(dir), nullptr);
  std::string base = dir;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command reads it.
  std::ofstream(base + "/in", std::ios::binary) << input;
  std::string command = std::string("'") + TAGLOOM_BINARY + "' " + args + " " +
                        (stdinRedirect.empty() ? "< " + base + "/in" : stdinRedirect) + " " +
                        (stdoutRedirect.empty() ? "> " + base + "/out" : stdoutRedirect) + " 2> " + base +
                        "/err";
  Outcome r;
  int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // When standard output was redirected elsewhere there is no such file, and this reads as an
  // empty string.
  r.out = slurp(base + "/out");
  r.err = slurp(base + "/err");
  // The directory may go only after both outputs have been read from it.
  std::system(("rm -rf '" + base + "'").c_str());
  return r;
}

TEST(Cli, BannerWithFewerThanFourArguments) {
  for (const std::string args : {"", "4t D D"}) {
    // Standard input is closed here, so the banner has to come out without it.
    Outcome r = run(args, "", "<&-");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string rule;
    for (int i = 0; i < 26; ++i) rule += "\xA6\xAC";
    // The rule is 26 pairs, 52 bytes. This check comes first because the subtraction near the end
    // of the loop would wrap around on an output shorter than 53 bytes.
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
  // The first line's two spaces become the base indentation, so " b" moves from one space to two.
  // Trailing blanks and the carriage return are dropped, while the empty line stays.
  EXPECT_EQ(r.out, "  a\n\n  b\n");
}

TEST(Cli, EmptyInputWritesNothing) {
  Outcome r = run("4t D D D", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(Cli, WriteErrorIsReported) {
  // Writes to /dev/full fail with ENOSPC, which gives the message below. Failed input or output
  // exits with 1, a usage error with 2.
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

}  // namespace
