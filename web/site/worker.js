// The tool-chain in a Web Worker: the compiler of the edition asked for,
// the front end's messages and run86, each a fresh instance of its
// WebAssembly module for every compile and every run, its files in memory.
// A program that never ends keeps only this worker busy; the page ends it
// with terminate().
//
// Messages from the page:
//   {type: 'compile', id, edition: 'en'|'th', file, source}
//   {type: 'run', id, edition, file, source and assembly (TIS-620 bytes), input}
// Answers:
//   {type: 'compiled', id, status, report: {text, messages}, assembly, listing, assemblyBytes, sourceBytes}
//   {type: 'output', id, text} while the program writes, then
//   {type: 'ended', id, status, report: {text, messages}}
'use strict';

importScripts('tis620.js', 'pascal-en.js', 'pascal-th.js', 'run86.js', 'web_messages.js');

const factories = {
  en: { create: self.create_pascal_en, wasm: 'pascal-en.wasm' },
  th: { create: self.create_pascal_th, wasm: 'pascal-th.wasm' },
  run86: { create: self.create_run86, wasm: 'run86.wasm' },
  messages: { create: self.create_web_messages, wasm: 'web_messages.wasm' },
};

// Each module's code is compiled once a worker and instantiated every run.
const compiled = {};
function compiled_module(name) {
  if (!compiled[name])
    compiled[name] = WebAssembly.compileStreaming(fetch(factories[name].wasm));
  return compiled[name];
}

// A fresh instance of a program, its standard streams the given functions.
async function instance(name, streams) {
  const wasm_module = await compiled_module(name);
  return factories[name].create({
    instantiateWasm(imports, received) {
      WebAssembly.instantiate(wasm_module, imports).then((made) => received(made, wasm_module));
      return {};
    },
    stdin: streams.stdin || (() => null),
    stdout: streams.stdout || (() => {}),
    stderr: streams.stderr || (() => {}),
    print: () => {},
    printErr: () => {},
  });
}

// Runs main with the arguments; its exit status.
function run_main(program, args) {
  let status = 0;
  program.onExit = (code) => { status = code; };
  const returned = program.callMain(args);
  return typeof returned === 'number' ? returned : status;
}

function byte_sink() {
  const bytes = [];
  return { put: (byte) => bytes.push(byte & 0xff), bytes: () => Uint8Array.from(bytes) };
}

// The front end's message functions of web_messages.cpp, on C strings:
// one instance for the worker, as they keep nothing from call to call.
let messages_instance = null;
async function messages_module() {
  if (!messages_instance) messages_instance = await instance('messages', {});
  return messages_instance;
}

function c_string(module, bytes_or_text) {
  const bytes = typeof bytes_or_text === 'string' ? new TextEncoder().encode(bytes_or_text) : bytes_or_text;
  const at = module._malloc(bytes.length + 1);
  module.HEAPU8.set(bytes, at);
  module.HEAPU8[at + bytes.length] = 0;
  return at;
}

// Calls a function of web_messages.cpp with strings or bytes; frees them
// and what it returns.
function call_messages(module, name, args, as_bytes) {
  const pointers = args.map((arg) => (typeof arg === 'number' ? arg : c_string(module, arg)));
  const result = module['_' + name](...pointers);
  pointers.forEach((pointer, i) => { if (typeof args[i] !== 'number') module._free(pointer); });
  if (!result) return null;
  let end = result;
  while (module.HEAPU8[end]) end++;
  const value = as_bytes ? module.HEAPU8.slice(result, end) : module.UTF8ToString(result);
  module._free(result);
  return value;
}

function stem_of(file) { return file.replace(/\.pas$/i, ''); }

async function compile({ id, edition, file, source }) {
  const messages = await messages_module();
  const source_bytes = call_messages(messages, 'web_source_bytes', [source], true);
  if (!source_bytes) {
    const report = JSON.parse(call_messages(messages, 'web_source_fault', [file, source, edition === 'th' ? 1 : 0]));
    postMessage({ type: 'compiled', id, status: 113, report, assembly: '', listing: '' });
    return;
  }
  const console_bytes = byte_sink();
  const compiler = await instance(edition, { stderr: console_bytes.put, stdout: console_bytes.put });
  const stem = stem_of(file);
  compiler.FS.writeFile(`${stem}.pas`, source_bytes);
  // As pascal compiles: -b, and the run-time checks of -r.
  const status = run_main(compiler, ['-b', '-r', '-s', `${stem}.pas`, `${stem}.asm`, `${stem}.lst`]);
  const read = (name) => { try { return compiler.FS.readFile(name); } catch (e) { return new Uint8Array(); } };
  const assembly_bytes = read(`${stem}.asm`), listing_bytes = read(`${stem}.lst`);
  const report = JSON.parse(call_messages(messages, 'web_compiler_report',
    [file, source_bytes, listing_bytes, console_bytes.bytes(), edition === 'th' ? 1 : 0]));
  postMessage({
    type: 'compiled', id, status, report,
    assembly: tis620_to_text(assembly_bytes), listing: tis620_to_text(listing_bytes),
    assemblyBytes: assembly_bytes, sourceBytes: source_bytes,
  });
}

// The program's output goes to the page as it is written: run86's OUTPUT
// is unbuffered in the page (src/unbuffered_output.cpp), and at the end of
// a write what has come is sent, unless the last piece went less than
// SEND_EVERY_MS ago: a program that writes without end must not flood the
// page with a message a character. The worker has no timer while the
// program runs, so the writes of those last milliseconds before a long
// silence wait for the next write or the end of the run.
const SEND_EVERY_MS = 10;

function output_stream(id) {
  let pending = [];
  let sent_at = -Infinity;
  const flush = () => {
    if (!pending.length) return;
    postMessage({ type: 'output', id, text: tis620_to_text(Uint8Array.from(pending)) });
    pending = [];
    sent_at = performance.now();
  };
  const write_ended = () => { if (performance.now() - sent_at >= SEND_EVERY_MS) flush(); };
  return { put: (byte) => pending.push(byte & 0xff), flush, write_ended };
}

// Calls after() when a write to the program's standard output has ended.
function after_each_write(program, after) {
  const stream = program.FS.getStream(1);
  const write = stream.stream_ops.write;
  stream.stream_ops = {
    ...stream.stream_ops,
    write: (...args) => {
      const written = write(...args);
      after();
      return written;
    },
  };
}

// What a program may write in the page, OUTPUT and files together: more
// is a program gone astray, which run86 ends with run-time error 110.
const OUTPUT_LIMIT = 4 * 1024 * 1024;

async function run({ id, edition, file, source, assembly, input }) {
  const input_bytes = text_to_tis620(input);
  let next = 0;
  const output = output_stream(id);
  const errors = byte_sink();
  const runner = await instance('run86', {
    stdin: () => (next < input_bytes.length ? input_bytes[next++] : null),
    stdout: output.put,
    stderr: errors.put,
  });
  after_each_write(runner, output.write_ended);
  const name = `${stem_of(file)}.asm`;
  runner.FS.writeFile(name, assembly);
  // The end of the run as a line of fields, which the front end's messages
  // tell as pascal tells them. No step limit, as pascal sets none: Stop
  // ends a program that never ends.
  const status = run_main(runner, ['--machine-messages', `--max-output=${OUTPUT_LIMIT}`, '--', name]);
  output.flush();
  const messages = await messages_module();
  const report = JSON.parse(call_messages(messages, 'web_run_report',
    [file, source, errors.bytes(), edition === 'th' ? 1 : 0]));
  postMessage({ type: 'ended', id, status, report });
}

const handlers = { compile, run };

onmessage = (event) => {
  const request = event.data;
  handlers[request.type](request).catch((error) => {
    postMessage({ type: 'failed', id: request.id, text: String(error && error.stack || error) });
  });
};

postMessage({ type: 'ready' });
