// The page's side of the browser backend (src/display/web_window.cpp): it puts rows on
// the canvas, and turns the canvas's DOM events into the same plain input events the
// desktop backend feeds to the input rules. Events only arrive while the program waits,
// since the page has one thread; the program reads them at its next poll.
mergeInto(LibraryManager.library, {
  $tirvanePage: {
    canvas: null,
    context: null,
    shown: false,   // the start frame is on the canvas
    ended: false,   // main has returned: nothing may call into the program any more
    active: false,  // what the program was last told of the canvas's keyboard focus
    // Input the page plays to the program, one entry a frame, as a user's clicks would
    // come: the finder shows its bands with it. While it plays, the pointer over the
    // canvas is not heard, so that the clicks end exactly where they were planned to.
    script: [],
    words: '',      // what the picture shows, in words, as the program last said it
  },

  // Before each of the program's waits: the next entry of the script, if any.
  tirvanePageWait__deps: ['$tirvanePage'],
  tirvanePageWait: function () {
    const entry = tirvanePage.script.shift();
    if (entry) {
      entry();
    }
  },

  tirvanePageOpen__deps: ['$tirvanePage', 'tirvaneFinderOpen'],
  tirvanePageOpen: function () {
    const page = tirvanePage;
    const canvas = document.getElementById('screen');
    page.canvas = canvas;
    // Opaque: the page's pixels have no alpha, and the canvas shows black until the
    // first frame arrives, as the desktop window does.
    page.context = canvas.getContext('2d', { alpha: false });

    // The page sizes the canvas to the device pixels it takes on screen, one canvas pixel
    // each, and the program scales the page onto it by nearest neighbour: canvas column
    // i shows page column floor((2i + 1) * 640 / (2 * width)), rows alike. A position
    // maps back through the canvas pixel it falls on, so a pointer or finger acts on
    // exactly the page pixel shown under it.
    const pagePosition = (event) => {
      const box = canvas.getBoundingClientRect();
      const toPage = (offset, extent, size, pageSize) => {
        // The small bias keeps a position that lies on a pixel's edge, and came out a
        // hair short of it in floating point, in that pixel.
        const pixel = Math.floor(offset * size / extent + 1e-6);
        return Math.floor((2 * pixel + 1) * pageSize / (2 * size));
      };
      return [toPage(event.clientX - box.left, box.width, canvas.width, 640),
              toPage(event.clientY - box.top, box.height, canvas.height, 480)];
    };
    const buttonBits = [1, 4, 2];  // DOM button numbers: primary, middle, secondary
    const live = (handler) => (event) => {
      if (!page.ended) {
        handler(event);
      }
    };
    const pointer = (handler) => live((event) => {
      if (page.script.length === 0) {
        handler(event);
      }
    });
    // `force` (true) tells the program again even when nothing has changed.
    const updateActivation = (force) => {
      const active = document.hasFocus() && document.activeElement === canvas;
      if (force === true || active !== page.active) {
        page.active = active;
        _tirvaneFeedActivation(active ? 1 : 0);
      }
    };

    canvas.addEventListener('pointermove', pointer((event) => {
      const [x, y] = pagePosition(event);
      _tirvaneFeedPointerMoved(x, y);
      // A second button pressed or released while another is held comes as a move.
      if (event.button >= 0 && event.button < buttonBits.length) {
        const bit = buttonBits[event.button];
        _tirvaneFeedButton(bit, (event.buttons & bit) !== 0 ? 1 : 0);
      }
    }));
    const onButton = (down) => pointer((event) => {
      if (down) {
        canvas.focus();
        updateActivation();
      }
      const [x, y] = pagePosition(event);
      _tirvaneFeedPointerMoved(x, y);
      if (event.button >= 0 && event.button < buttonBits.length) {
        _tirvaneFeedButton(buttonBits[event.button], down ? 1 : 0);
      }
      event.preventDefault();  // no text selection, no drag
    });
    canvas.addEventListener('pointerdown', onButton(true));
    canvas.addEventListener('pointerup', onButton(false));
    canvas.addEventListener('pointerleave', pointer(() => _tirvaneFeedPointerLeft()));
    canvas.addEventListener('pointercancel', pointer(() => _tirvaneFeedPointerLeft()));
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    canvas.addEventListener('wheel', pointer((event) => {
      // Away from the user (scrolling up) counts +1.
      if (event.deltaY !== 0) {
        _tirvaneFeedWheel(event.deltaY < 0 ? 1 : -1);
      }
      event.preventDefault();
    }), { passive: false });
    canvas.addEventListener('focus', live(updateActivation));
    canvas.addEventListener('blur', live(updateActivation));
    window.addEventListener('focus', live(updateActivation));
    window.addEventListener('blur', live(updateActivation));

    // Keys are taken from the canvas only: with the focus elsewhere they are not ours.
    const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super',
                                  'Hyper', 'Fn', 'FnLock', 'CapsLock', 'NumLock', 'ScrollLock',
                                  'Symbol', 'SymbolLock']);
    // The characters the desktop backend gives for keys without one of their own.
    const specialKeys = { ArrowUp: 'H', ArrowDown: 'P', ArrowLeft: 'K', ArrowRight: 'M',
                          Home: 'G', End: 'O', PageUp: 'I', PageDown: 'Q', Insert: 'R',
                          Delete: 'S' };
    const typingKeys = { Enter: 13, Tab: 9, Backspace: 8, Escape: 27 };
    // Keys whose browser action would scroll the page or move the focus off the canvas.
    const pageKeys = new Set([' ', 'Tab', 'Backspace', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
                              'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown']);
    const character = 0, special = 1, modifier = 2;
    canvas.addEventListener('keydown', live((event) => {
      const name = event.key;
      const function_ = /^F([1-9]|1[0-2])$/.exec(name);
      if (modifierKeys.has(name)) {
        _tirvaneFeedKey(modifier, 0);
        return;
      }
      if ([...name].length === 1) {
        // Beyond ASCII only the fact that a key came matters.
        const code = name.codePointAt(0);
        _tirvaneFeedKey(character, code < 0x80 ? code : 0x3F);
      } else if (name in typingKeys) {
        _tirvaneFeedKey(character, typingKeys[name]);
      } else if (name in specialKeys) {
        _tirvaneFeedKey(special, specialKeys[name].charCodeAt(0));
      } else if (function_) {
        _tirvaneFeedKey(special, 0x61 + Number(function_[1]) - 1);
      } else {
        _tirvaneFeedKey(special, 0x3F);
      }
      // The browser's own shortcuts (reload, close the tab) keep working.
      if (pageKeys.has(name)) {
        event.preventDefault();
      }
    }));

    // The page resizes the canvas as the screen turns or the window changes; the
    // program then puts the whole picture on it again at its new scale.
    const resized = live(() => _tirvaneCanvasResized(canvas.width, canvas.height));
    canvas.addEventListener('tirvane-resized', resized);
    resized();

    canvas.focus();
    updateActivation();
    _tirvaneFinderOpen(updateActivation);
  },

  // The finder under the picture: a typed value in, the bands of each type out, in words
  // and colour chips, all from the program's own answer; and a button a type that shows
  // its bands on the resistor by clicking through the tool's own menus.
  tirvaneFinderOpen__deps: ['$tirvanePage'],
  tirvaneFinderOpen: function (updateActivation) {
    const page = tirvanePage;
    const form = document.getElementById('finder');
    const field = document.getElementById('finder-value');
    const tolerance = document.getElementById('finder-tolerance');
    const message = document.getElementById('finder-message');
    const result = document.getElementById('finder-result');
    const showButtons = { CR: document.getElementById('finder-show-cr'),
                          MFR: document.getElementById('finder-show-mfr') };
    const typeNumbers = { CR: 0, MFR: 1 };
    let shown = {};  // per type, the bands the show button puts on the resistor

    const element = (name, text, className) => {
      const made = document.createElement(name);
      if (text !== undefined) made.textContent = text;
      if (className) made.className = className;
      return made;
    };
    const chips = (bands) => {
      const list = element('ul', undefined, 'chips');
      for (const band of bands) {
        const item = element('li');
        const chip = element('span', undefined, 'chip');
        chip.style.background = band.colour;
        item.append(chip, element('span', band.name), element('span', band.meaning, 'meaning'));
        list.append(item);
      }
      return list;
    };
    const clear = () => {
      shown = {};
      result.replaceChildren();
      message.textContent = '';
      field.removeAttribute('aria-invalid');
      for (const button of Object.values(showButtons)) button.disabled = true;
    };
    const find = () => {
      clear();
      const typed = _tirvaneTypedText();
      stringToUTF8(field.value, typed, _tirvaneTypedTextBytes());
      const answer = JSON.parse(UTF8ToString(_tirvaneFindBands(typed, Number(tolerance.value))));
      if (!answer.ok) {
        message.textContent = answer.message;
        field.setAttribute('aria-invalid', 'true');
        return;
      }
      for (const type of answer.types) {
        const section = element('section');
        section.append(element('h3', type.type));
        for (const line of type.lines) section.append(element('p', line));
        for (const option of type.shown) {
          const row = element('div', undefined, 'option');
          const label = option.place === 'exact' ? option.value : `${option.place}: ${option.value}`;
          row.append(element('span', label, 'value'), chips(option.bands));
          section.append(row);
          if (option.nearest) shown[type.type] = option.items;
        }
        result.append(section);
        showButtons[type.type].disabled = !shown[type.type];
      }
      const series = element('section');
      series.append(element('h3', 'E-series'));
      for (const line of answer.series.lines) series.append(element('p', line));
      result.append(series);
    };
    // The program's pointer steps for a type and its bands, played a frame at a time
    // through the same input rules as a user's clicks. The canvas is active for the
    // mouse while they play, as a click on it would make it; the keyboard stays where it
    // is, so keys typed in the finder never reach the tool.
    const show = (type) => {
      const items = shown[type];
      if (!items || page.ended) return;
      const steps = JSON.parse(UTF8ToString(_tirvanePointerSteps(typeNumbers[type], ...items)));
      const script = steps.map(([x, y, buttons], index) => () => {
        if (index === 0) _tirvaneFeedActivation(1);
        _tirvaneFeedPointerMoved(x, y);
        if (buttons) {
          _tirvaneFeedButton(buttons, 1);
          _tirvaneFeedButton(buttons, 0);
        }
      });
      script.push(() => {
        _tirvaneFeedPointerLeft();
        updateActivation(true);
        document.getElementById('words').textContent = page.words;
      });
      page.script = script;
    };

    form.addEventListener('submit', (event) => {
      event.preventDefault();
      if (!page.ended) find();
    });
    for (const [type, button] of Object.entries(showButtons)) {
      button.addEventListener('click', () => show(type));
    }
    clear();
    form.dataset.ready = 'true';
  },

  tirvanePageTitle__deps: ['$tirvanePage'],
  tirvanePageTitle: function (title) {
    document.title = UTF8ToString(title);
  },

  tirvanePagePresent__deps: ['$tirvanePage'],
  tirvanePagePresent: function (pixels, first, rows) {
    const page = tirvanePage;
    const width = page.canvas.width;
    // A fresh view each time: memory growth replaces the buffer under HEAPU8.
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, rows * width * 4);
    page.context.putImageData(new ImageData(bytes, width, rows), 0, first);
    if (!page.shown) {
      page.shown = true;
      performance.mark('tirvane-first-frame');
      document.body.dataset.state = 'running';
    }
  },

  // What the picture shows, in words; aria-live has screen readers say each change.
  tirvanePageWords__deps: ['$tirvanePage'],
  tirvanePageWords: function (words) {
    const page = tirvanePage;
    page.words = UTF8ToString(words);
    // While the finder's clicks play, screen readers hear only where they end.
    if (page.script.length === 0) {
      document.getElementById('words').textContent = page.words;
    }
  },

  // The page's turn in a stretch of work: a message to itself, which, unlike a timer,
  // nesting never holds back.
  tirvanePageYield: function () {
    Asyncify.handleSleep((wakeUp) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => wakeUp();
      channel.port2.postMessage(null);
    });
  },

  tirvanePageEnded__deps: ['$tirvanePage'],
  tirvanePageEnded: function () {
    tirvanePage.ended = true;
    tirvanePage.script = [];
    // The picture is gone, and its words with it; the finder has no tool to show on.
    document.getElementById('words').textContent = '';
    for (const control of document.getElementById('finder').elements) control.disabled = true;
    document.getElementById('ended').hidden = false;
    document.body.dataset.state = 'ended';
  },
});
