// The page's service worker: keeps this build's files for offline play. The cache is named after
// the build's contents, so a new build installs beside the old one and then removes it.
const CACHE = 'hexgrove-@HEXGROVE_BUILD_VERSION@';
const FILES = ['./', @HEXGROVE_CACHED_FILES@];

self.addEventListener('install', (event) => {
  // Fetched past the HTTP cache, so the new cache never holds an older build's file.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('hexgrove-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, {ignoreSearch: true}))
    .then((cached) => cached || fetch(event.request)));
});
