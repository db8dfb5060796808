// The TextMate grammar of the editor kit tokenised by VS Code's own engine
// (vscode-textmate with vscode-oniguruma): chosen lines of both editions
// get the expected scopes, and every reserved word of both editions is a
// keyword while a longer name it starts is not.
// usage: node textmate_test.js GRAMMAR NODE_MODULES
'use strict';
const fs = require('fs');
const path = require('path');

const [grammarPath, modules] = process.argv.slice(2);
if (!fs.existsSync(path.join(modules, 'vscode-textmate'))) {
  console.log(`vscode-textmate is not installed in ${modules} (npm install vscode-textmate vscode-oniguruma): ` +
              'the grammar is not tokenised');
  process.exit(77);
}
const textmate = require(path.join(modules, 'vscode-textmate'));
const oniguruma = require(path.join(modules, 'vscode-oniguruma'));

// The reserved words of both editions, English and Thai.
const reserved = [
  ['AND', 'และ'], ['ARRAY', 'แถวลำดับ'], ['BEGIN', 'เริ่ม'], ['CASE', 'กรณี'], ['CONST', 'ค่าคงที่'],
  ['DIV', 'หาร'], ['DO', 'ทำ'], ['DOWNTO', 'ลดถึง'], ['ELSE', 'มิฉะนั้น'], ['END', 'จบ'], ['FILE', 'แฟ้ม'],
  ['FOR', 'สำหรับ'], ['FUNCTION', 'ฟังก์ชัน'], ['GOTO', 'ไปที่'], ['IF', 'ถ้า'], ['IN', 'สมาชิก'],
  ['LABEL', 'ป้าย'], ['MOD', 'มอดุโล'], ['NIL', 'นิล'], ['NOT', 'ไม่'], ['OF', 'ของ'], ['OR', 'หรือ'],
  ['PACKED', 'ย่อ'], ['PROCEDURE', 'กระบวนงาน'], ['PROGRAM', 'โปรแกรม'], ['RECORD', 'ระเบียน'],
  ['REPEAT', 'ทำซ้ำ'], ['SET', 'เซต'], ['THEN', 'แล้ว'], ['TO', 'ถึง'], ['TYPE', 'ชนิด'],
  ['UNTIL', 'จนกระทั่ง'], ['VAR', 'ตัวแปร'], ['WHILE', 'ขณะที่'], ['WITH', 'ใช้'],
];

const K = 'keyword.control.pascal', V = 'variable.other.pascal', S = 'string.quoted.single.pascal';
const C = 'comment.block.pascal', N = 'constant.numeric.pascal';
// Lines and the scopes of their tokens (the innermost scope of each piece
// that is not blank).
const cases = [
  ['program demo(output);', [['program', K], ['demo', V], ['(', 'source.pascal.ombrik'],
    ['output', 'support.variable.pascal'], [');', 'source.pascal.ombrik']]],
  ['โปรแกรม ทดลอง;', [['โปรแกรม', K], ['ทดลอง', V], [';', 'source.pascal.ombrik']]],
  ['เริ่มต้น := จริง', [['เริ่มต้น', V], [':=', 'keyword.operator.assignment.pascal'],
    ['จริง', 'support.constant.pascal']]],
  ["BEGIN WriteLn('it''s') End", [['BEGIN', K], ['WriteLn', 'support.function.pascal'],
    ['(', 'source.pascal.ombrik'], ["'", 'punctuation.definition.string.begin.pascal'], ['it', S],
    ["''", 'constant.character.escape.quote.pascal'], ['s', S], ["'", 'punctuation.definition.string.end.pascal'],
    [')', 'source.pascal.ombrik'], ['End', K]]],
  ['{ begin (* } x', [['{', 'punctuation.definition.comment.pascal'], ['begin (*', C],
    ['}', 'punctuation.definition.comment.pascal'], ['x', V]]],
  ['x1 := 3.5e2 + 10', [['x1', V], [':=', 'keyword.operator.assignment.pascal'], ['3.5e2', N],
    ['+', 'keyword.operator.arithmetic.pascal'], ['10', N]]],
  ['ค่าสัมบูรณ์(จำนวน) หาร แบบบูล', [['ค่าสัมบูรณ์', 'support.function.pascal'], ['(', 'source.pascal.ombrik'],
    ['จำนวน', V], [')', 'source.pascal.ombrik'], ['หาร', K], ['แบบบูล', 'support.type.pascal']]],
  ['endx := integer2', [['endx', V], [':=', 'keyword.operator.assignment.pascal'], ['integer2', V]]],
];
for (const [english, thai] of reserved) {
  for (const word of [english, english.toLowerCase(), thai]) cases.push([word, [[word, K]]]);
  cases.push([thai + 'ก ' + english + '_1', [[thai + 'ก', V], [english + '_1', V]]]);
}

async function main() {
  const wasm = fs.readFileSync(path.join(modules, 'vscode-oniguruma', 'release', 'onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async () => textmate.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath),
  });
  const grammar = await registry.loadGrammar('source.pascal.ombrik');
  let failures = 0;
  for (const [line, expected] of cases) {
    const { tokens } = grammar.tokenizeLine(line, textmate.INITIAL);
    const got = tokens.map((t) => [line.slice(t.startIndex, t.endIndex).trim(), t.scopes[t.scopes.length - 1]])
      .filter(([text]) => text !== '');
    if (JSON.stringify(got) !== JSON.stringify(expected)) {
      failures++;
      console.log(`FAIL ${line}\n  expected ${JSON.stringify(expected)}\n  got      ${JSON.stringify(got)}`);
    }
  }
  console.log(`${cases.length} lines, ${failures} failures`);
  process.exit(failures ? 1 : 0);
}
main().catch((error) => { console.log(error); process.exit(1); });
