// The page in the reader's language, in Debian's headless Chromium, once with the
// browser's language German and once Japanese, each in a browser of its own: the first
// visit comes in that language (the words line, a finder answer, a refusal, the page's
// own texts, the installed app's name, <html lang> and the Language select), fetches no
// other catalogue, and the accessibility scan finds nothing in it; after it, with the
// network cut, the page still opens in it, and the select switches to another language;
// a reload keeps the language chosen there.
//
// Usage: node language_tests.mjs SITE_FOLDER
// Prints a line per case and a summary line; exits 1 when any case fails.
import path from 'node:path';
import { Failure, expectAccessible, finish, focusedPage, launchBrowser, runCases } from './browser.mjs';
import { serve } from './serve.mjs';

const [siteFolder] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!siteFolder) {
  console.error('usage: node language_tests.mjs SITE_FOLDER');
  process.exit(2);
}

// What the page must say in each language, written here from published colour names and
// decimal marks, not read from the catalogues; sentences are left to the translators, so
// the colours and the value are looked for in order, and English's must be gone. The
// start state is black, black, black, gold in CR; 4k7 is yellow, violet, red, and 4m7 is
// refused (a lower-case m could be milli or mega).
const languages = {
  de: {
    name: 'German',
    acceptLanguage: 'de-DE,de;q=0.9,en;q=0.8',
    languageWord: 'Sprache',
    firstBand: 'Ring 1',
    start: ['schwarz', 'schwarz', 'schwarz', 'gold'],
    found: ['gelb', 'violett', 'rot', 'gold', '4,7 kΩ'],
  },
  ja: {
    name: 'Japanese',
    acceptLanguage: 'ja-JP,ja;q=0.9',
    languageWord: '言語',
    firstBand: '色帯 1',
    start: ['黒', '黒', '黒', '金'],
    found: ['黄', '紫', '赤', '金', '4.7 kΩ'],
  },
};
const english = {
  start: 'black', found: 'yellow', heading: 'Find the bands for a value', appName: 'Tirvane: resistor colour code',
  refusal: 'A lower-case m could mean milli or mega: write M for mega.',
};
const runs = [['de', 'ja'], ['ja', 'de']];
const valueTyped = '4k7';
const refusedTyped = '4m7';

// Whether `text` holds `parts` one after the other.
const inOrder = (text, parts) => {
  let at = 0;
  for (const part of parts) {
    at = text.indexOf(part, at);
    if (at < 0) return false;
    at += part.length;
  }
  return true;
};

// A page whose browser says the reader reads `acceptLanguage`, in its requests and in
// navigator.languages alike.
async function pageReading(context, acceptLanguage) {
  const page = await focusedPage(context);
  const session = await context.newCDPSession(page);
  const userAgent = await page.evaluate(() => navigator.userAgent);
  await session.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage });
  return { page, session };
}

// The app the browser would install: its name, and whether it can.
async function expectManifest(session, tag, what) {
  const until = performance.now() + 5000;
  for (;;) {
    const { data } = await session.send('Page.getAppManifest');
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    const manifest = JSON.parse(data ?? '{}');
    if (manifest.lang === tag && manifest.name !== english.appName && installabilityErrors.length === 0) return;
    if (performance.now() > until) {
      throw new Failure(`${what}: the browser would install "${manifest.name}" (lang ${manifest.lang}), ` +
        `not a name in ${tag}; installability errors: ${installabilityErrors.map((e) => e.errorId).join(', ') || 'none'}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function waitRunning(page, what) {
  const running = await page.waitForFunction(() => document.body.dataset.state === 'running', null,
    { timeout: 20000 }).then(() => true, () => false);
  if (!running) throw new Failure(`${what}: the program was not running after 20 s`);
}

// The page's state that says which language it is in.
const languageShown = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  chosen: document.getElementById('language').value,
  words: document.getElementById('words').textContent,
  heading: document.querySelector('#finder h2').textContent,
  languageLabel: document.getElementById('language').labels[0].textContent.replace(/\s+/g, ' ').trim(),
  firstBand: document.querySelector('#bands-list label')?.textContent ?? '',
}));

async function expectLanguage(page, tag, what) {
  const expected = languages[tag].start;
  const wordsShown = await page.waitForFunction(({ parts, absent }) => {
    const words = document.getElementById('words').textContent;
    let at = 0;
    return !words.includes(absent) && parts.every((part) => (at = words.indexOf(part, at)) >= 0);
  }, { parts: expected, absent: english.start }, { timeout: 5000 }).then(() => true, () => false);
  const shown = await languageShown(page);
  if (shown.lang !== tag || shown.chosen !== tag || !wordsShown || shown.heading === english.heading) {
    throw new Failure(`${what}: the page is in lang="${shown.lang}" with "${shown.chosen}" chosen, headed ` +
      `"${shown.heading}", and says "${shown.words}", not lang="${tag}" naming ${expected.join(', ')}`);
  }
  // The select keeps its English name beside the language's own word, and the controls
  // for the bands are named in the language.
  const languageLabel = `Language · ${languages[tag].languageWord}`;
  if (shown.languageLabel !== languageLabel || !shown.firstBand.startsWith(languages[tag].firstBand)) {
    throw new Failure(`${what}: the select is labelled "${shown.languageLabel}", not "${languageLabel}", ` +
      `and the first band's control "${shown.firstBand}", not "${languages[tag].firstBand}…"`);
  }
}

// A finder answer and a refusal in the language, then the answer shown on the resistor,
// whose words line says it in the language too, decimal mark and all.
async function expectFinderAnswers(page, tag, what) {
  const expected = languages[tag].found;
  const answer = async (typed) => {
    await page.fill('#finder-value', typed);
    await page.click('#finder-find');
    return page.evaluate(() => ({
      result: document.getElementById('finder-result').innerText,
      message: document.getElementById('finder-message').textContent,
    }));
  };
  const refused = await answer(refusedTyped);
  if (refused.message === '' || refused.message === english.refusal) {
    throw new Failure(`${what}: the finder refuses ${refusedTyped} with "${refused.message}"`);
  }
  const found = await answer(valueTyped);
  if (!inOrder(found.result, expected.slice(0, 3)) || !found.result.includes(expected[4]) ||
      found.result.includes(english.found)) {
    throw new Failure(`${what}: the finder's answer to ${valueTyped} does not name ${expected.join(', ')}:\n${found.result}`);
  }
  await page.click('#finder-show-cr');
  const shown = await page.waitForFunction((parts) => {
    const words = document.getElementById('words').textContent;
    let at = 0;
    return parts.every((part) => (at = words.indexOf(part, at)) >= 0);
  }, expected, { timeout: 10000 }).then(() => true, () => false);
  if (!shown) {
    const words = await page.evaluate(() => document.getElementById('words').textContent);
    throw new Failure(`${what}: after Show as CR the words line says "${words}", not ${expected.join(', ')}`);
  }
}

async function runLanguage(tag, other, origin) {
  const results = [];
  const browser = await launchBrowser();
  const state = {};
  const cases = [
    [`with the browser in ${languages[tag].name} the first visit is in it, fetches only its catalogue and scans clean`, async () => {
      const { page, session } = await pageReading(browser.context, languages[tag].acceptLanguage);
      const catalogues = [];
      page.on('request', (request) => {
        const name = /\/po\/([^/?]+)\.po/.exec(request.url());
        if (name) catalogues.push(name[1]);
      });
      await page.goto(origin);
      await waitRunning(page, 'the first visit');
      // Before the worker starts, which stores every catalogue.
      if (catalogues.join() !== tag) {
        throw new Failure(`before the first frame the page fetched the catalogues [${catalogues.join(', ')}], not ${tag} alone`);
      }
      await expectLanguage(page, tag, 'the first visit');
      await expectFinderAnswers(page, tag, 'the first visit');
      await expectManifest(session, tag, 'the first visit');
      await expectAccessible(page, 'the first visit');
      state.page = page;
    }],
    [`after one visit in ${languages[tag].name}, the page opens in it with the network cut, and switches to ${languages[other].name}`, async () => {
      const { page } = state;
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await state.network.cut();
      await page.reload();
      await waitRunning(page, 'the reload with the network cut');
      await expectLanguage(page, tag, 'the reload with the network cut');
      await page.fill('#finder-value', valueTyped);
      await page.click('#finder-find');
      await page.selectOption('#language', other);
      await expectLanguage(page, other, `the switch to ${other} with the network cut`);
      // The answer on screen follows, without another Find.
      const result = await page.evaluate(() => document.getElementById('finder-result').innerText);
      if (!inOrder(result, languages[other].found.slice(0, 3))) {
        throw new Failure(`after the switch to ${other} the finder's answer still says:\n${result}`);
      }
      await expectFinderAnswers(page, other, `the switch to ${other} with the network cut`);
    }],
    [`the choice of ${languages[other].name} is remembered across a reload`, async () => {
      const { page } = state;
      await state.network.restore();
      await page.reload();
      await waitRunning(page, 'the reload');
      await expectLanguage(page, other, 'the reload');
    }],
  ];
  return { browser, state, cases, results };
}

// ---- The run

const began = performance.now();
const { server, origin } = await serve({ '/': siteFolder });
const port = new URL(origin).port;
const network = {
  cut: () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  }),
  restore: () => new Promise((resolve) => server.listen(port, '127.0.0.1', resolve)),
};
const tally = { passed: 0, failed: 0 };
try {
  for (const [tag, other] of runs) {
    const { browser, state, cases } = await runLanguage(tag, other, `${origin}/`);
    state.network = network;
    try {
      await runCases(cases, tally, { chained: true });
    } finally {
      await browser.close();
      if (!server.listening) await network.restore();
    }
  }
} finally {
  server.close();
}
finish('language tests in Chromium', tally, began);
