// Helper of bench/layout.sh: picks consistently indented files, runs
// html-beautify, and scores re-indented files against their authors' layout.
//
//   node bench/layout.mjs consistent < LIST      prints the files of LIST (one
//       path a line) whose authors indented their markup consistently
//   node bench/layout.mjs beautify MODULES IN OUT   html-beautify (from the
//       node_modules folder MODULES) over every file of IN, into OUT
//   node bench/layout.mjs score AUTHOR OUT...    step and level~ of each OUT
//       folder against AUTHOR (same relative paths), for HTML pages and PHP
//       templates apart: one tab-separated line per OUT
//
// A markup line is a line whose text begins with "<" and a letter, "/" or
// "!", outside script, style, pre and textarea elements, comments and server
// code. step: the share of markup lines (the first of each file aside) whose
// change of depth from the previous markup line equals the author's.
// level~: the share whose depth equals the author's up to one constant
// offset per file. A line whose text a tool moved off the start of a line
// counts as a miss.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const BLANK = new Set([' ', '\t', '\r', '\n']);
const RAW = ['script', 'style', 'pre', 'textarea'];

// The [from, to) stretches of `text` that are not markup: the insides of
// raw-text elements, comments after their "<", and server blocks.
function excludedStretches(text) {
  const lower = text.toLowerCase();
  const out = [];
  let at = 0;
  const opener = /<!--|<\?|<(script|style|pre|textarea)(?=[\s>\/])/g;
  for (;;) {
    opener.lastIndex = at;
    const m = opener.exec(lower);
    if (!m) break;
    let from = m.index, to;
    if (m[0] === '<!--') {
      from += 1;
      const end = lower.indexOf('-->', m.index + 4);
      to = end < 0 ? text.length : end + 3;
    } else if (m[0] === '<?') {
      const end = lower.indexOf('?>', m.index + 2);
      to = end < 0 ? text.length : end + 2;
    } else {
      const tagEnd = lower.indexOf('>', m.index);
      from = tagEnd < 0 ? text.length : tagEnd + 1;
      const end = lower.indexOf('</' + m[1], from);
      to = end < 0 ? text.length : end;
    }
    out.push([from, to]);
    at = Math.max(to, m.index + 1);
  }
  return out;
}

// Every line of `text` with its leading blanks, whether it is a markup line,
// and the number of non-blank bytes before its text (where it sits in the
// text with all blanks taken out).
function readLines(text) {
  const stretches = excludedStretches(text);
  const lines = [];
  let pos = 0, nonBlank = 0, s = 0;
  while (pos < text.length) {
    let end = text.indexOf('\n', pos);
    end = end < 0 ? text.length : end + 1;
    let first = pos;
    while (first < end && (text[first] === ' ' || text[first] === '\t')) first++;
    const body = text.slice(first, end).replace(/[\r\n]+$/, '');
    while (s < stretches.length && stretches[s][1] <= first) s++;
    const inside = s < stretches.length && stretches[s][0] <= first && first < stretches[s][1];
    lines.push({
      lead: text.slice(pos, first), body, key: nonBlank,
      markup: !inside && /^<([A-Za-z\/!])/.test(body),
    });
    for (let i = first; i < end; i++) if (!BLANK.has(text[i])) nonBlank++;
    pos = end;
  }
  return lines;
}

const gcd = (a, b) => (b ? gcd(b, a % b) : a);

// The author's depth of every markup line, or null when the file is not
// consistently indented: one kind of blank, a unit of one tab or 2 to 4
// spaces, at least two levels, levels skipped on the way in by few lines (5%: a server block between two markup lines may open one), and end tags
// at the level of their start tags.
function authorDepths(text) {
  const lines = readLines(text).filter((l) => l.markup);
  if (lines.length < 16) return null;
  const kinds = new Set(lines.filter((l) => l.lead).map((l) => (/^\t+$/.test(l.lead) ? 't' : / +$/.test(l.lead) && !l.lead.includes('\t') ? 's' : 'x')));
  if (kinds.size !== 1 || kinds.has('x')) return null;
  const widths = lines.map((l) => l.lead.length);
  const unit = kinds.has('t') ? 1 : widths.reduce(gcd, 0);
  if (unit < 1 || unit > 4) return null;
  const depths = widths.map((w) => w / unit);
  if (new Set(depths).size < 2) return null;
  let skips = 0;
  for (let i = 1; i < depths.length; i++) if (depths[i] - depths[i - 1] > 1) skips++;
  if (skips > 0.05 * depths.length) return null;
  if (!endTagsMatch(lines, depths)) return null;
  return { lines, depths };
}

// Whether end tags that begin a line stand at the level of the line that
// began with their start tag (90% of them or more).
function endTagsMatch(lines, depths) {
  const open = new Map();
  let pairs = 0, same = 0;
  lines.forEach((l, i) => {
    const start = /^<([A-Za-z][\w-]*)/.exec(l.body);
    const end = /^<\/([A-Za-z][\w-]*)/.exec(l.body);
    if (start) {
      const name = start[1].toLowerCase();
      if (!new RegExp('</' + name + '\\s*>', 'i').test(l.body)) {
        if (!open.has(name)) open.set(name, []);
        open.get(name).push(depths[i]);
      }
    } else if (end) {
      const stack = open.get(end[1].toLowerCase());
      if (stack && stack.length) {
        pairs++;
        if (stack.pop() === depths[i]) same++;
      }
    }
  });
  return pairs === 0 || same >= 0.9 * pairs;
}

function consistent() {
  const list = fs.readFileSync(0, 'latin1').split('\n').filter(Boolean);
  for (const file of list) {
    const text = fs.readFileSync(file, 'latin1');
    if (text.includes('\0')) continue;
    if (authorDepths(text)) console.log(file);
  }
}

function walk(dir, rel = '') {
  const out = [];
  for (const e of fs.readdirSync(path.join(dir, rel), { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const r = path.join(rel, e.name);
    if (e.isDirectory()) out.push(...walk(dir, r));
    else out.push(r);
  }
  return out;
}

function beautify(modules, inDir, outDir) {
  const require = createRequire(path.resolve(modules) + '/');
  const { html } = require('js-beautify');
  for (const rel of walk(inDir)) {
    const text = fs.readFileSync(path.join(inDir, rel), 'utf8');
    fs.mkdirSync(path.dirname(path.join(outDir, rel)), { recursive: true });
    fs.writeFileSync(path.join(outDir, rel), html(text, { indent_size: 4 }) + '\n');
  }
}

// The indentation in levels of the line that begins with the non-blank byte
// numbered `key`, for every line of a tool's output (4 spaces a level).
function toolDepths(text) {
  const at = new Map();
  for (const l of readLines(text)) {
    if (l.body === '') continue;
    let width = 0;
    for (const ch of l.lead) width = ch === '\t' ? (Math.floor(width / 4) + 1) * 4 : width + 1;
    at.set(l.key, width / 4);
  }
  return at;
}

function scoreFile(author, output, tally) {
  const at = toolDepths(output);
  const tool = author.lines.map((l) => (at.has(l.key) ? at.get(l.key) : null));
  const a = author.depths;
  const offsets = new Map();
  tool.forEach((t, i) => {
    if (t !== null) offsets.set(t - a[i], (offsets.get(t - a[i]) || 0) + 1);
  });
  tally.level += Math.max(0, ...offsets.values());
  tally.lines += a.length;
  for (let i = 1; i < a.length; i++) {
    tally.steps++;
    if (tool[i] !== null && tool[i - 1] !== null && tool[i] - tool[i - 1] === a[i] - a[i - 1]) tally.step++;
  }
}

// Per package: files, markup lines, step and level~ (LAYOUT_DETAIL=1).
function detail(files, dir) {
  const by = new Map();
  for (const f of files) {
    const key = f.kind + ' ' + f.rel.split('/')[0];
    if (!by.has(key)) by.set(key, { files: 0, step: 0, steps: 0, level: 0, lines: 0 });
    const t = by.get(key);
    t.files++;
    scoreFile(f.author, fs.readFileSync(path.join(dir, f.rel), 'latin1'), t);
  }
  for (const [key, t] of [...by].sort()) console.error(`${path.basename(dir)}\t${key}\t${t.files}\t${t.lines}\t${pct(t.step, t.steps)}\t${pct(t.level, t.lines)}`);
}

const isTemplate = (text) => /<\?(php|=|\s)/i.test(text);
const pct = (n, d) => (d ? ((100 * n) / d).toFixed(1) : '-');

function score(authorDir, outDirs) {
  const files = walk(authorDir).map((rel) => {
    const text = fs.readFileSync(path.join(authorDir, rel), 'latin1');
    return { rel, kind: isTemplate(text) ? 'php' : 'html', author: authorDepths(text) };
  }).filter((f) => f.author);
  const count = (k) => files.filter((f) => f.kind === k).length;
  console.log(`files\t${count('html')}\t${count('php')}\t${files.filter((f) => f.kind === 'html').reduce((n, f) => n + f.author.depths.length, 0)}\t${files.filter((f) => f.kind === 'php').reduce((n, f) => n + f.author.depths.length, 0)}`);
  for (const dir of outDirs) {
    const tally = { html: { step: 0, steps: 0, level: 0, lines: 0 }, php: { step: 0, steps: 0, level: 0, lines: 0 } };
    for (const f of files) {
      scoreFile(f.author, fs.readFileSync(path.join(dir, f.rel), 'latin1'), tally[f.kind]);
    }
    if (process.env.LAYOUT_DETAIL) detail(files, dir);
    const h = tally.html, p = tally.php;
    console.log(`${dir}\t${pct(h.step, h.steps)}\t${pct(h.level, h.lines)}\t${pct(p.step, p.steps)}\t${pct(p.level, p.lines)}`);
  }
}

const [mode, ...args] = process.argv.slice(2);
if (mode === 'consistent') consistent();
else if (mode === 'beautify') beautify(...args);
else if (mode === 'score') score(args[0], args.slice(1));
else {
  console.error('usage: node bench/layout.mjs consistent|beautify|score ...');
  process.exit(2);
}
