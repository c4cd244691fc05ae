#!/usr/bin/env perl
# The input families of bench/scaling.sh: each builds ONE line of about N
# bytes (plus its newline) that stresses one search of the formatter.
#
# Usage: perl bench/scaling_families.pl FAMILY N > line.html
#        perl bench/scaling_families.pl --list   (names and what they stress)
use strict;
use warnings;

# A fixed pseudo-random sequence, so that every run builds the same bytes.
my $seed = 12345;
sub rnd { $seed = ($seed * 1103515245 + 12345) % 2147483648; return $seed >> 8; }
sub letters { my $k = shift; my $s = ""; $s .= chr(97 + rnd() % 26) for 1 .. $k; return $s; }

# Appends `step->(i)` for i = 1, 2, ... until the line holds n bytes.
sub grow {
  my ($n, $step) = @_;
  my $s = "";
  my $i = 1;
  $s .= $step->($i++) while length($s) < $n;
  return $s;
}

# `unit` repeated as often as fits in n bytes after `tail`, then `tail`.
sub fill {
  my ($n, $unit, $tail) = @_;
  $tail //= "";
  my $k = int(($n - length $tail) / length $unit);
  $k = 1 if $k < 1;
  return ($unit x $k) . $tail;
}

# Names of eighty letters whose FNV-1a hashes (with the offset basis the
# closer tables use) share their low 24 bits: name i takes the first or the
# second block of each pair by the bits of i. Each pair's blocks lead from the
# same state to the same low 24 bits, so every choice does.
my @colliding = ([qw(bbby rehd)], ([qw(edey uaqd)], [qw(ngrf qpia)], [qw(hjmh qcpa)], [qw(dgnz tbhe)], [qw(gnxh paea)], [qw(bjhy rabd)]) x 4);
@colliding = @colliding[0 .. 19];
sub colliding_name { my $i = shift; return join '', map { $colliding[$_][($i >> $_) & 1] } 0 .. $#colliding; }

# `before . name(i) . after` for i = 0, 1, ... until n bytes are filled.
sub fill_names {
  my ($n, $name, $before, $after) = @_;
  my $s = "";
  my $i = 0;
  $s .= $before . $name->($i++) . $after while length($s) < $n;
  return $s;
}

my $page = '<div class="c"><p>Text &amp; <b>more</b></p><?php echo $x; ?>'
  . q{<script>if(a){f("s",'t');}/*c*/</script><!-- n --></div>};
my $cases = '<script><script>;/*</script><SCRIPT><SCRIPT>;/*</SCRIPT><Script><Script>;/*</Script>';

# name, what it stresses, builder of n bytes. In the order measured.
my @families = (
  # The script scanner: a block that cannot pair with its end tag on the
  # line, whose first token runs on past that end tag.
  ['server-gt', '"<?>" repeated: operator runs through "?>"', sub { fill($_[0], '<?>') }],
  ['server-parens', '"<?>(" x k, then ")" x k: parenthesis groups', sub { my $k = int($_[0] / 5); ('<?>(' x $k) . (')' x $k) }],
  ['server-semicolon-comment', '"<?;/*<??>" repeated, then "*/": a comment after ";"', sub { fill($_[0], '<?;/*<??>', '*/') }],
  ['script-semicolon-comment', '"<script>;/*<script></script>" repeated, then "*/"', sub { fill($_[0], '<script>;/*<script></script>', '*/') }],
  # The closer index: one table per distinct tag name.
  ['distinct-names', '"<n1><n2><n3>..." (every tag name different)', sub { grow($_[0], sub { "<n$_[0]>" }) }],
  ['random-names', '"<b><x" + 3-8 random letters + ">" repeated', sub { grow($_[0], sub { '<b><x' . letters(3 + rnd() % 6) . '>' }) }],
  # More of the script scanner.
  ['server-escaped-interpolation', '"<?" then "\"\\{$\"" repeated: strings whose "{$" is escaped', sub { '<?' . fill($_[0] - 2, '"\\{$"') }],
  ['server-nested-interpolation', '"<?\"" then "{$a[\"" repeated: string expressions open ever deeper on one line', sub { '<?"' . fill($_[0] - 3, '{$a["') }],
  ['script-nested-template', '"<script>`" then "${`" repeated: template literals open ever deeper on one line', sub { '<script>`' . fill($_[0] - 9, '${`') }],
  ['server-comment', '"<?/*<??>" repeated, then "*/": a block comment token', sub { fill($_[0], '<?/*<??>', '*/') }],
  ['server-dq-string', '"<?<?\\"?>" repeated, then "\"": a string whose later quotes are escaped', sub { fill($_[0], '<?<?\\"?>', '"') }],
  ['server-interpolation', '"<?\"{$a[\"?>" repeated, then "\"]}\"": PHP string expressions nested ever deeper', sub { fill($_[0], '<?"{$a["?>', '"]}"') }],
  ['server-interpolation-closed', '"<?=\"{$a[\"k;\"]}\"?>" repeated: a whole string with an expression in each block', sub { fill($_[0], '<?="{$a["k;"]}"?>') }],
  ['script-sq-string', q{"<script><script>\\'</script>" repeated, then "'"}, sub { fill($_[0], q{<script><script>\\'</script>}, q{'}) }],
  ['script-parens', '"<script><script>(</script>" x k, then ")" x k', sub { my $k = int($_[0] / 27); ('<script><script>(</script>' x $k) . (')' x $k) }],
  ['script-cases', 'units with "</script", "</SCRIPT" and "</Script" in turn, ";/*" in each, then "*/"', sub { fill($_[0], $cases, '*/') }],
  ['script-title', '"<Script><Script>;/*</Script>" repeated, then "*/": only the third letter case', sub { fill($_[0], '<Script><Script>;/*</Script>', '*/') }],
  ['script-upper', '"<SCRIPT><SCRIPT>;/*</SCRIPT>" repeated, then "*/": only the second letter case', sub { fill($_[0], '<SCRIPT><SCRIPT>;/*</SCRIPT>', '*/') }],
  ['script-regex-class', '"<script>" then "[/" repeated: every "/" may open a regular expression that an unclosed "[" class keeps open', sub { '<script>' . fill($_[0] - 8, '[/') }],
  ['script-regex-far', '"<script>x=/[\\/</script>" repeated, then "]/": every expression closes at the line\'s end, past its end tag', sub { fill($_[0], '<script>x=/[\\/</script>', ']/') }],
  ['script-group-regex', '"<script>(" then "[/" repeated: the same inside a parenthesis group', sub { '<script>(' . fill($_[0] - 9, '[/') }],
  ['script-group-regexes', '"<script>(" then ",/)/" repeated: regular expressions closed inside one parenthesis group', sub { '<script>(' . fill($_[0] - 9, ',/)/') }],
  ['script-group-comments', '"<script>(" then "/*)*/" repeated: block comments closed inside one parenthesis group', sub { '<script>(' . fill($_[0] - 9, '/*)*/') }],
  ['server-group-comments', '"<?(" then "/*?>*/?" repeated: block comments holding "?>" inside one group of a server block', sub { '<?(' . fill($_[0] - 3, '/*?>*/?') }],
  # More of the closer index.
  ['nested-same', '"<a>" x k, then "</a>" x k: one name whose table holds every tag of the line', sub { my $k = int($_[0] / 7); ('<a>' x $k) . ('</a>' x $k) }],
  ['nested-distinct', '"<n1><n2>...<nk>", then "</n1></n2>...</nk>": a table for every name', sub { my $h = grow(int($_[0] / 2), sub { "<n$_[0]>" }); my $k = () = $h =~ /</g; $h . join('', map { "</n$_>" } 1 .. $k) }],
  ['distinct-pairs', '"<n1>x</n1><n2>x</n2>...": elements closed on the line, every name different', sub { grow($_[0], sub { "<n$_[0]>x</n$_[0]>" }) }],
  ['hash-collisions', '"<x>", then "</name>" for names whose FNV-1a hashes share their low 24 bits, then "</x>": one group of names for the closer tables', sub { '<x>' . fill_names($_[0] - 8, \&colliding_name, '</', '>') . '</x>' }],
  ['prefix-names', '"<q><qq><qqq>...": every name a prefix of the next', sub { grow($_[0], sub { '<' . ('q' x $_[0]) . '>' }) }],
  # The markup and comment scanners: every marker they search for.
  ['prefix-tables', '"<q><qq>...<q^k>", then "</q>...</q^(k/2)>": names that begin many others, half of them closed far away', sub { my $k = int(sqrt(8 * $_[0] / 5)); join('', map { '<' . ('q' x $_) . '>' } 1 .. $k) . join('', map { '</' . ('q' x $_) . '>' } 1 .. int($k / 2)) }],
  ['text-markers', 'text runs full of "<", ">", "-->", "?>" that begin no tag', sub { fill($_[0], 'a<1>b<<c>>d?-->e<!x>f?>g') }],
  ['attr-marks', 'quoted and bare attributes holding "<?" ... "?>" and ">"', sub { fill($_[0], q{<e x="<?=1?>>" y='<?"?>' z=<?=2?>>}) }],
  ['comment-marks', '"<!--<?-->?>-->" repeated: comments with server marks inside', sub { fill($_[0], '<!--<?-->?>-->') }],
  ['comment-open', '"<!--" then "<?-->" repeated: one comment that stays open', sub { '<!--' . fill($_[0] - 4, '<?-->') }],
  # Peak memory: markers that fill the closer tables.
  ['server-open', '"<?" repeated', sub { fill($_[0], '<?') }],
  ['server-b', '"<?><b>" repeated', sub { fill($_[0], '<?><b>') }],
  ['server-blocks', '"<?php ?>" repeated', sub { fill($_[0], '<?php ?>') }],
  ['p-span', '"<p><span>" repeated', sub { fill($_[0], '<p><span>') }],
  # For comparison: a page-like unit, repeated.
  ['page-like', 'a small page (tags, server block, script, comment) repeated', sub { fill($_[0], $page) }],
  # The output itself grows with the square of the line, by the layout rules:
  # blanks that begin the line are written before every output line inside
  # a verbatim element, and those of the first line before every output line
  # (as the base indentation, with a markup unit of spaces).
  ['blanks-pre', 'n/2 blanks, "<pre>", then "<li>x" repeated (output-bound)', sub { my $h = int($_[0] / 2); (' ' x $h) . '<pre>' . fill($_[0] - $h - 5, '<li>x') }],
  ['blanks-li', 'n/2 blanks, then "<li>x" repeated (output-bound with a unit of spaces)', sub { my $h = int($_[0] / 2); (' ' x $h) . fill($_[0] - $h, '<li>x') }],
);

my ($family, $n) = @ARGV;
die "usage: scaling_families.pl FAMILY BYTES | --list\n" unless defined $family;
if ($family eq '--list') {
  printf "%-26s %s\n", $_->[0], $_->[1] for @families;
  exit 0;
}
my ($found) = grep { $_->[0] eq $family } @families;
die "scaling_families.pl: unknown family $family\n" unless $found;
die "scaling_families.pl: give a size in bytes\n" unless defined $n && $n =~ /^\d+$/;
binmode STDOUT;
print $found->[2]->($n), "\n";
