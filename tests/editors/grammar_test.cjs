// Tokenizes the repository's Kelvo programs and libraries with the grammars of editors/vscode.
// Every file must end where it started (no string, comment or block left open by the
// grammar: the files are valid, so a rule that does not close is a fault of the grammar), and
// chosen lines must carry the expected scopes.
// Usage: node grammar_test.cjs <repository> <node_modules folder>
'use strict';
const fs = require('fs');
const path = require('path');

const [repo, modules] = process.argv.slice(2);
const vsctm = require(path.join(modules, 'vscode-textmate'));
const oniguruma = require(path.join(modules, 'vscode-oniguruma'));

const grammarFiles = {
  'source.kelvo': path.join(repo, 'editors/vscode/syntaxes/kelvo.tmLanguage.json'),
  'source.kslib': path.join(repo, 'editors/vscode/syntaxes/kslib.tmLanguage.json'),
};

// A scope that contains `part` among the scopes of the token covering `text` on the line.
const CHECKS = [
  // file, a text that picks the line, the token's text, a part of one of its scopes
  ['examples/hello.kelvo', 'kelvo Hello', 'kelvo', 'keyword.other.kelvo'],
  ['examples/hello.kelvo', 'kelvo Hello', 'Hello', 'entity.name.type.window.kelvo'],
  ['examples/hello.kelvo', 'on click', 'on', 'keyword.control.on.kelvo'],
  ['examples/hello.kelvo', 'on click', 'click', 'entity.name.function.event.kelvo'],
  ['examples/hello.kelvo', 'button greet', 'button', 'storage.type.control.kelvo'],
  ['examples/hello.kelvo', 'button greet', 'greet', 'variable.other.control.kelvo'],
  ['examples/hello.kelvo', 'title =', '"', 'string.quoted.double.kelvo'],
  ['examples/hello.kelvo', 'title =', '=', 'keyword.operator.assignment.kelvo'],
  ['examples/hello.kelvo', '// ', '//', 'comment.line.double-slash.kelvo'],
  ['examples/quiz.kelvo', 'Quiz.script', 'Quiz', 'entity.name.type.window.kelvo'],
  ['examples/quiz.kelvo', 'Quiz.script', 'script', 'keyword.other.script.kelvo'],
  ['examples/quiz.kelvo', 'on check.click', 'check', 'variable.other.control.kelvo'],
  ['examples/quiz.kelvo', 'on check.click', 'click', 'entity.name.function.event.kelvo'],
  ['examples/palette.kelvo', 'color = #8B0000', '#8B0000', 'constant.other.color.kelvo'],
  ['examples/counter.kelvo', 'int clicks = 0', 'int', 'storage.type.kelvo'],
  ['examples/counter.kelvo', 'int clicks = 0', '0', 'constant.numeric.kelvo'],
  ['tests/e2e/flow.kelvo', '[1..10, 3]', '..', 'keyword.operator.range.kelvo'],
  ['tests/e2e/flow.kelvo', '[1..10, 3]', '10', 'meta.range.kelvo'],
  ['tests/e2e/flow.kelvo', 'for (int i', 'for', 'keyword.control.kelvo'],
  ['tests/e2e/strings.kelvo', 'two\\nlines', '\\n', 'constant.character.escape.kelvo'],
  ['tests/e2e/strings.kelvo', 'two\\nlines', 'two', 'string.quoted.double.kelvo'],
  ['tests/e2e/classes.kelvo', 'class ', 'class', 'storage.type.class.kelvo'],
  ['kslib/math.kslib', 'value sqrt(x)', 'value', 'storage.type.kslib'],
  ['kslib/math.kslib', 'value sqrt(x)', 'sqrt', 'entity.name.function.kslib'],
  ['kslib/math.kslib', 'value sqrt(x)', 'x', 'variable.parameter.kslib'],
  ['kslib/math.kslib', 'return Value(__builtin_sqrt(v));', 'return', 'meta.embedded.block.cpp'],
  ['kslib/normal.kslib', 'import "string.kslib"', 'import', 'keyword.other.import.kslib'],
  ['kslib/normal.kslib', 'import "string.kslib"', '"string.kslib"', 'string.quoted.double.kslib'],
];

function filesUnder(dir, extension) {
  const full = path.join(repo, dir);
  if (!fs.existsSync(full)) return [];
  return fs.readdirSync(full).filter((f) => f.endsWith(extension)).sort()
    .map((f) => path.join(dir, f));
}

// The ```kelvo blocks of the language guide, as [name, text].
function guideBlocks() {
  const guide = path.join(repo, 'docs/language.md');
  if (!fs.existsSync(guide)) return [];
  const blocks = [];
  let current = null;
  fs.readFileSync(guide, 'utf8').split('\n').forEach((line, index) => {
    if (current && /^```\s*$/.test(line)) { blocks.push(current); current = null; }
    else if (current) current[1].push(line);
    else if (/^```kelvo\s*$/.test(line)) current = [`docs/language.md:${index + 1}`, []];
  });
  return blocks.map(([name, lines]) => [name, lines.join('\n')]);
}

async function main() {
  const wasm = fs.readFileSync(path.join(modules, 'vscode-oniguruma/release/onig.wasm')).buffer;
  await oniguruma.loadWASM(wasm);
  const registry = new vsctm.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (sources) => new oniguruma.OnigScanner(sources),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    // The embedded C++ of library bodies names source.cpp, which this test does not have.
    loadGrammar: async (scope) => (grammarFiles[scope]
      ? vsctm.parseRawGrammar(fs.readFileSync(grammarFiles[scope], 'utf8'), grammarFiles[scope])
      : null),
  });
  const grammars = {
    kelvo: await registry.loadGrammar('source.kelvo'),
    kslib: await registry.loadGrammar('source.kslib'),
  };

  const sources = [];
  for (const dir of ['examples', 'tests/e2e', 'tests/window/checks'])
    for (const file of filesUnder(dir, '.kelvo'))
      sources.push([file, fs.readFileSync(path.join(repo, file), 'utf8'), 'kelvo']);
  for (const file of filesUnder('kslib', '.kslib'))
    sources.push([file, fs.readFileSync(path.join(repo, file), 'utf8'), 'kslib']);
  for (const [name, text] of guideBlocks()) sources.push([name, text, 'kelvo']);

  let failures = 0;
  const fail = (message) => { console.log(`FAIL: ${message}`); failures += 1; };
  const tokenized = new Map();
  for (const [name, text, kind] of sources) {
    const lines = text.split(/\r\n|\n|\r/);
    let stack = vsctm.INITIAL;
    const result = [];
    lines.forEach((line, index) => {
      const r = grammars[kind].tokenizeLine(line, stack);
      if (r.stoppedEarly) fail(`${name}:${index + 1}: tokenizing stopped early`);
      result.push(r.tokens.map((t) => ({
        text: line.substring(t.startIndex, t.endIndex), scopes: t.scopes,
      })));
      stack = r.ruleStack;
    });
    if (stack.depth !== 1) {
      fail(`${name}: the grammar ends inside a rule (${stack.depth - 1} still open)`);
    }
    tokenized.set(name, { lines, tokens: result });
  }

  for (const [file, pick, text, scope] of CHECKS) {
    const entry = tokenized.get(file);
    if (!entry) { fail(`${file} was not tokenized`); continue; }
    const index = entry.lines.findIndex((line) => line.includes(pick));
    if (index < 0) { fail(`${file}: no line contains ${JSON.stringify(pick)}`); continue; }
    // The token is the one whose text is `text`, or the first that begins with it (a string
    // token may hold more than the picked word).
    const token = entry.tokens[index].find((t) => t.text.trim() === text) ||
      entry.tokens[index].find((t) => t.text.trim().startsWith(text));
    if (!token) {
      fail(`${file}:${index + 1}: no token ${JSON.stringify(text)} in ${JSON.stringify(entry.lines[index])}`);
      continue;
    }
    if (!token.scopes.some((s) => s.includes(scope)))
      fail(`${file}:${index + 1}: ${JSON.stringify(text)} has ${token.scopes.join(' ')}, not ${scope}`);
  }
  console.log(`grammar: ${sources.length} files tokenized, ${CHECKS.length} scope checks, ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => { console.log(`FAIL: ${error.stack || error}`); process.exit(1); });
