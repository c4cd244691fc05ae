// Help and version texts; see usage.h.
#include "cli/usage.h"

#include <cstddef>
#include <string_view>

#include "cli/options.h"

namespace tagloom {

namespace {

// Builds the help text from fixed prose and from entries generated out of the option table, and
// the version line. Each table row passes through entryName, which makes its left-hand column, and
// then helpEntry, which wraps its description beside that. usageText puts the pieces in their
// final order. The prose constants are printed exactly as typed, so their line breaks are kept by
// hand.
constexpr size_t kTextColumn = 23;
constexpr size_t kWidth = 79;

// `name` at the line's start and `text` word-wrapped in the text column;
// a name too long for that column stands on a line of its own.
std::string helpEntry(std::string name, std::string_view text) {
  // Finished lines collect in `out` while `line` holds the one still being filled. A name of up to
  // 22 characters shares its line with the text, which leaves at least one blank between them; one
  // of 23 or more gets its own line.
  std::string out;
  std::string line = std::move(name);
  if (line.size() + 1 > kTextColumn) {
    out += line + "\n";
    line.clear();
  }
  // Pads a short name, or makes a blank margin after a long one. Nothing is cut off, because
  // `line` holds at most 22 characters here.
  line.resize(kTextColumn, ' ');
  bool lineHasText = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t space = text.find(' ', start);
    if (space == std::string_view::npos) space = text.size();
    const std::string_view word = text.substr(start, space - start);
    start = space + 1;
    // The 1 is the blank before the word: at 70 characters an 8-letter word still fits (79), a
    // 9-letter one wraps. Without the lineHasText test, a word too wide for the column would leave
    // an empty line before it.
    if (lineHasText && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line.assign(kTextColumn, ' ');
      lineHasText = false;
    }
    if (lineHasText) line += ' ';
    line += word;
    lineHasText = true;
  }
  return out + line + "\n";
}

// "  -i, --in-place", "      --units=UU", "  UNITS, --units=UU".
std::string entryName(const OptionRow& option) {
  // A positional name takes the place of the short option, so a row that has both shows only the
  // positional one.
  std::string name = "  ";
  if (!option.positional.empty()) {
    name += std::string(option.positional) + ", ";
  } else if (option.shortName != '\0') {
    name += std::string("-") + option.shortName + ", ";
  } else {
    // As wide as "-i, ", so that long names line up with or without a short one.
    name += "    ";
  }
  name += "--" + std::string(option.longName);
  // For other kinds of value the valueName follows the long name directly, so it must bring any
  // punctuation of its own.
  if (option.value == OptionValue::Required) name += "=";
  return name + std::string(option.valueName);
}

// Rows keep the order of the table, so moving a row there moves it in the help.
std::string entries(HelpGroup group) {
  std::string out;
  for (const OptionRow& option : optionTable()) {
    if (option.group == group) out += helpEntry(entryName(option), option.help);
  }
  return out;
}

constexpr std::string_view kHead = R"(Usage: tagloom [OPTION]... [FILE]...
       tagloom [OPTION]... UNITS INDENT-TAGS BREAK-TAGS VERBATIM-TAGS [FILE]...

Re-indents HTML (with embedded scripts and <? ?> server blocks). Without
FILEs it reads standard input; without -i, --check or --diff it writes each
FILE's new text to standard output, one after the other. - is standard input
(once at most, and not for -i).

Settings, by position (all four, before the files) or by name:
)";

constexpr std::string_view kLists = R"(A LIST is tag names separated by commas; a first D stands for the default
list, so D,span,p adds span and p. By name, names may be in any case and the
leading comma is optional. By position a LIST keeps its historical reading:
after D the LIST counts from its third character on, and any other LIST is
taken as it is, so write it as ,name,name with lower-case names.

Settings or files: an operand that names an existing file or folder is a
file, and the first four operands are the settings only when no setting is
given by name and the first is a units value (such as 4t) that names nothing.

Options (anywhere before --; after -- every argument is an operand; short
ones may be bundled, as in -iq):
)";

// The line break right after the opening parenthesis is part of the string and sets a blank line
// after the last option.
constexpr std::string_view kTail = R"(
-i, --check and --diff walk a FOLDER given as FILE for the files that
--include names, skipping hidden folders and symbolic links, in sorted order;
a GLOB with a / is matched against the path below the folder, one without
against the name. Files named explicitly are always taken. They run the
filter again on its own output until the layout settles (at most 16 passes),
and -i replaces a file only when nothing but blanks and line breaks changed,
and never a file without write permission. -i reports "reformatted FILE",
--check lists the FILEs on standard output, and all three end with a count
on standard error.

With no settings and no files at all, and with fewer than four settings, a
short banner is shown: at a terminal it waits for a key; otherwise it goes to
standard error and the exit status is 2.

Examples:
  tagloom --check .
  tagloom 4t D D D < page.html > out.html
  tagloom 2t D,span,p D D page.html
  tagloom --style=html page.html
  tagloom --nest-server-blocks 2t html D D template.php
  tagloom -i templates/ index.html
  tagloom --check --units 2t --exclude vendor site/
  tagloom --diff --color page.html | less -R

Exit status:
  0  done; with --check or --diff, nothing would change
  1  with --check or --diff, a file would change
  2  trouble: a usage error, a file or standard input that could not be read,
     a file or standard output that could not be written, a layout that did
     not settle, or a file -i left alone (more than blanks would change, or
     no write permission)
)";

}  // namespace

std::string usageText() {
  return std::string(kHead) + entries(HelpGroup::Setting) + std::string(kLists) + entries(HelpGroup::Option) +
         std::string(kTail);
}

std::string versionText() { return std::string("tagloom ") + TAGLOOM_VERSION; }

}  // namespace tagloom
