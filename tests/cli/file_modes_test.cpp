// The file modes over several files, run in memory with passes and write
// failures chosen by the test: what is printed where, and the exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>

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
  // Only blanks that stand before a newline go, so blanks at the end of a text without a final
  // newline stay. A second pass over the result changes nothing, which the modes demand of a pass:
  // one that keeps changing its own output is refused.
  std::string result;
  for (char c : text) {
    // For "a  \n" the two blanks already copied are popped before the newline is added, giving
    // "a\n". Popping cannot reach into the line before, because that line's newline is not a
    // blank.
    if (c == '\n') {
      while (!result.empty() && result.back() == ' ') result.pop_back();
    }
    result.push_back(c);
  }
  return result;
}

// The two streams are kept apart so that a test can tell results from reports, and can require
// that one of them stays empty.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// A file named on the command line, as the walk gives it.
FileItem named(std::string name, std::string problem = {}, bool standardInput = false) {
  FileItem item;
  item.name = std::move(name);
  item.problem = std::move(problem);
  item.standardInput = standardInput;
  return item;
}

std::vector<FileItem> itemsOf(const Names& files) {
  std::vector<FileItem> items;
  for (const std::string& file : files) items.push_back(named(file));
  return items;
}

Outcome run(Mode mode, const FormatPass& pass, const std::vector<FileItem>& items, bool quiet = false,
            const ReplaceHooks& replace = {}) {
  FileJob job;
  job.mode = mode;
  job.pass = pass;
  job.replace = replace;
  // Only an item flagged as standard input gets this text. It ends in blanks, so the output shows
  // whether the pass was applied to it.
  job.standardInput = "from standard input  \n";
  Outcome r;
  StringSink outSink(r.out);
  StringSink errSink(r.err);
  Writer out(outSink);
  Writer err(errSink);
  // Two workers may finish files in another order than they were given, while the expected texts
  // follow the order of the items.
  r.status = runFileMode(job, items, out, err, quiet, PoolSize{2, 0});
  return r;
}

Outcome run(Mode mode, const FormatPass& pass, const Names& files, bool quiet = false,
            const ReplaceHooks& replace = {}) {
  // Names alone become items without a problem and not flagged as standard input; tests that need
  // either build the items themselves.
  return run(mode, pass, itemsOf(files), quiet, replace);
}

TEST(Modes, InPlaceReplacesChangedFilesOnlyAndSaysWhich) {
  TempFolder folder;
  std::string a = folder.write("a.html", "a  \nb\n");
  std::string b = folder.write("b.html", "settled\n");
  std::string c = folder.write("c.html", "c \n");
  test::ageFile(b);
  // Taken after the ageing, so the later comparison covers only what the run does to b.
  test::FileStamp before = test::stampOf(b);
  Outcome r = run(Mode::InPlace, dropTrailingBlanks, {a, b, c});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "reformatted " + a + "\nreformatted " + c + "\n2 files reformatted, 1 unchanged\n");
  EXPECT_EQ(folder.read("a.html"), "a\nb\n");
  EXPECT_EQ(folder.read("c.html"), "c\n");
  EXPECT_EQ(test::stampOf(b), before);

  // The first run settled a.html, so the blanks are put back to give the quiet run something to
  // replace. Quiet drops both the "reformatted" lines and the summary, but not the work.
  folder.write("a.html", "a  \n");
  r = run(Mode::InPlace, dropTrailingBlanks, {a, b}, true);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(folder.read("a.html"), "a\n");
}

TEST(Modes, AWriteFailureLeavesThatFileAndGoesOnWithTheRest) {
  TempFolder folder;
  std::string a = folder.write("a.html", "first  \n");
  std::string b = folder.write("b.html", "second  \n");
  std::string c = folder.write("c.html", "third  \n");
  // Fails only the write of the second file's new text.
  WriteHook failSecond = [](int fd, const char* data, size_t size) {
    // The comparison is with the text after the pass, "second\n", not with the "second  \n" on
    // disk. It matches only if the whole text arrives in a single write.
    if (std::string_view(data, size) == "second\n") {
      // The reason at the end of the expected message, "Input/output error", comes from this
      // value.
      errno = EIO;
      return false;
    }
    return FdSink(fd).write(data, size);
  };
  Outcome r = run(Mode::InPlace, dropTrailingBlanks, {a, b, c}, true, ReplaceHooks{failSecond, {}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tagloom: " + b + ": writing the new file: Input/output error\n");
  EXPECT_EQ(folder.read("a.html"), "first\n");
  EXPECT_EQ(folder.read("b.html"), "second  \n");
  EXPECT_EQ(folder.read("c.html"), "third\n");
  // No half-written new file may stay behind in the folder after the failure.
  EXPECT_EQ(folder.names(), (Names{"a.html", "b.html", "c.html"}));
}

TEST(Modes, CheckListsFilesThatWouldChangeAndWritesNothing) {
  TempFolder folder;
  std::string a = folder.write("a.html", "a  \n");
  std::string b = folder.write("b.html", "b\n");
  Outcome r = run(Mode::Check, dropTrailingBlanks, {a, b});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, a + "\n");
  EXPECT_EQ(r.err, "1 file would be reformatted, 1 unchanged\n");
  EXPECT_EQ(folder.read("a.html"), "a  \n");

  // Quiet drops even the list of files on standard output, so the status alone tells that a file
  // would change.
  r = run(Mode::Check, dropTrailingBlanks, {a}, true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");

  // A file named twice counts twice: the summary says 2 unchanged for the single file b.
  r = run(Mode::Check, dropTrailingBlanks, {b, b});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "0 files would be reformatted, 2 unchanged\n");
}

TEST(Modes, TroubleOutweighsAFileToChange) {
  TempFolder folder;
  std::string a = folder.write("a.html", "a  \n");
  // Two ways to fail: missing.html is found absent when the run tries to read it, while "gone"
  // arrives with its problem already set. Both count as failed, and status 2 wins over the 1 that
  // a.html alone would give.
  std::vector<FileItem> items = itemsOf({a, folder.file("missing.html")});
  items.push_back(named("gone", "No such file or directory"));
  for (Mode mode : {Mode::Check, Mode::Diff}) {
    Outcome r = run(mode, dropTrailingBlanks, items);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tagloom: " + folder.file("missing.html") + ": No such file or directory\n" +
                         "tagloom: gone: No such file or directory\n" +
                         "1 file would be reformatted, 0 unchanged, 2 failed\n");
  }
}

TEST(Modes, UnsettledOrNonBlankChangesLeaveTheFile) {
  TempFolder folder;
  std::string a = folder.write("a.html", "a\n");
  test::ageFile(a);
  test::FileStamp before = test::stampOf(a);
  // Each pass adds one more blank, "a\n" to "a\n " to "a\n  ", so a second pass never agrees with
  // the first.
  auto grow = [](std::string_view text) { return std::string(text) + " "; };
  auto rename = [](std::string_view text) {
    std::string result(text);
    // Needs a text that is not empty. Repeating it gives "z\n" again, so this pass does settle and
    // is refused only for changing a letter.
    result[0] = 'z';
    return result;
  };
  for (Mode mode : {Mode::InPlace, Mode::Check, Mode::Diff}) {
    Outcome r = run(mode, grow, {a}, true);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tagloom: " + a + ": layout does not settle\n");

    r = run(mode, rename, {a}, true);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tagloom: " + a + ": formatting would change more than blanks and line breaks; left as it is\n");
  }
  EXPECT_EQ(folder.read("a.html"), "a\n");
  EXPECT_EQ(test::stampOf(a), before);
}

TEST(Modes, InPlaceRefusesWhatIsNotARegularFileOrMayNotBeWritten) {
  TempFolder folder;
  std::string locked = folder.write("locked.html", "x  \n");
  // The blanks in the text matter: without a change to make, the file would not show that the
  // refusal kept it as it was.
  chmod(locked.c_str(), 0444);
  Outcome r = run(Mode::InPlace, dropTrailingBlanks, {folder.path(), locked}, true);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tagloom: " + folder.path() + ": not a regular file\n" + "tagloom: " + locked +
                       ": no write permission; left as it is\n");
  EXPECT_EQ(folder.read("locked.html"), "x  \n");
}

TEST(Modes, OutputAndDiffPrintInTheOrderGiven) {
  TempFolder folder;
  Names files;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    std::string text = "file " + std::to_string(i) + "  \n";
    files.push_back(folder.write("f" + std::to_string(i) + ".html", text));
    expected += dropTrailingBlanks(text);
  }
  std::vector<FileItem> items = itemsOf(files);
  items.insert(items.begin() + 20, named("-", {}, true));
  // The item went in at index 20, ahead of file 20, so its text goes there too. With numbers up to
  // 39, "file 20" is found in one place only.
  expected.insert(expected.find("file 20"), "from standard input\n");
  Outcome r = run(Mode::Output, dropTrailingBlanks, items);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected);

  // The reversed pair shows that order follows the arguments, not the names. Unlike the list of
  // Check, the diff is still printed when quiet.
  r = run(Mode::Diff, dropTrailingBlanks, {files[1], files[0]}, true);
  EXPECT_EQ(r.status, 1);
  // Files outside the working folder are named from the root, without its "/".
  const std::string one = files[1].substr(1);
  const std::string zero = files[0].substr(1);
  EXPECT_EQ(r.out, "--- a/" + one + "\n+++ b/" + one + "\n@@ -1 +1 @@\n-file 1  \n+file 1\n" +
                       "--- a/" + zero + "\n+++ b/" + zero + "\n@@ -1 +1 @@\n-file 0  \n+file 0\n");
}

TEST(Modes, StandardOutputThatFailsIsTrouble) {
  TempFolder folder;
  std::string a = folder.write("a.html", "a  \n");
  FileJob job;
  job.mode = Mode::Diff;
  job.pass = dropTrailingBlanks;
  std::string err;
  struct FullSink : OutputSink {
    bool write(const char*, size_t) override {
      errno = ENOSPC;
      return false;
    }
  } full;
  StringSink errSink(err);
  Writer out(full);
  Writer errWriter(errSink);
  // Two files have a diff to print, yet the failure is reported once and no summary follows it.
  EXPECT_EQ(runFileMode(job, itemsOf({a, a}), out, errWriter, false), 2);
  EXPECT_EQ(err, "tagloom: writing standard output: No space left on device\n");
}


// The flush of the new file, the rename and the flush of the folder, each
// failed on the second file: the others are replaced, the run is trouble.
TEST(Modes, AFailedFlushOrRenameIsTrouble) {
  struct Case {
    ReplaceStep step;
    const char* reason;
  };
  for (const Case& c : {Case{ReplaceStep::SyncFile, "flushing the new file to disk: Input/output error"},
                        Case{ReplaceStep::Rename, "renaming the new file over the old one: Input/output error"},
                        Case{ReplaceStep::SyncFolder,
                             "replaced, but flushing its folder to disk failed: Input/output error"}}) {
    TempFolder folder;
    std::string a = folder.write("a.html", "first  \n");
    std::string b = folder.write("b.html", "second  \n");
    ReplaceHooks hooks;
    // Both files are replaced by the one worker thread, in order.
    int calls = 0;
    // The step is compared first, so calls counts only the step under test: 1 for a.html, 2 for
    // b.html, where the fault strikes. The count is a plain int without a lock, which is why the
    // pool below must have one worker.
    hooks.fault = [&](ReplaceStep step) { return step == c.step && ++calls == 2 ? EIO : 0; };
    FileJob job;
    job.mode = Mode::InPlace;
    job.pass = dropTrailingBlanks;
    job.replace = hooks;
    std::string out;
    std::string err;
    StringSink outSink(out);
    StringSink errSink(err);
    Writer outWriter(outSink);
    Writer errWriter(errSink);
    EXPECT_EQ(runFileMode(job, itemsOf({a, b}), outWriter, errWriter, true, PoolSize{1, 0}), 2) << c.reason;
    EXPECT_EQ(err, "tagloom: " + b + ": " + c.reason + "\n");
    EXPECT_EQ(folder.read("a.html"), "first\n");
    // The folder is flushed after the rename, so by then the new text is in place; the two earlier
    // steps fail while the old file still stands.
    EXPECT_EQ(folder.read("b.html"), c.step == ReplaceStep::SyncFolder ? "second\n" : "second  \n");
    EXPECT_EQ(folder.names(), (Names{"a.html", "b.html"}));
  }
}

// A report that cannot be written makes the run trouble, even when every
// file was replaced.
TEST(Modes, AReportThatCannotBeWrittenIsTrouble) {
  TempFolder folder;
  std::string a = folder.write("a.html", "a  \n");
  std::string b = folder.write("b.html", "b  \n");
  struct FailsOnce : OutputSink {
    std::string text;
    bool failed = false;
    bool write(const char* data, size_t size) override {
      // Only the first such write fails. Later ones succeed, and the run must still remember the
      // failure in its status.
      if (!failed && std::string_view(data, size).starts_with("reformatted")) {
        failed = true;
        errno = EAGAIN;
        return false;
      }
      text.append(data, size);
      return true;
    }
  } errSink;
  FileJob job;
  job.mode = Mode::InPlace;
  job.pass = dropTrailingBlanks;
  std::string out;
  StringSink outSink(out);
  Writer outWriter(outSink);
  Writer errWriter(errSink);
  // Quiet must be off here: otherwise no "reformatted" line is written and the sink has nothing to
  // fail on.
  EXPECT_EQ(runFileMode(job, itemsOf({a, b}), outWriter, errWriter, false, PoolSize{1, 0}), 2);
  EXPECT_EQ(folder.read("a.html"), "a\n");
  EXPECT_EQ(folder.read("b.html"), "b\n");
}

}  // namespace
}  // namespace tagloom
