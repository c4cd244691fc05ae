// Help and version texts; see usage.h.
#include "cli/usage.h"

namespace tagloom {

std::string_view usageText() {
  return R"(Usage: tagloom [OPTION] UNITS INDENT-TAGS BREAK-TAGS VERBATIM-TAGS [FILE...]

Re-indents HTML (with embedded scripts and <? ?> server blocks). Without
options it reads standard input and writes standard output; arguments after
the fourth are then ignored.

  UNITS          two characters, the markup unit then the script unit: t for
                 one tab per level, a digit for that many spaces per level;
                 the script unit may also be n (scripts keep their own
                 leading blanks and get no line breaks)
  INDENT-TAGS    tags that open and close a level (D: ,tr,td,div,ol,ul,)
  BREAK-TAGS     tags put on a line of their own
                 (D: ,html,head,body,title,meta,table,link,map,select,li,)
  VERBATIM-TAGS  tags whose content keeps its own leading blanks (D: ,pre,style,)

A list that begins with D is the default list followed by the argument from
its third character on (D,span,p adds span and p); any other list is taken as
it is, so write it as ,name,name with lower-case names.

Options (before the four arguments):
  -i, --in-place  format each FILE and replace it; unchanged files are not
                  rewritten
      --check     write nothing; list each FILE whose layout would change
  -h, --help      show this text
      --version   show the version

With --in-place and --check the filter runs again on its own output until the
layout settles (at most 16 passes), and a file is only replaced when formatting
changed nothing but blanks and line breaks.

Examples:
  tagloom 4t D D D < page.html > out.html
  tagloom 2t D,span,p D D < page.html
  tagloom --in-place 4t D D D index.html templates/*.php
  tagloom --check 4t D D D *.html

Exit status:
  0  success; with --check, every file is already laid out
  1  with --check, a file would change; or a file, standard input or
     standard output could not be read or written, a layout did not settle,
     or formatting would change more than blanks (the file is left as it was)
  2  usage error
)";
}

std::string versionText() { return std::string("tagloom ") + TAGLOOM_VERSION; }

}  // namespace tagloom
