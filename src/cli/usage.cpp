// Help and version texts; see usage.h.
#include "cli/usage.h"

namespace tagloom {

std::string_view usageText() {
  return R"(Usage: tagloom [OPTION]... [FILE]...
       tagloom [OPTION]... UNITS INDENT-TAGS BREAK-TAGS VERBATIM-TAGS [FILE]...

Re-indents HTML (with embedded scripts and <? ?> server blocks). Without
FILEs it reads standard input; without -i, --check or --diff it writes each
FILE's new text to standard output, one after the other. - is standard input
(once at most, and not for -i).

Settings, by position (all four, before the files) or by name:
  UNITS, --units=UU            two characters, the markup unit then the script
                               unit: t for a tab per level, a digit for that
                               many spaces; the script unit may also be n
                               (scripts keep their own leading blanks)
                               (default 4t)
  INDENT-TAGS, --indent-tags=LIST
                               tags that open and close a level (default D:
                               ,tr,td,div,ol,ul,)
  BREAK-TAGS, --break-tags=LIST
                               tags put on a line of their own (default D:
                    ,html,head,body,title,meta,table,link,map,select,li,)
  VERBATIM-TAGS, --verbatim-tags=LIST
                               tags whose content keeps its own leading blanks
                               (default D: ,pre,style,)
A LIST that begins with D is the default list followed by the LIST from its
third character on (D,span,p adds span and p); any other LIST is taken as it
is, so write it as ,name,name with lower-case names.

Settings or files: when no setting is given by name and the first operand
has one or two characters (such as 4t) and is not -, the first four operands
are the settings and the rest are files. Otherwise every operand is a file
and the settings are those given by name or their defaults. It is an error
when the first operand could be either (a file of that name exists), when
fewer than four settings are given, or when a file stands where a setting
belongs. Write ./NAME for a file with a short name.

Options (anywhere before --; after -- every argument is an operand):
  -i, --in-place     replace each FILE with its new layout; say which changed
      --check        change nothing; list each FILE whose layout would change
      --diff         change nothing; show what -i would change as a unified
                     diff (may be given with --check)
      --color=WHEN   colour the diff: auto (when standard output is a
                     terminal, the default), always or never
      --include=GLOB in folders, take the files matching GLOB instead of
                     *.html *.htm *.xhtml *.shtml *.php *.phtml *.tpl *.inc
                     (may be repeated)
      --exclude=GLOB in folders, skip files and folders matching GLOB (may be
                     repeated)
  -q, --quiet        no reports (which files changed, the --check list, the
                     count): only problems, and the text or diff asked for
  -h, --help         show this text
      --version      show the version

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
  tagloom 4t D D D < page.html > out.html
  tagloom 2t D,span,p D D page.html
  tagloom -i templates/ index.html
  tagloom --check --units 2t --exclude vendor site/
  tagloom --diff page.html | less -R

Exit status:
  0  done; with --check or --diff, nothing would change
  1  with --check or --diff, a file would change
  2  trouble: a usage error, a file or standard input that could not be read,
     a file or standard output that could not be written, a layout that did
     not settle, or a file -i left alone (more than blanks would change, or
     no write permission)
)";
}

std::string versionText() { return std::string("tagloom ") + TAGLOOM_VERSION; }

}  // namespace tagloom
