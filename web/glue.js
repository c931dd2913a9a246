// The page's side of the browser backend (src/display/web_window.cpp): it sizes the
// canvas and puts rows on it, and turns the canvas's DOM events into the same plain
// input events the desktop backend feeds to the input rules. Events only arrive while
// the program waits, since the page has one thread; the program reads them at its next
// poll.
mergeInto(LibraryManager.library, {
  $tirvanePage: {
    canvas: null,
    context: null,
    shown: false,    // the start frame is on the canvas
    ended: false,    // main has returned: nothing may call into the program any more
    active: false,   // what the program was last told of the canvas's keyboard focus
    playing: false,  // the program plays pointer steps: the page's own pointer is not heard
    choices: undefined,  // the controls' latest state, while it waits for its task
  },

  // The canvas's size in its own pixels, from the program's fit rule, and its place.
  // Asked for before main too, as soon as the program is loaded.
  tirvanePageSizeCanvas: function (across, down, left) {
    const canvas = document.getElementById('screen');
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = (across / ratio) + 'px';
    canvas.style.height = (down / ratio) + 'px';
    canvas.style.marginLeft = left + 'px';
    if (canvas.width === across && canvas.height === down) {
      return 0;
    }
    canvas.width = across;
    canvas.height = down;
    return 1;
  },

  tirvanePageOpen__deps: ['$tirvanePage'],
  tirvanePageOpen: function () {
    const page = tirvanePage;
    const canvas = document.getElementById('screen');
    page.canvas = canvas;
    // Opaque: the page's pixels have no alpha, and the canvas shows black until the
    // first frame arrives, as the desktop window does.
    page.context = canvas.getContext('2d', { alpha: false });

    // The canvas pixel under the pointer or finger; the program maps it to the picture's.
    const canvasPixel = (event) => {
      const box = canvas.getBoundingClientRect();
      // The small bias keeps a position that lies on a pixel's edge, and came out a hair
      // short of it in floating point, in that pixel.
      const pixel = (offset, extent, size) => Math.floor(offset * size / extent + 1e-6);
      return [pixel(event.clientX - box.left, box.width, canvas.width),
              pixel(event.clientY - box.top, box.height, canvas.height)];
    };
    const buttonBits = [1, 4, 2];  // DOM button numbers: primary, middle, secondary
    const live = (handler) => (event) => {
      if (!page.ended) {
        handler(event);
      }
    };
    const pointer = (handler) => live((event) => {
      if (!page.playing) {
        handler(event);
      }
    });
    const updateActivation = () => {
      const active = document.hasFocus() && document.activeElement === canvas;
      if (active !== page.active) {
        page.active = active;
        _tirvaneFeedActivation(active ? 1 : 0);
      }
    };

    canvas.addEventListener('pointermove', pointer((event) => {
      _tirvaneFeedPointerMoved(...canvasPixel(event));
      // A second button pressed or released while another is held comes as a move.
      if (event.button >= 0 && event.button < buttonBits.length) {
        const bit = buttonBits[event.button];
        _tirvaneFeedButton(bit, (event.buttons & bit) !== 0 ? 1 : 0);
      }
    }));
    const onButton = (down) => pointer((event) => {
      if (down) {
        // Without scrolling: a canvas partly out of view would move under the pointer,
        // and the press would read where the page scrolled it.
        canvas.focus({ preventScroll: true });
        updateActivation();
      }
      _tirvaneFeedPointerMoved(...canvasPixel(event));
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
    const typingKeys = { Enter: 13, Backspace: 8, Escape: 27 };
    // Keys whose browser action would scroll the page.
    const pageKeys = new Set([' ', 'Backspace', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
                              'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown']);
    const character = 0, special = 1, modifier = 2;
    canvas.addEventListener('keydown', live((event) => {
      const name = event.key;
      const function_ = /^F([1-9]|1[0-2])$/.exec(name);
      // Tab and Shift+Tab move the focus as everywhere on a page, so that a keyboard
      // reaches the rest of the page without ending the tool.
      if (name === 'Tab') {
        return;
      }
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

    canvas.focus();
    updateActivation();
  },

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

  tirvanePagePlaying__deps: ['$tirvanePage'],
  tirvanePagePlaying: function (playing) {
    tirvanePage.playing = playing !== 0;
  },

  // What the picture shows, in words; aria-live has screen readers say each change.
  tirvanePageWords: function (words) {
    document.getElementById('words').textContent = UTF8ToString(words);
  },

  // The state of the page's own controls for the bands, as JSON, for whichever script
  // keeps them (web/band_controls.js). Handed over in a task of its own after the
  // frame's, the latest state only: remaking the controls, and the style and layout
  // that follow, would otherwise lengthen the frame that changed them.
  tirvanePageChoices__deps: ['$tirvanePage'],
  tirvanePageChoices: function (json) {
    const page = tirvanePage;
    const waiting = page.choices !== undefined;
    page.choices = UTF8ToString(json);
    if (!waiting) {
      Module.nextTask().then(() => {
        const detail = page.choices;
        page.choices = undefined;
        document.dispatchEvent(new CustomEvent('tirvane-choices', { detail }));
      });
    }
  },

  // As emscripten_sleep(0), but resumed in the page's next task, by the page's own
  // turn-taking, without a timer's delay.
  tirvanePageYield: function () {
    Asyncify.handleSleep((wakeUp) => Module.nextTask().then(() => wakeUp()));
  },

  tirvanePageEnded__deps: ['$tirvanePage'],
  tirvanePageEnded: function () {
    tirvanePage.ended = true;
    // The picture is gone, and its words with it.
    document.getElementById('words').textContent = '';
    document.getElementById('ended').hidden = false;
    document.body.dataset.state = 'ended';
  },
});
