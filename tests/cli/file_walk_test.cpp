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
                          "/part.inc", "/s.shtml", "/sub/a.html", "/sub/deeper/c.php", "/sub/vendor/y.html",
                          "/t.tpl", "/v.phtml", "/vendor/lib.html", "/view.php"}));
  // A trailing "/" on the folder is not doubled.
  EXPECT_EQ(names(expandOperands({tree.root() + "/sub/"}, WalkRules{}), tree.root()),
            (Names{"/sub/a.html", "/sub/deeper/c.php", "/sub/vendor/y.html"}));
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
            (Names{"/sub/a.html", "/sub/deeper/c.php", "/sub/vendor/y.html"}));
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
}

}  // namespace
}  // namespace tagloom
