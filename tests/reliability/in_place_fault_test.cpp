// The ways an in-place run could lose data or write where it should not,
// each staged while the run goes on: a file that changes after it was read,
// a walked file or folder swapped for a link, a file of another user, and a
// run stopped by a signal while it writes. Each ends with every file as it
// was (or complete and new), nothing left behind, and the trouble reported.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/file_modes.h"
#include "cli/file_walk.h"
#include "io/atomic_replace.h"
#include "temp_folder.h"

namespace tagloom {
namespace {

using test::TempFolder;
using Names = std::vector<std::string>;

std::string dropTrailingBlanks(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') {
      while (!result.empty() && result.back() == ' ') result.pop_back();
    }
    result.push_back(c);
  }
  return result;
}

struct Outcome {
  int status;
  std::string err;
};

Outcome runInPlace(const FileJob& base, const std::vector<FileItem>& items) {
  FileJob job = base;
  job.mode = Mode::InPlace;
  job.pass = dropTrailingBlanks;
  Outcome r;
  std::string out;
  StringSink outSink(out);
  StringSink errSink(r.err);
  Writer outWriter(outSink);
  Writer errWriter(errSink);
  r.status = runFileMode(job, items, outWriter, errWriter, true, PoolSize{2, 0});
  return r;
}

bool endsWith(const std::string& name, const std::string& tail) { return name.ends_with(tail); }

TEST(InPlaceFaults, AChangeMadeWhileTheFileIsFormattedSurvives) {
  TempFolder folder;
  folder.write("appended.html", "one  \n");
  folder.write("moved.html", "two  \n");
  folder.write("quiet.html", "three  \n");
  FileJob job;
  job.beforeReplace = [&](const FileItem& item) {
    if (endsWith(item.name, "/appended.html")) {
      std::system(("printf 'added\\n' >> '" + item.name + "'").c_str());
    } else if (endsWith(item.name, "/moved.html")) {
      folder.write("new", "moved in  \n");
      std::rename(folder.file("new").c_str(), item.name.c_str());
    }
  };
  Outcome r = runInPlace(job, expandOperands({folder.path()}, WalkRules{}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tagloom: " + folder.file("appended.html") + ": changed while formatting\n" +
                       "tagloom: " + folder.file("moved.html") + ": changed while formatting\n");
  EXPECT_EQ(folder.read("appended.html"), "one  \nadded\n");
  EXPECT_EQ(folder.read("moved.html"), "moved in  \n");
  EXPECT_EQ(folder.read("quiet.html"), "three\n");
  EXPECT_EQ(folder.names(), (Names{"appended.html", "moved.html", "quiet.html"}));
}

// The walk lists the folder; before each file is opened, it is swapped for a
// link to a file outside, or a folder on its path for a link to a folder
// outside, or for a hard link to a file outside.
TEST(InPlaceFaults, ALinkSwappedInAfterTheWalkNeverLeadsOutside) {
  TempFolder folder;
  TempFolder outside;
  const std::string victim = outside.write("victim.html", "outside  \n");
  outside.write("page.html", "outside too  \n");
  folder.write("linked.html", "a  \n");
  folder.write("hard.html", "b  \n");
  ASSERT_EQ(mkdir(folder.file("sub").c_str(), 0755), 0);
  folder.write("sub/page.html", "c  \n");
  std::vector<FileItem> items = expandOperands({folder.path()}, WalkRules{});
  ASSERT_EQ(items.size(), 3u);
  FileJob job;
  job.beforeOpen = [&](const FileItem& item) {
    if (endsWith(item.name, "/linked.html")) {
      unlink(item.name.c_str());
      ASSERT_EQ(symlink(victim.c_str(), item.name.c_str()), 0);
    } else if (endsWith(item.name, "/hard.html")) {
      unlink(item.name.c_str());
      ASSERT_EQ(link(victim.c_str(), item.name.c_str()), 0);
    } else {
      ASSERT_EQ(std::rename(folder.file("sub").c_str(), folder.file("sub-was").c_str()), 0);
      ASSERT_EQ(symlink(outside.path().c_str(), folder.file("sub").c_str()), 0);
    }
  };
  Outcome r = runInPlace(job, items);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tagloom: " + folder.file("hard.html") + ": changed while formatting\n" +
                       "tagloom: " + folder.file("linked.html") + ": is a symbolic link; left as it is\n" +
                       "tagloom: " + folder.file("sub/page.html") +
                       ": a folder on its path is a symbolic link; left as it is\n");
  EXPECT_EQ(outside.read("victim.html"), "outside  \n");
  EXPECT_EQ(outside.read("page.html"), "outside too  \n");
  EXPECT_EQ(outside.names(), (Names{"page.html", "victim.html"}));
}

// Runs `work` as the user nobody in a child process; what it returns comes
// back through a pipe.
std::string asNobody(const std::function<std::string()>& work) {
  int channel[2];
  if (pipe(channel) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    std::string said = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 ? work() : "setuid failed";
    if (::write(channel[1], said.data(), said.size()) < 0) _exit(1);
    _exit(0);
  }
  close(channel[1]);
  std::string said;
  char buffer[256];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
  close(channel[0]);
  waitpid(pid, nullptr, 0);
  return said;
}

// In a folder anyone may write, without the sticky bit: nobody may replace
// only a file nobody could write, and only keeping its owner and group.
TEST(InPlaceFaults, AFileTheUserCouldNotWriteIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a part as the user nobody; run the suite as root to check it";
  struct Case {
    uid_t owner;
    gid_t group;
    mode_t mode;
    const char* said;
  };
  const Case cases[] = {
      {0, 0, 0644, "no write permission; left as it is"},
      {0, 0, 0664, "no write permission; left as it is"},
      {65534, 0, 0664, "its owner and group cannot be kept (Operation not permitted); left as it is"},
      {65534, 65534, 0644, "replaced"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    const std::string path = folder.write("page.html", "old\n");
    ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    const std::string said = asNobody([&] {
      ReplaceResult r = replaceFile(path, "new\n");
      return r.ok ? std::string("replaced") : r.reason;
    });
    EXPECT_EQ(said, c.said) << c.owner << ":" << c.group << " " << std::oct << c.mode;
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_gid, c.group);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(folder.read("page.html"), std::string(said == "replaced" ? "new\n" : "old\n"));
    EXPECT_EQ(folder.names(), Names{"page.html"});
  }
}

// A child runs in place over one file and stops in the middle of writing the
// new one; the parent then signals it.
struct Stopped {
  pid_t pid = -1;
  Names during;
};

Stopped stopWhileWriting(const TempFolder& folder, bool named) {
  int ready[2];
  if (pipe(ready) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    FileJob job;
    job.mode = Mode::InPlace;
    job.pass = dropTrailingBlanks;
    job.replace.fault = [named](ReplaceStep step) {
      return step == ReplaceStep::NamelessTemporary && named ? EOPNOTSUPP : 0;
    };
    job.replace.write = [&](int fd, const char* data, size_t size) {
      if (::write(fd, data, size / 2) < 0 || ::write(ready[1], "w", 1) != 1) return false;
      for (;;) pause();
    };
    std::string sink;
    StringSink s(sink);
    Writer out(s);
    Writer err(s);
    FileItem page;
    page.name = folder.file("page.html");
    runFileMode(job, {page}, out, err, true, PoolSize{1, 0});
    _exit(0);
  }
  close(ready[1]);
  char c;
  Stopped stopped;
  stopped.pid = pid;
  if (::read(ready[0], &c, 1) == 1) stopped.during = folder.names();
  close(ready[0]);
  return stopped;
}

TEST(InPlaceFaults, ASignalWhileWritingLeavesNoTemporaryFile) {
  struct Case {
    bool named;
    int signal;
  };
  for (const Case& c : {Case{true, SIGTERM}, Case{true, SIGINT}, Case{true, SIGHUP}, Case{false, SIGTERM},
                        Case{false, SIGKILL}}) {
    TempFolder folder;
    folder.write("page.html", std::string(100000, 'x') + "  \n");
    Stopped stopped = stopWhileWriting(folder, c.named);
    ASSERT_GT(stopped.pid, 0);
    // Only a named temporary file shows while it is written.
    EXPECT_EQ(stopped.during.size(), c.named ? 2u : 1u) << c.named;
    kill(stopped.pid, c.signal);
    int raw = 0;
    ASSERT_EQ(waitpid(stopped.pid, &raw, 0), stopped.pid);
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == c.signal) << c.signal;
    EXPECT_EQ(folder.names(), Names{"page.html"}) << c.named << " " << c.signal;
    EXPECT_EQ(folder.read("page.html"), std::string(100000, 'x') + "  \n");
  }
}

}  // namespace
}  // namespace tagloom
