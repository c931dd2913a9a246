// The web edition's figures, all from one run on this machine (scripts/measure_web):
// the site's download size, the time from navigation to the first frame, one frame's
// cost in the browser against the native build, and the renderer's idle CPU against
// the desktop tool's. Native and browser runs alternate, so that a load from other work
// shifts both alike; ratios are taken within each round. Apart from those, Lighthouse's
// audit of the site on its mobile profile.
//
// Usage: node measure_web.mjs SITE TIMING_PAGE NATIVE_TIMING SESSION_FIGURES [PARTS]
// PARTS, comma-separated, picks some of size, first, frame, idle (all four by default)
// and lighthouse (only when asked for).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromiumPath, focusedPage, launchBrowser } from './browser.mjs';
import { serve } from './serve.mjs';

const [site, timingPage, nativeTiming, sessionFigures] = process.argv.slice(2, 6).map((p) => p && path.resolve(p));
const parts = new Set((process.argv[6] ?? 'size,first,frame,idle').split(','));
if (!sessionFigures) {
  console.error('usage: node measure_web.mjs SITE TIMING_PAGE NATIVE_TIMING SESSION_FIGURES');
  process.exit(2);
}
const projectRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const loads = 8;
const rounds = 3;
const lighthouseRuns = 3;
// The site lies under a path of its own, so that its service worker serves none of the
// other pages.
const sitePath = '/site/';
const idleRounds = 2;
const idleMs = 10000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values, digits) => `${Math.min(...values).toFixed(digits)}-${Math.max(...values).toFixed(digits)}`;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- Download size: what a browser fetches to run the tool, raw and as gzip at its best
// level would serve it (a static host that keeps .gz copies beside the files). The
// pictures are gzip already, so a host that compresses gains nothing on them. A reader
// in another language than English fetches its catalogue too (po/, one of them).
const toolFiles = ['index.html', 'start.js', 'languages.js', 'tirvane.js', 'tirvane.wasm',
  'tirvane.pictures', 'finder.js', 'band_controls.js'];

function sizes() {
  let raw = 0;
  let gzip = 0;
  for (const name of toolFiles) {
    const file = path.join(site, name);
    if (!fs.existsSync(file)) {
      console.log(`  ${name.padEnd(16)} missing`);
      continue;
    }
    const bytes = fs.readFileSync(file);
    const packed = Math.min(bytes.length, zlib.gzipSync(bytes, { level: 9 }).length);
    raw += bytes.length;
    gzip += packed;
    console.log(`  ${name.padEnd(16)} ${kb(bytes.length).padStart(10)} raw ${kb(packed).padStart(10)} gzip`);
  }
  console.log(`download size               ${kb(raw)} raw, ${kb(gzip)} gzip -9 (goal: at most 700 KB gzip)`);
  const catalogues = fs.readdirSync(path.join(site, 'po')).map((name) => fs.statSync(path.join(site, 'po', name)).size);
  console.log(`  a language's catalogue ${kb(Math.min(...catalogues))} to ${kb(Math.max(...catalogues))} raw`);
  let rest = 0;
  for (const name of fs.readdirSync(site)) {
    if (!toolFiles.includes(name) && name !== 'po') {
      rest += fs.statSync(path.join(site, name)).size;
    }
  }
  console.log(`  the rest of the site (manifest, icons, worker, fetched when installing) ${kb(rest)} raw, ` +
    `and every catalogue, ${kb(catalogues.reduce((sum, size) => sum + size, 0))} raw`);
}

// ---- First frame: navigation start to the mark the page sets when the start frame is on
// the canvas, each load in a fresh page. The floor is a page that puts one 640 x 480
// picture on a canvas as soon as it has loaded and sets the same mark, loaded in turn.
const floorPage = `<!doctype html><canvas id="screen" width="640" height="480"></canvas><script>
const context = document.getElementById('screen').getContext('2d', { alpha: false });
context.putImageData(new ImageData(new Uint8ClampedArray(640 * 480 * 4).fill(200), 640, 480), 0, 0);
performance.mark('tirvane-first-frame');
</script>`;

async function firstFrameOf(context, url) {
  const page = await focusedPage(context);
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('tirvane-first-frame').length > 0,
    null, { timeout: 20000 });
  const load = await page.evaluate(() => ({
    frame: performance.getEntriesByName('tirvane-first-frame')[0].startTime,
    files: performance.getEntriesByType('resource').map((r) => [new URL(r.name).pathname.split('/').pop(), r.responseEnd]),
  }));
  await page.close();
  return load;
}

// A first visit: no service worker and nothing in its cache.
async function forgetSite(context, origin) {
  const page = await focusedPage(context);
  const session = await context.newCDPSession(page);
  await session.send('Storage.clearDataForOrigin', { origin, storageTypes: 'service_workers,cache_storage' });
  await page.close();
}

// Loads the tool and the floor in turn; `before` runs ahead of each load of the tool.
async function firstFramesOf(context, origin, what, before) {
  const times = [];
  const floors = [];
  const fetched = { 'tirvane.js': [], 'tirvane.wasm': [], 'tirvane.pictures': [] };
  for (let i = 0; i < loads; ++i) {
    floors.push((await firstFrameOf(context, `${origin}/floor/`)).frame);
    await before();
    const load = await firstFrameOf(context, `${origin}${sitePath}`);
    times.push(load.frame);
    for (const [name, end] of load.files) fetched[name]?.push(end);
  }
  console.log(`first frame after navigation, ${what}: ${median(times).toFixed(1)} ms median, ` +
    `${range(times, 1)} ms of ${loads} loads (goal: at most 300 ms median)`);
  console.log(`  floor (a bare canvas page) ${median(floors).toFixed(1)} ms median, ${range(floors, 1)} ms; ` +
    `tool / floor ${(median(times) / median(floors)).toFixed(1)} of the medians`);
  console.log(`  fetched by (medians)      ${Object.entries(fetched).filter(([, t]) => t.length)
    .map(([name, t]) => `${name} ${median(t).toFixed(1)} ms`).join(', ')}`);
}

async function firstFrames(context, origin) {
  await firstFramesOf(context, origin, 'first visits', () => forgetSite(context, origin));
  // A site from before the worker has only first visits.
  if (!fs.existsSync(path.join(site, 'sw.js'))) return;
  // One visit installs the worker; the loads after it are served from its cache.
  await forgetSite(context, origin);
  const page = await focusedPage(context);
  await page.goto(`${origin}${sitePath}`);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.close();
  await firstFramesOf(context, origin, 'visits served by the worker', async () => {});
}

// ---- Frame cost: the timing program's lines, "timing NAME MEDIAN BEST WORST" in µs.
function parseTimings(lines) {
  const result = {};
  for (const line of lines) {
    const match = /^timing (\S+) ([\d.]+) ([\d.]+) ([\d.]+)$/.exec(line.trim());
    if (match) result[match[1]] = { median: Number(match[2]), best: Number(match[3]) };
  }
  return result;
}

function nativeTimings() {
  const run = spawnSync(nativeTiming, [], { cwd: projectRoot, encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${nativeTiming} failed: ${run.stderr}`);
  return parseTimings(run.stdout.split('\n'));
}

async function browserTimings(context, origin) {
  const page = await focusedPage(context);
  const lines = [];
  const done = new Promise((resolve) => {
    page.on('console', (message) => {
      lines.push(message.text());
      if (message.text() === 'timing done') resolve();
    });
  });
  await page.goto(`${origin}/timing/`);
  await Promise.race([done, sleep(120000)]);
  await page.close();
  return parseTimings(lines);
}

// Other work on the machine only ever adds time, so the best repetition of each side is
// the steadier ratio; the ratio of the medians is given beside it.
async function frameCost(context, origin) {
  const best = {};
  const medians = {};
  const native = {};
  const browser = {};
  for (let round = 0; round < rounds; ++round) {
    const n = nativeTimings();
    const b = await browserTimings(context, origin);
    for (const name of Object.keys(n)) {
      if (!(name in b)) continue;
      (best[name] ??= []).push(b[name].best / n[name].best);
      (medians[name] ??= []).push(b[name].median / n[name].median);
      (native[name] ??= []).push(n[name].best);
      (browser[name] ??= []).push(b[name].best);
    }
  }
  const what = { steady: 'a frame, state unchanged', hovered: 'a frame, menu hovered', wipe_step: 'a wipe step' };
  for (const name of Object.keys(best)) {
    console.log(`${(what[name] ?? name).padEnd(28)}${median(best[name]).toFixed(2)} x native, best against ` +
      `best (${range(best[name], 2)} over ${rounds} rounds; medians ${range(medians[name], 2)}); ` +
      `best browser ${range(browser[name], 1)} µs, native ${range(native[name], 1)} µs (goal: at most 2 x)`);
  }
}

// ---- Idle CPU: every thread of the browser's renderer processes, from the scheduler's
// count. The tool's page is then the only page besides the profile's blank first one, so
// the sum is the tool's renderer and an idle blank page at most.
function processes() {
  const found = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      found.push({ pid: Number(entry), parent, command: fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8') });
    } catch {
      // gone already
    }
  }
  return found;
}

function rendererPids(profile) {
  const all = processes();
  const browser = all.find((p) => p.command.includes(`--user-data-dir=${profile}`) && !p.command.includes('--type='));
  if (!browser) throw new Error('the browser process was not found');
  const byPid = new Map(all.map((p) => [p.pid, p]));
  const descends = (p) => {
    for (let up = p; up; up = byPid.get(up.parent)) {
      if (up.pid === browser.pid) return true;
    }
    return false;
  };
  return all.filter((p) => p.command.includes('--type=renderer') && descends(p)).map((p) => p.pid);
}

function cpuMs(pid) {
  let ns = 0;
  try {
    for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
      ns += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    }
  } catch {
    // gone: counts what was read
  }
  return ns / 1e6;
}

// The idle floors: pages that put one picture on the canvas and then only wake every
// 20 ms, as the tool's loop does; what a browser costs for the wake-ups alone. The
// second wakes in a worker, whose event loop has no page to render: what moving the
// program off the page's thread could save at most.
const wakeEvery20Ms = 'function wake() { setTimeout(wake, 20); } wake();';
const idleFloor = (wakes) => `<!doctype html><body data-state="running">
<canvas id="screen" width="640" height="480"></canvas><script>
const context = document.getElementById('screen').getContext('2d', { alpha: false });
context.putImageData(new ImageData(new Uint8ClampedArray(640 * 480 * 4).fill(200), 640, 480), 0, 0);
${wakes}
</script>`;
const idleFloorPage = idleFloor(wakeEvery20Ms);
const idleWorkerFloorPage = idleFloor(`new Worker(URL.createObjectURL(new Blob(['${wakeEvery20Ms}'])));`);

async function browserIdle({ context, profile }, url) {
  const page = await focusedPage(context);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 20000 });
  const ours = rendererPids(profile);
  // As the desktop figure: the pointer resting on the picture, away from the controls.
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.move(box.x + 620.5, box.y + 470.5);
  await sleep(1000);
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  const taskBefore = (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const cpuBefore = ours.reduce((sum, pid) => sum + cpuMs(pid), 0);
  const from = performance.now();
  await sleep(idleMs);
  const cpuAfter = ours.reduce((sum, pid) => sum + cpuMs(pid), 0);
  const took = performance.now() - from;
  const taskAfter = (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await page.close();
  return {
    percent: (100 * (cpuAfter - cpuBefore)) / took,
    mainThread: (100 * 1000 * (taskAfter - taskBefore)) / took,
    processes: ours.length,
  };
}

function desktopIdle() {
  const run = spawnSync(sessionFigures, ['--idle'], { cwd: projectRoot, encoding: 'utf8' });
  const match = /([\d.]+) % of one core/.exec(run.stdout);
  if (run.status !== 0 || !match) throw new Error(`${sessionFigures} --idle failed: ${run.stdout}${run.stderr}`);
  return Number(match[1]);
}

async function idle(browser, origin) {
  const ratios = [];
  const desktop = [];
  const renderer = [];
  const mainThread = [];
  const floor = [];
  const workerFloor = [];
  for (let round = 0; round < idleRounds; ++round) {
    const d = desktopIdle();
    const r = await browserIdle(browser, `${origin}${sitePath}`);
    floor.push((await browserIdle(browser, `${origin}/floor/idle.html`)).percent);
    workerFloor.push((await browserIdle(browser, `${origin}/floor/idle-worker.html`)).percent);
    desktop.push(d);
    renderer.push(r.percent);
    mainThread.push(r.mainThread);
    ratios.push(r.percent / d);
  }
  console.log(`idle CPU, ${idleMs / 1000} s               renderer ${median(ratios).toFixed(2)} x the desktop tool ` +
    `(${range(ratios, 2)} over ${idleRounds} rounds); renderers ${range(renderer, 2)} % of one core ` +
    `(its main thread's tasks ${range(mainThread, 2)} %), desktop ${range(desktop, 2)} % (goal: at most 2 x)`);
  console.log(`  floor (a page that only wakes every 20 ms) ${range(floor, 2)} % of one core, ` +
    `${range(floor.map((f, i) => f / desktop[i]), 2)} x the desktop tool; tool / floor ` +
    `${range(renderer.map((r, i) => r / floor[i]), 2)}`);
  console.log(`  the same wake-ups in a worker ${range(workerFloor, 2)} % of one core, ` +
    `${range(workerFloor.map((f, i) => f / desktop[i]), 2)} x the desktop tool`);
}

// ---- Lighthouse: its default mobile profile against the site as served here (no
// compression), each run in a browser of its own; the reports go to build/web/lighthouse/.
async function lighthouseFigures(origin) {
  const { audit, categories } = await import('./lighthouse/audit.mjs');
  const reports = path.join(projectRoot, 'build/web/lighthouse');
  fs.mkdirSync(reports, { recursive: true });
  const names = { performance: 'performance', accessibility: 'accessibility', 'best-practices': 'best practices', seo: 'SEO' };
  const runs = [];
  for (let i = 0; i < lighthouseRuns; ++i) {
    const load = os.loadavg()[0];
    const report = await audit(`${origin}${sitePath}`, chromiumPath);
    fs.writeFileSync(path.join(reports, `run-${i + 1}.json`), JSON.stringify(report));
    const scores = Object.fromEntries(categories.map((c) => [c, Math.round(report.categories[c].score * 100)]));
    const value = (id) => report.audits[id].numericValue;
    const run = { scores, tbt: value('total-blocking-time'), tti: value('interactive'),
      lcp: value('largest-contentful-paint'), fcp: value('first-contentful-paint'), si: value('speed-index') };
    runs.push(run);
    console.log(`  run ${i + 1} (load average ${load.toFixed(1)}): ` +
      `${categories.map((c) => `${names[c]} ${scores[c]}`).join(', ')}; TBT ${run.tbt.toFixed(0)} ms, ` +
      `TTI ${(run.tti / 1000).toFixed(2)} s, LCP ${(run.lcp / 1000).toFixed(2)} s, ` +
      `FCP ${(run.fcp / 1000).toFixed(2)} s, speed index ${(run.si / 1000).toFixed(2)} s`);
    const longTasks = report.audits['long-tasks'].details?.items ?? [];
    if (longTasks.length) {
      console.log(`    long tasks (simulated): ${longTasks.map((t) => `${t.duration.toFixed(0)} ms at ` +
        `${(t.startTime / 1000).toFixed(2)} s (${t.url.split('/').pop() || t.url})`).join(', ')}`);
    }
    for (const category of categories.filter((c) => c !== 'performance')) {
      const failing = report.categories[category].auditRefs
        .filter((ref) => ref.weight > 0 && report.audits[ref.id].score !== null && report.audits[ref.id].score < 1)
        .map((ref) => ref.id);
      if (failing.length) console.log(`    ${names[category]} fails: ${failing.join(', ')}`);
    }
  }
  const medianOf = (get) => median(runs.map(get));
  console.log(`lighthouse, mobile, ${lighthouseRuns} runs: performance ${medianOf((r) => r.scores.performance)} median ` +
    `(goal: at least 98, with TBT at most 100 ms), ${categories.slice(1).map((c) => `${names[c]} ${medianOf((r) => r.scores[c])}`).join(', ')} ` +
    `(goal: 100); TBT ${medianOf((r) => r.tbt).toFixed(0)} ms, TTI ${(medianOf((r) => r.tti) / 1000).toFixed(2)} s, ` +
    `LCP ${(medianOf((r) => r.lcp) / 1000).toFixed(2)} s median; reports in ${path.relative(projectRoot, reports)}/`);
}

const floorFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'tirvane-floor-'));
fs.writeFileSync(path.join(floorFolder, 'index.html'), floorPage);
fs.writeFileSync(path.join(floorFolder, 'idle.html'), idleFloorPage);
fs.writeFileSync(path.join(floorFolder, 'idle-worker.html'), idleWorkerFloorPage);
const { server, origin } = await serve({ [sitePath]: site, '/timing/': timingPage, '/floor/': floorFolder });
const browser = parts.has('first') || parts.has('frame') || parts.has('idle') ? await launchBrowser() : null;
try {
  console.log(`headless Chromium, node ${process.version}, ${os.cpus().length} cores, ` +
    `load average ${os.loadavg()[0].toFixed(1)}`);
  if (parts.has('size')) sizes();
  if (parts.has('first')) await firstFrames(browser.context, origin);
  if (parts.has('frame')) await frameCost(browser.context, origin);
  if (parts.has('idle')) await idle(browser, origin);
  if (parts.has('lighthouse')) await lighthouseFigures(origin);
} finally {
  await browser?.close();
  server.close();
  fs.rmSync(floorFolder, { recursive: true, force: true });
}
