// The page in a real browser: compile and run, the Thai edition, messages
// marked in the editor, stopping a program that never ends, a run-time
// error (the run-time checks on, as pascal has them), the assembly view,
// local storage and the share link.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  start, serve, open_page, run_program, run_in_page, wait_for_end, text_of, marked_lines, screenshot, kept_program, SITE,
} from './harness.mjs';

let session;
before(async () => { session = await start(); });
after(async () => { await session.stop(); });

// The primes up to 97, each written with width 4, then the line end.
function primes_line() {
  const primes = [];
  for (let n = 2; n < 100; n++) if (primes.every((p) => n % p !== 0)) primes.push(n);
  return `${primes.map((p) => String(p).padStart(4)).join('')}\n`;
}

test('the primes example is the first program; Run and Ctrl-Enter compile and run it', async () => {
  const page = await open_page(session);
  await page.evaluate(() => localStorage.clear());
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready=yes]');
  const shown = await run_program(page);
  assert.equal(shown.output, primes_line());
  // The compile is quiet, as pascal's is without -v.
  assert.equal(shown.messages, '');
  assert.equal(shown.status, 'Exit status 0');
  await screenshot(page, 'primes');
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
  assert.equal(await wait_for_end(page), 'Exit status 0');
  assert.equal(await text_of(page, '#output'), primes_line());
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a Thai example from the menu runs in the Thai edition', async () => {
  const page = await open_page(session);
  const index = await page.$$eval('#examples option', (options) =>
    options.find((option) => option.textContent.startsWith('hello_th.utf8.pas')).value);
  await page.select('#examples', index);
  await page.waitForFunction(() => document.getElementById('edition').value === 'th');
  const shown = await run_program(page);
  // The program writes its greeting with the counts 1 to 3 (width 1).
  const greeting = [1, 2, 3].map((n) => `สวัสดีชาวโลก ครั้งที่ ${n}\n`).join('');
  assert.equal(shown.output, greeting);
  assert.match(shown.status, / 0$/);
  // The Thai reserved words are highlighted as the English ones are.
  const keywords = await page.$$eval('.cm-content span', (spans) =>
    spans.filter((span) => getComputedStyle(span).fontWeight === '700').map((span) => span.textContent));
  for (const word of ['โปรแกรม', 'ตัวแปร', 'เริ่ม', 'สำหรับ', 'ถึง', 'ทำ', 'จบ']) assert.ok(keywords.includes(word), word);
  await screenshot(page, 'thai');
  await page.close();
});

test('the English edition does not know the Thai words and does not highlight them', async () => {
  const page = await open_page(session, { source: 'program p;\nเริ่ม\nend.\n', input: '', edition: 'en', file: 'p.pas' });
  const bold = await page.$$eval('.cm-content span', (spans) =>
    spans.filter((span) => getComputedStyle(span).fontWeight === '700').map((span) => span.textContent));
  assert.deepEqual(bold, ['program', 'end']);
  await page.close();
});

test('a compile error is shown with its line and marked under that line', async () => {
  const source = "program bad;\nvar i: integer;\nbegin\n  i := 'x'\nend.\n";
  const { page, shown } = await run_in_page(session, { source, input: '', edition: 'en', file: 'bad.pas' });
  assert.equal(shown.messages,
    'bad.pas:5:1: error: assign type mismatch or not allow\nend.\n^\n       1 Errors.\n');
  assert.equal(shown.status, 'Compiled, exit status 1');
  assert.equal(shown.output, '');
  assert.deepEqual(await marked_lines(page, 'cm-marked-error'), [5]);
  assert.equal(await text_of(page, '.cm-line-messages'), 'error: assign type mismatch or not allow');
  assert.equal((await page.$$('.cm-lint-marker-error')).length, 1);
  await screenshot(page, 'compile-error');
  await page.close();
});

test('a warning is marked under its line, and the program runs', async () => {
  const source = 'program w(output);\nbegin\n  writeln(1);;\n  writeln(2)\nend.\n';
  const { page, shown } = await run_in_page(session, { source, input: '', edition: 'en', file: 'w.pas' });
  assert.match(shown.messages, /^w\.pas:3:13: warning: /);
  assert.equal(shown.output, '      1\n      2\n');
  assert.deepEqual(await marked_lines(page, 'cm-marked-warning'), [3]);
  assert.match(await text_of(page, '.cm-line-message-warning'), /^warning: /);
  assert.equal((await page.$$('.cm-lint-marker-warning')).length, 1);
  await page.close();
});

test('a Thai compile error is in Thai', async () => {
  const source = 'โปรแกรม ผิด;\nตัวแปร ก : จำนวนเต็ม;\nเริ่ม\n  ก := \'x\'\nจบ.\n';
  const { page, shown } = await run_in_page(session, { source, input: '', edition: 'th', file: 'bad.pas' });
  assert.match(shown.messages, /^bad\.pas:5:1: error: /);
  assert.deepEqual(await marked_lines(page, 'cm-marked-error'), [5]);
  await page.close();
});

test('a program that never ends is stopped with the Stop button, and the page goes on', async () => {
  const source = 'program forever(output);\nbegin\n  write(\'x\');\n  while true do\nend.\n';
  const page = await open_page(session, { source, input: '', edition: 'en', file: 'forever.pas' });
  await page.click('#run');
  // What it wrote before its loop is shown while it runs, and the page
  // answers. (The page, like pascal, sets run86 no step limit.)
  await page.waitForFunction(() => document.getElementById('output').textContent === 'x');
  assert.equal(await text_of(page, '#status'), 'Running ...');
  assert.equal(await page.$eval('#stop', (button) => button.disabled), false);
  await page.click('#stop');
  assert.equal(await text_of(page, '#status'), 'Stopped.');
  await screenshot(page, 'stopped');
  // A fresh worker compiles and runs the next program.
  await page.select('#examples', await page.$$eval('#examples option', (options) =>
    options.find((option) => option.textContent.startsWith('hello.pas')).value));
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('ombrik-pascal')).file === 'hello.pas');
  const shown = await run_program(page);
  assert.equal(shown.output, 'Hello, world!\n');
  await page.close();
});

test('a program that writes without end is ended at the page\'s output limit', async () => {
  const source = "program flood(output);\nbegin\n  while true do write('x')\nend.\n";
  const { page, shown } = await run_in_page(session, { source, input: '', edition: 'en', file: 'flood.pas' });
  const limit = 4 * 1024 * 1024;
  assert.equal(shown.output, 'x'.repeat(limit));
  // The error of the number, the line, and run86's words, which name the limit.
  assert.equal(shown.run_messages,
    "flood.pas:3: error: output limit reached (run-time error 110)\n  while true do write('x')\n" +
    `flood.pas:3: note: output limit of ${limit} bytes reached\n`);
  assert.equal(shown.status, 'Exit status 110');
  await page.close();
});

test('a run-time error names and marks its source line', async () => {
  const source = 'program divide(output);\nvar a, b : integer;\nbegin\n  a := 1;\n  b := 0;\n' +
                 '  writeln(a div b)\nend.\n';
  const { page, shown } = await run_in_page(session, { source, input: '', edition: 'en', file: 'divide.pas' });
  assert.equal(shown.run_messages, 'divide.pas:6: error: division by zero (run-time error 200)\n  writeln(a div b)\n');
  assert.equal(shown.status, 'Exit status 200');
  assert.deepEqual(await marked_lines(page, 'cm-marked-error'), [6]);
  assert.equal(await text_of(page, '.cm-line-messages'), 'error: division by zero (run-time error 200)');
  await screenshot(page, 'run-time-error');
  await page.close();
});

test('the program is checked at run time, as pascal checks it, in either edition', async () => {
  const source = 'program fe(output);\nvar a: array [1..5] of integer; i: integer;\nbegin\n  i := 6;\n' +
                 "  a[i] := 7;\n  writeln('done')\nend.\n";
  const english = await run_in_page(session, { source, input: '', edition: 'en', file: 'fe.pas' });
  assert.equal(english.shown.output, '');
  assert.equal(english.shown.run_messages,
    'fe.pas:5: error: array index out of range (run-time error 211)\n  a[i] := 7;\nfe.pas:5: note: index 6 outside 1..5\n');
  assert.equal(english.shown.status, 'Exit status 211');
  assert.deepEqual(await marked_lines(english.page, 'cm-marked-error'), [5]);
  await english.page.close();
  const thai = await run_in_page(session, { source, input: '', edition: 'th', file: 'fe.pas' });
  assert.equal(thai.shown.run_messages,
    'fe.pas:5: error: ดรรชนีของแถวลำดับอยู่นอกช่วง (ที่ผิดขณะทำงาน 211)\n  a[i] := 7;\n');
  assert.match(thai.shown.status, / 211$/);
  await thai.page.close();
});

test('the program reads the input box', async () => {
  const source = 'program echo(input, output);\nvar c : char;\nbegin\n  while not eof do\n  begin\n' +
                 '    read(c);\n    write(c)\n  end\nend.\n';
  const { page, shown } = await run_in_page(session, { source, input: 'one\nสอง\n', edition: 'en', file: 'echo.pas' });
  // At the end of a line the file's window holds a space (ISO 7185).
  assert.equal(shown.output, 'one สอง ');
  await page.close();
});

test('the assembly view marks the code of the line the cursor is on', async () => {
  const page = await open_page(session, {
    source: 'program p(output);\nvar i : integer;\nbegin\n  i := 2;\n  writeln(i)\nend.\n',
    input: '', edition: 'en', file: 'p.pas' });
  await run_program(page);
  await page.click('[data-view=assembly]');
  const lines = await page.$$('.cm-content > .cm-line');
  await lines[3].click();  // line 4: i := 2
  const current = await page.$$eval('#assembly div.current', (rows) => rows.map((row) => row.textContent));
  assert.equal(current[0], '; source line 4');
  assert.ok(current.some((row) => /\bmov\b.*\b2\b/.test(row)), current.join('\n'));
  assert.ok(current.every((row) => !/source line 5/.test(row)));
  await screenshot(page, 'assembly');
  await page.click('[data-view=listing]');
  assert.ok(!(await page.$eval('#listing', (box) => box.hidden)));
  await page.close();
});

test('the listing view marks the messages of the line the cursor is on', async () => {
  const source = "program bad;\nvar i: integer;\nbegin\n  i := 'x'\nend.\n";
  const { page } = await run_in_page(session, { source, input: '', edition: 'en', file: 'bad.pas' });
  await page.click('[data-view=listing]');
  const lines = await page.$$('.cm-content > .cm-line');
  await lines[4].click();  // line 5, where the error is reported
  const current = await page.$$eval('#listing div.current', (rows) => rows.map((row) => row.textContent));
  assert.deepEqual(current, ['* error * :line 5 :column 1 assign type mismatch or not allow']);
  await lines[0].click();
  assert.equal((await page.$$('#listing div.current')).length, 0);
  await page.close();
});

test('the last program is kept in local storage across a reload', async () => {
  const program = { source: 'program kept(output);\nbegin\n  writeln(42)\nend.\n', input: 'in', edition: 'en', file: 'kept.pas' };
  const page = await open_page(session, program);
  await page.goto(session.server.url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready=yes]');
  assert.deepEqual(await kept_program(page), program);
  assert.equal(await page.$eval('#input', (box) => box.value), 'in');
  await page.close();
});

test('the share link brings back the same program, input and edition', async () => {
  const program = { source: 'โปรแกรม ส(แฟ้มข้อมูลออก);\nเริ่ม\n  เขียนบรรทัด(6 * 7)\nจบ.\n', input: '', edition: 'th', file: 'share.pas' };
  const page = await open_page(session, program);
  await page.type('#input', 'typed');
  await page.click('#share');
  await page.waitForFunction(() => document.getElementById('share-link').value !== '');
  const link = await page.$eval('#share-link', (box) => box.value);
  assert.ok(link.startsWith(`${session.server.url}#p1.`), link);
  assert.equal(await page.evaluate(() => location.href), link);
  const again = await session.browser.newPage();
  await again.goto(link, { waitUntil: 'load' });
  await again.waitForSelector('body[data-ready=yes]');
  assert.deepEqual(await kept_program(again), { ...program, input: 'typed' });
  assert.equal(await again.$eval('#edition', (box) => box.value), 'th');
  const shown = await run_program(again);
  assert.equal(shown.output, '     42\n');
  await page.close();
  await again.close();
});

test('a link with a name or edition the page has not falls back to its own', async () => {
  const program = { source: 'program odd(output);\nbegin\n  writeln(1)\nend.\n', input: '', edition: 'xx', file: '../a b.pas' };
  const { page, shown } = await run_in_page(session, program);
  assert.equal(shown.output, '      1\n');
  const kept = await kept_program(page);
  assert.equal(kept.file, 'program.pas');
  assert.ok(['en', 'th'].includes(kept.edition), kept.edition);
  await page.close();
});

test('the page and the examples work without the server once loaded', async () => {
  // A server of its own, ended half-way.
  const server = await serve(SITE);
  const page = await open_page({ ...session, server });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({ waitUntil: 'load' });  // now under the service worker
  await page.waitForSelector('body[data-ready=yes]');
  server.stop();
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready=yes]');
  await page.select('#examples', await page.$$eval('#examples option', (options) =>
    options.find((option) => option.textContent.startsWith('primes.pas')).value));
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('ombrik-pascal')).file === 'primes.pas');
  const shown = await run_program(page);
  assert.equal(shown.output, primes_line());
  await page.close();
});
