// Debian's Chromium, headless, in a profile of its own that is removed afterwards, with
// everything that would reach out to the network or wait on a first-run dialog off.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const chromiumPath = process.env.TIRVANE_CHROMIUM ?? '/usr/bin/chromium';

export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tirvane-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 800, height: 600 },
    deviceScaleFactor: 1,
  });
  return {
    context,
    profile,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page that has the focus the way a window in front has it. Playwright tells every
// page it is focused; without that, only the page brought to the front is, and
// bringing another to the front takes the focus away as switching windows does.
export async function focusedPage(context) {
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Emulation.setFocusEmulationEnabled', { enabled: false });
  await page.bringToFront();
  return page;
}

// A fault a case found, told by its message alone; any other error shows its stack.
export class Failure extends Error {}

// The accessibility scanner, pinned in the lockfile beside the driver: its violations on
// the page as it is, each with the elements it names; none passes.
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
export async function expectAccessible(page, what) {
  if (!await page.evaluate(() => typeof window.axe === 'object')) {
    await page.addScriptTag({ content: axeSource });
  }
  const violations = await page.evaluate(async () => (await window.axe.run(document))
    .violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`));
  if (violations.length) throw new Failure(`${what}: the accessibility scan finds: ${violations.join('; ')}`);
}

// Runs [name, run] cases in turn, a line each: "ok" with its time and whatever text `run`
// resolves to, or "FAIL" and why; counts them in `tally`. Cases that each go on from the
// one before (`chained`) are skipped once one has failed.
export async function runCases(cases, tally, { chained = false } = {}) {
  let failedHere = false;
  for (const [name, run] of cases) {
    if (chained && failedHere) {
      console.log(`skip ${name}: it goes on from the case that failed`);
      continue;
    }
    const start = performance.now();
    try {
      const note = await run();
      ++tally.passed;
      console.log(`ok   ${name} (${((performance.now() - start) / 1000).toFixed(1)} s` +
        `${typeof note === 'string' ? note : ''})`);
    } catch (error) {
      ++tally.failed;
      failedHere = true;
      console.log(`FAIL ${name}: ${error instanceof Failure ? error.message : error.stack}`);
    }
  }
}

// The suite's closing line, "N passed, N failed", and the exit status it calls for.
export function finish(suite, tally, began) {
  console.log(`${suite}: ${tally.passed} passed, ${tally.failed} failed, ` +
    `${((performance.now() - began) / 1000).toFixed(1)} s`);
  process.exit(tally.failed ? 1 : 0);
}
