<?php
// The PHP half of the meaning check: PHP's own lexer and parser must read a
// formatted file as the same program as the file it came from. One process
// checks a whole list of pairs, since starting PHP costs far more than a file.
//
// Usage: php -d short_open_tag=0|1 check-php.php LIST CHECKED REJECTED
//   LIST      lines "INPUT<TAB>OUTPUT<TAB>SET<TAB>NAME", the lines of one input
//             together (SET names the argument set, NAME the input in messages)
//   CHECKED   gets the lines of LIST whose input the parser accepted
//   REJECTED  gets the lines of LIST whose input the parser refused (to be
//             tried in the other short-tag mode, or counted as skipped)
// Prints "SET<TAB>NAME: PROBLEM" for each output whose meaning changed, then
// "counts<TAB>SET<TAB>CHECKED<TAB>KEPT<TAB>CHANGED" for each argument set.
//
// Whitespace tokens are dropped; inline markup, comments and the open and close
// tags are compared with their whitespace removed (re-indenting changes them
// freely); every other token byte for byte: strings, heredoc bodies and their
// markers, names, numbers and operators.

const LOOSE = [T_INLINE_HTML, T_COMMENT, T_DOC_COMMENT, T_OPEN_TAG, T_OPEN_TAG_WITH_ECHO, T_CLOSE_TAG];
const BLANKS = [" ", "\t", "\n", "\r", "\v", "\f"];

/** The tokens as [kind, text, line]; throws CompileError (a ParseError) when the code does not parse. */
function tokens(string $code, int $flags): array
{
    $out = [];
    $line = 1;
    foreach (token_get_all($code, $flags) as $token) {
        [$kind, $text] = is_array($token) ? [token_name($token[0]), $token[1]] : [$token, $token];
        $at = $line;
        $line += substr_count($text, "\n");
        if ($kind === 'T_WHITESPACE') {
            continue;
        }
        if (is_array($token) && in_array($token[0], LOOSE, true)) {
            $text = str_replace(BLANKS, '', $text);
            if ($text === '') {
                continue; // markup that is only blanks, e.g. the indentation before "<?php"
            }
        }
        $out[] = [$kind, $text, $at];
    }
    return $out;
}

/** A token for a message: its text from $from on, cut to 60 bytes. */
function show(?array $token, string $where, int $from = 0): string
{
    if ($token === null) {
        return 'end of code';
    }
    $text = ($from > 0 ? '...' : '') . substr($token[1], $from);
    $text = strlen($text) > 60 ? substr($text, 0, 57) . '...' : $text;
    $flags = JSON_UNESCAPED_SLASHES | JSON_UNESCAPED_UNICODE | JSON_INVALID_UTF8_SUBSTITUTE;
    return sprintf('%s %s (%s %d)', $token[0], json_encode($text, $flags), $where, $token[2]);
}

/** Where two token lists first differ, or null when they are the same. */
function firstDifference(array $before, array $after): ?string
{
    $n = max(count($before), count($after));
    for ($i = 0; $i < $n; $i++) {
        $b = $before[$i] ?? null;
        $a = $after[$i] ?? null;
        if ($b === null || $a === null || $b[0] !== $a[0] || $b[1] !== $a[1]) {
            // In a long token, show the place where the bytes part.
            $from = $b !== null && $a !== null ? max(0, strspn($b[1] ^ $a[1], "\0") - 20) : 0;
            return sprintf('token %d differs: before %s, after %s', $i + 1, show($b, 'line', $from), show($a, 'output line', $from));
        }
    }
    return null;
}

ini_set('display_errors', 'stderr'); // notices must not mix with the findings
[, $listFile, $checkedFile, $rejectedFile] = $argv;
$mode = ini_get('short_open_tag') ? 'short tags on' : 'short tags off';
$checkedOut = fopen($checkedFile, 'w');
$rejectedOut = fopen($rejectedFile, 'w');
$counts = []; // SET => [checked, kept, changed]
$lastInput = null;
$before = null;

foreach (file($listFile, FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES) as $entry) {
    [$input, $output, $set, $name] = explode("\t", $entry);
    $counts[$set] ??= [0, 0, 0];
    if ($input !== $lastInput) { // each input is read once for all its outputs
        $lastInput = $input;
        try {
            $before = tokens(file_get_contents($input), TOKEN_PARSE);
        } catch (CompileError $e) {
            $before = null;
        }
    }
    if ($before === null) {
        fwrite($rejectedOut, "$entry\n");
        continue;
    }
    fwrite($checkedOut, "$entry\n");
    $counts[$set][0]++;
    $code = file_get_contents($output);
    try {
        $problem = firstDifference($before, tokens($code, TOKEN_PARSE));
    } catch (CompileError $e) {
        // Still name the first token that changed: it usually shows why.
        $problem = sprintf('output does not parse: %s (output line %d)', $e->getMessage(), $e->getLine());
        $where = firstDifference($before, tokens($code, 0));
        if ($where !== null) {
            $problem .= "; $where";
        }
    }
    if ($problem === null) {
        $counts[$set][1]++;
    } else {
        $counts[$set][2]++;
        echo "$set\t$name ($mode): $problem\n";
    }
}
foreach ($counts as $set => [$checked, $kept, $changed]) {
    echo "counts\t$set\t$checked\t$kept\t$changed\n";
}
