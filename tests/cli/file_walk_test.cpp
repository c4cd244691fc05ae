// From operands to files: folders walked for the pages they hold, in sorted
// order, with include and exclude patterns; named files always taken.
#include "cli/file_walk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace tagloom {
namespace {

using Names = std::vector<std::string>;

// A tree of pages and other files in a temporary folder.
struct Tree {
  test::TempFolder folder;
  Tree() {
    for (const char* name : {"index.html", "b.htm", "page.xhtml", "s.shtml", "view.php", "v.phtml", "t.tpl",
                             "part.inc", "notes.txt", "sub/a.html", "sub/deeper/c.php", "sub/readme.md",
                             ".hidden/x.html", "vendor/lib.html", "sub/vendor/y.html", "a.b/z.html",
                             ".dot.html", "min/app.min.html"}) {
      std::filesystem::path path = std::filesystem::path(folder.path()) / name;
      std::filesystem::create_directories(path.parent_path());
      folder.write(name, "x\n");
    }
    symlink("index.html", folder.file("link.html").c_str());
    symlink("sub", folder.file("linked-folder").c_str());
  }
  std::string root() const { return folder.path(); }
};

Names names(const std::vector<FileItem>& items, const std::string& root) {
  Names result;
  for (const FileItem& item : items) {
    EXPECT_EQ(item.problem, "") << item.name;
    result.push_back(item.name.substr(0, root.size()) == root ? item.name.substr(root.size()) : item.name);
  }
  return result;
}

TEST(FileWalk, PagesOfAFolderInSortedOrder) {
  Tree tree;
  Names found = names(expandOperands({tree.root()}, WalkRules{}), tree.root());
  EXPECT_EQ(found, (Names{"/.dot.html", "/a.b/z.html", "/b.htm", "/index.html", "/min/app.min.html", "/page.xhtml",
                          "/part.inc", "/s.shtml", "/sub/a.html", "/sub/deeper/c.php", "/t.tpl", "/v.phtml",
                          "/view.php"}));
  // A trailing "/" on the folder is not doubled.
  EXPECT_EQ(names(expandOperands({tree.root() + "/sub/"}, WalkRules{}), tree.root()),
            (Names{"/sub/a.html", "/sub/deeper/c.php"}));
}

TEST(FileWalk, IncludeAndExcludePatterns) {
  Tree tree;
  struct Case {
    Names includes;
    Names excludes;
    Names found;
  };
  const Case cases[] = {
      {{"*.php", "*.md"}, {}, {"/sub/deeper/c.php", "/sub/readme.md", "/view.php"}},
      {{"*.php"}, {"deeper"}, {"/view.php"}},
      {{"*.html"}, {"vendor", "*.min.html", ".*"}, {"/a.b/z.html", "/index.html", "/sub/a.html"}},
      // A pattern with "/" is matched against the path below the folder.
      {{"*.html"}, {"sub/vendor", "min/"}, {"/.dot.html", "/a.b/z.html", "/index.html", "/sub/a.html", "/vendor/lib.html"}},
      {{"sub/*.html"}, {}, {"/sub/a.html"}},
  };
  for (const Case& c : cases) {
    WalkRules rules;
    rules.ignoreFiles = false;  // vendor/ taken like any folder
    rules.includes = c.includes;
    rules.excludes = c.excludes;
    EXPECT_EQ(names(expandOperands({tree.root()}, rules), tree.root()), c.found);
  }
}

TEST(FileWalk, NamedFilesAreAlwaysTakenInTheOrderGiven) {
  Tree tree;
  WalkRules rules;
  rules.excludes = {"*.txt", ".hidden"};
  std::vector<FileItem> items =
      expandOperands({tree.root() + "/notes.txt", "-", tree.root() + "/.hidden/x.html", tree.root() + "/link.html",
                      tree.root() + "/sub/deeper"},
                     rules);
  EXPECT_EQ(names(items, tree.root()),
            (Names{"/notes.txt", "-", "/.hidden/x.html", "/link.html", "/sub/deeper/c.php"}));
  EXPECT_TRUE(items[1].standardInput);
  EXPECT_FALSE(items[0].standardInput);

  // Named twice, or named and found in a folder: taken once, where it first
  // came; the plain output mode takes it as often as it is named, like cat.
  const std::string a = tree.root() + "/sub/a.html";
  EXPECT_EQ(names(expandOperands({a, tree.root() + "/sub", a}, WalkRules{}), tree.root()),
            (Names{"/sub/a.html", "/sub/deeper/c.php"}));
  WalkRules output;
  output.walkFolders = false;
  EXPECT_EQ(expandOperands({a, a}, output).size(), 2u);
}

TEST(FileWalk, ProblemsStandWhereTheOperandStood) {
  Tree tree;
  std::vector<FileItem> items = expandOperands({tree.root() + "/missing.html", tree.root() + "/index.html"}, WalkRules{});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].problem, "No such file or directory");
  EXPECT_EQ(items[1].problem, "");

  WalkRules noWalk;
  noWalk.walkFolders = false;
  items = expandOperands({tree.root() + "/sub"}, noWalk);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].problem, "is a folder; folders are walked by -i, --check and --diff");

  // A folder that yields no page is a problem of its own.
  WalkRules markdown;
  markdown.includes = {"*.md"};
  items = expandOperands({tree.root() + "/sub/deeper", tree.root() + "/.hidden"}, markdown);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, tree.root() + "/sub/deeper");
  EXPECT_EQ(items[0].problem, "no page found in this folder (see --include, --exclude and ignore files)");
}

// A work tree: a ".git" folder with its own exclude file, ignore files at
// several levels, third-party folders, and a project file's patterns.
struct WorkTree {
  test::TempFolder folder;
  WorkTree() {
    for (const char* name : {"index.html", "page.gen.html", "build/out.html", "vendor/lib.html",
                             "node_modules/pkg/a.html", "sub/a.html", "sub/keep.gen.html", "sub/drop.gen.html",
                             "sub/vendor/b.html", "sub/legacy/old.html", "sub/legacy/deep/old.php", "local.html",
                             "theme/r.HTML", "theme/s.html", "x/.gitignore", "x/y.html", ".git/info/exclude"}) {
      std::filesystem::path path = std::filesystem::path(folder.path()) / name;
      std::filesystem::create_directories(path.parent_path());
      folder.write(name, "x\n");
    }
    folder.write(".git/info/exclude", "local.html\n");
    folder.write(".gitignore", "build/\n*.gen.html\n");
    folder.write("sub/.gitignore", "!keep.gen.html\n");
    folder.write("sub/.tagloomignore", "legacy/**\n!vendor/\n");
  }
  std::string root() const { return folder.path(); }
};

TEST(FileWalk, IgnoreFilesAtEveryLevelAndTheDefaultSkips) {
  WorkTree tree;
  const Names all = {"/index.html", "/sub/a.html", "/sub/keep.gen.html", "/sub/vendor/b.html", "/theme/s.html",
                     "/x/y.html"};
  EXPECT_EQ(names(expandOperands({tree.root()}, WalkRules{}), tree.root()), all);
  // From a folder below, the ignore files above it still count.
  EXPECT_EQ(names(expandOperands({tree.root() + "/sub"}, WalkRules{}), tree.root()),
            (Names{"/sub/a.html", "/sub/keep.gen.html", "/sub/vendor/b.html"}));
  // --no-ignore: every folder but the hidden ones.
  WalkRules none;
  none.ignoreFiles = false;
  EXPECT_EQ(expandOperands({tree.root()}, none).size(), 14u);
  // Outside a git work tree .gitignore says nothing; .tagloomignore still does.
  std::filesystem::remove_all(tree.root() + "/.git");
  EXPECT_EQ(names(expandOperands({tree.root() + "/sub"}, WalkRules{}), tree.root()),
            (Names{"/sub/a.html", "/sub/drop.gen.html", "/sub/keep.gen.html", "/sub/vendor/b.html"}));
}

TEST(FileWalk, ExcludesAnchoredAtTheFolderWalkedAndTheirUse) {
  WorkTree tree;
  WalkRules rules;
  rules.excludes = {"./sub/vendor", "**/legacy/**", "theme/", "nothing-*.html", "x/**"};
  WalkResult walked = walkOperands({tree.root()}, rules);
  EXPECT_EQ(names(walked.items, tree.root()), (Names{"/index.html", "/sub/a.html", "/sub/keep.gen.html"}));
  EXPECT_EQ(walked.unusedExcludes, (Names{"nothing-*.html"}));

  // Relative to the folder named: "vendor" below sub is "vendor" there.
  rules.excludes = {"vendor/"};
  walked = walkOperands({tree.root() + "/sub/"}, rules);
  EXPECT_EQ(names(walked.items, tree.root()), (Names{"/sub/a.html", "/sub/keep.gen.html"}));
  EXPECT_TRUE(walked.unusedExcludes.empty());
}

TEST(FileWalk, LetterCaseOfPatternsOnRequest) {
  WorkTree tree;
  WalkRules rules;
  EXPECT_EQ(names(expandOperands({tree.root() + "/theme"}, rules), tree.root()), (Names{"/theme/s.html"}));
  rules.letterCase = GlobCase::Insensitive;
  EXPECT_EQ(names(expandOperands({tree.root() + "/theme"}, rules), tree.root()),
            (Names{"/theme/r.HTML", "/theme/s.html"}));
  rules.excludes = {"R.html"};
  EXPECT_EQ(names(expandOperands({tree.root() + "/theme"}, rules), tree.root()), (Names{"/theme/s.html"}));
}

TEST(FileWalk, TheProjectFilesPatternsCountBelowIt) {
  WorkTree tree;
  tree.folder.write(".tagloom.toml", "include = [\"*.html\", \"*.HTML\"]\nexclude = [\"sub/a.html\"]\n");
  tree.folder.write("theme/.tagloom.toml", "glob-case-insensitive = true\nexclude = [\"s.*\"]\n");
  ProjectFiles projects;
  WalkRules rules;
  rules.projects = &projects;
  EXPECT_EQ(names(expandOperands({tree.root()}, rules), tree.root()),
            (Names{"/index.html", "/sub/keep.gen.html", "/sub/vendor/b.html", "/theme/r.HTML", "/x/y.html"}));
  // The same from below: the project file above is found.
  EXPECT_EQ(names(expandOperands({tree.root() + "/sub"}, rules), tree.root()),
            (Names{"/sub/keep.gen.html", "/sub/vendor/b.html"}));
  EXPECT_EQ(projects.problem(), "");
}

}  // namespace
}  // namespace tagloom
