// The service worker: keeps one build of the site in a cache named by the build's
// version, so that the site opens with the network cut. The build (web/make_site.py)
// writes the version and the list of files; the page asks for its program and pictures
// under its own version, so a page and its files always come from one build.
const version = '@VERSION@';
const files = @FILES@;
// Another copy of the site, under another path of the same host, keeps caches of its own.
const cachePrefix = `tirvane ${self.registration.scope} `;
const cacheName = cachePrefix + version;

self.addEventListener('install', (event) => {
  // From the server, not the browser's HTTP cache, which may still hold an older page.
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })))));
});

// A new build's worker only takes over once no page of the old one is open, so the
// old build's files stay until then. The request for the page itself then starts as the
// worker does, not once it has started.
self.addEventListener('activate', (event) => {
  event.waitUntil(Promise.all([
    self.registration.navigationPreload?.enable(),
    caches.keys().then((names) => Promise.all(names
      .filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
      .map((name) => caches.delete(name)))),
  ]));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') {
    return;
  }
  if (request.mode === 'navigate') {
    // The page from the server whenever it answers, so that the visit after a new build
    // runs it; with the network cut, this build's page.
    event.respondWith(Promise.resolve(event.preloadResponse)
      .then((preloaded) => preloaded ?? fetch(request))
      .catch(() => caches.open(cacheName).then((cache) => cache.match('./'))));
    return;
  }
  event.respondWith(caches.open(cacheName).then((cache) => cache.match(request))
    .then((cached) => cached ?? fetch(request)));
});
