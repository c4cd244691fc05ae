// Faults in the real program: standard output that fills up part-way through
// the run, and standard input that fails after some lines. Either way the
// program says what failed on standard error and exits with status 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "test_files.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program with `inputFd` as standard input and files as standard
// output and error; a positive `fileSizeLimit` caps every file it writes, so
// writes past it fail with EFBIG.
Outcome run(int inputFd, long fileSizeLimit) {
  char dir[] = "/tmp/tagloom-fault-XXXXXX";
  EXPECT_NE(mkdtemp(dir), nullptr);
  const std::string out = std::string(dir) + "/out";
  const std::string err = std::string(dir) + "/err";
  pid_t pid = fork();
  if (pid == 0) {
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || dup2(inputFd, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
    if (fileSizeLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing
      struct rlimit limit = {static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    execl(TAGLOOM_BINARY, TAGLOOM_BINARY, "4t", "D", "D", "D", static_cast<char*>(nullptr));
    _exit(127);
  }
  Outcome r;
  int raw = 0;
  EXPECT_EQ(waitpid(pid, &raw, 0), pid);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = tagloom::test::readFile(out);
  r.err = tagloom::test::readFile(err);
  std::system(("rm -rf '" + std::string(dir) + "'").c_str());
  return r;
}

// A readable descriptor holding `text` from its start.
int fileHolding(const std::string& text) {
  char path[] = "/tmp/tagloom-fault-in-XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  unlink(path);
  EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
  return fd;
}

TEST(ProgramFaults, OutputThatFillsUpPartWay) {
  std::string input;
  for (int i = 0; i < 4000; ++i) input += "<div>\n<p>line " + std::to_string(i) + "</p>\n</div>\n";
  int fd = fileHolding(input);
  Outcome whole = run(fd, 0);
  ASSERT_EQ(whole.status, 0);
  ASSERT_GT(whole.out.size(), size_t{20000});

  lseek(fd, 0, SEEK_SET);
  Outcome cut = run(fd, 10000);
  close(fd);
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(cut.err, "tagloom: writing standard output: File too large\n");
  // The first 10000 bytes went out, and they are the right ones.
  EXPECT_EQ(cut.out, whole.out.substr(0, 10000));
}

TEST(ProgramFaults, InputThatFailsPartWay) {
  // A stream socket whose peer closed with data left unread fails with
  // ECONNRESET after handing over the bytes already sent.
  const std::string input = "<div>\n  one\n</div>\n";
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  ASSERT_EQ(write(sv[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ASSERT_EQ(write(sv[0], "x", 1), 1);
  close(sv[1]);
  Outcome cut = run(sv[0], 0);
  close(sv[0]);

  int fd = fileHolding(input);
  Outcome whole = run(fd, 0);
  close(fd);
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(cut.err, "tagloom: reading standard input: Connection reset by peer\n");
  EXPECT_EQ(cut.out, whole.out);
}

}  // namespace
