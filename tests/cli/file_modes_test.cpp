// In-place and check modes over several files, run in memory with passes and
// write failures chosen by the test.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cli/file_modes.h"
#include "io/descriptor.h"
#include "temp_folder.h"

namespace tagloom {
namespace {

using test::TempFolder;
using Names = std::vector<std::string>;

// Trailing blanks go; enough for the modes, which do not care what a pass does.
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
  std::string out;
  std::string err;
};

Outcome run(FileMode mode, const FormatPass& pass, const Names& files, const WriteHook& write = {}) {
  Outcome r;
  StringSink outSink(r.out);
  StringSink errSink(r.err);
  Writer out(outSink);
  Writer err(errSink);
  r.status = runFileMode(mode, pass, files, out, err, write);
  return r;
}

TEST(FileModes, InPlaceReplacesChangedFilesOnly) {
  TempFolder folder;
  std::string a = folder.write("a.html", "a  \nb\n");
  std::string b = folder.write("b.html", "settled\n");
  test::ageFile(b);
  test::FileStamp before = test::stampOf(b);
  Outcome r = run(FileMode::InPlace, dropTrailingBlanks, {a, b});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(folder.read("a.html"), "a\nb\n");
  EXPECT_EQ(test::stampOf(b), before);
}

TEST(FileModes, AWriteFailureLeavesThatFileAndGoesOnWithTheRest) {
  TempFolder folder;
  std::string a = folder.write("a.html", "first  \n");
  std::string b = folder.write("b.html", "second  \n");
  std::string c = folder.write("c.html", "third  \n");
  // Fails only the write of the second file's new text.
  WriteHook failSecond = [](int fd, const char* data, size_t size) {
    if (std::string_view(data, size) == "second\n") {
      errno = EIO;
      return false;
    }
    return FdSink(fd).write(data, size);
  };
  Outcome r = run(FileMode::InPlace, dropTrailingBlanks, {a, b, c}, failSecond);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tagloom: " + b + ": writing the new file: Input/output error\n");
  EXPECT_EQ(folder.read("a.html"), "first\n");
  EXPECT_EQ(folder.read("b.html"), "second  \n");
  EXPECT_EQ(folder.read("c.html"), "third\n");
  EXPECT_EQ(folder.names(), (Names{"a.html", "b.html", "c.html"}));
}

TEST(FileModes, CheckListsFilesThatWouldChangeAndWritesNothing) {
  TempFolder folder;
  std::string a = folder.write("a.html", "a  \n");
  std::string b = folder.write("b.html", "b\n");
  std::string missing = folder.file("missing.html");
  Outcome r = run(FileMode::Check, dropTrailingBlanks, {a, b, missing});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, a + "\n");
  EXPECT_EQ(r.err, "tagloom: " + missing + ": No such file or directory\n");
  EXPECT_EQ(folder.read("a.html"), "a  \n");

  r = run(FileMode::Check, dropTrailingBlanks, {b, b});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(FileModes, UnsettledOrNonBlankChangesLeaveTheFile) {
  TempFolder folder;
  std::string a = folder.write("a.html", "a\n");
  test::ageFile(a);
  test::FileStamp before = test::stampOf(a);
  auto grow = [](std::string_view text) { return std::string(text) + " "; };
  auto rename = [](std::string_view text) {
    std::string result(text);
    result[0] = 'z';
    return result;
  };
  for (FileMode mode : {FileMode::InPlace, FileMode::Check}) {
    Outcome r = run(mode, grow, {a});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tagloom: " + a + ": layout does not settle\n");

    r = run(mode, rename, {a});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tagloom: " + a + ": formatting would change more than blanks and line breaks; left as it is\n");
  }
  EXPECT_EQ(folder.read("a.html"), "a\n");
  EXPECT_EQ(test::stampOf(a), before);
}

TEST(FileModes, InPlaceRefusesWhatIsNotARegularFile) {
  TempFolder folder;
  Outcome r = run(FileMode::InPlace, dropTrailingBlanks, {folder.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tagloom: " + folder.path() + ": not a regular file\n");
}

}  // namespace
}  // namespace tagloom
