// The project file's keys and values, and the units .editorconfig gives.
#include "cli/project_settings.h"

#include <gtest/gtest.h>

namespace tagloom {
namespace {

TEST(ProjectFileText, KeysSpelledAsTheLongOptions) {
  ProjectFile file;
  // The folder is set before reading, as the patterns in the file are meant relative to it.
  file.folder = "/p";
  // An empty result means success; otherwise it is the message. The text also covers a key in
  // quotes and an include given as one string instead of a list.
  EXPECT_EQ(readProjectText("units = \"2t\"\n'indent-tags' = \"D,span\"\nbreak-tags = \"D\"\n"
                            "verbatim-tags = \",pre\"\ninclude = \"*.tpl\"\nexclude = [\"a/**\", \"!a/keep\"]\n"
                            "glob-case-insensitive = false\n",
                            file),
            "");
  EXPECT_EQ(file.settings.units, "2t");
  EXPECT_EQ(file.settings.indentTags, "D,span");
  EXPECT_EQ(file.settings.breakTags, "D");
  EXPECT_EQ(file.settings.verbatimTags, ",pre");
  EXPECT_EQ(file.includes, std::vector<std::string>{"*.tpl"});
  EXPECT_EQ(file.excludes.verdict("a/x.html", false, GlobCase::Sensitive), IgnoreVerdict::Ignored);
  EXPECT_EQ(file.excludes.verdict("a/keep", false, GlobCase::Sensitive), IgnoreVerdict::Kept);
  EXPECT_EQ(file.globCaseInsensitive, false);

  // html is the elements as HTML defines them for the indenting list only,
  // as on the command line.
  ProjectFile html;
  // The word is also accepted in capitals and comes back in lower case.
  EXPECT_EQ(readProjectText("indent-tags = \"HTML,span\"\nbreak-tags = \"html\"\n", html), "");
  EXPECT_EQ(html.settings.indentTags, "html,span");
  EXPECT_EQ(html.settings.breakTags, ",html");

  // An empty file says nothing.
  ProjectFile empty;
  EXPECT_EQ(readProjectText("", empty), "");
  EXPECT_FALSE(empty.settings.any() || empty.includes || empty.globCaseInsensitive);
}

TEST(ProjectFileText, WhatIsWrongAndWhere) {
  // A heading such as [units] makes the key a table, so it is reported as a value of the wrong
  // type. For a list the column is that of the bad item: in include = ["a", 2] the 2 is character
  // 17.
  const std::pair<const char*, const char*> cases[] = {
      {"[units]\n", "line 1, column 1: units must be a string in quotes"},
      {"[site]\nunits = \"2t\"\n", "line 1, column 1: unknown key \"site\""},
      {"include = [\"a\", 2]\n", "line 1, column 17: include must hold patterns in quotes"},
      {"include = 3\n", "line 1, column 11: include must be a list of patterns, such as [\"*.tpl\"]"},
      {"glob-case-insensitive = \"yes\"\n", "line 1, column 25: glob-case-insensitive must be true or false"},
      {"units = \"2t\"\nunits = \"4t\"\n", "line 2, column "},  // given twice
  };
  for (const auto& [text, problem] : cases) {
    ProjectFile file;
    const std::string found = readProjectText(text, file);
    // Only as much as the case spells out is compared; for the key given twice that is just the
    // line.
    EXPECT_EQ(found.substr(0, std::string(problem).size()), problem) << text << "\n" << found;
  }
}

TEST(EditorConfigUnits, FromStyleAndSize) {
  struct Case {
    const char* style;
    const char* size;
    const char* tabWidth;
    const char* units;
  };
  // The first character is for markup, the second for scripts. Tabs give tt whatever the size;
  // blanks give the size twice, 4 if none is set, and a size of "tab" takes the tab width, so 3
  // gives 33. A size alone sets markup only: 2 gives 2t. Units have one digit, so 12 gives
  // nothing, and neither do 0, x or an unknown style.
  const Case cases[] = {
      {"tab", "", "", "tt"},       {"tab", "8", "8", "tt"},   {"space", "2", "", "22"},
      {"space", "", "", "44"},     {"space", "tab", "3", "33"}, {"space", "12", "", ""},
      {"space", "0", "", ""},      {"", "2", "", "2t"},      {"", "", "", ""},
      {"", "x", "", ""},           {"other", "2", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unitsFromEditorConfig(c.style, c.size, c.tabWidth), c.units) << c.style << "/" << c.size;
  }
}

}  // namespace
}  // namespace tagloom
