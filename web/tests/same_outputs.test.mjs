// The page says what the command line says. The cases of the front end's
// message tests (tests/frontend/messages.txt: a source, the exit status and
// the standard error stream of `pascal`) must come out of the page the same;
// and the examples, with their inputs, and programs that fail must give the
// same output, messages and exit status in the page as `pascal run` gives.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { start, run_in_page, status_number } from './harness.mjs';

const TOP = new URL('../..', import.meta.url).pathname;
const PASCAL = join(process.env.PASCAL_BUILD || join(TOP, 'build'), 'pascal');

let session;
before(async () => { session = await start(); });
after(async () => { await session.stop(); });

// The edition of a case's options; null for options the page has not.
function edition_of(options) {
  const editions = { '': 'en', '--thai': 'th', '--edition=th': 'th', '--edition=english': 'en' };
  return options in editions ? editions[options] : null;
}

// The cases of messages.txt, read as messages_test.sh reads them: the
// source a line each ("\t" a tab), then "---" and the messages' lines
// (blank lines are not part of them).
function message_cases() {
  const cases = [];
  let current = null;
  for (const line of readFileSync(join(TOP, 'tests/frontend/messages.txt'), 'utf8').split('\n')) {
    if (line.startsWith('### ')) {
      const [name, status, options] = line.slice(4).split('|').map((field) => field.trim());
      current = { name, status: Number(status), options, source: '', expected: '', part: 'source' };
      cases.push(current);
    } else if (!current) {
      continue;
    } else if (line === '---') {
      current.part = 'expected';
    } else if (current.part === 'source') {
      current.source += `${line.replace(/\\t/g, '\t')}\n`;
    } else if (line !== '') {
      current.expected += `${line}\n`;
    }
  }
  return cases;
}

test('the front end message cases come out of the page the same', async () => {
  const cases = message_cases();
  assert.ok(cases.length >= 10, `${cases.length} cases`);
  for (const one of cases) {
    const edition = edition_of(one.options);
    if (!edition) continue;
    const { page, shown } = await run_in_page(session, { source: one.source, input: '', edition, file: 't.pas' });
    assert.equal(shown.messages + shown.run_messages, one.expected, one.name);
    assert.equal(status_number(shown.status), one.status, one.name);
    await page.close();
  }
});

// `pascal run` on the program, from a folder of its own, in a UTF-8 locale.
function command_line(program) {
  const folder = mkdtempSync(join(tmpdir(), 'web-same-'));
  try {
    writeFileSync(join(folder, program.file), program.source);
    const options = program.edition === 'th' ? ['--thai'] : [];
    const run = spawnSync(PASCAL, ['run', ...options, program.file], {
      cwd: folder, input: program.input, encoding: 'utf8', env: { ...process.env, LC_ALL: 'C.UTF-8' },
      timeout: 60000,
    });
    return { status: run.status, output: run.stdout, errors: run.stderr };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const examples = () => JSON.parse(readFileSync(join(process.env.SITE, 'examples.json'), 'utf8'));
const example_text = (name) => (name ? readFileSync(join(TOP, 'examples', name), 'utf8') : '');

// Programs that end badly, besides the examples.
const failing_programs = [
  { file: 'divide.pas', edition: 'en', input: '',
    source: 'program divide(output);\nvar a, b : integer;\nbegin\n  a := 1; b := 0;\n  writeln(a div b)\nend.\n' },
  { file: 'readnum.pas', edition: 'en', input: 'twelve\n',
    source: 'program readnum(input, output);\nvar n : integer;\nbegin\n  read(n);\n  writeln(n)\nend.\n' },
  { file: 'nilptr.pas', edition: 'th', input: '',
    source: 'โปรแกรม ก(แฟ้มข้อมูลออก);\nตัวแปร พ : ^จำนวนเต็ม;\nเริ่ม\n  ใหม่(พ); ทิ้ง(พ); ทิ้ง(พ)\nจบ.\n' },
  { file: 'euro.pas', edition: 'en', input: '',
    source: "program euro(output);\nbegin\n  writeln('5 €')\nend.\n" },
  // the front end's names, notes and hints (tests/frontend/learner_cases.txt)
  { file: 'cascades.pas', edition: 'en', input: '',
    source: 'program t(output);\nconst c = 5;\nvar i: foo;\n    i: integer;\nbegin\n  c := 6;\n  writline(1)\nend.\n' },
  { file: 'semicolon.pas', edition: 'en', input: '',
    source: 'program t(output);\nbegin\n  writeln(1)\n  writeln(2)\nend.\n' },
  { file: 'letters.pas', edition: 'en', input: '',
    source: 'program t(output);\nvar ผล: integer;\nbegin\n  ผล := 1;\n  writeln(ผล)\nend.\n' },
  // a run-time check, on by default, with run86's words as a note
  { file: 'set.pas', edition: 'en', input: '',
    source: 'program s(output);\nvar i: integer; s: set of 0..255;\nbegin\n  i := 300;\n  s := [i]\nend.\n' },
  { file: 'index.pas', edition: 'th', input: '',
    source: 'program fe(output);\nvar a: array [1..5] of integer; i: integer;\nbegin\n  i := 6;\n  a[i] := 7\nend.\n' },
];

test('the examples and failing programs give what pascal run gives', async () => {
  assert.ok(existsSync(PASCAL), `no ${PASCAL}: build the tree first (cmake --build build) or set PASCAL_BUILD`);
  const programs = examples().map((example) => ({
    file: example.file, edition: example.edition, source: example_text(example.file), input: example_text(example.input),
  })).concat(failing_programs);
  for (const program of programs) {
    const want = command_line(program);
    const { page, shown } = await run_in_page(session, program);
    assert.equal(shown.output, want.output, `${program.file}: output`);
    assert.equal(shown.messages + shown.run_messages, want.errors, `${program.file}: messages`);
    assert.equal(status_number(shown.status), want.status, `${program.file}: exit status`);
    await page.close();
  }
});
