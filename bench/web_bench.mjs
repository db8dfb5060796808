// The web page's speed in headless chromium (web/README.md): how long the
// page takes to load, from a fresh profile and with the browser's cache,
// and how long the primes example takes to compile and run, the first time
// (the worker compiling its WebAssembly modules) and after that.
//
//   SITE=OUTDIR node bench/web_bench.mjs [RUNS]   (bench/web.sh runs it)
import { performance } from 'node:perf_hooks';
import { cpus } from 'node:os';
import { launch_browser, serve } from '../web/tests/harness.mjs';

const runs = Number(process.argv[2] || 10);

function summary(label, times) {
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  console.log(`| ${label} | ${sorted[0].toFixed(0)} | ${median.toFixed(0)} | ${sorted.length} |`);
}

// Loads the page in the context: the milliseconds until it is ready.
async function load(context, url) {
  const page = await context.newPage();
  const begun = performance.now();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready=yes]');
  return { page, ms: performance.now() - begun };
}

// Compiles and runs the program in the page: the milliseconds from the
// click to the exit status, measured in the page.
async function compile_and_run(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const status = document.getElementById('status');
    const begun = performance.now();
    const watch = new MutationObserver(() => {
      if (!status.classList.contains('busy') && status.textContent !== '') {
        watch.disconnect();
        resolve(performance.now() - begun);
      }
    });
    watch.observe(status, { childList: true, characterData: true, subtree: true, attributes: true });
    document.getElementById('run').click();
  }));
}

const server = await serve(process.env.SITE);
const browser = await launch_browser();
const times = { cold_load: [], warm_load: [], first_run: [], later_runs: [] };
for (let i = 0; i < runs; i++) {
  const context = await browser.createBrowserContext();  // no cache, no service worker
  const cold = await load(context, server.url);
  times.cold_load.push(cold.ms);
  times.first_run.push(await compile_and_run(cold.page));
  for (let j = 0; j < 3; j++) times.later_runs.push(await compile_and_run(cold.page));
  await cold.page.close();
  const warm = await load(context, server.url);
  times.warm_load.push(warm.ms);
  await context.close();
}
await browser.close();
server.stop();
console.log(`${cpus()[0].model}; chromium headless; ${runs} rounds`);
console.log('| what (primes.pas) | minimum ms | median ms | samples |');
console.log('|---|---|---|---|');
summary('page load, fresh profile', times.cold_load);
summary('page load, cached', times.warm_load);
summary('first compile and run (modules compiled)', times.first_run);
summary('compile and run after that', times.later_runs);
