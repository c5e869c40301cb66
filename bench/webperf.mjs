#!/usr/bin/env node
// The page in headless Chromium, next to the bare canvas page of the same viewport.
//
//     node bench/webperf.mjs BUILD_DIR [ROUNDS] [software|gpu]
//
// Each round loads BUILD_DIR/pythagoras.html and bench/barecanvas.html in turn, each in a new
// tab of one browser, at 847 x 630 CSS px and a device pixel ratio of 1, and measures:
//   shown    from navigation start to the second animation frame begun after data-ready was
//            set on the root element, so that a frame showing the figure has been presented
//   ready    from navigation start to data-ready, for where the time goes
//   main     the renderer main thread's busy time per move, the wall time of its tasks
//            (Performance.getMetrics TaskDuration), over a drag of vertex 2: one second after
//            the figure is shown, a press of the left button on (-4, -2), then 500 moves of
//            1 CSS px to the right, 4 ms apart, as input events from the browser's side
//   cpu      utime+stime per move of all of the browser's processes over the same drag
// The canvases are drawn in software by default, as where a browser has no usable graphics
// processor (a virtual desktop, a blocked driver), and the renderer's main thread rasterises
// them; `gpu` draws them in the GPU process, as a browser with a graphics processor does,
// through SwiftShader, whose work on the processor the cpu row then measures. On that path
// Chromium hands the page its moves as a fifth as many events, a frame's moves coalesced,
// so the main row there counts fewer runs of the page's handler as well.
// Prints the medians over the rounds as a Markdown table with each file's size, the ratio to
// the bare page and its goal, and exits 1 when a goal is missed, 2 when a page fails.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const testsWeb = path.join(here, '..', 'tests', 'web');
let puppeteer;
try {
  puppeteer = createRequire(path.join(testsWeb, 'package.json'))('puppeteer-core');
} catch {
  console.error(`webperf: no puppeteer-core in ${testsWeb}; run npm ci --prefix tests/web`);
  process.exit(2);
}

const WIDTH = 847;
const HEIGHT = 630;
const MOVES = 500;
const PACE_MS = 4;
// The desktop benchmark waits as long after the start: the work that a start leaves to
// background threads and idle time would otherwise be billed to the drag.
const SETTLE_MS = 1000;
const TIMEOUT_MS = 30000;
const GOALS = { shown: 1.5, main: 1.3, cpu: 1.3 };
const TICK = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

// Installed before the page's own scripts. The first frame begun after data-ready may be the
// one that is still to show the figure; the second begins after that one was presented.
function watchReady() {
  new MutationObserver((records, observer) => {
    if (!document.documentElement.hasAttribute('data-ready'))
      return;
    observer.disconnect();
    const ready = performance.now();
    requestAnimationFrame(() => requestAnimationFrame(() => {
      window.webperfTimes = { ready, shown: performance.now() };
    }));
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-ready'] });
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// The renderers and the GPU process are the browser's grandchildren, under its zygotes.
function browserCpuSeconds(browserPid) {
  const processes = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry))
      continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue; // ended since the listing
    }
    // The command name may hold spaces and parentheses; the fields after it do not.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    processes.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
  }
  let ticks = 0;
  for (const [pid, { ticks: own }] of processes) {
    for (let ancestor = pid; ancestor > 1; ancestor = processes.get(ancestor)?.parent ?? 0) {
      if (ancestor === browserPid) {
        ticks += own;
        break;
      }
    }
  }
  return ticks / TICK;
}

async function mainThreadSeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'TaskDuration').value;
}

// Resolves once a frame has begun after one begun since the call: what was drawn has been shown.
const framesShown = (page) => page.evaluate(
  () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

async function measure(browser, name, { file, draws }) {
  const page = await browser.newPage();
  try {
    page.on('console', (message) => {
      if (message.type() === 'error')
        console.error(`${name}: console: ${message.text()}`);
    });
    page.on('pageerror', (error) => console.error(`${name}: ${error.message}`));
    await page.evaluateOnNewDocument(watchReady);
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load', timeout: TIMEOUT_MS });
    try {
      await page.waitForFunction(() => window.webperfTimes !== undefined, { timeout: TIMEOUT_MS });
    } catch {
      throw new Error(`${file} did not become ready (data-ready and two frames after it) within ` +
                      `${TIMEOUT_MS / 1000} s`);
    }
    const { ready, shown } = await page.evaluate(() => window.webperfTimes);
    await sleep(SETTLE_MS);

    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    const { width, height } = await page.evaluate(
      () => ({ width: document.documentElement.clientWidth, height: document.documentElement.clientHeight }));
    const unit = width / 30;
    const worldTop = Math.fround(30 * height / width) / 2;
    const x = (-4 + 15) * unit;
    const y = (worldTop + 2) * unit;
    const before = await page.screenshot();
    await session.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
    await framesShown(page);

    const mainBefore = await mainThreadSeconds(session);
    const cpuBefore = browserCpuSeconds(browser.process().pid);
    // Sent on a fixed schedule without waiting for each to be handled, as a mouse would.
    const sent = [];
    const start = performance.now();
    for (let i = 1; i <= MOVES; ++i) {
      const due = start + i * PACE_MS;
      if (due > performance.now())
        await sleep(due - performance.now());
      sent.push(session.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: x + i, y, button: 'left', buttons: 1 }));
    }
    await Promise.all(sent);
    const dragMs = performance.now() - start;
    await framesShown(page);
    const cpuAfter = browserCpuSeconds(browser.process().pid);
    const mainAfter = await mainThreadSeconds(session);

    await session.send('Input.dispatchMouseEvent',
                       { type: 'mouseReleased', x: x + MOVES, y, button: 'left', buttons: 0, clickCount: 1 });
    await framesShown(page);
    // A drag that picked nothing on the page, or one that the bare page drew, measures nothing.
    const changed = !before.equals(await page.screenshot());
    if (changed !== draws)
      throw new Error(`${file}: the drag ${draws ? 'left the figure as it was' : 'changed the picture'}`);
    return { ready, shown, main: (mainAfter - mainBefore) / MOVES, cpu: (cpuAfter - cpuBefore) / MOVES, dragMs };
  } finally {
    await page.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function main() {
  const [build, roundsText = '5', raster = 'software', ...rest] = process.argv.slice(2);
  const rounds = Number(roundsText);
  const rasterArguments = {
    software: ['--disable-gpu'],
    gpu: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  }[raster];
  if (!build || rest.length > 0 || !Number.isInteger(rounds) || rounds < 1 || !rasterArguments) {
    console.error('usage: node bench/webperf.mjs BUILD_DIR [ROUNDS] [software|gpu]');
    return 2;
  }
  const pages = {
    page: { file: path.resolve(build, 'pythagoras.html'), draws: true },
    bare: { file: path.join(here, 'barecanvas.html'), draws: false },
  };
  for (const { file } of Object.values(pages)) {
    if (!fs.existsSync(file)) {
      console.error(`webperf: no ${file}`);
      return 2;
    }
  }

  const args = ['--headless', ...rasterArguments, '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid() === 0)
    args.push('--no-sandbox');
  // Without its default arguments puppeteer still adds a fresh --user-data-dir, and removes it.
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    ignoreDefaultArgs: true,
    args: [...args, 'about:blank'],
    pipe: true,
    defaultViewport: { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 },
    protocolTimeout: TIMEOUT_MS,
  });
  const results = { page: [], bare: [] };
  let version;
  try {
    version = await browser.version();
    // The order turns each round, so that neither page always follows the other.
    for (let round = 0; round < rounds; ++round) {
      for (const name of round % 2 ? ['bare', 'page'] : ['page', 'bare'])
        results[name].push(await measure(browser, name, pages[name]));
    }
  } finally {
    await browser.close();
  }

  const medians = {};
  for (const [name, rows] of Object.entries(results)) {
    medians[name] = {};
    for (const key of Object.keys(rows[0]))
      medians[name][key] = median(rows.map((row) => row[key]));
  }
  const { page, bare } = medians;
  console.log(`medians of ${rounds} rounds, ${os.cpus().length} cores, ${version}, canvases in ${raster}; ` +
              `${MOVES} moves of 1 px, ` +
              `${PACE_MS} ms apart, per drag (${page.dragMs.toFixed(0)} ms on the page, ` +
              `${bare.dragMs.toFixed(0)} ms on the bare page)\n`);
  console.log('| | pythagoras.html | barecanvas.html | ratio (goal) |');
  console.log('|---|---|---|---|');
  const milliseconds = (value) => `${value.toFixed(0)} ms`;
  const microseconds = (seconds) => `${(seconds * 1e6).toFixed(0)} us`;
  const rows = [
    ['ready', 'navigation to data-ready', milliseconds],
    ['shown', 'navigation to the figure painted', milliseconds],
    ['main', 'renderer main thread per move (TaskDuration)', microseconds],
    ['cpu', 'browser CPU per move (all processes)', microseconds],
  ];
  let missed = false;
  for (const [key, label, format] of rows) {
    const ratio = page[key] / bare[key];
    const goal = GOALS[key];
    const miss = goal !== undefined && !(ratio <= goal);
    missed ||= miss;
    console.log(`| ${label} | ${format(page[key])} | ${format(bare[key])} | ${ratio.toFixed(2)}` +
                `${goal === undefined ? '' : ` (${goal})`}${miss ? ', missed' : ''} |`);
  }
  const size = ({ file }) => fs.statSync(file).size;
  console.log(`| size of the file | ${size(pages.page)} bytes | ${size(pages.bare)} bytes | |`);
  return missed ? 1 : 0;
}

main().then((code) => process.exit(code), (error) => {
  console.error(`webperf: ${error.message}`);
  process.exit(2);
});
