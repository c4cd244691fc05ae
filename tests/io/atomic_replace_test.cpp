// Atomic replacement of a file: content and permissions of the result, and a
// failure while writing the new file leaving the old one exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "io/atomic_replace.h"
#include "temp_folder.h"

namespace tagloom {
namespace {

using test::TempFolder;

TEST(AtomicReplace, NewContentWithTheOldPermissionsAndNothingLeftOver) {
  TempFolder folder;
  std::string path = folder.write("page.html", "old\n");
  chmod(path.c_str(), 02751);
  ReplaceResult r = replaceFile(path, std::string("new\0content\n", 12));
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(folder.read("page.html"), std::string("new\0content\n", 12));
  EXPECT_EQ(test::stampOf(path).mode, 02751);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"page.html"});
}

TEST(AtomicReplace, FailureWhileWritingKeepsTheOriginalAndRemovesTheTemporaryFile) {
  TempFolder folder;
  const std::string original = "  <p>original</p>  \r\n\x80\n";
  std::string path = folder.write("page.html", original);
  int calls = 0;
  // Writes half of the text, then fails the way a full disk does.
  WriteHook halfThenFull = [&calls](int fd, const char* data, size_t size) {
    ++calls;
    if (::write(fd, data, size / 2) < 0) return false;
    errno = ENOSPC;
    return false;
  };
  ReplaceResult r = replaceFile(path, std::string(5000, 'x'), halfThenFull);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.reason, "writing the new file: No space left on device");
  EXPECT_EQ(folder.read("page.html"), original);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"page.html"});
}

TEST(AtomicReplace, ASymbolicLinkStaysAndItsTargetChanges) {
  TempFolder folder;
  folder.write("target.html", "old\n");
  ASSERT_EQ(symlink("target.html", folder.file("link.html").c_str()), 0);
  ReplaceResult r = replaceFile(folder.file("link.html"), "new\n");
  ASSERT_TRUE(r.ok) << r.reason;
  struct stat info {};
  ASSERT_EQ(lstat(folder.file("link.html").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(folder.read("target.html"), "new\n");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"link.html", "target.html"}));
}

TEST(AtomicReplace, MissingFilesAndFoldersAreRefused) {
  TempFolder folder;
  ReplaceResult r = replaceFile(folder.file("missing.html"), "new\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "No such file or directory");
  r = replaceFile(folder.path(), "new\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "not a regular file");
  EXPECT_TRUE(folder.names().empty());
}

TEST(AtomicReplace, AFileWithoutAnyWritePermissionBitIsLeftAlone) {
  struct Case {
    mode_t mode;
    bool replaced;
  };
  for (const Case& c : {Case{0444, false}, Case{0555, false}, Case{0400, false}, Case{0644, true},
                        Case{0464, true}, Case{0446, true}}) {
    TempFolder folder;
    std::string path = folder.write("page.html", "old\n");
    chmod(path.c_str(), c.mode);
    test::ageFile(path);
    test::FileStamp before = test::stampOf(path);
    ReplaceResult r = replaceFile(path, "new\n");
    EXPECT_EQ(r.ok, c.replaced) << std::oct << c.mode;
    EXPECT_EQ(folder.read("page.html"), c.replaced ? "new\n" : "old\n");
    if (!c.replaced) {
      EXPECT_EQ(r.reason, "no write permission; left as it is");
      EXPECT_EQ(test::stampOf(path), before);
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"page.html"});
  }
}

}  // namespace
}  // namespace tagloom
