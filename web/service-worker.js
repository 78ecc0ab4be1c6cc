// Keeps the site's few files so the game also starts without a network. Every file is fetched
// from the network first while it is reachable, so a new build replaces the kept copy.
const CACHE = 'zarp2-site';
const FILES = ['./', 'index.html', 'page.css', 'page.js', 'a11y.js', 'zarp2.js', 'zarp2.wasm', 'icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true })));
});
