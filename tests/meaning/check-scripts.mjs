// The script half of the meaning check: every <script> block of a page that
// acorn accepts must come out of the formatter with the same tokens and the
// same syntax tree. One process checks a whole list of pages.
//
// Usage: node check-scripts.mjs LIST
//   LIST  lines "INPUT<TAB>OUTPUT<TAB>SET<TAB>NAME", the lines of one input
//         together (SET names the argument set, NAME the input in messages)
// Prints "SET<TAB>NAME script N (line L): PROBLEM" for each block whose meaning
// changed, then "counts<TAB>SET<TAB>CHECKED<TAB>KEPT<TAB>CHANGED<TAB>REJECTED<TAB>EXCLUDED<TAB>SERVER
// <TAB>DATA<TAB>DATA_KEPT<TAB>DATA_CHANGED" for each argument set (SERVER: the
// blocks checked that held server code; DATA: the script elements whose type
// is not JavaScript, checked as data).
//
// Server blocks ("<? … ?>") in a script's code are PHP, filled in before the
// browser sees the script: each is replaced by a placeholder, the same way in
// the input and the output, and the code around them is checked. A block that
// writes ("<?=", or echo or print first) becomes a name, which reads as plain
// text inside a string, template, regular expression or comment and as an
// operand in code; any other block (an if, a loop, an assignment) becomes
// nothing. Where the input does not parse so, every block becomes the name,
// and failing that "0".
//
// Tokens: names, keywords, numbers and punctuators must be equal; strings,
// template parts and regular expressions byte for byte (their source text);
// comments with their whitespace removed. Then the two syntax trees, positions
// aside (raw texts of literals included), must be equal: that catches a line
// break that changed where a semicolon is inserted, which the tokens alone do
// not show.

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
// What a server block in a script's code is replaced by, in the order tried.
const WRITES = /^<\?(?:=|php[ \t\n\r]+(?:echo|print)\b|[ \t\n\r]+(?:echo|print)\b)/i;
const PLACEHOLDERS = [(block) => (WRITES.test(block) ? '__php__' : ''), () => '__php__', () => '0'];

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
    else if (type.includes('<?')) kind = 'server type'; // JavaScript or data: the server decides
    else if (type === 'module') kind = 'module';
    else if (!SCRIPT_TYPES.has(type)) kind = 'data';
    blocks.push({ start, code, kind });
    open.lastIndex = end;
  }
  return blocks;
}

// The code with each server block "<? … ?>" (or "<?" to the end) replaced by
// placeholder(block), and a map from offsets in it back to offsets in the code.
function withPlaceholders(code, placeholder) {
  const pieces = [];
  const map = [{ at: 0, from: 0 }];
  let from = 0;
  let at = 0;
  for (let open = code.indexOf('<?'); open >= 0; open = code.indexOf('<?', from)) {
    const close = code.indexOf('?>', open + 2);
    const end = close < 0 ? code.length : close + 2;
    const replacement = placeholder(code.slice(open, end));
    pieces.push(code.slice(from, open), replacement);
    at += open - from;
    map.push({ at, from: open });
    at += replacement.length;
    from = end;
    map.push({ at, from });
  }
  pieces.push(code.slice(from));
  return { text: pieces.join(''), map, servers: (map.length - 1) / 2 };
}

// Line numbers (from 1) of offsets in the code as written, from offsets in
// the text acorn read.
function lineFinder(code, map) {
  const starts = [0];
  for (let i = code.indexOf('\n'); i >= 0; i = code.indexOf('\n', i + 1)) starts.push(i + 1);
  const last = (list, key, value) => {
    let lo = 0;
    let hi = list.length - 1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (key(list[mid]) <= value) lo = mid;
      else hi = mid - 1;
    }
    return lo;
  };
  return (offset) => {
    const piece = map[last(map, (p) => p.at, offset)];
    return last(starts, (s) => s, piece.from + offset - piece.at) + 1;
  };
}

// Parses a block's code read as sourceType, with server blocks replaced by
// the placeholder: the syntax tree and the tokens and comments in order,
// each with its line in the code as written. Throws acorn's SyntaxError.
function parse(code, sourceType, placeholder) {
  const { text, map, servers } = withPlaceholders(code, placeholder);
  const lineOfOffset = lineFinder(code, map);
  const tokens = [];
  let ast;
  try {
    ast = acorn.parse(text, {
      ecmaVersion: 'latest',
      sourceType,
      onToken: (t) => tokens.push({ kind: t.type.label, text: text.slice(t.start, t.end), start: t.start }),
      onComment: (block, body, start) =>
        tokens.push({ kind: block ? 'block comment' : 'line comment', text: body.replace(BLANKS, ''), start }),
    });
  } catch (e) {
    if (typeof e.pos === 'number') e.line = lineOfOffset(e.pos);
    throw e;
  }
  tokens.sort((a, b) => a.start - b.start);
  for (const token of tokens) token.line = lineOfOffset(token.start);
  return { ast, tokens, servers, lineOfOffset };
}

// The input block as acorn reads it: a module when marked so, else a classic
// script, and failing either the other (libraries written as modules). Where
// the code holds server blocks, each placeholder in turn.
function parseInput(block) {
  const tries = block.kind === 'module' ? ['module', 'script'] : ['script', 'module'];
  const placeholders = block.code.includes('<?') ? PLACEHOLDERS : [PLACEHOLDERS[0]];
  for (const placeholder of placeholders) {
    for (const sourceType of tries) {
      try {
        return { sourceType, placeholder, ...parse(block.code, sourceType, placeholder) };
      } catch {
        // try the next way of reading it
      }
    }
  }
  return null;
}

function lineOf(text, offset) {
  let line = 1;
  for (let i = text.indexOf('\n'); i >= 0 && i < offset; i = text.indexOf('\n', i + 1)) line++;
  return line;
}

function cut(text) {
  return text.length > 60 ? text.slice(0, 57) + '...' : text;
}

// A token for a message: its text from `from` on, cut to 60 characters.
function show(token, base, where, from = 0) {
  if (!token) return 'end of code';
  const text = cut((from > 0 ? '...' : '') + token.text.slice(from));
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

function isNode(value) {
  return typeof value === 'object' && value !== null && typeof value.type === 'string';
}

// A tree value for a message: a node by its type, a list by its length.
function describe(value) {
  if (isNode(value)) return value.type;
  if (Array.isArray(value)) return `${value.length} items`;
  if (value instanceof RegExp) return String(value);
  if (typeof value === 'bigint') return `${value}n`;
  return cut(JSON.stringify(value) ?? String(value));
}

// The first place, in source order, where the input tree and the output tree
// differ, positions aside: the innermost node holding it, the property path
// below that node, and the two values. Lists of different lengths are told
// apart by their first differing item where there is one. Walks with a list
// of its own, so no tree is too deep.
function treeDifference(before, after) {
  const stack = [{ a: before, b: after, node: before, path: '' }];
  while (stack.length > 0) {
    const { a, b, node, path, lengths } = stack.pop();
    const differ = { node, path, before: a, after: b };
    if (lengths) return differ; // the common items are equal
    if (a === b) continue;
    if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return differ;
    if (a instanceof RegExp || b instanceof RegExp) {
      if (String(a) === String(b)) continue;
      return differ;
    }
    if (Array.isArray(a) !== Array.isArray(b)) return differ;
    if (isNode(a) !== isNode(b) || (isNode(a) && a.type !== b.type)) return differ;
    const here = isNode(a) ? a : node;
    const prefix = isNode(a) ? '' : path;
    let keys = [...new Set([...Object.keys(a), ...Object.keys(b)])].filter((key) => !POSITIONS.has(key));
    if (Array.isArray(a) && a.length !== b.length) {
      stack.push({ a, b, node, path, lengths: true });
      keys = keys.slice(0, Math.min(a.length, b.length));
    }
    for (let i = keys.length - 1; i >= 0; i--) {
      const key = keys[i];
      const step = Array.isArray(a) ? `${prefix}[${key}]` : `${prefix}${prefix ? '.' : ''}${key}`;
      stack.push({ a: a[key], b: b[key], node: here, path: step });
    }
  }
  return null;
}

function checkBlock(input, after, baseBefore, baseAfter) {
  if (!after) return { verdict: 'changed', problem: 'the block is missing from the output' };
  let output;
  try {
    output = parse(after.code, input.sourceType, input.placeholder);
  } catch (e) {
    const line = e.line ? ` (output line ${baseAfter + e.line - 1})` : '';
    return { verdict: 'changed', problem: `output does not parse as a ${input.sourceType}: ${e.message.replace(/ \(\d+:\d+\)$/, '')}${line}` };
  }
  const problem = tokenDifference(input.tokens, output.tokens, baseBefore, baseAfter);
  if (problem) return { verdict: 'changed', problem };
  const found = treeDifference(input.ast, output.ast);
  if (found) {
    const { node, path, before, after: changed } = found;
    const line = baseBefore + input.lineOfOffset(node.start) - 1;
    return {
      verdict: 'changed',
      problem: `same tokens, different syntax tree (a semicolon inserted or lost?): the ${node.type} at line ${line}` +
        `${path ? `, ${path}` : ''}: before ${describe(before)}, after ${describe(changed)}`,
    };
  }
  return { verdict: 'kept' };
}

// A data block's text with its server blocks replaced and every run of blanks
// made one space (none at the ends), and the line of each character kept.
function collapse(code) {
  const { text, map } = withPlaceholders(code, PLACEHOLDERS[1]);
  const lineOfOffset = lineFinder(code, map);
  let out = '';
  const lines = [];
  for (const m of text.matchAll(/[^ \t\n\r\v\f]+/g)) {
    if (out) {
      out += ' ';
      lines.push(lineOfOffset(m.index));
    }
    out += m[0];
    for (let i = 0; i < m[0].length; i++) lines.push(lineOfOffset(m.index + i));
  }
  return { text: out, lines };
}

// A script element that is not JavaScript holds data (a template, JSON): its
// lines may be re-indented and a blank may become a line break, but no blank
// may appear where there was none or vanish ("{{{ x }}}" is not "{ { { x } } }").
function checkData(block, after, baseBefore, baseAfter) {
  if (!after) return { verdict: 'changed', problem: 'the block is missing from the output' };
  const a = collapse(block.code);
  const b = collapse(after.code);
  if (a.text === b.text) return { verdict: 'kept' };
  const at = commonPrefix(a.text, b.text);
  const near = (c) => JSON.stringify(cut((at > 20 ? '...' : '') + c.text.slice(Math.max(0, at - 20), at + 30)));
  const line = (c, base) => (at < c.lines.length ? base + c.lines[at] - 1 : 'end');
  return {
    verdict: 'changed',
    problem: `data block (type not JavaScript) changed beyond its blanks: before ${near(a)} (line ${line(a, baseBefore)}), ` +
      `after ${near(b)} (output line ${line(b, baseAfter)})`,
  };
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
  if (!counts.has(set)) {
    counts.set(set, { checked: 0, kept: 0, changed: 0, rejected: 0, excluded: 0, server: 0, data: 0, dataKept: 0, dataChanged: 0 });
  }
  const count = counts.get(set);
  if (inputPath !== lastInput) {
    lastInput = inputPath;
    inputBlocks = readInput(inputPath);
  }
  const outputPage = readPage(outputPath);
  const outputBlocks = scriptBlocks(outputPage);
  inputBlocks.forEach((block, i) => {
    if (block.kind === 'data') {
      const other = outputBlocks[i];
      const { verdict, problem } = checkData(block, other, block.line, other ? lineOf(outputPage, other.start) : 0);
      count.data++;
      if (verdict === 'kept') count.dataKept++;
      else count.dataChanged++;
      if (problem) console.log(`${set}\t${name} script ${i + 1} (line ${block.line}): ${problem}`);
    } else if (block.kind !== 'script' && block.kind !== 'module') {
      count.excluded++;
    } else if (!block.parsed) {
      count.rejected++;
    } else {
      const other = outputBlocks[i];
      const { verdict, problem } = checkBlock(block.parsed, other, block.line, other ? lineOf(outputPage, other.start) : 0);
      count.checked++;
      count[verdict]++;
      if (block.parsed.servers > 0) count.server++;
      if (problem) console.log(`${set}\t${name} script ${i + 1} (line ${block.line}): ${problem}`);
    }
  });
}
for (const [set, c] of counts) {
  console.log(['counts', set, c.checked, c.kept, c.changed, c.rejected, c.excluded, c.server, c.data, c.dataKept, c.dataChanged].join('\t'));
}
