// The page installable and offline, in Debian's Chromium: after one visit the
// site's server can be gone and the page still loads from its service worker
// and plays; a new build (the cache named after the content anew) replaces the
// old files on the next visit; the manifest parses, the browser finds nothing
// missing to install it, its names are the caption, its theme the window's
// colour, and its icons are the form's icon enlarged by whole pixels.
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it } = require('node:test');
const { PNG } = require('pngjs');
const { launchBrowser } = require('./support/browser.js');
const { GamePage } = require('./support/game-page.js');
const { expectedScreen } = require('./support/replay.js');
const { serveSite } = require('./support/server.js');
const { ROOT, SITE } = require('./support/paths.js');

// A browser and a server of `root` for one test, both gone afterwards.
async function withSite(root, body) {
  const site = await serveSite(root);
  const browser = await launchBrowser();
  try {
    await body(site, browser.context);
  } finally {
    await browser.close();
    await site.close();
  }
}

// Opens the page and waits until its service worker controls it.
async function openKept(context, url) {
  const game = await GamePage.open(context, url);
  await game.until(() => navigator.serviceWorker.controller !== null);
  return game;
}

function cacheNames(game) {
  return game.status(() => caches.keys());
}

describe('the page offline', () => {
  it('loads and plays from its worker once the server is gone', { timeout: 60000 }, async () => {
    await withSite(SITE, async (site, context) => {
      const game = await openKept(context, site.url);
      await site.close();
      await game.page.reload();
      await game.started();
      await game.shows(expectedScreen(''));
      await game.page.keyboard.press('F9');
      await game.until(() => window.zorumiStatus.state().playing);
      assert.equal((await game.state()).stage, 1);
      await game.close();
    });
  });

  it('a new build replaces the old files on the next visit', { timeout: 60000 }, async () => {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'zorumi-site-'));
    try {
      fs.cpSync(SITE, copy, { recursive: true });
      await withSite(copy, async (site, context) => {
        const game = await openKept(context, site.url);
        const [before] = await cacheNames(game);

        // The next build: a changed page, and its worker written as the build writes it.
        const index = path.join(copy, 'index.html');
        fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
          .replace('<title></title>', '<title></title>\n<meta name="build" content="next">'));
        const worker = fs.readFileSync(path.join(copy, 'sw.js'), 'utf8');
        const files = worker.match(/const FILES = '([^']*)'/)[1];
        const made = spawnSync('cmake', [`-DSITE=${copy}`,
          `-DTEMPLATE=${path.join(ROOT, 'platform', 'web', 'page', 'sw.js')}`,
          `-DOUTPUT=${path.join(copy, 'sw.js')}`, `-DFILES=${files}`,
          '-P', path.join(ROOT, 'platform', 'web', 'ServiceWorker.cmake')], { encoding: 'utf8' });
        assert.equal(made.status, 0, made.stderr);

        // The visit that finds the new build: the new worker keeps its files and drops the old.
        await game.page.reload();
        await game.started();
        await game.untilRead(() => caches.keys(), (names) => names.length === 1 && names[0] !== before);
        // The visit after it: the new page.
        await game.page.reload();
        await game.started();
        assert.equal(await game.page.locator('meta[name="build"]').count(), 1);
        await game.close();
      });
    } finally {
      fs.rmSync(copy, { recursive: true, force: true });
    }
  });
});

// The picture `data` URL or PNG bytes as pixels.
function png(bytes) {
  return PNG.sync.read(bytes);
}

describe('the page installable', () => {
  it('has a manifest with the caption, the window colour and the form icon at 192 and 512 pixels',
    { timeout: 60000 }, async () => {
      await withSite(SITE, async (site, context) => {
        const game = await openKept(context, site.url);
        const cdp = await context.newCDPSession(game.page);
        const { url, errors } = await cdp.send('Page.getAppManifest');
        assert.deepEqual(errors, []);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);

        const manifest = await (await fetch(url)).json();
        const caption = await game.page.title();
        assert.equal(caption, 'ゾルミちゃんブロック');
        assert.deepEqual([manifest.name, manifest.short_name, manifest.display],
          [caption, caption, 'standalone']);
        // The window's colour, where the playfield shows nothing but the window.
        const played = expectedScreen('menu start\n');
        const i = (360 * played.width + 20) * 4;
        const green = '#' + [0, 1, 2].map((c) => played.data[i + c].toString(16).padStart(2, '0')).join('');
        assert.equal(manifest.theme_color, green);

        // The form's icon as the page shows it beside the caption.
        const favicon = await game.page.locator('link[rel="icon"]').getAttribute('href');
        const form = png(Buffer.from(favicon.split(',')[1], 'base64'));
        assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
        for (const icon of manifest.icons) {
          const side = Number(icon.sizes.split('x')[0]);
          const picture = png(Buffer.from(await (await fetch(new URL(icon.src, url))).arrayBuffer()));
          assert.deepEqual([picture.width, picture.height], [side, side]);
          const factor = side / form.width;
          for (let y = 0; y < side; y++) {
            for (let x = 0; x < side; x++) {
              const at = (y * side + x) * 4;
              const from = (Math.floor(y / factor) * form.width + Math.floor(x / factor)) * 4;
              const alpha = form.data[from + 3];
              const same = picture.data[at + 3] === alpha && (alpha === 0 ||
                [0, 1, 2].every((c) => picture.data[at + c] === form.data[from + c]));
              assert.ok(same, `${icon.src} differs from the form's icon at (${x}, ${y})`);
            }
          }
        }
        await game.close();
      });
    });
});
