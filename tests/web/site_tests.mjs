// The site around the program in Debian's headless Chromium, served under a sub-path as
// a shared host would: Chromium finds it installable and every file it asks for lies
// under that path; after one visit a reload with the network cut shows the start frame;
// after a rebuild the next visit runs the new build, every file of it, and the new
// build's worker then keeps only its own files.
//
// Usage: node site_tests.mjs SITE_FOLDER FRAMES_FOLDER
// Prints a line per case and a summary line; exits 1 when any case fails.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Failure, finish, focusedPage, launchBrowser, runCases } from './browser.mjs';
import { serve } from './serve.mjs';

const [siteFolder, framesFolder] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!siteFolder || !framesFolder) {
  console.error('usage: node site_tests.mjs SITE_FOLDER FRAMES_FOLDER');
  process.exit(2);
}
const projectRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const subPath = '/tools/tirvane/';
const elsewhere = '/elsewhere/';  // a page of the same host that the site's worker does not serve
// Every file the page asks for under the build's version: its scripts and the program.
const versionedFiles = ['start.js', 'languages.js', 'tirvane.js', 'tirvane.wasm', 'tirvane.pictures',
  'finder.js', 'band_controls.js'];
const cases = JSON.parse(fs.readFileSync(path.join(framesFolder, 'cases.json'), 'utf8'));
const startStep = cases.map((c) => c.steps[0]).find((step) => step.do === 'load');
const startFrame = fs.readFileSync(path.join(framesFolder, startStep.frames));

const versionOf = (folder) => /const version = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1];

// A copy of the site as the next build would make it, each program file with a mark
// that the page shows: tirvane.js sets a global, tirvane.wasm has a custom section
// (which compilers pass over), and the background picture has another colour in its
// top-left pixel, which the start frame shows. The build's own step then packs the
// pictures and stamps the page and the worker with the new version.
const rebuiltMark = 'rebuilt';
const rebuiltPixel = [0x12, 0x34, 0x56, 0xFF];  // RGBA
function rebuild(folder) {
  const rebuilt = fs.mkdtempSync(path.join(os.tmpdir(), 'tirvane-rebuilt-'));
  fs.cpSync(folder, rebuilt, { recursive: true });
  fs.appendFileSync(path.join(rebuilt, 'tirvane.js'), `\nself.tirvaneMark = '${rebuiltMark}';\n`);
  const name = Buffer.from(rebuiltMark);
  fs.appendFileSync(path.join(rebuilt, 'tirvane.wasm'), Buffer.concat([Buffer.from([0, name.length + 1, name.length]), name]));
  const resources = fs.mkdtempSync(path.join(os.tmpdir(), 'tirvane-resources-'));
  fs.cpSync(path.join(projectRoot, 'Resources'), resources, { recursive: true });
  // 640 x 480 at 24 bits, bottom row first: the top row is the last, its first pixel B, G, R.
  const main = fs.readFileSync(path.join(resources, 'Main.bmp'));
  main.set([rebuiltPixel[2], rebuiltPixel[1], rebuiltPixel[0]], main.readUInt32LE(10) + 479 * 640 * 3);
  fs.writeFileSync(path.join(resources, 'Main.bmp'), main);
  const made = spawnSync('python3', [path.join(projectRoot, 'web/make_site.py'), path.join(projectRoot, 'web'),
    resources, rebuilt], { encoding: 'utf8' });
  fs.rmSync(resources, { recursive: true, force: true });
  if (made.status !== 0) throw new Error(`web/make_site.py failed: ${made.stderr}`);
  return rebuilt;
}

// Watches, in every page, the program module the page instantiates for the new build's
// custom section.
function watchInstantiation() {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (source, ...rest) {
    if (source instanceof WebAssembly.Module) {
      self.tirvaneSections = WebAssembly.Module.customSections(source, 'rebuilt').length;
    }
    return instantiate.call(this, source, ...rest);
  };
}

// The canvas's RGBA bytes, as the expected frames hold them.
async function canvasBytes(page) {
  const base64 = await page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// `frame`: the start frame as the native build composes it, unless given.
async function expectStartFrame(page, what, frame = startFrame) {
  const running = await page.waitForFunction(() => document.body.dataset.state === 'running', null,
    { timeout: 20000 }).then(() => true, () => false);
  if (!running) throw new Failure(`${what}: the program was not running after 20 s`);
  const until = performance.now() + 5000;
  for (;;) {
    const shown = await canvasBytes(page);
    if (shown.equals(frame)) return;
    if (performance.now() > until) {
      let count = 0;
      let first = -1;
      for (let i = 0; i < shown.length; i += 4) {
        if (shown.readUInt32LE(i) !== frame.readUInt32LE(i) && count++ === 0) first = i / 4;
      }
      throw new Failure(`${what}: ${count} pixels differ from the expected start frame, the first at ` +
        `(${first % 640}, ${Math.floor(first / 640)})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// A visit: a page of its own, watched for errors and for what it fetched, up to the
// start frame.
async function visit(context, url, what, frame = startFrame) {
  const page = await focusedPage(context);
  // Requests as the browser reports them, the page's and its workers' alike: the
  // pictures are fetched by a worker.
  const seen = { errors: [], responses: [], requested: [] };
  page.on('pageerror', (error) => seen.errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') seen.errors.push(message.text());
  });
  page.on('response', (response) => seen.responses.push(response));
  page.on('request', (request) => seen.requested.push(request.url()));
  await page.goto(url);
  await expectStartFrame(page, what, frame);
  return { page, seen };
}

function expectNoErrors(seen, what) {
  if (seen.errors.length) throw new Failure(`${what}: the page reported ${seen.errors.join('; ')}`);
}

async function closeVisits(context) {
  // The profile's first page stays, so that the browser keeps a window open.
  for (const open of context.pages().slice(1)) await open.close();
}

// ---- The cases, in order: each goes on from where the one before left the browser.

async function installable({ context, url, requested }) {
  const { page, seen } = await visit(context, url, 'the first visit');
  const session = await context.newCDPSession(page);
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) {
    throw new Failure(`Chromium finds the page not installable: ${installabilityErrors.map((e) => e.errorId).join(', ')}`);
  }
  const outside = requested.filter((p) => !p.startsWith(subPath) && !p.startsWith(elsewhere));
  if (outside.length) throw new Failure(`asked for files outside ${subPath}: ${outside.join(', ')}`);
  const failed = seen.responses.filter((r) => r.status() >= 400).map((r) => `${r.url()} (${r.status()})`);
  if (failed.length) throw new Failure(`files not found: ${failed.join(', ')}`);
  expectNoErrors(seen, 'the first visit');
  return page;
}

async function offline({ page, network }) {
  // The worker starts once the first frame is shown; ready once it has stored the site.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await network.cut();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.reload();
  await expectStartFrame(page, 'the reload with the network cut');
  if (!await page.evaluate(() => navigator.serviceWorker.controller !== null)) {
    throw new Failure('the reload was not served by the worker');
  }
  if (errors.length) throw new Failure(`the reload threw: ${errors.join('; ')}`);
}

async function rebuilt({ context, url, network, roots, rebuiltFolder }) {
  const oldVersion = versionOf(siteFolder);
  const newVersion = versionOf(rebuiltFolder);
  roots[subPath] = rebuiltFolder;
  await network.restore();
  await closeVisits(context);
  const rebuiltFrame = Buffer.from(startFrame);
  rebuiltFrame.set(rebuiltPixel, 0);
  await context.addInitScript(watchInstantiation);
  const what = 'the visit after the rebuild';
  const { page, seen } = await visit(context, url, `${what} (the new pictures mark the top-left pixel)`, rebuiltFrame);
  expectNoErrors(seen, what);
  const marks = await page.evaluate(() => ({
    js: self.tirvaneMark, wasm: self.tirvaneSections,
  }));
  if (marks.js !== rebuiltMark) throw new Failure(`${what} ran the old build's tirvane.js`);
  if (marks.wasm !== 1) throw new Failure(`${what} ran the old build's tirvane.wasm`);
  for (const name of versionedFiles) {
    const asked = seen.requested.filter((entry) => new URL(entry).pathname === subPath + name)
      .map((entry) => new URL(entry).searchParams.get('v'));
    if (asked.length !== 1 || asked[0] !== newVersion) {
      throw new Failure(`${what} asked for ${name} of versions [${asked.join(', ')}], not the new build's ` +
        `${newVersion} alone (the old build is ${oldVersion})`);
    }
  }

  // The new build's worker waits while a page of the old one is open, this one included
  // (the old worker served it); once it is closed, the new worker takes over and drops
  // the old build's cache. A page outside the site's path watches, as no worker serves it.
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const until = performance.now() + 10000;
    while (!registration.waiting && performance.now() < until) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  });
  await page.close();
  const watcher = await focusedPage(context);
  await watcher.goto(`${new URL(url).origin}${elsewhere}`);
  const caches = await watcher.evaluate(async ({ scope, version }) => {
    const until = performance.now() + 10000;
    for (;;) {
      const registration = await navigator.serviceWorker.getRegistration(scope);
      const names = await caches.keys();
      const done = registration?.active?.state === 'activated' && !registration.waiting &&
        names.length === 1 && names[0].endsWith(version);
      if (done || performance.now() > until) return names;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }, { scope: subPath, version: newVersion });
  if (caches.length !== 1 || !caches[0].endsWith(newVersion)) {
    throw new Failure(`once the old build's pages were closed the caches are [${caches.join(', ')}], ` +
      `not the new build's ${newVersion} alone (the old build is ${oldVersion})`);
  }
}

// ---- The run

const began = performance.now();
const elsewhereFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'tirvane-elsewhere-'));
fs.writeFileSync(path.join(elsewhereFolder, 'index.html'), '<!doctype html><title>Elsewhere</title>');
const roots = { [subPath]: siteFolder, [elsewhere]: elsewhereFolder };
const { server, origin } = await serve(roots);
const port = new URL(origin).port;
const requested = [];
server.on('request', (request) => requested.push(new URL(request.url, origin).pathname));
// Cutting the network is closing the server and every connection it holds; restoring it
// listens again on the same port, so the page keeps its origin and its worker.
const network = {
  cut: () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  }),
  restore: () => new Promise((resolve) => server.listen(port, '127.0.0.1', resolve)),
};
const rebuiltFolder = rebuild(siteFolder);
const browser = await launchBrowser();
const state = { context: browser.context, url: `${origin}${subPath}`, requested, network, roots, rebuiltFolder };
const tally = { passed: 0, failed: 0 };
try {
  await runCases([
    ['Chromium finds the page installable, and it asks only for files under its path', async () => {
      state.page = await installable(state);
    }],
    ['after one visit a reload with the network cut shows the start frame', () => offline(state)],
    ['after a rebuild the next visit runs the new build whole', () => rebuilt(state)],
  ], tally, { chained: true });
} finally {
  await browser.close();
  if (server.listening) server.close();
  for (const folder of [rebuiltFolder, elsewhereFolder]) fs.rmSync(folder, { recursive: true, force: true });
}
finish('site tests in Chromium', tally, began);
