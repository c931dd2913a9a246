// The web edition in Debian's headless Chromium, driven with real input events: after
// every step the canvas must hold, byte for byte, the frame that the native build
// composes for the same state (tirvane_web_frames writes the cases and the frames).
//
// Usage: node run_tests.mjs SITE_FOLDER FRAMES_FOLDER [FAILURES_FOLDER]
// Prints a line per case and a summary line; exits 1 when any case fails.
import fs from 'node:fs';
import path from 'node:path';
import { Failure, expectAccessible, finish, focusedPage, launchBrowser, runCases } from './browser.mjs';
import { serve } from './serve.mjs';

const [siteFolder, framesFolder, failuresFolder] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!siteFolder || !framesFolder) {
  console.error('usage: node run_tests.mjs SITE_FOLDER FRAMES_FOLDER [FAILURES_FOLDER]');
  process.exit(2);
}
const cases = JSON.parse(fs.readFileSync(path.join(framesFolder, 'cases.json'), 'utf8'));

// How long a frame may take to show after the input that brings it; frames come every
// 20 ms, so this only matters on a machine that is far too busy.
const frameTimeoutMs = 5000;
const width = 640;
const height = 480;

// ---- In the page: the canvas against the expected frames, without sending pixels back

// Fetches a file of frames once; kept on the page for later comparisons.
async function loadFrames(url) {
  window.tirvaneExpected ??= {};
  if (!window.tirvaneExpected[url]) {
    const response = await fetch(url);
    window.tirvaneExpected[url] = new Uint32Array(await response.arrayBuffer());
  }
}

// Polls the canvas until it equals frame `index` of the file at `url`, or the time is up;
// then gives the difference from the last look, with the page's state. The canvas has a
// pixel for each device pixel it covers, and each must show the frame's pixel under its
// centre: column i page column floor((2i + 1) * 640 / (2 * canvas width)), rows alike.
async function waitForFrame({ url, index, timeoutMs, width, height }) {
  const pixels = width * height;
  const expected = window.tirvaneExpected[url].subarray(index * pixels, (index + 1) * pixels);
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const until = performance.now() + timeoutMs;
  for (;;) {
    const across = canvas.width;
    const down = canvas.height;
    const shown = new Uint32Array(context.getImageData(0, 0, across, down).data.buffer);
    const column = Array.from({ length: across }, (_, i) => Math.floor((2 * i + 1) * width / (2 * across)));
    let count = 0;
    let first = -1;
    let firstExpected = 0;
    for (let y = 0; y < down; ++y) {
      const row = Math.floor((2 * y + 1) * height / (2 * down)) * width;
      for (let x = 0; x < across; ++x) {
        if (shown[y * across + x] !== expected[row + column[x]]) {
          if (count++ === 0) {
            first = y * across + x;
            firstExpected = expected[row + column[x]];
          }
        }
      }
    }
    if (count === 0 || performance.now() > until) {
      return {
        count, x: first % across, y: Math.floor(first / across), expected: firstExpected,
        shown: shown[first], state: document.body.dataset.state, across, down,
      };
    }
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
}

// Before the page's own scripts: keeps, for each putImageData on a 2D canvas, a checksum
// of the whole canvas it leaves and the moment, so that what the page put on its canvas
// can be held against the expected frames afterwards, however few of them a look at
// the canvas caught. The page puts whole rows from the left edge; a put of any other
// shape leaves no checksum.
function recordCanvasPuts() {
  // FNV-1a in two lanes of 32 bits, a pixel at a time.
  const checksum = (pixels) => {
    let a = 0x811c9dc5;
    let b = 0x9e3779b9;
    for (let i = 0; i < pixels.length; ++i) {
      a = Math.imul(a ^ pixels[i], 0x01000193);
      b = Math.imul(b ^ pixels[i], 0x85ebca6b);
    }
    return `${(a >>> 0).toString(16)}:${(b >>> 0).toString(16)}`;
  };
  const puts = [];
  window.tirvaneCanvasPuts = { puts, checksum };
  const canvases = new WeakMap();
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, ...dirty) {
    put.call(this, image, x, y, ...dirty);
    const at = performance.now();
    const { width, height } = this.canvas;
    // A canvas resized since is cleared, and so is its copy.
    if (canvases.get(this)?.length !== width * height) {
      canvases.set(this, new Uint32Array(width * height));
    }
    const canvas = canvases.get(this);
    if (dirty.length || x !== 0 || image.width !== width || image.data.byteOffset % 4) {
      puts.push({ sum: null, at });
      return;
    }
    canvas.set(new Uint32Array(image.data.buffer, image.data.byteOffset, width * image.height),
      y * width);
    puts.push({ sum: checksum(canvas), at });
  };
}

// Looks at the canvas as often as the page lets it until the program has ended, matching
// each look against the wipe's steps, searched from the step last seen on; the look
// before the wipe may still show the last frame. Each comparison stops at its first
// differing pixel, so that the looks keep up with the steps. How many steps the looks
// catch depends on the machine's load, so nothing counts them. Then the canvas's puts:
// the page puts the rows a step changed in the wait that ends the step, so from the
// last put that left the last frame on, each put must leave the next step, the steps
// at least a wait of 20 ms apart. The page runs the program and the puts on one thread,
// in their own order, so load can only stretch the waits.
async function watchWipe({ url, steps, lastUrl, timeoutMs, width, height }) {
  const pixels = width * height;
  const frames = window.tirvaneExpected[url];
  const last = window.tirvaneExpected[lastUrl];
  const stepWaitMs = 20;  // each step of the wipe ends with a wait of this long
  const context = document.getElementById('screen').getContext('2d');
  const same = (shown, frame, offset) => {
    for (let i = 0; i < pixels; ++i) {
      if (shown[i] !== frame[offset + i]) return false;
    }
    return true;
  };
  const checkPuts = () => {
    if (!window.tirvaneCanvasPuts) return ['the canvas puts were not recorded'];
    const { puts, checksum } = window.tirvaneCanvasPuts;
    const stepSums = Array.from({ length: steps },
      (_, i) => checksum(frames.subarray(i * pixels, (i + 1) * pixels)));
    const lastSum = checksum(last.subarray(0, pixels));
    // Puts are told apart by their checksums: the last step is black as the first is,
    // every other frame differs from the rest.
    if (new Set([lastSum, ...stepSums.slice(0, -1)]).size !== steps) {
      return ['the checksums do not tell the steps apart'];
    }
    const name = (sum) => {
      if (sum === null) return 'a put of another shape';
      if (sum === lastSum) return 'the last frame';
      const step = stepSums.indexOf(sum);
      return step < 0 ? 'a frame that is no step' : `step ${step + 1}`;
    };
    let from = puts.length;
    while (from > 0 && puts[from - 1].sum !== lastSum) --from;
    if (from === 0) return ['no put left the last frame on the canvas'];
    const wipe = puts.slice(from);
    for (let i = 0; i < Math.max(wipe.length, steps); ++i) {
      if (i === wipe.length) return [`the puts end after ${i} of the ${steps} steps`];
      if (i === steps) return [`a put after the last step left ${name(wipe[i].sum)}`];
      if (wipe[i].sum !== stepSums[i]) {
        return [`put ${i + 1} of the wipe left ${name(wipe[i].sum)}, not step ${i + 1}`];
      }
      // The page's clock is coarsened to a fraction of a millisecond.
      const shown = i > 0 ? wipe[i].at - wipe[i - 1].at : stepWaitMs;
      if (shown < stepWaitMs - 1) {
        return [`step ${i} was on the canvas for ${shown.toFixed(1)} ms, less than its wait`];
      }
    }
    return [];
  };
  const until = performance.now() + timeoutMs;
  const seen = [];
  let current = 0;
  let started = false;
  let unexplained = 0;
  let backwards = 0;
  let looks = 0;
  for (;;) {
    const ended = document.body.dataset.state === 'ended';
    const shown = new Uint32Array(context.getImageData(0, 0, width, height).data.buffer);
    ++looks;
    let found = -1;
    for (let i = current; i < steps && found < 0; ++i) {
      if (same(shown, frames, i * pixels)) found = i;
    }
    for (let i = 0; i < current && found < 0; ++i) {
      if (same(shown, frames, i * pixels)) {
        found = i;
        ++backwards;
      }
    }
    if (found < 0) {
      if (started || !same(shown, last, 0)) ++unexplained;
    } else {
      if (!started || found !== current) seen.push(found);
      started = true;
      current = found;
    }
    if (ended || performance.now() > until) {
      const ending = document.getElementById('ended');
      return {
        seen, unexplained, backwards, looks, ended,
        // The first step is black as the last is: a look that only came after the end
        // matches the first, and the canvas still ended black.
        endedBlack: same(shown, frames, (steps - 1) * pixels),
        endedShown: !!ending && ending.checkVisibility() && ending.textContent.trim().length > 0,
        putProblems: checkPuts(),
      };
    }
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
}

// Compares a screenshot of the view, in device pixels, with the canvas's own pixels from
// (left, top) on: the canvas must lie on the screen's pixels one for one, so that what
// the program scaled by nearest neighbour reaches the screen untouched, nothing
// smoothed, nothing resampled, none lost at the edges.
async function compareBlocks({ png, left, top }) {
  const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
  const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
    { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
  const canvas = document.getElementById('screen');
  const across = canvas.width;
  const down = canvas.height;
  if (bitmap.width < left + across || bitmap.height < top + down) {
    return { size: `${bitmap.width} x ${bitmap.height}` };
  }
  const look = new OffscreenCanvas(across, down).getContext('2d');
  look.drawImage(bitmap, -left, -top);
  const seen = new Uint32Array(look.getImageData(0, 0, across, down).data.buffer);
  const own = new Uint32Array(canvas.getContext('2d').getImageData(0, 0, across, down).data.buffer);
  let count = 0;
  let first = null;
  for (let i = 0; i < own.length; ++i) {
    if (seen[i] !== own[i] && count++ === 0) {
      first = { x: i % across, y: Math.floor(i / across), expected: own[i], shown: seen[i] };
    }
  }
  return { count, first };
}

// Where the canvas lies in the view, and how much of it the view shows.
function measureFit() {
  const view = document.documentElement;
  const box = document.getElementById('screen').getBoundingClientRect();
  return {
    left: box.left, top: box.top, right: box.right, bottom: box.bottom,
    width: box.width, height: box.height, viewWidth: view.clientWidth,
    canvasWidth: document.getElementById('screen').width,
    canvasHeight: document.getElementById('screen').height,
    viewHeight: view.clientHeight, scrollWidth: view.scrollWidth,
    handheld: window.matchMedia('(hover: none) and (pointer: coarse)').matches,
    ratio: window.devicePixelRatio,
  };
}

// Before the page's own scripts: counts every pointer, mouse, touch and wheel event the
// page gets, so that a case driven by keys alone can show it sent none.
function countPointerEvents() {
  window.tirvanePointerEvents = 0;
  for (const type of ['pointerdown', 'pointerup', 'pointermove', 'mousedown', 'mouseup',
    'mousemove', 'touchstart', 'touchend', 'wheel']) {
    window.addEventListener(type, () => ++window.tirvanePointerEvents, { capture: true });
  }
}

// The page's controls for the bands as they stand, in the shape of the program's JSON for
// them; true when they equal `expected`.
function controlsShow(expected) {
  const radios = [...document.querySelectorAll('#bands-controls input[name="type"]')];
  const shown = {
    typeHeading: document.getElementById('bands-type-heading').textContent,
    types: radios.map((radio) => radio.labels[0].textContent),
    type: radios.findIndex((radio) => radio.checked),
    bands: [...document.querySelectorAll('#bands-list select')].map((select) => ({
      name: select.labels[0].textContent,
      options: [...select.options].map((option) => option.textContent),
      chosen: select.selectedIndex + 1,
      veiled: select.disabled,
    })),
  };
  return JSON.stringify(shown) === JSON.stringify(expected) || JSON.stringify(shown);
}

// ---- In the test: real input, in canvas pixels

const hex = (value) => `#${[0, 8, 16].map((s) => ((value >>> s) & 255).toString(16).padStart(2, '0')).join('')}`;

async function canvasBox(page) {
  // A pointer acts on the canvas where the view shows it; scrolled away, as the page
  // scrolls to a control that has the keyboard, it is brought back into view first.
  await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas?.getBoundingClientRect();
    if (box && (box.top < 0 || box.bottom > document.documentElement.clientHeight)) {
      canvas.scrollIntoView({ block: 'nearest' });
    }
  });
  const box = await page.locator('#screen').boundingBox();
  if (!box) throw new Failure('the page has no canvas #screen');
  return box;
}

// The page position of the middle of canvas pixel (x, y).
async function at(page, x, y) {
  const box = await canvasBox(page);
  return [box.x + (x + 0.5) * (box.width / width), box.y + (y + 0.5) * (box.height / height)];
}

// The page position where a finger lands on page pixel (x, y): in the middle of the
// device pixels that show it, or just inside the first one's top left edge or the last
// one's bottom right edge. At a fractional scale a page pixel may be one device pixel
// wide, so only a mapping exact to the device pixel acts on the pixel shown there.
async function fingerAt(page, x, y, edge) {
  const box = await canvasBox(page);
  const size = await page.evaluate(() => [document.getElementById('screen').width,
    document.getElementById('screen').height]);
  const shows = (device, pageSize, across) => Math.floor((2 * device + 1) * pageSize / (2 * across));
  const place = (pixel, pageSize, across, extent) => {
    let first = 0;
    while (shows(first, pageSize, across) < pixel) ++first;
    let last = first;
    while (last + 1 < across && shows(last + 1, pageSize, across) === pixel) ++last;
    const device = edge === 'start' ? first + 0.05 : edge === 'end' ? last + 0.95 : (first + last + 1) / 2;
    return device * extent / across;
  };
  return [box.x + place(x, width, size[0], box.width), box.y + place(y, height, size[1], box.height)];
}

// The middle of an element of the page, brought into view first.
async function middleOf(page, selector) {
  const element = page.locator(selector);
  await element.scrollIntoViewIfNeeded();
  const box = await element.boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

// Presses a button of the page as the device would: a finger's tap, or a mouse click.
async function press(page, selector, emulation) {
  if (emulation.device.handheld) {
    await touchTap(emulation.session, await middleOf(page, selector));
  } else {
    await page.click(selector);
  }
}

async function touchTap(session, [x, y]) {
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Sets the page's controls for the bands to `target` by keys alone, as a keyboard user
// would: Tab to the disclosure and open it, Tab into the radio group and arrow to the
// type, then Tab to each band's select and arrow to its item; after each choice, the
// controls' wait until the program has played it. Playwright's keyboard is CDP's
// Input.dispatchKeyEvent and nothing else, and the page must get no pointer event.
async function chooseByKeys(page, target) {
  const pointerEvents = () => page.evaluate(() => window.tirvanePointerEvents);
  const before = await pointerEvents();
  const tabTo = async (selector) => {
    for (let presses = 0; presses < 40; ++presses) {
      if (await page.evaluate((s) => document.activeElement?.matches(s) ?? false, selector)) return;
      await page.keyboard.press('Tab');
    }
    throw new Failure(`Tab never reaches ${selector}`);
  };
  const settle = () => page.waitForFunction(
    () => !document.getElementById('bands-controls').hasAttribute('aria-busy'), null,
    { timeout: frameTimeoutMs });
  if (!await page.evaluate(() => document.getElementById('bands').open)) {
    await tabTo('#bands-summary');
    await page.keyboard.press('Enter');
  }
  // Tab enters a radio group at its checked radio; the arrows move and check.
  await tabTo('#bands-controls input[name="type"]');
  for (let presses = 0; presses < 2; ++presses) {
    if (await page.evaluate((type) => document.querySelectorAll(
      '#bands-controls input[name="type"]')[type].checked, target.type)) break;
    await page.keyboard.press('ArrowDown');
  }
  await settle();
  for (let band = 1; band < target.items.length; ++band) {
    const item = target.items[band];
    if (!item) continue;
    await tabTo(`#band-${band}`);
    for (let presses = 0; presses < 12; ++presses) {
      const now = await page.evaluate((b) => document.getElementById(`band-${b}`).selectedIndex + 1, band);
      if (now === item) break;
      await page.keyboard.press(now < item ? 'ArrowDown' : 'ArrowUp');
    }
    await settle();
  }
  const sent = await pointerEvents() - before;
  if (sent) throw new Failure(`choosing by keys gave the page ${sent} pointer events`);
}

// The radio group and the band selects as a screen reader gets them, from Chromium's
// accessibility tree: the group by its name holding the two radios, one checked; each
// band's select a combobox named as the program names it, its value the chosen item and
// disabled where the band's column is veiled.
async function checkTree(page, session, choices) {
  await page.evaluate(() => { document.getElementById('bands').open = true; });
  await session.send('Accessibility.enable');
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  const shown = nodes.filter((node) => !node.ignored);
  // Ignored nodes too, for the descendants they hold.
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const property = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
  const below = (node) => (node.childIds ?? []).flatMap((id) => byId.has(id)
    ? [byId.get(id), ...below(byId.get(id))] : []);
  const problems = [];
  const group = shown.find((node) => node.role?.value === 'radiogroup' &&
    node.name?.value === choices.typeHeading);
  if (!group) {
    problems.push(`no radio group named "${choices.typeHeading}"`);
  } else {
    const radios = below(group).filter((node) => !node.ignored && node.role?.value === 'radio');
    const seen = radios.map((radio) => `${radio.name?.value}${property(radio, 'checked') === 'true' ? ' (checked)' : ''}`);
    const wanted = choices.types.map((name, type) => `${name}${type === choices.type ? ' (checked)' : ''}`);
    if (seen.join(', ') !== wanted.join(', ')) {
      problems.push(`the radio group holds ${seen.join(', ')}, not ${wanted.join(', ')}`);
    }
  }
  for (const band of choices.bands) {
    const boxes = shown.filter((node) => node.role?.value === 'combobox' && node.name?.value === band.name);
    const value = band.options[band.chosen - 1];
    const disabled = property(boxes[0] ?? {}, 'disabled') === true;
    if (boxes.length !== 1) {
      problems.push(`${boxes.length} comboboxes are named "${band.name}"`);
    } else if (boxes[0].value?.value !== value || disabled !== band.veiled) {
      problems.push(`"${band.name}" reads "${boxes[0].value?.value}"${disabled ? ', disabled' : ''}, ` +
        `not "${value}"${band.veiled ? ', disabled' : ''}`);
    }
  }
  // Open, they fit the view's width as the rest of the page does.
  const { wide, view } = await page.evaluate(() => ({
    wide: document.documentElement.scrollWidth, view: document.documentElement.clientWidth,
  }));
  if (wide > view) problems.push(`open, they make the page ${wide} px wide in a view of ${view}`);
  if (problems.length) throw new Failure(`the accessibility tree: ${problems.join('; ')}`);
}

async function perform(page, step, origin, context, emulation) {
  switch (step.do) {
    case 'load':
      await page.goto(`${origin}/`);
      await page.waitForFunction(() => document.body.dataset.state === 'running', null,
        { timeout: 20000 });
      break;
    case 'move':
      await page.mouse.move(...await at(page, step.x, step.y));
      break;
    case 'click':
      await page.mouse.move(...await at(page, step.x, step.y));
      await page.mouse.down();
      await page.mouse.up();
      break;
    case 'tap':
      await touchTap(emulation.session, await fingerAt(page, step.x, step.y, step.edge));
      break;
    case 'turn': {
      const { width: across, height: down } = emulation.device;
      emulation.device = { ...emulation.device, width: down, height: across };
      await emulation.apply();
      await page.waitForFunction(([w, h]) => document.documentElement.clientWidth === w &&
        document.documentElement.clientHeight === h, [down, across]);
      break;
    }
    case 'find': {
      const [typed, tolerance] = step.keys;
      await page.fill('#finder-value', typed);
      await page.selectOption('#finder-tolerance', tolerance);
      if (emulation.device.handheld) {
        await press(page, '#finder-find', emulation);
      } else {
        await page.press('#finder-value', 'Enter');
      }
      await checkFinder(page, step.answer);
      break;
    }
    case 'show':
      await press(page, `#finder-show-${step.keys[0].toLowerCase()}`, emulation);
      break;
    case 'choose':
      await chooseByKeys(page, step.target);
      break;
    case 'tree':
      await checkTree(page, emulation.session, step.choices);
      break;
    case 'audit':
      await expectAccessible(page, 'the page');
      break;
    case 'type':
      await page.focus('#finder-value');
      for (const key of step.keys) await page.keyboard.press(key);
      break;
    case 'leave': {
      const box = await canvasBox(page);
      await page.mouse.move(box.x + box.width + 40, box.y + box.height / 2);
      break;
    }
    case 'blur': {
      const other = await context.newPage();
      await other.bringToFront();
      const focused = await page.evaluate(() => document.hasFocus());
      if (focused) throw new Failure('the page kept the focus after another was brought to the front');
      break;
    }
    case 'keys':
    case 'end':
      // A key with modifiers, such as Shift+Tab, as one press.
      for (const key of step.keys) await page.keyboard.press(key);
      break;
    case 'wheel':
      await page.mouse.move(...await at(page, step.x, step.y));
      await page.mouse.wheel(0, 120);
      await page.mouse.wheel(0, -240);
      break;
    default:
      throw new Failure(`no such step: ${step.do}`);
  }
}

// The finder shows the program's answer as it stands: a refusal's message under the
// field, or every heading, line and option of it, with a named chip for each band, and a
// show button enabled for each type that has bands to show.
async function checkFinder(page, answer) {
  const shown = await page.evaluate(() => ({
    message: document.getElementById('finder-message').textContent,
    invalid: document.getElementById('finder-value').getAttribute('aria-invalid'),
    result: document.getElementById('finder-result').innerText,
    chips: [...document.querySelectorAll('#finder-result .chips li')].map((item) => item.innerText),
    showable: ['cr', 'mfr'].map((type) => !document.getElementById(`finder-show-${type}`).disabled),
  }));
  if (answer.refusal !== undefined) {
    if (shown.message !== answer.refusal || shown.invalid !== 'true' || shown.result !== '') {
      throw new Failure(`the finder says "${shown.message}" (invalid: ${shown.invalid}) and ` +
        `shows "${shown.result}", not "${answer.refusal}" alone`);
    }
    return;
  }
  const texts = [...answer.types.flatMap((type) => [type.heading, ...type.lines,
    ...type.options.map((option) => option.label)]), answer.series.heading, ...answer.series.lines];
  const missing = texts.filter((text) => !shown.result.includes(text));
  const bands = answer.types.flatMap((type) => type.options.flatMap((option) => option.bands));
  const unnamed = bands.filter((band, index) => !(shown.chips[index] ?? '').includes(band.name));
  const showable = answer.types.map((type) => type.showable);
  if (shown.message || missing.length || unnamed.length || shown.chips.length !== bands.length ||
      showable.some((able, type) => able !== shown.showable[type])) {
    throw new Failure(`the finder shows "${shown.result}" with message "${shown.message}"; ` +
      `missing: ${JSON.stringify(missing)}; chips ${JSON.stringify(shown.chips)}; show buttons ` +
      `enabled ${JSON.stringify(shown.showable)}, not ${JSON.stringify(showable)}`);
  }
}

// The canvas as the view shows it. Nothing scrolls sideways and the whole picture is in
// view. On a desktop each canvas pixel is n = max(1, floor(r)) device pixels square at a
// device pixel ratio r. On a phone or tablet the picture fills at least 85 % of the
// view's width upright, or of its height on its side; a whole number of device pixels a
// pixel wherever one fills that much. Then the view, captured in device pixels, must
// show each canvas pixel as nearest neighbour draws it.
async function checkFit(page, emulation, what) {
  const { ratio, handheld } = emulation.device;
  const fit = await page.evaluate(measureFit);
  const problems = [];
  if (fit.ratio !== ratio) problems.push(`the device pixel ratio is ${fit.ratio}, not ${ratio}`);
  if (fit.handheld !== handheld) problems.push(`the page ${fit.handheld ? 'takes' : 'does not take'} it for a phone or tablet`);
  if (fit.scrollWidth > fit.viewWidth) problems.push(`the page is ${fit.scrollWidth} px wide in a view of ${fit.viewWidth}`);
  const slack = 1 / 64;
  if (fit.left < -slack || fit.top < -slack || fit.right > fit.viewWidth + slack ||
      fit.bottom > fit.viewHeight + slack) {
    problems.push(`the canvas lies at ${fit.left}, ${fit.top} to ${fit.right}, ${fit.bottom}, ` +
      `beyond the view of ${fit.viewWidth} x ${fit.viewHeight}`);
  }
  const across = fit.canvasWidth;
  const down = fit.canvasHeight;
  if (Math.abs(fit.width * ratio - across) > 0.1 || Math.abs(fit.height * ratio - down) > 0.1) {
    problems.push(`the canvas has ${across} x ${down} pixels on ${fit.width * ratio} x ` +
      `${fit.height * ratio} device pixels`);
  }
  if (Math.abs(across * height - down * width) > 2 * width) {
    problems.push(`the canvas is ${across} x ${down} device pixels, not 4 : 3`);
  }
  const most = Math.min(fit.viewWidth * ratio / width, fit.viewHeight * ratio / height);
  if (handheld) {
    const upright = fit.viewHeight >= fit.viewWidth;
    const filled = upright ? fit.width / fit.viewWidth : fit.height / fit.viewHeight;
    if (filled < 0.85) problems.push(`the picture fills ${(filled * 100).toFixed(1)} % of the view's ${upright ? 'width' : 'height'}`);
    const whole = Math.floor(most);
    if (whole >= 1 && whole >= 0.85 * most && across !== width * whole) {
      problems.push(`${whole} device pixels a pixel fill 85 %, yet the canvas is ${across} across`);
    }
  } else if (across !== width * Math.max(1, Math.floor(ratio))) {
    problems.push(`the canvas is ${across} device pixels across, not ${width} x ${Math.max(1, Math.floor(ratio))}`);
  }
  if (problems.length) throw new Failure(`${what}: ${problems.join('; ')}`);

  // The whole view in device pixels, as the session that set the ratio captures: a clip
  // is rounded by the capture, by some versions a pixel short, since the layout's 1/64
  // steps leave the box a hair under its size in device pixels.
  const { data } = await emulation.session.send('Page.captureScreenshot', { format: 'png' });
  // A capture puts the page's own metrics back when it is done.
  await emulation.apply();
  const result = await page.evaluate(compareBlocks, {
    png: data, left: Math.round(fit.left * ratio), top: Math.round(fit.top * ratio),
  });
  if (result.size) {
    throw new Failure(`${what}: the view is ${result.size} device pixels, too small for the ` +
      `canvas's ${across} x ${down}`);
  }
  if (result.count) {
    const { x, y, expected, shown } = result.first;
    throw new Failure(`${what}: ${result.count} device pixels differ from the canvas's own ` +
      `pixels, the first at (${x}, ${y}): expected ${hex(expected)}, shown ${hex(shown)}`);
  }
}

function describeStep(step, number) {
  const where = step.x >= 0 ? ` at (${step.x}, ${step.y})` : '';
  const keys = step.keys.length ? ` ${step.keys.join(' ')}` : '';
  return `step ${number} (${step.do}${where}${keys})`;
}

// Keeps a picture of the canvas for a failure's message, where a folder was given.
async function saveCanvas(page, name) {
  if (!failuresFolder) return '';
  fs.mkdirSync(failuresFolder, { recursive: true });
  const file = path.join(failuresFolder, `${name.replace(/[^a-z0-9]+/gi, '-')}.png`);
  const saved = await page.locator('#screen').screenshot({ path: file }).then(() => true, () => false);
  return saved ? ` (the canvas as shown: ${file})` : '';
}

async function runCase(testCase, origin, context) {
  const page = await focusedPage(context);
  if (testCase.steps.some((step) => step.do === 'end')) await page.addInitScript(recordCanvasPuts);
  await page.addInitScript(countPointerEvents);
  const session = await context.newCDPSession(page);
  const emulation = {
    session,
    device: testCase.device,
    // A phone or tablet: its screen, a mobile view that honours the page's viewport, and
    // touch in place of a mouse.
    apply: async () => {
      const { width: w, height: h, ratio, handheld } = emulation.device;
      await session.send('Emulation.setDeviceMetricsOverride', {
        width: w, height: h, deviceScaleFactor: ratio, mobile: handheld,
        screenOrientation: w > h ? { type: 'landscapePrimary', angle: 90 }
          : { type: 'portraitPrimary', angle: 0 },
      });
      await session.send('Emulation.setTouchEmulationEnabled', { enabled: handheld, maxTouchPoints: 5 });
    },
  };
  await emulation.apply();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  let previousFrames = null;
  let note = '';
  try {
    for (const [index, step] of testCase.steps.entries()) {
      const what = describeStep(step, index + 1);
      await perform(page, step, origin, context, emulation);
      const url = `/expected/${step.frames}`;
      await page.evaluate(loadFrames, url);
      if (step.do === 'end') {
        const result = await page.evaluate(watchWipe, {
          url, steps: step.count, lastUrl: previousFrames, timeoutMs: 15000, width, height,
        });
        const problems = [...result.putProblems];
        if (!result.ended) problems.push('the page never said it had ended');
        if (result.unexplained) problems.push(`${result.unexplained} of ${result.looks} looks matched no step`);
        if (result.backwards) problems.push('the wipe went back to an earlier step');
        if (!result.endedBlack) problems.push('the canvas did not end all black');
        if (!result.endedShown) problems.push('#ended is not shown with its message');
        if (problems.length) throw new Failure(`${what}: ${problems.join('; ')}`);
        note = `, every step put, ${result.seen.length} of the ${step.count} seen`;
      } else if (step.do !== 'audit') {
        const result = await page.evaluate(waitForFrame, {
          url, index: 0, timeoutMs: frameTimeoutMs, width, height,
        });
        if (result.count) {
          const picture = await saveCanvas(page, `${testCase.name} ${index + 1}`);
          throw new Failure(`${what}: ${result.count} canvas pixels (of ${result.across} x ` +
            `${result.down}) differ from the native frame ${step.frames} scaled by nearest ` +
            `neighbour, the first at (${result.x}, ${result.y}): expected ` +
            `${hex(result.expected)}, shown ${hex(result.shown)}${picture}`);
        }
        if (result.state !== 'running') {
          throw new Failure(`${what}: the page is "${result.state}", not running`);
        }
        if (step.do === 'load' || step.do === 'turn') await checkFit(page, emulation, what);
        // Each step at the case's ratio, whatever may have reset it.
        const ratio = await page.evaluate(() => window.devicePixelRatio);
        if (ratio !== emulation.device.ratio) {
          throw new Failure(`${what}: the page's device pixel ratio is ${ratio}, not ${emulation.device.ratio}`);
        }
        // The words follow the frame; after the finder's clicks, once they have all played.
        const words = await page.waitForFunction((expected) => {
          const now = document.getElementById('words').textContent;
          return now === expected ? now : false;
        }, step.words, { timeout: frameTimeoutMs }).then((found) => found.jsonValue(),
          () => page.evaluate(() => document.getElementById('words').textContent));
        if (words !== step.words) {
          throw new Failure(`${what}: the words beside the picture are "${words}", not "${step.words}"`);
        }
      }
      // The page's controls for the bands follow the program, however it changed.
      if (step.choices) {
        const controls = await page.waitForFunction(controlsShow, step.choices,
          { timeout: frameTimeoutMs }).then(() => true, () => page.evaluate(controlsShow, step.choices));
        if (controls !== true) {
          throw new Failure(`${what}: the controls for the bands show ${controls}, not ` +
            `${JSON.stringify(step.choices)}`);
        }
      }
      if (step.focus) {
        const focus = await page.evaluate(() => document.activeElement?.id ?? '');
        if (focus !== step.focus) {
          throw new Failure(`${what}: the focus is on "${focus}", not on "${step.focus}"`);
        }
      }
      if (errors.length) throw new Failure(`${what}: the page threw: ${errors.join('; ')}`);
      if (step.do !== 'audit') previousFrames = url;
    }
  } finally {
    // The profile's first page stays, so that the browser keeps a window open.
    for (const open of context.pages().slice(1)) await open.close();
  }
  return note;
}

const began = performance.now();
const { server, origin } = await serve({ '/': siteFolder, '/expected/': framesFolder });
const browser = await launchBrowser();
const tally = { passed: 0, failed: 0 };
try {
  await runCases(cases.map((testCase) => [testCase.name, () => runCase(testCase, origin, browser.context)]), tally);
} finally {
  await browser.close();
  server.close();
}
finish('web tests in Chromium', tally, began);
