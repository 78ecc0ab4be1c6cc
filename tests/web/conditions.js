// Zarp/2 in the browser under the conditions players meet: phones and tablets in both
// orientations, other pixel densities, fingers, storage that is full, missing, failing, damaged
// or silent, a new build, a network that hangs, two tabs, and what a host sends. One table: each
// row is a view (the browser context's options), what is done before the page loads, and the
// checks that play it.
'use strict';
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const crypto = require('crypto');
const zlib = require('zlib');
const { spawn } = require('child_process');
const { installScreenReader } = require('./screen');
const { headersFor } = require('./serve');
const { main, Game, check, SITE, START, WARNING_CHECK, WARNING_OK, OPTIONS_OK, ONE_PLAYER, LEVELS } = require('./scenarios');

const MAIN = 'Zarp/2';
const phone = (width, height, scale) => ({ viewport: { width, height }, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
const desktop = (scale) => ({ viewport: { width: 900, height: 700 }, deviceScaleFactor: scale });

// ---- What the page shows ---------------------------------------------------------------------

async function screenInfo(game) {
  return game.page.evaluate(() => {
    const s = Module.zarp2Page.screen();
    const r = document.getElementById('screen').getBoundingClientRect();
    return { width: s.width, height: s.height, scale: s.scale, smoothed: s.smoothed,
             box: { x: r.left, y: r.top, width: r.width, height: r.height },
             view: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
             dpr: window.devicePixelRatio };
  });
}


// Every one-pixel line of a window (pixels unlike their two equal neighbours across the line,
// like theirs along it) is to be seen in what the browser shows: some device pixel it covers keeps a quarter of its
// contrast. Where the picture is enlarged by whole pixels, the page must show the canvas pixel
// for pixel.
async function checkEveryLine(game, title) {
  // The view as the browser shows it, in device pixels; the canvas' part of it.
  const png = (await game.page.screenshot()).toString('base64');
  const result = await game.page.evaluate(async ([png, title]) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const view = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const image = { width: canvas.width, height: canvas.height };
    const copy = new OffscreenCanvas(image.width, image.height).getContext('2d');
    copy.drawImage(view, -Math.round(box.left * devicePixelRatio), -Math.round(box.top * devicePixelRatio));
    const shown = copy.getImageData(0, 0, image.width, image.height).data;
    const screen = Module.zarp2Page.screen();
    const kept = Module.zarp2Page.picture;
    const s = kept ? kept.scale : screen.scale, stride = kept ? kept.width : canvas.width;
    const drawn = kept ? kept.rgba : canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0;
    if (Math.abs(box.width * devicePixelRatio - canvas.width) > 0.5)
      return { error: 'shown ' + box.width * devicePixelRatio + ' device pixels wide for a canvas of ' + canvas.width };
    if (!kept) {
      for (let i = 0; i < shown.length; i += 4)
        if (Math.abs(shown[i] - drawn[i]) > 2 || Math.abs(shown[i + 1] - drawn[i + 1]) > 2 || Math.abs(shown[i + 2] - drawn[i + 2]) > 2) ++differing;
    }
    const at = (x, y) => { const i = (y * s * stride + x * s) * 4; return [drawn[i], drawn[i + 1], drawn[i + 2]]; };
    const seen = (x, y) => { const i = (y * image.width + x) * 4; return [shown[i], shown[i + 1], shown[i + 2]]; };
    const diff = (p, q) => Math.max(Math.abs(p[0] - q[0]), Math.abs(p[1] - q[1]), Math.abs(p[2] - q[2]));
    const kx = image.width / screen.width, ky = image.height / screen.height; // device pixels per logical pixel
    const w = Module.zarp2Page.windows.filter((v) => v.title === title).pop();
    let lines = 0;
    const lost = [];
    for (let y = w.y + 1; y < w.y + w.height - 1; ++y)
      for (let x = w.x + 1; x < w.x + w.width - 1; ++x) {
        const c = at(x, y);
        for (const [dx, dy] of [[0, 1], [1, 0]]) {
          const a = at(x - dx, y - dy), b = at(x + dx, y + dy);
          if (diff(a, b) !== 0 || diff(c, a) < 64) continue;
          // Within a line, not a dot or a line's end: it goes on both ways along its length.
          if (diff(at(x - dy, y - dx), c) !== 0 || diff(at(x + dy, y + dx), c) !== 0) continue;
          ++lines;
          let best = 0;
          for (let py = Math.floor(y * ky); py < Math.max(Math.floor(y * ky) + 1, Math.ceil((y + 1) * ky)); ++py)
            for (let px = Math.floor(x * kx); px < Math.max(Math.floor(x * kx) + 1, Math.ceil((x + 1) * kx)); ++px)
              if (px < image.width && py < image.height) best = Math.max(best, diff(seen(px, py), a) / diff(c, a));
          if (best < 0.25) lost.push([x, y, dx ? "column" : "row"]);
        }
      }
    return { lines, lost: lost.length, some: lost.slice(0, 4), differing };
  }, [png, title]);
  check(!result.error, result.error);
  check(result.lines > 200, 'too few one-pixel lines to probe in "' + title + '": ' + result.lines);
  check(result.lost === 0, result.lost + ' of ' + result.lines + ' one-pixel lines of "' + title + '" are not shown: ' + JSON.stringify(result.some));
  check(result.differing === 0, 'the page does not show the canvas pixel for pixel: ' + result.differing + ' pixels differ');
}

// Every shown window lies wholly on the screen, and the screen wholly in the view.
async function checkAllInView(game, what) {
  const info = await screenInfo(game);
  const b = info.box;
  check(b.x >= -0.5 && b.y >= -0.5 && b.x + b.width <= info.view.width + 0.5 && b.y + b.height <= info.view.height + 0.5,
        'the screen reaches out of the view ' + what + ': ' + JSON.stringify(info));
  for (const w of await game.screen('windows'))
    check(w.x >= 0 && w.y >= 0 && w.x + w.width <= info.width && w.y + w.height <= info.height,
          '"' + w.title + '" is not wholly on the screen ' + what + ': ' + JSON.stringify([w, info.width, info.height]));
}

// ---- Checks, each a step of a row ------------------------------------------------------------

// The screen's logical size and scale for this view; the main window's share of the view's width.
const scaled = (scale, { smoothed = false, mainShare = 0 } = {}) => async (game) => {
  const info = await screenInfo(game);
  check(info.scale === scale && info.smoothed === smoothed,
        'the screen is not at ' + scale + 'x' + (smoothed ? ', shrunk' : '') + ': ' + JSON.stringify(info));
  // Within a few logical pixels of the view, both ways (the page keeps to sizes the browser's
  // layout holds exactly).
  const perPixel = info.box.width / info.width;
  check(info.view.width - info.box.width < 8 * perPixel && info.view.height - info.box.height < 8 * perPixel,
        'the screen does not take the view\'s shape: ' + JSON.stringify(info));
  if (mainShare) {
    if (await game.screen('win', 'Warning')) await game.dismissWarning();
    const main = await game.screen('win', MAIN);
    const share = main.width * info.box.width / info.width / info.view.width;
    check(share >= mainShare, 'the main window takes ' + Math.round(share * 100) + '% of the view\'s width');
  }
};

// Pictures of the phone's view with the board, then with Player Options (the README shows them).
const photographed = async (game) => {
  const folder = process.env.ZARP2_ARTIFACTS || os.tmpdir();
  await game.waitForBoard(START, 'B', 'at the start');
  await game.page.screenshot({ path: path.join(folder, 'web-phone-board.png') });
  await game.page.keyboard.press('Alt+o');
  await game.waitForWindow('Player Options');
  await game.page.screenshot({ path: path.join(folder, 'web-phone-options.png') });
  await game.page.keyboard.press('Escape');
  await game.waitForClosed('Player Options');
};

// Every line of the warning, then of the main window with its menu bar and board.
const everyLine = async (game) => {
  await game.waitForWindow('Warning');
  await checkEveryLine(game, 'Warning');
  await game.dismissWarning();
  await game.waitForBoard(START, 'B', 'at the start');
  await checkEveryLine(game, MAIN);
};

// The warning, About and Player Options each wholly in view, and their OK reachable.
const dialogsInView = async (game) => {
  await game.waitForWindow('Warning');
  await checkAllInView(game, 'with the warning');
  await game.dismissWarning();
  await game.page.keyboard.press('F1');
  await game.waitForWindow('About...');
  await checkAllInView(game, 'with About');
  await game.page.keyboard.press('Enter');
  await game.waitForClosed('About...');
  await game.page.keyboard.press('Alt+o');
  await game.waitForWindow('Player Options');
  await checkAllInView(game, 'with Player Options');
  await tapControl(game, 'Player Options', OPTIONS_OK);
  await game.waitForClosed('Player Options');
};

// The view turns: the screen takes its new shape and every window stays in view.
const turned = async (game) => {
  await game.waitForWindow('Warning');
  const before = await screenInfo(game);
  await game.page.setViewportSize({ width: before.view.height, height: before.view.width });
  await game.waitUntil('the screen to turn', (w) => Module.zarp2Page.screen().width !== w && Module.zarp2Page.presents > 0, before.width);
  await game.waitForWindow('Warning');
  await checkAllInView(game, 'after turning');
  const after = await screenInfo(game);
  check((after.width > after.height) !== (before.width > before.height), 'the screen kept its shape: ' + JSON.stringify([before, after]));
};

async function tapControl(game, title, [x, y, width, height]) {
  await game.page.touchscreen.tap(...await game.pagePoint(...await game.screen('dialogPoint', title, x + width / 2, y + height / 2)));
}

// Fingers through the browser's own touch input: points in CSS pixels of the page.
async function touches(game) {
  const cdp = await game.page.context().newCDPSession(game.page);
  return (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}

// A second finger cancels the first finger's press, a pinch plays nothing, taps still play.
const fingers = async (game) => {
  const touch = await touches(game);
  await game.waitForWindow('Warning');
  const ok = await game.pagePoint(...await game.screen('dialogPoint', 'Warning', WARNING_OK[0] + 20, WARNING_OK[1] + 10));
  await touch('touchStart', [ok]);
  await game.page.waitForTimeout(400);
  await touch('touchStart', [ok, [ok[0] - 60, ok[1] - 40]]);
  await touch('touchEnd', []);
  await game.page.waitForTimeout(400);
  check(await game.screen('win', 'Warning'), 'a second finger let the first one click OK');
  await tapControl(game, 'Warning', WARNING_OK);
  await game.waitForClosed('Warning');
  await game.waitForBoard(START, 'B', 'at the start');
  await game.tapCell(0, 0);
  await game.tapCell(1, 1);
  const afterClone = ['B.....R', '.B.....', ...START.slice(2)];
  await game.waitForBoard(afterClone, 'R', 'after Blue\'s clone by taps');
  // Two fingers on Red's piece and on the cell two to its left, spread apart.
  const [from, to] = [await game.pagePoint(...await game.screen('cellPoint', 6, 0)),
                      await game.pagePoint(...await game.screen('cellPoint', 4, 0))];
  await touch('touchStart', [from]);
  await touch('touchStart', [from, to]);
  for (let step = 1; step <= 4; ++step) await touch('touchMove', [[from[0] + 4 * step, from[1]], [to[0] - 4 * step, to[1]]]);
  await touch('touchEnd', []);
  await game.page.waitForTimeout(400);
  await game.waitForBoard(afterClone, 'R', 'untouched by a pinch');
};

// A move by taps on a two-player board.
const tapsPlay = async (game) => {
  await game.waitForWindow('Warning');
  await tapControl(game, 'Warning', WARNING_OK);
  await game.waitForClosed('Warning');
  await game.tapCell(6, 6);
  await game.tapCell(5, 5);
  await game.waitForBoard([...START.slice(0, 5), '.....B.', 'R.....B'], 'R', 'after Blue\'s clone by taps');
};

// ---- Storage ---------------------------------------------------------------------------------

// Lines the page writes to the console that are the game's own.
function gameConsoleLines(game) {
  const lines = [];
  game.page.on('console', (m) => { if (/^Zarp\/2:/.test(m.text())) lines.push(m.text()); });
  return lines;
}

// Whatever the storage does, the game plays: the warning's OK (which saves), a move, Player
// Options (another save); the trouble is said once, on the status line and in one console line.
const playsOnAndSaysOnce = (pattern) => async (game) => {
  const lines = game.consoleLines;
  await game.waitForWindow('Warning');
  await game.clickControl('Warning', WARNING_CHECK);
  await game.clickControl('Warning', WARNING_OK);
  await game.waitForClosed('Warning');
  await game.waitForBoard(START, 'B', 'after the warning');
  await game.clickCell(0, 0);
  await game.clickCell(1, 1);
  await game.waitForBoard(['B.....R', '.B.....', ...START.slice(2)], 'R', 'after Blue\'s clone');
  await game.page.keyboard.press('Alt+o');
  await game.waitForWindow('Player Options');
  await game.clickControl('Player Options', ONE_PLAYER);
  await game.waitForMark('Player Options', ONE_PLAYER, true, 'One Player to take the mark');
  await game.clickControl('Player Options', OPTIONS_OK);
  await game.waitForClosed('Player Options');
  await readsProfileOnePlayer(game); // the choices of this visit hold
  const status = await game.page.locator('#status').textContent();
  check(lines.length === 1 && pattern.test(lines[0]), 'the game did not say it once in the console: ' + JSON.stringify(lines));
  check(status === lines[0].replace(/^Zarp\/2: /, ''), 'the status line does not say it: ' + JSON.stringify(status));
  // It lies over the screen's bottom: a click puts it away.
  await game.page.locator('#status').click();
  check(!(await game.page.locator('#status').isVisible()), 'a click does not put the status line away');
};

// Before the page loads: its storage refuses, or never answers, in one of these ways.
const storageTrouble = {
  full: async (game) => {
    const cdp = await game.page.context().newCDPSession(game.page);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: game.base.replace(/\/$/, ''), quotaSize: 1 });
  },
  missing: (game) => game.page.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  }),
  refusing: (game) => game.page.addInitScript(() => {
    IDBFactory.prototype.open = function () {
      const request = {};
      setTimeout(() => {
        request.error = new DOMException('refused', 'UnknownError');
        if (request.onerror) request.onerror(new Event('error'));
      }, 10);
      return request;
    };
  }),
  silent: (game) => game.page.addInitScript(() => { IDBFactory.prototype.open = () => ({}); }),
  // Reads answer; a write never completes.
  stuck: (game) => game.page.addInitScript(() => {
    const real = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (names, mode) {
      if (mode !== 'readwrite') return real.apply(this, arguments);
      return { objectStore: () => ({ put: () => ({}) }) };
    };
  }),
};

// Records put where the game keeps its settings, from another page of the site, before the game
// first runs there.
async function putRecords(game, database, version, store, records) {
  await game.page.goto(game.base + 'manifest.webmanifest');
  await game.page.evaluate(async ([database, version, store, records]) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open(database, version);
      request.onupgradeneeded = () => request.result.createObjectStore(store);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    await new Promise((resolve, reject) => {
      const t = db.transaction(store, 'readwrite');
      // A string is put as the bytes of a file, an object's text as the bytes of its contents.
      const bytes = (text) => new TextEncoder().encode(text);
      for (const [key, value] of records) {
        let record = value;
        if (typeof value === 'string') record = bytes(value);
        else if (value.text !== undefined) record = { timestamp: value.timestamp, mode: value.mode, contents: bytes(value.text) };
        t.objectStore(store).put(record, key);
      }
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
    });
    db.close();
  }, [database, version, store, records]);
}

const PROFILE = '[Options]\nNumber=1\nLevel=2\n[Preferences]\nDisable warning=1\n';

// A one-player game with the warning off: the profile above was read.
const readsProfile = async (game) => {
  await game.waitUntil('the board', () => window.zarp2Screen.game() !== null);
  await game.page.keyboard.press('Alt+o');
  await game.waitForWindow('Player Options');
  check(await game.screen('mark', 'Player Options', ONE_PLAYER) > 4, 'Number=1 was not read');
  check(await game.screen('mark', 'Player Options', LEVELS[2]) > 4, 'Level=2 was not read');
  check(!(await game.screen('windows')).some((w) => w.title === 'Warning'), 'the warning opened although disabled');
  await game.page.keyboard.press('Escape');
  await game.waitForClosed('Player Options');
};

// The damaged record is said once, the game plays, and its next save mends it: the next visit
// reads the new record and says nothing.
const damagedThenMended = async (game) => {
  await playsOnAndSaysOnce(/damaged/)(game);
  check(await game.saves() > 0, 'no save replaced the damaged record');
  game.consoleLines.length = 0;
  await game.reload();
  await game.waitUntil('the computer\'s game with no warning', () => window.zarp2Screen.game() !== null);
  await readsProfileOnePlayer(game);
  check(game.consoleLines.length === 0, 'the mended record is still reported: ' + JSON.stringify(game.consoleLines));
};
const readsProfileOnePlayer = async (game) => {
  await game.page.keyboard.press('Alt+o');
  await game.waitForWindow('Player Options');
  check(await game.screen('mark', 'Player Options', ONE_PLAYER) > 4, 'One Player was not kept');
  await game.page.keyboard.press('Escape');
  await game.waitForClosed('Player Options');
};

// ---- Builds, networks, hosts -----------------------------------------------------------------

async function siteKept(game) {
  await game.page.evaluate(() => navigator.serviceWorker.ready);
  await game.waitUntil('the site to be kept for offline use', async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('zarp2-'));
    if (names.length !== 1 || navigator.serviceWorker.controller === null) return null;
    return (await (await caches.open(names[0])).keys()).length >= 6 ? names[0] : null;
  });
  return game.page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('zarp2-')));
}

// A copy of the site as the next build would make it: another zarp2.js under its own hash, a
// page that names it, and a service worker of another build.
function nextBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zarp2-next-build-'));
  for (const f of fs.readdirSync(SITE)) if (!f.endsWith('.gz')) fs.copyFileSync(path.join(SITE, f), path.join(dir, f));
  const oldJs = fs.readdirSync(dir).find((f) => /^zarp2\.[0-9a-f]{12}\.js$/.test(f));
  const js = fs.readFileSync(path.join(dir, oldJs), 'utf8') + '\nModule.zarp2NextBuild = true;\n';
  const newJs = 'zarp2.' + crypto.createHash('sha256').update(js).digest('hex').slice(0, 12) + '.js';
  fs.writeFileSync(path.join(dir, newJs), js);
  fs.unlinkSync(path.join(dir, oldJs));
  const edit = (file, change) => fs.writeFileSync(path.join(dir, file), change(fs.readFileSync(path.join(dir, file), 'utf8')));
  edit('index.html', (t) => t.split(oldJs).join(newJs));
  edit('service-worker.js', (t) => t.split(oldJs).join(newJs).replace(/^const BUILD = '[^']*';/m, "const BUILD = 'nextbuild000';"));
  fs.writeFileSync(path.join(dir, 'index.html.gz'), zlib.gzipSync(fs.readFileSync(path.join(dir, 'index.html'))));
  return dir;
}

// The next build is what the next load runs, whole, and what is kept for offline use.
const newBuild = async (game) => {
  const before = await siteKept(game);
  const next = nextBuild();
  try {
    game.server.site = next;
    await game.reload();
    check(await game.page.evaluate(() => Module.zarp2NextBuild === true), 'the load after an update did not run the new build');
    await game.waitUntil('the new build to be kept alone', async () => {
      const names = (await caches.keys()).filter((n) => n.startsWith('zarp2-'));
      return names.length === 1 && names[0] === 'zarp2-nextbuild000';
    }, null, () => caches.keys());
    await game.page.context().setOffline(true);
    await game.reload();
    check(await game.page.evaluate(() => Module.zarp2NextBuild === true), 'offline, the old build came back');
    await game.dismissWarning();
    await game.waitForBoard(START, 'B', 'offline, in the new build');
    check(before[0] !== 'zarp2-nextbuild000', 'the first build was already the next one');
  } finally {
    await game.page.context().setOffline(false);
    game.server.site = SITE;
    fs.rmSync(next, { recursive: true, force: true });
  }
};

// The server stops answering: the kept game still starts (the page waits for the network only
// a moment).
const hangingNetwork = async (game) => {
  await siteKept(game);
  game.server.hanging = true;
  try {
    const started = Date.now();
    await game.page.reload({ waitUntil: 'commit' });
    await game.waitUntil('the kept game to start on a network that hangs',
                         () => typeof Module !== 'undefined' && Module.zarp2Page && Module.zarp2Page.presents > 0);
    console.log('    the kept game showed its first picture %d ms after the reload began', Date.now() - started);
    await game.dismissWarning();
    await game.waitForBoard(START, 'B', 'on a network that hangs');
  } finally {
    game.server.hanging = false;
  }
};

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// scripts/serve-web.sh's server sends what the test server sends, which is what a host should.
const hostHeaders = async () => {
  const port = process.env.ZARP2_WEB_PORT ? Number(process.env.ZARP2_WEB_PORT) + 1 : await freePort();
  const server = spawn('python3', [path.join(__dirname, '../../scripts/serve_web.py'), String(port), SITE], { stdio: 'ignore' });
  try {
    const files = fs.readdirSync(SITE).filter((f) => !f.endsWith('.gz'));
    const wasm = files.find((f) => /^zarp2\.[0-9a-f]{12}\.wasm$/.test(f));
    check(wasm && files.some((f) => /^zarp2\.[0-9a-f]{12}\.js$/.test(f)), 'the build\'s files carry no hash: ' + files.join(' '));
    let response = null;
    for (let i = 0; i < 100 && !response; ++i) {
      response = await fetch('http://127.0.0.1:' + port + '/', { method: 'HEAD' }).catch(() => null);
      if (!response) await new Promise((r) => setTimeout(r, 50));
    }
    check(response, 'serve_web.py did not answer on port ' + port);
    for (const [file, name] of [['/', 'index.html'], ['/' + wasm, wasm], ['/service-worker.js', 'service-worker.js'], ['/icon-512.png', 'icon-512.png']]) {
      const got = await fetch('http://127.0.0.1:' + port + file, { headers: { 'Accept-Encoding': 'gzip' } });
      const body = Buffer.from(await got.arrayBuffer()); // fetch takes the compression off
      const want = headersFor(name, fs.existsSync(path.join(SITE, name + '.gz')));
      for (const header of ['Content-Type', 'Cache-Control', 'Content-Encoding'])
        check((got.headers.get(header) || undefined) === want[header],
              file + ': ' + header + ' is ' + got.headers.get(header) + ', not ' + want[header]);
      check(body.equals(fs.readFileSync(path.join(SITE, name))), file + ' is not the site\'s file');
    }
    check(headersFor(wasm, true)['Content-Encoding'] === 'gzip' && /immutable/.test(headersFor(wasm, false)['Cache-Control']) &&
          headersFor('index.html', false)['Cache-Control'] === 'no-cache', 'the headers a host should send are not these');
  } finally {
    server.kill();
  }
};

// The page as a home-screen app: its manifest and icons, and a page without JavaScript says why.
const installable = async (game) => {
  const found = await game.page.evaluate(async () => {
    const link = (rel) => document.querySelector('link[rel="' + rel + '"]');
    const manifest = await (await fetch(link('manifest').href)).json();
    const sizes = [];
    for (const icon of [...manifest.icons, { src: link('apple-touch-icon').getAttribute('href'), sizes: 'touch' }]) {
      const image = await createImageBitmap(await (await fetch(icon.src)).blob());
      sizes.push(icon.sizes + '=' + image.width + 'x' + image.height);
    }
    return { manifest, sizes, theme: document.querySelector('meta[name="theme-color"]').content };
  });
  check(found.manifest.display === 'standalone' && found.manifest.name === 'Zarp/2' && found.manifest.theme_color === found.theme,
        'the manifest is not a standalone app\'s: ' + JSON.stringify(found));
  check(found.sizes.join() === '192x192=192x192,512x512=512x512,touch=192x192', 'the icons are not of their sizes: ' + found.sizes);
  const context = await game.page.context().browser().newContext({ javaScriptEnabled: false });
  try {
    const page = await context.newPage();
    await page.goto(game.base);
    const seen = await page.evaluate(() => document.body.innerText);
    check(/allow JavaScript/.test(seen) && !/Loading the game/.test(seen), 'without JavaScript the page says: ' + seen.slice(0, 200));
  } finally {
    await context.close();
  }
};

// ---- Two tabs ------------------------------------------------------------------------------

// Tab A says OK to the warning; tab B turns the warning off; tab A then saves Player Options.
// Neither loses the other's choice, as two copies of the desktop program keep each other's.
const twoTabs = async (a) => {
  await a.dismissWarning();
  const page = await a.page.context().newPage();
  await page.addInitScript(installScreenReader);
  const b = new Game(page, a.base);
  try {
    await b.open();
    await b.waitForWindow('Warning');
    await b.clickControl('Warning', WARNING_CHECK);
    await b.waitForMark('Warning', WARNING_CHECK, true, 'the check mark of "Disable Warning"');
    const before = await b.saves();
    await b.clickControl('Warning', WARNING_OK);
    await b.waitForSave(before);
    await a.page.bringToFront();
    await a.page.keyboard.press('Alt+o');
    await a.waitForWindow('Player Options');
    await a.clickControl('Player Options', ONE_PLAYER);
    await a.waitForMark('Player Options', ONE_PLAYER, true, 'One Player to take the mark');
    const aBefore = await a.saves();
    await a.clickControl('Player Options', OPTIONS_OK);
    await a.waitForSave(aBefore);
  } finally {
    await page.close();
  }
  await a.reload();
  await a.waitUntil('a game with no warning', () => window.zarp2Screen.game() !== null);
  await readsProfileOnePlayer(a);
  check(!(await a.screen('windows')).some((w) => w.title === 'Warning'), 'tab B\'s "Disable Warning" was lost');
};

// ---- The table -------------------------------------------------------------------------------

const DAMAGED_RECORD = { timestamp: 'not a date', contents: 42 };
const ROWS = [
  // name, view, before the page loads, checks
  ['phone portrait 390 x 844 at 3x: every line', phone(390, 844, 3), null, [everyLine, scaled(2, { mainShare: 0.9 }), photographed]],
  ['phone portrait 360 x 640 at 2x, shrunk: every line', phone(360, 640, 2), null, [scaled(2, { smoothed: true }), everyLine]],
  ['phone portrait 360 x 640 at 1x, shrunk: every line', phone(360, 640, 1), null, [scaled(1, { smoothed: true }), everyLine]],
  ['phone landscape 844 x 390 at 3x: dialogs in view', phone(844, 390, 3), null, [scaled(2), dialogsInView]],
  ['phone landscape 640 x 360 at 1x, shrunk: dialogs in view', phone(640, 360, 1), null, [scaled(1, { smoothed: true }), dialogsInView]],
  ['phone turned from portrait to landscape', phone(390, 844, 3), null, [turned, dialogsInView]],
  ['tablet 768 x 1024 at 2x, by taps', phone(768, 1024, 2), null, [scaled(2), tapsPlay]],
  ['tablet landscape 1024 x 768 at 2x: every line', phone(1024, 768, 2), null, [scaled(3), everyLine]],
  ['desktop at 1.25x (or zoomed to 125%), shrunk', desktop(1.25), null, [scaled(2, { smoothed: true }), everyLine]],
  ['desktop at 1.5x', desktop(1.5), null, [scaled(2), everyLine]],
  ['desktop at 1.75x', desktop(1.75), null, [scaled(2), everyLine]],
  ['desktop at 2x', desktop(2), null, [scaled(3), everyLine]],
  ['desktop at 3x', desktop(3), null, [scaled(4), everyLine]],
  ['fingers on a phone: a second finger, a pinch, taps', phone(390, 844, 3), null, [fingers]],
  ['storage full', desktop(1), storageTrouble.full, [playsOnAndSaysOnce(/full/)]],
  ['no IndexedDB', desktop(1), storageTrouble.missing, [playsOnAndSaysOnce(/no storage/)]],
  ['IndexedDB that fails to open', desktop(1), storageTrouble.refusing, [playsOnAndSaysOnce(/refused/)]],
  ['IndexedDB that never opens', desktop(1), storageTrouble.silent, [playsOnAndSaysOnce(/did not answer/)]],
  ['a write that never completes', desktop(1), storageTrouble.stuck, [playsOnAndSaysOnce(/did not answer/)]],
  ['a damaged record', desktop(1), (game) => putRecords(game, 'zarp2', 1, 'files', [['zarp2.ini', DAMAGED_RECORD], [7, 'not a file of ours']]),
   [damagedThenMended]],
  ['an entry of the old layout whose timestamp is no date', desktop(1),
   (game) => putRecords(game, '/zarp2', 21, 'FILE_DATA', [['/zarp2/zarp2.ini', { timestamp: 'banana', mode: 0o100644, text: PROFILE }]]),
   [readsProfile]],
  ['a new build replaces the old one', desktop(1), null, [newBuild]],
  ['a network that hangs', desktop(1), null, [hangingNetwork]],
  ['two tabs saving', desktop(1), null, [twoTabs]],
  ['installable, and without JavaScript', desktop(1), null, [installable]],
  ['what the host sends', desktop(1), 'no page', [hostHeaders]],
];

const table = {};
for (const [name, view, before, checks] of ROWS) {
  table[name] = {
    options: Object.assign({ before: true }, view),
    fn: async (game) => {
      if (before === 'no page') { for (const c of checks) await c(game); return; }
      game.consoleLines = gameConsoleLines(game);
      if (before) await before(game);
      await game.open();
      for (const c of checks) await c(game);
    },
  };
}

main(table, process.argv[2]).catch((e) => { console.error(e); process.exit(1); });
