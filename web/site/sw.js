// Keeps the page's files for use without a network: each answer from the
// server is kept, and when the server cannot be reached the kept answer is
// given. Nothing of the user's passes through here.
const CACHE = 'ombrik-pascal-v1';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    const examples = await (await fetch('examples.json')).json();
    const files = (await (await fetch('files.json')).json())
      .concat(examples.flatMap((e) => [e.file, e.input].filter(Boolean).map((f) => `examples/${f}`)));
    await cache.addAll(files);
  }).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const answer = await fetch(event.request);
      if (answer.ok) cache.put(event.request, answer.clone());
      return answer;
    } catch (error) {
      const kept = await cache.match(event.request, { ignoreSearch: true });
      if (kept) return kept;
      throw error;
    }
  })());
});
