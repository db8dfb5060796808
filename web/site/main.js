// The page: the editor, the edition switch, the examples, the input, the
// output and the views of the assembly and the listing. The tool-chain runs
// in worker.js; nothing leaves the browser.
import { EditorState, Compartment } from '@codemirror/state';
import { EditorView, keymap, lineNumbers, highlightActiveLine, drawSelection } from '@codemirror/view';
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import { lintGutter } from '@codemirror/lint';
import { pascal_language, pascal_highlighting } from './pascal_mode.js';
import { marks_field, show_marks } from './marks.js';
import { decode_share, encode_share } from './share.js';
import { source_lines_of_assembly } from './assembly.js';

const STORAGE_KEY = 'ombrik-pascal';
const $ = (id) => document.getElementById(id);

const page = {
  words: null,
  examples: [],
  edition: 'en',
  file: 'program.pas',
  worker: null,
  ready: null,        // a promise: the worker has loaded its scripts
  request: 0,         // the number of the last request sent to the worker
  running: false,
  assembly_lines: [], // the source line of each line of the assembly
  language: new Compartment(),
  view: null,
};

/*
** The worker
*/

// A fresh worker; the answers of an old one are not listened to.
function start_worker() {
  if (page.worker) page.worker.terminate();
  const worker = new Worker('worker.js');
  page.worker = worker;
  page.ready = new Promise((resolve) => {
    worker.onmessage = (event) => {
      if (event.data.type === 'ready') resolve();
      else if (worker === page.worker) answer(event.data);
    };
  });
}

const waiting = new Map();  // request number to its handlers

function ask(request, handlers) {
  const id = ++page.request;
  waiting.set(id, handlers);
  page.ready.then(() => page.worker.postMessage({ ...request, id }));
  return id;
}

function answer(message) {
  const handlers = waiting.get(message.id);
  if (!handlers) return;
  if (message.type !== 'output') waiting.delete(message.id);
  (handlers[message.type] || handlers.failed)(message);
}

/*
** The output pane
*/

function clear_output() {
  output_due = '';
  $('messages').textContent = '';
  $('output').textContent = '';
  $('run-messages').textContent = '';
  set_status('', '');
}

// The program's output, added to the pane once a frame however many
// pieces come, and at the end of the run.
let output_due = '';
function flush_output() {
  $('output').append(output_due);
  output_due = '';
}

function show_output(text) {
  if (output_due === '') requestAnimationFrame(flush_output);
  output_due += text;
}

function set_status(text, kind) {
  $('status').textContent = text;
  $('status').className = kind;
}

const texts = {
  compiling: { en: 'Compiling ...', th: 'กำลังแปล ...' },
  running: { en: 'Running ...', th: 'กำลังทำงาน ...' },
  stopped: { en: 'Stopped.', th: 'หยุดแล้ว' },
  compiled: { en: 'Compiled, exit status', th: 'แปลแล้ว สถานะ' },
  ended: { en: 'Exit status', th: 'สถานะเมื่อจบ' },
  failed: { en: 'The tool-chain failed:', th: 'เครื่องมือทำงานผิดพลาด:' },
  copied: { en: 'The link is in the address bar and on the clipboard.', th: 'ลิงก์อยู่ในช่องที่อยู่และคลิปบอร์ดแล้ว' },
};
const text_of = (name) => texts[name][page.edition];

function set_running(running) {
  page.running = running;
  $('stop').disabled = !running;
  $('run').disabled = running;
  $('compile').disabled = running;
}

/*
** Compiling and running
*/

function compile(then_run) {
  if (page.running) return;
  clear_output();
  show_marks(page.view, []);
  set_running(true);
  set_status(text_of('compiling'), 'busy');
  const source = page.view.state.doc.toString();
  ask({ type: 'compile', edition: page.edition, file: page.file, source }, {
    compiled(result) {
      $('messages').textContent = result.report.text;
      show_marks(page.view, result.report.messages);
      show_assembly(result.assembly, result.listing);
      if (result.status === 0 && then_run) return run(result);
      set_running(false);
      set_status(`${text_of('compiled')} ${result.status}`, result.status === 0 ? 'good' : 'bad');
    },
    failed: tool_failed,
  });
}

// Runs the compiled program; its run-time error is marked with the
// compiler's messages.
function run(compiled) {
  set_status(text_of('running'), 'busy');
  const request = {
    type: 'run', edition: page.edition, file: page.file,
    source: compiled.sourceBytes, assembly: compiled.assemblyBytes, input: $('input').value,
  };
  ask(request, {
    output(piece) { show_output(piece.text); },
    ended(result) {
      flush_output();
      set_running(false);
      $('run-messages').textContent = result.report.text;
      set_status(`${text_of('ended')} ${result.status}`, result.status === 0 ? 'good' : 'bad');
      if (result.report.messages.length) show_marks(page.view, compiled.report.messages.concat(result.report.messages));
    },
    failed: tool_failed,
  });
}

function tool_failed(message) {
  set_running(false);
  set_status(`${text_of('failed')} ${message.text}`, 'bad');
}

function stop() {
  if (!page.running) return;
  start_worker();
  waiting.clear();
  set_running(false);
  set_status(text_of('stopped'), 'bad');
}

/*
** The assembly and listing views
*/

function fill_lines(box, text) {
  box.textContent = '';
  const lines = text.replace(/\n$/, '').split('\n');
  for (const line of lines) {
    const row = document.createElement('div');
    row.textContent = line || ' ';
    box.appendChild(row);
  }
}

function show_assembly(assembly, listing) {
  fill_lines($('assembly'), assembly);
  fill_lines($('listing'), listing);
  page.assembly_lines = source_lines_of_assembly(assembly);
  highlight_code_of_line();
}

// The assembly of the source line the cursor is on, highlighted.
function highlight_code_of_line() {
  const state = page.view.state;
  const line = state.doc.lineAt(state.selection.main.head).number;
  const rows = $('assembly').children;
  let first = null;
  page.assembly_lines.forEach((source_line, i) => {
    const here = source_line === line;
    rows[i].classList.toggle('current', here);
    if (here && first === null) first = rows[i];
  });
  if (first && !$('assembly').hidden) first.scrollIntoView({ block: 'nearest' });
  // The listing's messages of the line, in either edition's form.
  const of_line = new RegExp(`^\\* .* :(line|บรรทัด) ${line} `);
  for (const row of $('listing').children) row.classList.toggle('current', of_line.test(row.textContent));
}

function show_view(name) {
  for (const view of ['output-view', 'assembly', 'listing']) $(view).hidden = view !== name;
  for (const tab of document.querySelectorAll('[data-view]'))
    tab.classList.toggle('active', tab.dataset.view === name);
  highlight_code_of_line();
}

/*
** Editions, examples, storage and links
*/

function set_edition(edition) {
  page.edition = edition;
  $('edition').value = edition;
  page.view.dispatch({ effects: page.language.reconfigure(pascal_language(page.words, edition === 'th')) });
  document.documentElement.lang = edition;
  save();
}

// A program's file name, as a link or the storage gives it: a plain name
// ending in .pas (the compilers' files are named after it), else the
// page's own.
const FILE_NAME = /^[A-Za-z0-9_\u0e01-\u0e5b][A-Za-z0-9_.\u0e01-\u0e5b-]{0,59}\.pas$/;
const EDITIONS = ['en', 'th'];

function set_program(source, input, edition, file) {
  page.file = FILE_NAME.test(file) ? file : 'program.pas';
  page.view.dispatch({ changes: { from: 0, to: page.view.state.doc.length, insert: String(source) } });
  $('input').value = typeof input === 'string' ? input : '';
  set_edition(EDITIONS.includes(edition) ? edition : page.edition);
  show_marks(page.view, []);
}

async function load_example(index) {
  const example = page.examples[index];
  const fetch_text = async (name) => (name ? (await fetch(`examples/${name}`)).text() : '');
  const [source, input] = await Promise.all([fetch_text(example.file), fetch_text(example.input)]);
  set_program(source, input, example.edition, example.file.replace(/\.utf8\.pas$/, '.pas'));
  clear_output();
}

function save() {
  if (!page.view) return;
  const kept = { source: page.view.state.doc.toString(), input: $('input').value, edition: page.edition, file: page.file };
  try { localStorage.setItem(STORAGE_KEY, JSON.stringify(kept)); } catch (e) { /* storage full or refused */ }
}

function kept_program() {
  try {
    const kept = JSON.parse(localStorage.getItem(STORAGE_KEY) || 'null');
    return kept && typeof kept.source === 'string' ? kept : null;
  } catch (e) {
    return null;
  }
}

async function share() {
  const link = `${location.origin}${location.pathname}#${await encode_share({
    source: page.view.state.doc.toString(), input: $('input').value, edition: page.edition, file: page.file })}`;
  window.history.replaceState(null, '', link);
  $('share-link').value = link;
  try { await navigator.clipboard.writeText(link); } catch (e) { /* no clipboard: the link is shown */ }
  set_status(text_of('copied'), 'good');
}

/*
** Start
*/

function make_editor(source) {
  let save_timer = null;
  page.view = new EditorView({
    parent: $('editor'),
    state: EditorState.create({
      doc: source,
      extensions: [
        lineNumbers(), history(), drawSelection(), highlightActiveLine(), lintGutter(),
        page.language.of(pascal_language(page.words, page.edition === 'th')), pascal_highlighting,
        marks_field,
        keymap.of([{ key: 'Ctrl-Enter', mac: 'Cmd-Enter', run: () => { compile(true); return true; } },
                   indentWithTab, ...defaultKeymap, ...historyKeymap]),
        EditorView.updateListener.of((update) => {
          if (update.selectionSet) highlight_code_of_line();
          if (update.docChanged) {
            clearTimeout(save_timer);
            save_timer = setTimeout(save, 300);
          }
        }),
      ],
    }),
  });
}

function fill_examples() {
  const menu = $('examples');
  page.examples.forEach((example, i) => {
    const option = document.createElement('option');
    option.value = i;
    option.textContent = `${example.file} — ${example.title}`;
    menu.appendChild(option);
  });
  menu.onchange = () => { if (menu.value !== '') load_example(Number(menu.value)); menu.value = ''; };
}

async function start() {
  start_worker();
  [page.words, page.examples] = await Promise.all(['words.json', 'examples.json'].map(
    async (name) => (await fetch(name)).json()));
  const shared = await decode_share(location.hash.slice(1));
  const kept = shared || kept_program();
  page.edition = kept && EDITIONS.includes(kept.edition) ? kept.edition : 'en';
  make_editor('');
  fill_examples();
  if (kept) set_program(kept.source, kept.input, kept.edition, kept.file);
  else await load_example(page.examples.findIndex((e) => e.file === 'primes.pas'));
  $('edition').onchange = () => set_edition($('edition').value);
  $('run').onclick = () => compile(true);
  $('compile').onclick = () => compile(false);
  $('stop').onclick = stop;
  $('share').onclick = share;
  $('input').oninput = save;
  for (const tab of document.querySelectorAll('[data-view]')) tab.onclick = () => show_view(tab.dataset.view);
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey && event.key === 'Enter' && !event.defaultPrevented) { event.preventDefault(); compile(true); }
  });
  set_running(false);
  show_view('output-view');
  if ('serviceWorker' in navigator && location.protocol.startsWith('http'))
    navigator.serviceWorker.register('sw.js').catch(() => {});
  document.body.dataset.ready = 'yes';
}

start();
