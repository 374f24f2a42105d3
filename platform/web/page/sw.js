// The page's service worker: keeps every file of this build in a cache named
// after the build's content, and serves the page from it, so that after one
// visit the page loads and plays with no network. A new build is a new worker
// with a new cache: it fills that cache, takes over and drops the older ones.
// The build writes the cache's name and the site's files in below.
'use strict';

const PREFIX = 'zorumi-block-';
const CACHE = '@ZB_CACHE_NAME@';
const FILES = '@ZB_SITE_FILES@'.split(' ');

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's own cache: the files as the server has them now.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page itself for a visit to the site's folder or its index.
function pageFor(url) {
  const scope = new URL(self.registration.scope);
  const inside = url.pathname === scope.pathname || url.pathname === `${scope.pathname}index.html`;
  return inside ? 'index.html' : null;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const key = request.mode === 'navigate' ? pageFor(url) : request;
  if (key === null) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(key, { ignoreSearch: true });
    return kept ?? fetch(request);
  })());
});
