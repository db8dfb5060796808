// What the browser tests share: the built site served by
// `python3 -m http.server` on a free port of the loopback, Debian's
// chromium driven headless by puppeteer-core, and the page's controls.
//
// SITE (the folder web/build.sh wrote) and RESULTS (where screenshots go)
// come from web/test.sh; CHROMIUM names the browser (/usr/bin/chromium).
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { deflateRawSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const SITE = process.env.SITE;
export const RESULTS = process.env.RESULTS;
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const WAIT_MS = 30000;  // for a compile and run; a stuck page fails, it does not hang

// Starts the server; resolves to its address once it listens.
export function serve(folder) {
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, '0'],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let said = '';
    const listen = (piece) => {
      said += piece;
      const found = /port (\d+)/.exec(said);
      if (found) resolve({ url: `http://127.0.0.1:${found[1]}/`, stop: () => server.kill() });
    };
    server.stdout.on('data', listen);
    server.stderr.on('data', listen);
    server.on('exit', (code) => reject(new Error(`http.server ended with ${code}: ${said}`)));
  });
}

// Debian's chromium, headless, with a profile of its own.
export function launch_browser() {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run'],
  });
}

export async function start() {
  mkdirSync(RESULTS, { recursive: true });
  const server = await serve(SITE);
  const browser = await launch_browser();
  return {
    server, browser,
    async stop() { await browser.close(); server.stop(); },
  };
}

// The fragment of a shared link, made here with zlib as the page's link
// format says: "p1." and the deflated JSON in base64url.
export function share_fragment(program) {
  const packed = deflateRawSync(Buffer.from(JSON.stringify(program)));
  return `p1.${packed.toString('base64url')}`;
}

// A new tab with the page, holding `program` ({source, input, edition,
// file}) when one is given; resolves once the page is ready.
export async function open_page(session, program) {
  const page = await session.browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  const fragment = program ? `#${share_fragment(program)}` : '';
  await page.goto(session.server.url + fragment, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready=yes]', { timeout: WAIT_MS });
  return page;
}

export const text_of = (page, selector) => page.$eval(selector, (element) => element.textContent);

// Waits until the status line says the compile or run has ended.
export async function wait_for_end(page) {
  await page.waitForFunction(() => !document.getElementById('status').classList.contains('busy'),
                             { timeout: WAIT_MS });
  return text_of(page, '#status');
}

// What the page shows after a compile and run.
export async function results(page) {
  return {
    status: await text_of(page, '#status'),
    messages: await text_of(page, '#messages'),
    output: await text_of(page, '#output'),
    run_messages: await text_of(page, '#run-messages'),
  };
}

export async function run_program(page) {
  await page.click('#run');
  await wait_for_end(page);
  return results(page);
}

// A new tab holding the program, compiled and run: the tab and what it shows.
export async function run_in_page(session, program) {
  const page = await open_page(session, program);
  return { page, shown: await run_program(page) };
}

// The exit status on the status line.
export const status_number = (status) => Number(/(\d+)$/.exec(status)[1]);

// The numbers of the editor's lines that carry the class, counted from 1.
export function marked_lines(page, class_name) {
  return page.$$eval('.cm-content > .cm-line', (lines, wanted) =>
    lines.flatMap((line, i) => (line.classList.contains(wanted) ? [i + 1] : [])), class_name);
}

export async function screenshot(page, name) {
  await page.screenshot({ path: `${RESULTS}/${name}.png` });
}

// The program the page keeps in local storage.
export function kept_program(page) {
  return page.evaluate(() => JSON.parse(localStorage.getItem('ombrik-pascal')));
}
