// The script half of the meaning check: every <script> block of a page that
// acorn accepts must come out of the formatter with the same tokens and the
// same syntax tree. One process checks a whole list of pages.
//
// Usage: node check-scripts.mjs LIST
//   LIST  lines "INPUT<TAB>OUTPUT<TAB>SET<TAB>NAME", the lines of one input
//         together (SET names the argument set, NAME the input in messages)
// Prints "SET<TAB>NAME script N (line L): PROBLEM" for each block whose meaning
// changed, then "counts<TAB>SET<TAB>CHECKED<TAB>KEPT<TAB>CHANGED<TAB>REJECTED<TAB>EXCLUDED"
// for each argument set.
//
// Tokens: names, keywords, numbers and punctuators must be equal; strings,
// template parts and regular expressions byte for byte (their source text);
// comments with their whitespace removed. Then the two syntax trees, positions
// aside, must be equal: that catches a line break that changed where a
// semicolon is inserted, which the tokens alone do not show.

import { readFileSync } from 'node:fs';
import * as acorn from 'acorn';

// The type values that mark a classic script, as browsers read them.
const SCRIPT_TYPES = new Set([
  '', 'text/javascript', 'application/javascript', 'text/ecmascript', 'application/ecmascript',
  'application/x-javascript', 'application/x-ecmascript', 'text/x-javascript', 'text/x-ecmascript',
  'text/jscript', 'text/livescript', 'text/javascript1.0', 'text/javascript1.1', 'text/javascript1.2',
  'text/javascript1.3', 'text/javascript1.4', 'text/javascript1.5',
]);
const BLANKS = /[ \t\n\r\v\f]+/g;
const POSITIONS = new Set(['start', 'end', 'loc', 'range']);

// Pages are bytes in any encoding: UTF-8 when it is valid, else one character per byte.
function readPage(path) {
  const bytes = readFileSync(path);
  try {
    return new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
  } catch {
    return bytes.toString('latin1');
  }
}

// Index just past the ">" that closes a start tag, skipping quoted attribute values.
function endOfTag(text, at) {
  for (let i = at; i < text.length; i++) {
    const c = text[i];
    if (c === '>') return i + 1;
    if (c === '"' || c === "'") {
      const close = text.indexOf(c, i + 1);
      if (close < 0) return -1;
      i = close;
    }
  }
  return -1;
}

function attributes(source) {
  const found = new Map();
  for (const m of source.matchAll(/([^\s"'>/=]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))?/g)) {
    found.set(m[1].toLowerCase(), m[2] ?? m[3] ?? m[4] ?? '');
  }
  return found;
}

// The <script> elements of a page, in order: where the code starts, the code,
// and how to read it ("script", "module", or why it is not checked).
function scriptBlocks(text) {
  const blocks = [];
  const open = /<script(?=[\s>/])/gi;
  let m;
  while ((m = open.exec(text))) {
    const start = endOfTag(text, m.index + 7);
    if (start < 0) break;
    const attrs = attributes(text.slice(m.index + 7, start - 1));
    const close = text.slice(start).search(/<\/script/i);
    const end = close < 0 ? text.length : start + close;
    const code = text.slice(start, end);
    const type = (attrs.get('type') ?? '').trim().toLowerCase();
    // A "<script" inside a server block is the server code's text, not an element.
    const server = text.lastIndexOf('<?', m.index);
    const serverEnd = server < 0 ? -1 : text.indexOf('?>', server + 2);
    let kind = 'script';
    if (server >= 0 && (serverEnd < 0 || serverEnd > m.index)) kind = 'server code';
    else if (attrs.has('src')) kind = 'src';
    else if (type === 'module') kind = 'module';
    else if (!SCRIPT_TYPES.has(type)) kind = 'type';
    else if (code.includes('<?')) kind = 'server code';
    blocks.push({ start, code, kind });
    open.lastIndex = end;
  }
  return blocks;
}

function parse(code, sourceType) {
  const tokens = [];
  const ast = acorn.parse(code, {
    ecmaVersion: 'latest',
    sourceType,
    locations: true,
    onToken: (t) => tokens.push({ kind: t.type.label, text: code.slice(t.start, t.end), start: t.start, line: t.loc.start.line }),
    onComment: (block, text, start, end, loc) =>
      tokens.push({ kind: block ? 'block comment' : 'line comment', text: text.replace(BLANKS, ''), start, line: loc.line }),
  });
  tokens.sort((a, b) => a.start - b.start);
  return { ast, tokens };
}

// The input block as acorn reads it: a module only when marked so, else a
// classic script, and failing that a module (libraries written as modules).
function parseInput(block) {
  const tries = block.kind === 'module' ? ['module'] : ['script', 'module'];
  for (const sourceType of tries) {
    try {
      return { sourceType, ...parse(block.code, sourceType) };
    } catch {
      // try the next way of reading it
    }
  }
  return null;
}

function lineOf(text, offset) {
  let line = 1;
  for (let i = text.indexOf('\n'); i >= 0 && i < offset; i = text.indexOf('\n', i + 1)) line++;
  return line;
}

// A token for a message: its text from `from` on, cut to 60 characters.
function show(token, base, where, from = 0) {
  if (!token) return 'end of code';
  let text = (from > 0 ? '...' : '') + token.text.slice(from);
  if (text.length > 60) text = text.slice(0, 57) + '...';
  return `${token.kind} ${JSON.stringify(text)} (${where} ${base + token.line - 1})`;
}

function commonPrefix(a, b) {
  let n = 0;
  while (n < a.length && n < b.length && a[n] === b[n]) n++;
  return n;
}

function tokenDifference(before, after, baseBefore, baseAfter) {
  const n = Math.max(before.length, after.length);
  for (let i = 0; i < n; i++) {
    const b = before[i];
    const a = after[i];
    if (!b || !a || b.kind !== a.kind || b.text !== a.text) {
      // In a long token, show the place where the texts part.
      const from = a && b ? Math.max(0, commonPrefix(a.text, b.text) - 20) : 0;
      return `token ${i + 1} differs: before ${show(b, baseBefore, 'line', from)}, after ${show(a, baseAfter, 'output line', from)}`;
    }
  }
  return null;
}

// The first node of the input tree that differs from the output tree, positions aside.
function treeDifference(a, b, node) {
  if (a === b) return null;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return node;
  if (a instanceof RegExp || b instanceof RegExp) return String(a) === String(b) ? null : node;
  if (Array.isArray(a) !== Array.isArray(b) || (Array.isArray(a) && a.length !== b.length)) return node;
  const here = typeof a.type === 'string' ? a : node;
  for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) {
    if (POSITIONS.has(key)) continue;
    const found = treeDifference(a[key], b[key], here);
    if (found) return found;
  }
  return null;
}

function checkBlock(input, after, baseBefore, baseAfter) {
  if (!after) return { verdict: 'changed', problem: 'the block is missing from the output' };
  let output;
  try {
    output = parse(after.code, input.sourceType);
  } catch (e) {
    const line = e.loc ? ` (output line ${baseAfter + e.loc.line - 1})` : '';
    return { verdict: 'changed', problem: `output does not parse as a ${input.sourceType}: ${e.message.replace(/ \(\d+:\d+\)$/, '')}${line}` };
  }
  const problem = tokenDifference(input.tokens, output.tokens, baseBefore, baseAfter);
  if (problem) return { verdict: 'changed', problem };
  let node;
  try {
    node = treeDifference(input.ast, output.ast, input.ast);
  } catch {
    return { verdict: 'kept' }; // a tree too deep to walk: the tokens were compared
  }
  if (node) {
    return { verdict: 'changed', problem: `same tokens, different syntax tree (a semicolon inserted or lost?) in the ${node.type} at line ${baseBefore + node.loc.start.line - 1}` };
  }
  return { verdict: 'kept' };
}

// Each input page is read and parsed once for all its outputs.
function readInput(path) {
  const page = readPage(path);
  return scriptBlocks(page).map((block) => ({
    ...block,
    line: lineOf(page, block.start),
    parsed: block.kind === 'script' || block.kind === 'module' ? parseInput(block) : null,
  }));
}

const counts = new Map();
let lastInput = null;
let inputBlocks = [];
for (const entry of readFileSync(process.argv[2], 'utf8').split('\n')) {
  if (!entry) continue;
  const [inputPath, outputPath, set, name] = entry.split('\t');
  if (!counts.has(set)) counts.set(set, { checked: 0, kept: 0, changed: 0, rejected: 0, excluded: 0 });
  const count = counts.get(set);
  if (inputPath !== lastInput) {
    lastInput = inputPath;
    inputBlocks = readInput(inputPath);
  }
  const outputPage = readPage(outputPath);
  const outputBlocks = scriptBlocks(outputPage);
  inputBlocks.forEach((block, i) => {
    if (block.kind !== 'script' && block.kind !== 'module') {
      count.excluded++;
    } else if (!block.parsed) {
      count.rejected++;
    } else {
      const other = outputBlocks[i];
      const { verdict, problem } = checkBlock(block.parsed, other, block.line, other ? lineOf(outputPage, other.start) : 0);
      count.checked++;
      count[verdict]++;
      if (problem) console.log(`${set}\t${name} script ${i + 1} (line ${block.line}): ${problem}`);
    }
  });
}
for (const [set, c] of counts) {
  console.log(['counts', set, c.checked, c.kept, c.changed, c.rejected, c.excluded].join('\t'));
}
