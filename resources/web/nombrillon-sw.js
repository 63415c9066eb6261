// SPDX-License-Identifier: GPL-3.0-or-later
// The page's service worker: after a first visit the page opens with no network at all, on a Chromebook, a tablet or
// a computer that has lost its connection. Each version keeps its files in a cache of its own, filled whole before
// it is used, and the page names its files with its version: a visit runs one version, never a mix of two.
'use strict';

const VERSION = '@VERSION@';
const CACHE = `nombrillon-${VERSION}`;
const PAGE = 'nombrillon.html';
const FICHIERS = [PAGE, @FICHIERS@];

self.addEventListener('install', (evenement) => {
  evenement.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The page revalidated, the files named by their version straight from the browser's cache when it has them.
    await cache.addAll(FICHIERS.map((f) => new Request(f, {cache: f === PAGE ? 'no-cache' : 'default'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (evenement) => {
  evenement.waitUntil((async () => {
    for (const nom of await caches.keys()) {
      if (nom.startsWith('nombrillon-') && nom !== CACHE)
        await caches.delete(nom);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (evenement) => {
  const requete = evenement.request;
  if (requete.method !== 'GET')
    return;
  if (requete.mode === 'navigate') {
    // The page from the network while there is one, so that a new version runs at the next visit; without one, this
    // version's page, whatever its address says after the "?".
    evenement.respondWith(fetch(requete).catch(async () => {
      const gardee = await (await caches.open(CACHE)).match(PAGE);
      return gardee ?? Response.error();
    }));
    return;
  }
  evenement.respondWith((async () => (await (await caches.open(CACHE)).match(requete)) ?? fetch(requete))());
});
