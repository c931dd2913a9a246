// The page's start: fetches the program and its pictures, gives the program its turns,
// and sizes the canvas by the program's own fit rule. The build writes its version here
// (web/make_site.py), and the page asks for each file of the program under it, so that a
// page never runs files of two builds. Once the page's words are painted everything
// starts at once: the program compiles as it downloads, beside tirvane.js, and a worker
// inflates the pictures as they arrive. Only Module is global, beside the names of
// tirvane.js.
var Module = (() => {
  // Start-up and the program's stretches of work run in short tasks, so that the page
  // stays responsive throughout: a message to itself, which unlike a timer is never held
  // back by nesting.
  const channel = new MessageChannel();
  const waiting = [];
  channel.port1.onmessage = () => waiting.shift()();
  const nextTask = () => new Promise((resolve) => {
    waiting.push(resolve);
    channel.port2.postMessage(null);
  });
  const build = '@VERSION@';
  // The page's words need none of the program's files, so the program is asked for only
  // once they are on the screen. Lighthouse counts every download that ended before the
  // page's largest paint as needed for it, and on its phone's network the program takes
  // seconds; asked for at once, the program arrives before that paint on a fast host and
  // is counted. The page's other scripts have run by then (they are deferred, and run
  // before DOMContentLoaded), so tirvane.js finds Module as they leave it. A page opened
  // out of sight paints nothing, and a browser that cannot report its first paint says
  // nothing of it, so those start at once; a report that is slow to come, after a second.
  const painted = new Promise((resolve) => {
    document.addEventListener('DOMContentLoaded', () => {
      if (document.visibilityState === 'hidden' ||
          !PerformanceObserver.supportedEntryTypes?.includes('paint')) {
        resolve();
        return;
      }
      new PerformanceObserver((paints, observer) => {
        if (paints.getEntriesByName('first-contentful-paint').length > 0) {
          observer.disconnect();
          resolve();
        }
      }).observe({ type: 'paint', buffered: true });
      document.addEventListener('visibilitychange', resolve, { once: true });
      setTimeout(resolve, 1000);
    }, { once: true });
  });
  const program = painted.then(() => {
    const compiled = WebAssembly.compileStreaming(fetch('tirvane.wasm?v=' + build));
    const script = document.createElement('script');
    script.src = 'tirvane.js?v=' + build;
    document.head.append(script);
    return compiled;
  });
  // The pictures, one gzip file that a worker of the page fetches and inflates as it
  // arrives, off the page's own thread: on its first line their names and sizes, then
  // the pictures one after the other. Inflated on the page's thread (to 2.1 MB) they
  // would be its longest task; in pieces, a task each, they would delay the first frame.
  // Starting a worker holds the page's thread for some 10-25 ms, so it has a task of its
  // own, after the one that starts the program's download.
  const pictures = painted.then(nextTask).then(() => new Promise((resolve) => {
    const inflater = new Worker(URL.createObjectURL(new Blob([`
      onmessage = async ({ data: url }) => {
        const response = await fetch(url);
        const inflated = response.body.pipeThrough(new DecompressionStream('gzip'));
        const bytes = await new Response(inflated).arrayBuffer();
        postMessage(bytes, [bytes]);
      };`], { type: 'text/javascript' })));
    inflater.onmessage = (message) => {
      inflater.terminate();
      resolve(new Uint8Array(message.data));
    };
    inflater.postMessage(new URL('tirvane.pictures?v=' + build, document.baseURI).href);
  })).then((bytes) => {
    const listEnd = bytes.indexOf(10);
    const list = JSON.parse(new TextDecoder().decode(bytes.subarray(0, listEnd)));
    let at = listEnd + 1;
    return list.map(([name, size]) => [name, bytes.subarray(at, at += size)]);
  });

  // The worker that keeps the site for offline use fetches every file again, so it
  // starts only once the program shows its first frame.
  if ('serviceWorker' in navigator) {
    new PerformanceObserver((marks, observer) => {
      if (marks.getEntriesByName('tirvane-first-frame').length > 0) {
        observer.disconnect();
        navigator.serviceWorker.register('sw.js');
      }
    }).observe({ type: 'mark' });
  }

  // The canvas takes the size the program's fit rule gives for the room the page has,
  // as soon as the program is loaded, and again whenever the screen turns, the window
  // changes size or the page moves to a screen of another density. Until then it shows
  // at the picture's own size, never wider than the page. Once the program has ended
  // nothing calls into it, and the canvas stays as it is.
  const canvas = document.getElementById('screen');
  const main = canvas.closest('main');
  const handheld = window.matchMedia('(hover: none) and (pointer: coarse)');
  let loaded = false;
  let density = null;
  const fit = () => {
    if (!loaded || document.body.dataset.state === 'ended') {
      return;
    }
    const view = document.documentElement;
    const ratio = window.devicePixelRatio || 1;
    Module._tirvaneFitCanvas(view.clientWidth, view.clientHeight,
      parseFloat(getComputedStyle(main).paddingTop), ratio, handheld.matches ? 1 : 0);
    density?.removeEventListener('change', fit);
    density = window.matchMedia('(resolution: ' + ratio + 'dppx)');
    density.addEventListener('change', fit);
  };
  window.addEventListener('resize', fit);
  handheld.addEventListener('change', fit);

  return {
    // The page's turn in a stretch of the program's work, for the display backend.
    nextTask,
    // Main's start-up runs in a task of its own, apart from the steps before it.
    instantiateWasm(imports, receiveInstance) {
      program.then((module) => WebAssembly.instantiate(module, imports))
        .then(async (instance) => {
          await nextTask();
          receiveInstance(instance);
          // Main waits for the pictures, in a later task: the canvas takes its place first.
          loaded = true;
          fit();
        });
      return {};
    },
    // The program reads its pictures from Resources/ as on the desktop; the file
    // system keeps views of the inflated bytes rather than copies.
    preRun: [() => {
      Module.addRunDependency('pictures');
      pictures.then(async (files) => {
        Module.FS_createPath('/', 'Resources', true, true);
        for (const [name, bytes] of files) {
          Module.FS_createDataFile('/Resources', name, bytes, true, false, true);
        }
        await nextTask();
        Module.removeRunDependency('pictures');
      });
    }],
    // The program's exit status, always 0, for whoever watches the page.
    onExit(status) { document.body.dataset.exitStatus = status; },
  };
})();
