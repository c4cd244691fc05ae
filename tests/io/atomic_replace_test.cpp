// Atomic replacement of a file: content, permissions and attributes of the
// result; links never followed; hard links, changed files and failures at
// each step leaving the old file exactly as it was, and no temporary file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "io/atomic_replace.h"
#include "temp_folder.h"

namespace tagloom {
namespace {

using test::TempFolder;

// The mode includes the set-group-ID bit, so the test covers more than the nine plain permission
// bits.
TEST(AtomicReplace, NewContentWithTheOldPermissionsAndNothingLeftOver) {
  TempFolder folder;
  std::string path = folder.write("page.html", "old\n");
  chmod(path.c_str(), 02751);
  // The length is given because the text holds a NUL; built from the bare literal, the string
  // would end after "new".
  ReplaceResult r = replaceFile(path, std::string("new\0content\n", 12));
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(folder.read("page.html"), std::string("new\0content\n", 12));
  EXPECT_EQ(test::stampOf(path).mode, 02751);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"page.html"});
}

TEST(AtomicReplace, FailureWhileWritingKeepsTheOriginalAndRemovesTheTemporaryFile) {
  TempFolder folder;
  const std::string original = "  <p>original</p>  \r\n\x80\n";
  // Trailing blanks, a carriage return and a byte that is not valid UTF-8 make any rewriting of
  // the original visible.
  std::string path = folder.write("page.html", original);
  int calls = 0;
  // Writes half of the text, then fails the way a full disk does.
  WriteHook halfThenFull = [&calls](int fd, const char* data, size_t size) {
    ++calls;
    // Some bytes do reach the temporary file, so the clean-up is tested on a file that is partly
    // written. errno is set after this call because the reason is worded from it.
    if (::write(fd, data, size / 2) < 0) return false;
    errno = ENOSPC;
    return false;
  };
  ReplaceResult r = replaceFile(path, std::string(5000, 'x'), ReplaceHooks{halfThenFull, {}});
  EXPECT_FALSE(r.ok);
  // One call only: a failed write is not tried again.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.reason, "writing the new file: No space left on device");
  EXPECT_EQ(folder.read("page.html"), original);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"page.html"});
}

// Renaming onto the path would put a regular file in place of the link, and writing through it
// would change the target. Both are avoided by refusing.
TEST(AtomicReplace, ASymbolicLinkIsNeverFollowed) {
  TempFolder folder;
  folder.write("target.html", "old\n");
  ASSERT_EQ(symlink("target.html", folder.file("link.html").c_str()), 0);
  ReplaceResult r = replaceFile(folder.file("link.html"), "new\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "is a symbolic link; left as it is");
  EXPECT_EQ(folder.read("target.html"), "old\n");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"link.html", "target.html"}));
}

TEST(AtomicReplace, MissingFilesAndFoldersAreRefused) {
  TempFolder folder;
  ReplaceResult r = replaceFile(folder.file("missing.html"), "new\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "No such file or directory");
  // A folder exists and can be opened, so it needs a refusal of its own, apart from the one for a
  // missing path.
  r = replaceFile(folder.path(), "new\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "not a regular file");
  EXPECT_TRUE(folder.names().empty());
}

// A rename needs write permission on the folder, not on the file, so a read-only file would be
// replaced without this rule. A single write bit for anyone is enough: 0464 has only the group's
// and 0446 only the others', and both are replaced.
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
    // The stamp is taken after the mode and time are set, so it holds what replaceFile finds. The
    // comparison below then shows that a refusal changes nothing in it.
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


// A rename puts a new file under one name only, so other.html would keep the old text and the two
// would no longer be the same file. The second link made here is what brings the count in the
// message to 2.
TEST(AtomicReplace, AFileWithOtherHardLinksIsLeftAlone) {
  TempFolder folder;
  std::string path = folder.write("page.html", "old\n");
  ASSERT_EQ(link(path.c_str(), folder.file("other.html").c_str()), 0);
  ReplaceResult r = replaceFile(path, "new\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "has 2 hard links, which replacing it would split; left as it is");
  EXPECT_EQ(folder.read("other.html"), "old\n");
  EXPECT_EQ(test::stampOf(path).mode, test::stampOf(folder.file("other.html")).mode);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"other.html", "page.html"}));
}

// An access ACL as the kernel stores it: user::rw-, user 65534 r--, group::r--, mask r--, other ---.
std::string accessAcl() {
  // The kernel takes the entries' numbers little-endian on every machine.
  auto entry = [](uint16_t tag, uint16_t perm, uint32_t id) {
    std::string e;
    // The low byte goes first: tag 0x10 becomes 10 00, and id 65534 becomes FE FF 00 00. Each
    // entry takes 2 + 2 + 4 = 8 bytes.
    for (int i = 0; i < 2; ++i) e += static_cast<char>((tag >> (8 * i)) & 0xFF);
    for (int i = 0; i < 2; ++i) e += static_cast<char>((perm >> (8 * i)) & 0xFF);
    for (int i = 0; i < 4; ++i) e += static_cast<char>((id >> (8 * i)) & 0xFF);
    return e;
  };
  // Entries that name no particular user or group carry this id.
  const uint32_t none = 0xFFFFFFFF;
  // The header is a 4-byte version number, given with its length to keep the NULs, and five
  // entries make 44 bytes in all. The kernel insists on this order of tags, and on a mask entry as
  // soon as a particular user is named.
  return std::string("\x02\0\0\0", 4) + entry(0x01, 6, none) + entry(0x02, 4, 65534) + entry(0x04, 4, none) +
         entry(0x10, 4, none) + entry(0x20, 0, none);
}

std::string attribute(const std::string& path, const char* name) {
  std::string value(256, '\0');
  const ssize_t n = getxattr(path.c_str(), name, value.data(), value.size());
  // A missing attribute, or a value longer than the 256 bytes of the buffer, comes back as
  // "(none)".
  return n < 0 ? "(none)" : value.substr(0, static_cast<size_t>(n));
}

TEST(AtomicReplace, ExtendedAttributesAndAclsAreKept) {
  TempFolder folder;
  std::string path = folder.write("page.html", "old\n");
  // This call also finds out whether the file system takes user attributes at all; if not, the
  // test is skipped, not failed.
  if (setxattr(path.c_str(), "user.origin", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "this file system has no extended attributes: " << std::strerror(errno);
  }
  const std::string acl = accessAcl();
  ASSERT_EQ(setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0) << std::strerror(errno);
  // The mode is read only after the ACL is set, because setting it rewrites the permission bits:
  // the group bits then show the mask.
  const mode_t mode = test::stampOf(path).mode;
  ReplaceResult r = replaceFile(path, "new\n");
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(folder.read("page.html"), "new\n");
  EXPECT_EQ(attribute(path, "user.origin"), "kept");
  EXPECT_EQ(attribute(path, "system.posix_acl_access"), acl);
  EXPECT_EQ(test::stampOf(path).mode, mode);
}

TEST(AtomicReplace, ALinkBelowTheWalkedFolderIsNeverFollowed) {
  TempFolder folder;
  TempFolder outside;
  outside.write("page.html", "outside\n");
  ASSERT_EQ(mkdir(folder.file("real").c_str(), 0755), 0);
  folder.write("real/page.html", "inside\n");
  ASSERT_EQ(symlink(outside.path().c_str(), folder.file("sub").c_str()), 0);
  // The folder given is followed as given; a link below it is not.
  const std::string root = folder.path() + "/";
  InPlaceFile file;
  // The second argument is the length of the part of the path that is taken as given. What comes
  // after it, here "sub/page.html", is walked without following links, so "sub" is refused.
  ReplaceResult r = file.open(root + "sub/page.html", root.size());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "a folder on its path is a symbolic link; left as it is");
  ASSERT_EQ(symlink(folder.file("real").c_str(), folder.file("alias").c_str()), 0);
  InPlaceFile viaAlias;
  // Here the link lies inside the given part, "alias/" included, so it is followed and the file in
  // "real" is opened.
  r = viaAlias.open(folder.file("alias") + "/page.html", folder.file("alias/").size());
  ASSERT_TRUE(r.ok) << r.reason;
  std::string text;
  ASSERT_EQ(viaAlias.read(text), 0);
  EXPECT_EQ(text, "inside\n");
  EXPECT_EQ(outside.read("page.html"), "outside\n");
}

// Between reading a file and replacing it, someone changes it.
TEST(AtomicReplace, AFileThatChangedAfterItWasReadIsLeftAsItNowIs) {
  struct Case {
    const char* change;
    const char* command;
    const char* after;
  };
  // Each row changes something different: the size, the file behind the name, the mode alone, or
  // the time alone. The last one moves the time backwards, so looking only for a newer time would
  // miss it.
  const Case cases[] = {
      {"a line appended", "printf 'added\\n' >> page.html", "old\nadded\n"},
      {"another file moved in", "printf 'moved in\\n' > new && mv new page.html", "moved in\n"},
      {"its permissions changed", "chmod 600 page.html", "old\n"},
      {"its time set back", "touch -d 2001-01-01 page.html", "old\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    std::string path = folder.write("page.html", "old\n");
    InPlaceFile file;
    ASSERT_TRUE(file.open(path, folder.path().size() + 1).ok);
    std::string text;
    // The order matters: the file is opened and read first, then changed by the command, and only
    // then replaced, so the change falls between the two halves of the work.
    ASSERT_EQ(file.read(text), 0);
    // The commands use bare file names and so depend on the cd; joined with &&, they do not run
    // elsewhere if it fails.
    ASSERT_EQ(std::system(("cd '" + folder.path() + "' && " + c.command).c_str()), 0);
    ReplaceResult r = file.replace("new\n");
    EXPECT_FALSE(r.ok) << c.change;
    EXPECT_EQ(r.reason, "changed while formatting") << c.change;
    EXPECT_EQ(folder.read("page.html"), c.after) << c.change;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"page.html"}) << c.change;
  }
}

// Each step of the replacement failed in turn, through a nameless and a named
// temporary file: before the rename the old file stays, whole, and the
// temporary file goes; a folder that cannot be flushed after it is reported.
TEST(AtomicReplace, AFailedStepLeavesTheOldFileOrSaysTheRenameIsNotOnDisk) {
  struct Case {
    ReplaceStep step;
    const char* reason;
  };
  const Case cases[] = {
      {ReplaceStep::CreateTemporary, "cannot create a temporary file: Input/output error"},
      {ReplaceStep::SyncFile, "flushing the new file to disk: Input/output error"},
      {ReplaceStep::Rename, "renaming the new file over the old one: Input/output error"},
      {ReplaceStep::SyncFolder, "replaced, but flushing its folder to disk failed: Input/output error"},
  };
  for (bool named : {false, true}) {
    for (const Case& c : cases) {
      TempFolder folder;
      std::string path = folder.write("page.html", "old\n");
      std::vector<ReplaceStep> asked;
      ReplaceHooks hooks;
      hooks.fault = [&](ReplaceStep step) {
        asked.push_back(step);
        // An unsupported nameless file is no failure: the replacement goes on with a named one.
        // This is how the second round reaches the same steps by the other way.
        if (step == ReplaceStep::NamelessTemporary && named) return EOPNOTSUPP;
        // The hook returns an errno value to fail a step, or 0 to let it go ahead.
        return step == c.step ? EIO : 0;
      };
      ReplaceResult r = replaceFile(path, "new\n", hooks);
      const std::string label = std::string(named ? "named: " : "nameless: ") + c.reason;
      EXPECT_FALSE(r.ok) << label;
      EXPECT_EQ(r.reason, c.reason) << label;
      // The folder is flushed after the rename, so in that case the new text is already in place
      // although the result is not ok.
      EXPECT_EQ(folder.read("page.html"), c.step == ReplaceStep::SyncFolder ? "new\n" : "old\n") << label;
      EXPECT_EQ(folder.names(), std::vector<std::string>{"page.html"}) << label;
      // This shows that the step was really reached in this round.
      EXPECT_NE(std::find(asked.begin(), asked.end(), c.step), asked.end()) << label;
    }
  }
}

// A nameless temporary file shows no name while it is written; a named one
// does, and either way none is left.
TEST(AtomicReplace, ANamelessTemporaryFileIsNeverSeen) {
  for (bool named : {false, true}) {
    TempFolder folder;
    std::string path = folder.write("page.html", "old\n");
    std::vector<std::string> during;
    ReplaceHooks hooks;
    hooks.write = [&](int fd, const char* data, size_t size) {
      // The folder is listed while the temporary file is open for writing, the one moment at which
      // its name could be seen.
      during = folder.names();
      // A short write counts as a failure, since the hook must take the whole block.
      return ::write(fd, data, size) == static_cast<ssize_t>(size);
    };
    // EINVAL leads to the named file too, just as EOPNOTSUPP does in the test above.
    hooks.fault = [named](ReplaceStep step) { return step == ReplaceStep::NamelessTemporary && named ? EINVAL : 0; };
    ReplaceResult r = replaceFile(path, "new\n", hooks);
    ASSERT_TRUE(r.ok) << r.reason;
    // While writing, the folder shows page.html alone, or page.html and the named temporary file.
    // The check has to stop the test, since during[0] is read next.
    ASSERT_EQ(during.size(), named ? 2u : 1u);
    if (named) {
      // The "." sorts before the "p" of page.html, so the temporary name comes first.
      EXPECT_TRUE(during[0].starts_with(".tagloom-")) << during[0];
    }
    EXPECT_EQ(folder.read("page.html"), "new\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"page.html"});
  }
}

}  // namespace
}  // namespace tagloom
