// Tests of the script checker itself: pages before and after a (made-up)
// formatting, and what check-scripts.mjs must say of them. A checker that
// lets a changed meaning through, or counts a block it never compared, fails.
//
// Run: node --test tests/meaning/check-scripts.test.mjs

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const checker = join(dirname(fileURLToPath(import.meta.url)), 'check-scripts.mjs');

// Runs the checker on one page and its output: the findings and the counts.
function check(before, after) {
  const dir = mkdtempSync(join(tmpdir(), 'check-scripts-'));
  try {
    writeFileSync(join(dir, 'in.html'), before);
    writeFileSync(join(dir, 'out.html'), after);
    writeFileSync(join(dir, 'list'), `${join(dir, 'in.html')}\t${join(dir, 'out.html')}\t0\tpage\n`);
    const lines = execFileSync('node', [checker, join(dir, 'list')], { encoding: 'utf8' }).trim().split('\n');
    const [, , checked, kept, changed, rejected, excluded, server, data, dataKept, dataChanged] = lines.pop().split('\t').map(Number);
    return { findings: lines, checked, kept, changed, rejected, excluded, server, data, dataKept, dataChanged };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const page = (...scripts) => scripts.map((s) => `<div>\n<script>\n${s}\n</script>\n</div>\n`).join('');

const kept = [
  ['re-indented statements', 'if (a) {\nb();\n}', 'if (a) {\n\t\tb();\n}'],
  ['a server block in a string', "var t = '<?= $title ?>';", "    var t = '<?= $title ?>';"],
  ['a server block as an operand', 'var rows = <?= json_encode($rows) ?>;\nf(rows);', '  var rows = <?= json_encode($rows) ?>;\n  f(rows);'],
  ['server blocks as statements', '<?php if ($on): ?>\nstart();\n<?php endif; ?>', '<?php if ($on): ?>\n    start();\n<?php endif; ?>'],
  ['server blocks that write nothing, on the line of the code',
    "<?php if ($tree) { ?>var nodes = <?php print $path; ?>;<?php } else { ?>var nodes = [];<?php } ?>",
    "  <?php if ($tree) { ?>var nodes = <?php print $path; ?>;<?php } else { ?>var nodes = [];<?php } ?>"],
  ['a server block only "0" reads', 'var n = 1<?= $digit ?>;', '\tvar n = 1<?= $digit ?>;'],
  ['a server block to the end of the code', 'var a = 1;\n<?php echo $rest;', '  var a = 1;\n  <?php echo $rest;'],
  ['a module', 'import x from "y";\nexport default x;', 'import x from "y";\n  export default x;'],
];
for (const [name, before, after] of kept) {
  test(`kept: ${name}`, () => {
    const result = check(page(before), page(after));
    assert.deepEqual(result.findings, []);
    assert.equal(result.checked, 1);
    assert.equal(result.kept, 1);
    assert.equal(result.server, before.includes('<?') ? 1 : 0);
  });
}

// [name, before, after, what the finding must say]
const changed = [
  ['a string re-indented', 'var s = "a\\\n  b";', 'var s = "a\\\n\tb";', /token 4 differs: before string/],
  ['text beside a server block in a string', "var t = 'a <?= $x ?>';", "var t = 'a  <?= $x ?>';", /before string "'a __php__'"/],
  ['a server block lost', 'var a = <?= $a ?>;', 'var a = ;', /output does not parse/],
  ['a regular expression split', 'var r = /a;b/;', 'var r = /a;\nb/;', /output does not parse as a script: Unterminated regular expression \(output line 3\)/],
  ['a return value moved to the next line', 'function f() {\nreturn a;\n}', 'function f() {\nreturn\na;\n}',
    /different syntax tree .*: the ReturnStatement at line 4, argument: before Identifier, after null/],
  ['a comment line split, its rest code', '// a; b\nc();', '// a;\nb\nc();', /token 1 differs: before line comment/],
];
for (const [name, before, after, says] of changed) {
  test(`changed: ${name}`, () => {
    const result = check(page(before), page(after));
    assert.equal(result.checked, 1);
    assert.equal(result.changed, 1);
    assert.equal(result.findings.length, 1);
    assert.match(result.findings[0], /^0\tpage script 1 \(line 2\): /);
    assert.match(result.findings[0], says);
  });
}

test('the line of a finding counts the lines of server blocks', () => {
  const before = page("<?php\n$a = 1;\n?>\nvar s = 'x';");
  const after = page("<?php\n$a = 1;\n?>\nvar s = 'y';");
  assert.match(check(before, after).findings[0], /before string "'x'" \(line 6\), after string "'y'" \(output line 6\)/);
});

test('a block missing from the output is a change', () => {
  const result = check(page('a();', 'b();'), page('a();'));
  assert.equal(result.changed, 1);
  assert.match(result.findings[0], /script 2 \(line 7\): the block is missing from the output/);
});

test('what acorn refuses before formatting is skipped and counted, not checked', () => {
  const result = check(page('var = ;'), page('var = ;'));
  assert.deepEqual([result.checked, result.rejected], [0, 1]);
});

test('scripts with a src attribute, a type a server block writes, or inside server code, are not checked', () => {
  const before = '<script src="a.js"></script>\n' + "<?php echo '<script>a();</script>'; ?>\n" +
    '<script type="<?= $type ?>">\nif (a) { b(); }\n</script>\n';
  const after = before.replace('if (a) { b(); }', 'if (a) {\n\tb();\n}');
  const result = check(before, after);
  assert.deepEqual([result.checked, result.data, result.excluded, result.findings.length], [0, 0, 3, 0]);
});

const data = (type, text) => `<script type="${type}">\n${text}\n</script>\n`;
// [name, before, after, kept?]: data blocks may be re-indented, and a blank may become a line break
const dataCases = [
  ['a template re-indented', '<p>\n{{ x }}\n</p>', '  <p>\n\t{{ x }}\n  </p>', true],
  ['a blank made a line break', '<# if (a) { #><b>x</b><# } #>', '<# if (a) {\n\t#><b>x</b><# }\n#>', true],
  ['a server block re-laid', '<p><?php echo f(\n  $a); ?></p>', '<p><?php echo f(\n\t$a); ?></p>', true],
  ['a break where there was no blank', '<p>{{{ data.x }}}</p>', '<p>{\n\t{\n\t\t{ data.x }\n\t}\n}</p>', false],
  ['a blank lost', '{ "a": "b c" }', '{ "a": "bc" }', false],
];
for (const [name, before, after, same] of dataCases) {
  test(`data block: ${name}`, () => {
    const result = check(data('text/template', before), data('text/template', after));
    assert.deepEqual([result.checked, result.data, result.dataKept, result.dataChanged], [0, 1, same ? 1 : 0, same ? 0 : 1]);
    assert.equal(result.findings.length, same ? 0 : 1);
    if (!same) assert.match(result.findings[0], /^0\tpage script 1 \(line 1\): data block \(type not JavaScript\) changed beyond its blanks: before ".*" \(line 2\), after ".*" \(output line [23]\)$/);
  });
}
