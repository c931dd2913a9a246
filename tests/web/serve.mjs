// A static server for the built site and the expected frames, on 127.0.0.1 and a port
// the system picks, so that tests running side by side never collide.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

// WebAssembly.instantiateStreaming refuses a .wasm served under any other type.
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

// Serves `roots`, a map from URL prefix ('/', '/expected/', '/tools/tirvane/') to
// folder, looked up at each request, so a test may point a prefix at another folder;
// resolves to the server and its origin.
export function serve(roots) {
  const prefixes = Object.keys(roots).sort((a, b) => b.length - a.length);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const prefix = prefixes.find((p) => url.pathname.startsWith(p));
    const name = url.pathname.endsWith('/') ? `${url.pathname}index.html` : url.pathname;
    const file = prefix === undefined ? undefined
      : path.join(roots[prefix], decodeURIComponent(name.slice(prefix.length)));
    // No way out of the served folders.
    if (file === undefined || !file.startsWith(path.resolve(roots[prefix])) ||
        !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Content-Length': fs.statSync(file).size,
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, origin: `http://127.0.0.1:${server.address().port}` });
    });
  });
}
