// Keeps one build of the site so that the game also starts without a network. The build's own
// files carry their contents' hash in their names, so a page always runs files of one build;
// this list and the cache's name are the build's, written in by the build script, so a new
// build installs a new worker, which keeps its files and drops the old build's.
const BUILD = 'development';
const FILES = ['./', 'index.html', 'page.css', 'page.js', 'a11y.js', 'zarp2.js', 'zarp2.wasm', 'icon.png'];
const CACHE = 'zarp2-' + BUILD;
// A page that does not come within this time is taken from the cache.
const NETWORK_PATIENCE_MS = 1500;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: the files of this build, not what an old header kept.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('zarp2-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page itself from the network while it answers in time (a new build is used at the next
// load), else from the cache; every other file from the cache first, as its name says what it
// holds.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(pageFromNetworkOrCache(request));
    return;
  }
  event.respondWith(caches.match(request, { ignoreSearch: true })
    .then((kept) => kept || fetch(request)));
});

function pageFromNetworkOrCache(request) {
  const kept = () => caches.open(CACHE).then((cache) => cache.match('index.html'));
  const network = fetch(request, { cache: 'no-cache' });
  let timer;
  const late = new Promise((resolve) => { timer = setTimeout(resolve, NETWORK_PATIENCE_MS); });
  return Promise.race([network.then((response) => (response.ok ? response : null), () => null), late.then(() => null)])
    .then((response) => {
      clearTimeout(timer);
      if (response) return response;
      return kept().then((copy) => copy || network);
    });
}
