// The real program with a project file, .editorconfig and ignore files: where
// settings come from, errors in them, what a folder run skips, and the same
// verdict on a work tree however the program is reached.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "io/editorconfig.h"
#include "temp_folder.h"

namespace {

using tagloom::test::TempFolder;

// Indented by the defaults (4t), by 2t, and not at all.
const std::string kDefault = "<div>\n    <p>one</p>\n</div>\n";
const std::string kTwo = "<div>\n  <p>one</p>\n</div>\n";
// The layout that "tt" gives, and also a tab style from .editorconfig.
const std::string kTabs = "<div>\n\t<p>one</p>\n</div>\n";
const std::string kFlat = "<div>\n<p>one</p>\n</div>\n";

// What one run left behind. The status stays -1 unless the shell ended by itself, and no test
// expects that value.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `command` (a shell command line; "tagloom" is the program) in `folder`.
Outcome runIn(const std::string& folder, const std::string& command, const std::string& input = "") {
  // Input and outputs lie in a folder of their own, so a folder run under test never comes across
  // them.
  TempFolder outputs;
  outputs.write("in", input);
  // The shell function lets a command say plain tagloom, more than once or after &&, and "$@"
  // passes its arguments on whole. The redirections bind to the last command of a chain only: in
  // "git init && git add && git commit" just the commit has its output caught. Paths stand in
  // single quotes, so they must hold none themselves.
  const std::string line = "cd '" + folder + "' && TAGLOOM='" + TAGLOOM_BINARY + "'; tagloom() { \"$TAGLOOM\" \"$@\"; }; " +
                           command + " < " + outputs.file("in") + " > " + outputs.file("out") + " 2> " +
                           outputs.file("err");
  Outcome r;
  const int raw = std::system(line.c_str());
  // std::system returns a wait status, not the exit code, so an exit with 1 has to be unpacked
  // before it can be compared with 1. A shell ended by a signal has no exit code and gives -1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = outputs.read("out");
  r.err = outputs.read("err");
  return r;
}

std::string absolute(const TempFolder& folder, const std::string& name) {
  // Links and dots are resolved because the temporary folder may itself be reached through a link,
  // and the texts compared must then still be equal. The weak form also takes a path whose last
  // parts do not exist.
  return std::filesystem::weakly_canonical(folder.file(name)).string();
}

void makeFolders(const TempFolder& folder, std::initializer_list<const char*> names) {
  // Parents are made along with each folder, so "site/sub" needs no "site" before it.
  for (const char* name : names) std::filesystem::create_directories(folder.file(name));
}

TEST(ProjectFile, SettingsFromTheNearestOneAndTheCommandLineOverIt) {
  TempFolder folder;
  makeFolders(folder, {"site/sub", "site/other"});
  folder.write("site/.tagloom.toml", "# the site's layout\nunits = \"2t\"\nindent-tags = \"D,p\"\n");
  folder.write("site/other/.tagloom.toml", "units = \"tt\"\n");
  folder.write("site/sub/p.html", kFlat);
  folder.write("site/other/p.html", kFlat);
  // The pages are flat on disk, so the indentation that comes out tells which units were used: two
  // blanks for 2t, a tab for tt, four blanks for the default 4t.
  EXPECT_EQ(runIn(folder.path(), "tagloom site/sub/p.html").out, kTwo);
  EXPECT_EQ(runIn(folder.path(), "tagloom site/other/p.html").out, kTabs);   // the nearest one alone
  EXPECT_EQ(runIn(folder.file("site/sub"), "tagloom -", kFlat).out, kTwo);     // standard input: the working folder's
  EXPECT_EQ(runIn(folder.path(), "tagloom --units 4t site/sub/p.html").out, kDefault);
  // The older positional form, units and three tag lists before the name, outranks the project
  // file just as --units does.
  EXPECT_EQ(runIn(folder.path(), "tagloom 4t D D D site/sub/p.html").out, kDefault);
  EXPECT_EQ(runIn(folder.path(), "tagloom --no-config site/sub/p.html").out, kDefault);
  // Each file of one run with its own.
  Outcome r = runIn(folder.path(), "tagloom --check site");
  // Status 1 says that some file would change. The names are compared as one text, so their order
  // counts too: other before sub.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "site/other/p.html\nsite/sub/p.html\n");
  // This comes last because it rewrites the pages, while the runs above count on finding them
  // flat. Each page must get its own folder's units within the one run.
  EXPECT_EQ(runIn(folder.path(), "tagloom -i site").status, 0);
  EXPECT_EQ(folder.read("site/sub/p.html"), kTwo);
  EXPECT_EQ(folder.read("site/other/p.html"), kTabs);
}

TEST(ProjectFile, ShowSettingsSaysWhereEachCameFrom) {
  TempFolder folder;
  folder.write(".tagloom.toml", "units = \"2t\"\nexclude = [\"legacy/**\"]\n");
  folder.write("p.html", kFlat);
  // The option stands after the file name on purpose: it must still be read as an option and be
  // shown as coming from the command line.
  Outcome r = runIn(folder.path(), "tagloom --show-settings p.html --break-tags D,section");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string project = absolute(folder, ".tagloom.toml");
  // The whole text is compared, so a key without a value, here include, must not be listed. The
  // last line depends on whether the build can read .editorconfig.
  EXPECT_EQ(r.out, "# settings for p.html\n"
                   "units = \"2t\"  # " + project + "\n"
                   "indent-tags = \"D\"  # default\n"
                   "break-tags = \"D,section\"  # command line\n"
                   "verbatim-tags = \"D\"  # default\n"
                   "exclude = [\"legacy/**\"]  # " + project + "\n" +
                   (tagloom::editorConfigSupported() ? "" : "# this build reads no .editorconfig\n"));
  r = runIn(folder.path(), "tagloom --no-config --show-settings -");
  // The inner find gives the end of the first line and the outer one the end of the second, so the
  // first two lines are compared, without the last line break.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n', r.out.find('\n') + 1)), "# settings for standard input\nunits = \"4t\"  # default");
}

TEST(ProjectFile, ErrorsNameTheFileAndStopTheRun) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Lines and columns count from 1, and for a bad value the column is where that value starts: in
  // units = "x" the opening quote is the ninth character. An unknown key is reported at its value
  // as well, column 8 for unit = "2t".
  const Case cases[] = {
      {"units = \"2t\"\nindent-tags = [\n", "line 2, column 17: "},
      {"unit = \"2t\"\n", "line 1, column 8: unknown key \"unit\" (known: units, indent-tags, break-tags, "
                          "verbatim-tags, include, exclude, glob-case-insensitive)"},
      {"units = \"x\"\n", "line 1, column 9: units takes two characters, t or a digit for markup and t, n or a "
                          "digit for scripts, such as 4t (not x)"},
      {"indent-tags = \"D,<p>\"\n", "line 1, column 15: indent-tags "},
      {"units = 24\n", "line 1, column 9: units must be a string in quotes, such as \"2t\""},
      {"exclude = [1]\n", "line 1, column 12: exclude must hold patterns in quotes"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.write(".tagloom.toml", c.text);
    folder.write("p.html", kFlat);
    const std::string prefix = "tagloom: " + absolute(folder, ".tagloom.toml") + ": " + c.reason;
    // A named file, a folder and standard input each have to look up the project file, so each
    // must fail on it. The input is passed to all three, though only "-" asks for it.
    for (const char* command : {"tagloom p.html", "tagloom --check .", "tagloom -"}) {
      Outcome r = runIn(folder.path(), command, kFlat);
      // Status 2 is an error, apart from the 1 of --check for files that would change. Nothing may
      // reach standard output, or a filter's caller would take it for the page.
      EXPECT_EQ(r.status, 2) << command << " " << c.text;
      EXPECT_EQ(r.out, "") << command;
      // Only the start is compared, which leaves the rest of the message free.
      EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << command << "\n" << r.err;
    }
    EXPECT_EQ(runIn(folder.path(), "tagloom --no-config p.html").status, 0);
  }
}

TEST(EditorConfig, GivesTheUnitsWhenNothingElseDoes) {
  TempFolder folder;
  // root = true ends the search here, so an .editorconfig above the temporary folder cannot change
  // the result. The later section overrides the style for p.php, while the size of 2 still applies
  // to it and must not matter.
  folder.write(".editorconfig",
               "root = true\n[*]\nindent_style = space\nindent_size = 2\n[*.php]\nindent_style = tab\n");
  folder.write("p.html", kFlat);
  folder.write("p.php", kFlat);
  if (runIn(folder.path(), "tagloom --show-settings p.html").out.find("reads no .editorconfig") != std::string::npos) {
    GTEST_SKIP() << "this build reads no .editorconfig";
  }
  EXPECT_EQ(runIn(folder.path(), "tagloom p.html").out, kTwo);
  EXPECT_EQ(runIn(folder.path(), "tagloom p.php").out, kTabs);
  EXPECT_EQ(runIn(folder.path(), "tagloom --no-config p.html").out, kDefault);
  EXPECT_EQ(runIn(folder.path(), "tagloom --units 4t p.html").out, kDefault);
  folder.write(".tagloom.toml", "indent-tags = \"D\"\n");
  EXPECT_EQ(runIn(folder.path(), "tagloom p.html").out, kTwo);  // the project file says nothing of units
  // With units of its own the project file wins over .editorconfig, so the order is command line,
  // project file, .editorconfig, default.
  folder.write(".tagloom.toml", "units = \"4t\"\n");
  EXPECT_EQ(runIn(folder.path(), "tagloom p.html").out, kDefault);
}

TEST(FolderRun, BinaryFilesEmptyFoldersAndUnusedExcludes) {
  TempFolder folder;
  makeFolders(folder, {"site/empty"});
  folder.write("site/p.html", kFlat);
  // The length is given because a string built from the bare literal would end at the first NUL.
  // The eight bytes are the six of GIF89a and two NULs.
  folder.write("site/logo.inc", std::string("GIF89a\0\0", 8) + kFlat);
  Outcome r = runIn(folder.path(), "tagloom --check site --exclude nothing.html");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "site/p.html\n");
  EXPECT_EQ(r.err,
            "tagloom: warning: --exclude nothing.html matched nothing\n"
            "tagloom: site/logo.inc: skipped: not text (a NUL byte in its first 8 KB)\n"
            "1 file would be reformatted, 0 unchanged, 1 skipped\n");
  // Named, the same file is taken as it is.
  EXPECT_EQ(runIn(folder.path(), "tagloom --check site/logo.inc").status, 1);
  // A folder without pages counts as failed, so the run ends with 2 and not with the 0 of a tree
  // that needs no change.
  r = runIn(folder.path(), "tagloom --check site/empty");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tagloom: site/empty: no page found in this folder (see --include, --exclude and ignore files)\n"
                   "0 files would be reformatted, 0 unchanged, 1 failed\n");
}

// The names a --check run listed, each made absolute against `folder`.
std::vector<std::string> listed(const std::string& folder, const std::string& out) {
  std::vector<std::string> names;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // The same file is named differently from each working folder. Joined and resolved,
    // part/bad.php seen from clone/site and bad.php seen from clone/site/part become one path.
    names.push_back(std::filesystem::weakly_canonical(std::filesystem::path(folder) / line).string());
  }
  return names;
}

// What the pre-commit framework runs for a hook of .pre-commit-hooks.yaml:
// its entry, then the tracked files its "files" pattern takes.
std::string hookCommand(const std::string& id, const std::string& trackedFiles) {
  std::ifstream in(std::string(TAGLOOM_SOURCE) + "/.pre-commit-hooks.yaml");
  std::string entry;
  std::string files;
  // The file is read line by line, not as YAML: a hook starts at "- id: " in the first column and
  // lasts until the next such line. Its keys must be indented by two blanks, and a value put in
  // quotes would keep them.
  bool inHook = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("- id: ")) inHook = line == "- id: " + id;
    // Nine characters are cut: two blanks, "entry:" and one blank. "files:" is just as long.
    if (inHook && line.starts_with("  entry: ")) entry = line.substr(9);
    if (inHook && line.starts_with("  files: ")) files = line.substr(9);
  }
  // A hook that is renamed or laid out differently fails here by its id.
  EXPECT_FALSE(entry.empty() || files.empty()) << id;
  const std::regex pattern(files);
  std::istringstream names(trackedFiles);
  for (std::string name; std::getline(names, name);) {
    // A search, not a full match, so the pattern may hit any part of the name unless it is
    // anchored.
    if (std::regex_search(name, pattern)) entry += " '" + name + "'";
  }
  return entry;
}

TEST(WorkTree, TheSameVerdictFromTheTopASubfolderTheHookAndAnEditor) {
  TempFolder folder;
  const std::string origin = folder.file("origin");
  makeFolders(folder, {"origin/site/part"});
  folder.write("origin/.tagloom.toml", "units = \"2t\"\n");
  folder.write("origin/.gitignore", "vendor/\ncache/\n");
  folder.write("origin/index.html", kTwo);
  folder.write("origin/site/good.html", kTwo);
  folder.write("origin/site/part/bad.php", kFlat);
  // The identity is given on the command line so that the commit works on a machine where git has
  // none set up. All that follows needs the commit, hence ASSERT.
  ASSERT_EQ(runIn(origin, "git init -q && git add -A && git -c user.name=t -c user.email=t@t commit -qm start").status, 0);
  const std::string clone = folder.file("clone");
  ASSERT_EQ(runIn(folder.path(), "git clone -q origin clone").status, 0);
  // What a package manager and a build leave in the clone, untracked.
  makeFolders(folder, {"clone/vendor/lib", "clone/cache"});
  // These pages are flat, so they would be listed if .gitignore were not followed.
  folder.write("clone/vendor/lib/x.html", kFlat);
  folder.write("clone/cache/y.html", kFlat);
  const std::vector<std::string> expected = {absolute(folder, "clone/site/part/bad.php")};

  Outcome top = runIn(clone, "tagloom --check .");
  EXPECT_EQ(top.status, 1) << top.err;
  EXPECT_EQ(listed(clone, top.out), expected);
  EXPECT_EQ(top.out, "site/part/bad.php\n");  // named from the folder given
  // Started below the top, the run must still find .gitignore and the project file in the folder
  // it is pointed at.
  Outcome sub = runIn(clone + "/site", "tagloom --check ..");
  EXPECT_EQ(sub.status, 1);
  EXPECT_EQ(listed(clone + "/site", sub.out), expected);
  // Here both files lie two folders above the one given.
  Outcome part = runIn(clone + "/site/part", "tagloom --check .");
  EXPECT_EQ(part.status, 1);
  EXPECT_EQ(listed(clone + "/site/part", part.out), expected);
  EXPECT_EQ(part.out, "bad.php\n");

  // Git names tracked files only, so vendor and cache never reach the hook.
  const std::string tracked = runIn(clone, "git ls-files").out;
  Outcome hook = runIn(clone, hookCommand("tagloom-check", tracked));
  EXPECT_EQ(hook.status, 1);
  EXPECT_NE(hook.out.find("site/part/bad.php"), std::string::npos) << hook.out;
  EXPECT_EQ(hook.out.find("index.html"), std::string::npos) << hook.out;
  EXPECT_EQ(hook.out.find("good.html"), std::string::npos) << hook.out;

  // An editor sends the buffer with the file's name, or runs the filter in
  // the file's folder: the same layout as --check asks for.
  EXPECT_EQ(runIn(clone, "tagloom site/part/bad.php").out, kTwo);
  EXPECT_EQ(runIn(clone + "/site/part", "tagloom -", kFlat).out, kTwo);
  EXPECT_EQ(runIn(clone, "tagloom site/good.html").out, kTwo);
  // And -i leaves the tree as --check then finds it.
  EXPECT_EQ(runIn(clone + "/site", "tagloom -i ..").status, 0);
  EXPECT_EQ(runIn(clone, "tagloom --check site").status, 0);
  // Ignored pages are not rewritten by -i either.
  EXPECT_EQ(folder.read("clone/vendor/lib/x.html"), kFlat);
  EXPECT_EQ(folder.read("clone/cache/y.html"), kFlat);
}

}  // namespace
