// The page's service worker: it keeps the page's few files so that the page
// starts without a network after one visit. The network comes first, so that
// a rebuilt page is always the one served while it is reachable; the kept
// copy answers only when it is not.
const kCache = "kalvo";
const kFiles = [
  "./",
  "index.html",
  "kalvo.wasm",
  "kalvo-icon.svg",
  "kalvo-192.png",
  "kalvo-512.png",
  "kalvo.webmanifest",
];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()),
  );
});

// The first visit's page is served from the network already; taking it over
// at once means its reload works offline too.
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

async function Answer(request) {
  const cache = await caches.open(kCache);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith(Answer(event.request));
});
