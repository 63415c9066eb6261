// SPDX-License-Identifier: GPL-3.0-or-later
// Put first in the page by the test server where the browser's driver cannot read its console (WebKit's WebDriver):
// what the page writes there and its exceptions, kept for the driver to take.
'use strict';
window.nombrillonConsole = [];
for (const sorte of ['log', 'info', 'warn', 'error', 'debug']) {
  const originale = console[sorte].bind(console);
  console[sorte] = (...valeurs) => {
    window.nombrillonConsole.push([sorte === 'warn' ? 'warning' : sorte, valeurs.map(String).join(' ')]);
    originale(...valeurs);
  };
}
window.addEventListener('error', (e) => window.nombrillonConsole.push(['exception', String(e.error ?? e.message)]));
window.addEventListener('unhandledrejection', (e) => window.nombrillonConsole.push(['exception', String(e.reason)]));
