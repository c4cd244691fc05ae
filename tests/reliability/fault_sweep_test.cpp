// The real program run in place over a small tree while one system call
// fails: each call of each kind in turn (read, write, a short write, fsync,
// close, rename, fchmod, the creation of a temporary file). Every file must
// end as its old bytes or its complete new ones, nothing may be left beside
// them, and the status must say so: 0 only when every file is new.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "test_files.h"

namespace {

using tagloom::test::TempFolder;

struct Page {
  const char* name;
  const char* before;
  const char* after;
};

// Three pages to change, in two folders, and one already laid out.
const Page kPages[] = {
    {"a.html", "<div>\n<p>a</p>\n</div>\n", "<div>\n    <p>a</p>\n</div>\n"},
    {"b.php", "<ul>\n<li>b</li>  \n</ul>\n", "<ul>\n    <li>b</li>\n</ul>\n"},
    {"laid-out.html", "<p>c</p>\n", "<p>c</p>\n"},
    {"sub/d.html", "<td>\nd\n</td>\n", "<td>\n    d\n</td>\n"},
};

void plant(const TempFolder& folder) {
  std::filesystem::create_directories(folder.file("tree/sub"));
  for (const Page& page : kPages) folder.write(std::string("tree/") + page.name, page.before);
  chmod(folder.file("tree/b.php").c_str(), 0640);
}

// Runs tagloom -i on the tree with the fault library preloaded; returns the
// exit status (-1 when killed).
int runWithFault(const TempFolder& folder, const std::string& fault, const std::string& counts = "") {
  pid_t pid = fork();
  if (pid == 0) {
#if defined(TAGLOOM_TEST_EMULATED)
    // The program runs under the emulator, started through a shell script:
    // the library is the target's, so only the emulated program may load it,
    // not the host's shell or the emulator itself.
    setenv("QEMU_SET_ENV", "LD_PRELOAD=" TAGLOOM_FAULT_SHIM, 1);
#else
    setenv("LD_PRELOAD", TAGLOOM_FAULT_SHIM, 1);
#endif
    // A sanitizer build's runtime would otherwise insist on coming first.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    if (!fault.empty()) setenv("TAGLOOM_FAULT", fault.c_str(), 1);
    if (!counts.empty()) setenv("TAGLOOM_FAULT_COUNTS", counts.c_str(), 1);
    const std::string out = folder.file("out");
    if (!freopen(out.c_str(), "w", stdout) || !freopen(folder.file("err").c_str(), "w", stderr)) _exit(127);
    execl(TAGLOOM_BINARY, TAGLOOM_BINARY, "-i", "4t", "D", "D", "D", folder.file("tree").c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Every name below `root`, folders included.
std::vector<std::string> namesBelow(const std::string& root) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    names.push_back(std::filesystem::relative(entry.path(), root).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, long> callCounts() {
  TempFolder folder;
  plant(folder);
  EXPECT_EQ(runWithFault(folder, "", folder.file("counts")), 0) << folder.read("err");
  for (const Page& page : kPages) EXPECT_EQ(folder.read(std::string("tree/") + page.name), page.after);
  std::map<std::string, long> counts;
  std::istringstream lines(folder.read("counts"));
  std::string kind;
  long n = 0;
  while (lines >> kind >> n) counts[kind] = n;
  return counts;
}

TEST(FaultSweep, EveryFailedCallLeavesEachFileWholeAndTheStatusTrue) {
  const std::map<std::string, long> counts = callCounts();
  ASSERT_EQ(counts.size(), 7u) << "the fault library counted nothing: is it preloaded?";
  ASSERT_GT(counts.at("rename"), 0);
  ASSERT_GT(counts.at("create"), 0);
  std::vector<std::string> expectedNames;
  for (const Page& page : kPages) expectedNames.push_back(page.name);
  expectedNames.push_back("sub");
  std::sort(expectedNames.begin(), expectedNames.end());

  int runs = 0;
  for (const char* kind : {"read", "write", "short", "fsync", "close", "rename", "fchmod", "create"}) {
    const long calls = counts.at(std::string(kind) == "short" ? "write" : kind);
    for (long n = 1; n <= calls + 1; ++n) {
      TempFolder folder;
      plant(folder);
      const std::string fault = std::string(kind) + ":" + std::to_string(n);
      const int status = runWithFault(folder, fault);
      ++runs;
      bool allNew = true;
      for (const Page& page : kPages) {
        const std::string text = folder.read(std::string("tree/") + page.name);
        EXPECT_TRUE(text == page.before || text == page.after) << fault << ": " << page.name << " is\n" << text;
        allNew = allNew && text == page.after;
      }
      EXPECT_EQ(namesBelow(folder.file("tree")), expectedNames) << fault;
      EXPECT_EQ(tagloom::test::stampOf(folder.file("tree/b.php")).mode, 0640) << fault;
      EXPECT_TRUE(status == 2 || (status == 0 && allNew)) << fault << ": status " << status << "\n"
                                                          << folder.read("err");
      // A short write is no failure: the rest is written after it.
      if (std::string(kind) == "short") {
        EXPECT_EQ(status, 0) << fault << "\n" << folder.read("err");
      }
    }
  }
  EXPECT_GT(runs, 30);
}

}  // namespace
