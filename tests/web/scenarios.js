// Zarp/2 in a real browser: Debian's Chromium, driven by playwright-core, plays the site in
// build-web/site/ served from localhost, and pixel probes on the canvas check what it shows.
'use strict';
const { chromium } = require('playwright-core');
const { installScreenReader } = require('./screen');
const { serveSite } = require('./serve');
const path = require('path');

const SITE = path.resolve(process.env.ZARP2_SITE || path.join(__dirname, '../../build-web/site'));
const CHROMIUM = process.env.ZARP2_CHROMIUM || '/usr/bin/chromium';
const START = ['B.....R', '.......', '.......', '.......', '.......', '.......', 'R.....B'];

// Dialog layouts in dialog units (x, y, width, height) from the dialog's lower-left corner, as
// the templates give them: read from the game_tables.json that the build writes beside the site.
const TABLES = JSON.parse(require('fs').readFileSync(
  process.env.ZARP2_GAME_TABLES || path.join(SITE, '../game_tables.json'), 'utf8'));
function dialogLayout(idName) {
  const dialog = TABLES.dialogs.find((d) => d.id === TABLES.ids[idName]);
  return (key) => {
    const id = typeof key === 'number' ? key : TABLES.ids[key];
    const found = dialog.controls.filter((c) => c.id === id);
    if (found.length !== 1) throw new Error(`${dialog.title} has ${found.length} controls ${key}`);
    return [found[0].x, found[0].y, found[0].cx, found[0].cy];
  };
}
const warning = dialogLayout('IDD_WARNING');
const options = dialogLayout('IDD_OPTIONS');
const WARNING_CHECK = warning('IDC_DISABLE_WARNING');
const WARNING_OK = warning('DID_OK');
const OPTIONS_OK = options('DID_OK');
const RED_FIRST = options('IDC_RED_FIRST');
const TWO_PLAYERS = options('IDC_TWO_PLAYERS');
const ONE_PLAYER = options('IDC_ONE_PLAYER');
const LEVELS = TABLES.strengths.map((s) => options(s.controlId));
const IMPOSSIBLE = LEVELS[LEVELS.length - 1];
const ABOUT_TITLE_LINE = dialogLayout('IDD_ABOUT')(101); // the "Zarp/2 v1.02" line
const SPLASH_PICTURE = dialogLayout('IDD_SPLASH')(101);  // its one picture

class Failure extends Error {}
function check(condition, message) { if (!condition) throw new Failure(message); }

// A game in one browser page; storage lives as long as its context.
class Game {
  constructor(page, base) { this.page = page; this.base = base; }

  async open() {
    await this.page.goto(this.base);
    await this.waitForStart('the page to start the game');
  }

  async reload() {
    await this.page.reload();
    await this.waitForStart('the page to start the game again');
  }

  async waitForStart(what) {
    await this.waitUntil(what, () => Module.zarp2Page && Module.zarp2Page.presents > 0);
  }

  // Polls a condition in the page (a function and its argument) until it holds.
  async waitUntil(what, fn, arg, lastSeen) {
    for (let i = 0; i < 600; ++i) {
      const value = await this.page.evaluate(fn, arg);
      if (value) return value;
      await this.page.waitForTimeout(50);
    }
    const seen = lastSeen ? await this.page.evaluate(lastSeen) : '';
    throw new Failure('waited in vain for ' + what + (seen ? '; seen: ' + JSON.stringify(seen) : ''));
  }

  screen(name, ...args) {
    return this.page.evaluate(([n, a]) => window.zarp2Screen[n](...a), [name, args]);
  }

  // A logical point of the game's screen in page coordinates, wherever the page shows the canvas.
  async pagePoint(x, y) {
    const box = await this.page.locator('#screen').boundingBox();
    const perPixel = box.width / (await this.page.evaluate(() => Module.zarp2Page.screen().width));
    return [box.x + (x + 0.5) * perPixel, box.y + (y + 0.5) * perPixel];
  }
  async click(x, y) { await this.page.mouse.click(...await this.pagePoint(x, y)); }
  async tapCell(column, row) {
    await this.page.touchscreen.tap(...await this.pagePoint(...await this.screen('cellPoint', column, row)));
  }
  async clickCell(column, row) { await this.click(...await this.screen('cellPoint', column, row)); }
  async clickControl(title, [x, y, width, height]) {
    await this.click(...await this.screen('dialogPoint', title, x + width / 2, y + height / 2));
  }

  async waitForWindow(title) {
    await this.waitUntil('the window "' + title + '" to be drawn', (t) => window.zarp2Screen.faceDrawn(t), title,
                         () => window.zarp2Screen.windows());
  }
  async waitForClosed(title) {
    await this.waitUntil('"' + title + '" to close', (t) => !window.zarp2Screen.win(t), title);
  }
  async waitForBoard(board, turn, what) {
    await this.waitUntil('the board ' + what, ([b, t]) => {
      const g = window.zarp2Screen.game();
      return g && g.board.join('/') === b.join('/') && (t === null || g.turn === t);
    }, [board, turn], () => window.zarp2Screen.game());
  }
  async waitForMark(title, control, present, what) {
    await this.waitUntil(what, ([t, c, p]) => (window.zarp2Screen.mark(t, c) > 4) === p, [title, control, present]);
  }
  // Waits until the settings written so far are in the browser's persistent storage.
  async waitForSave(before) {
    await this.waitUntil('the settings to reach the browser\'s storage', (n) => Module.zarp2Storage.saves > n, before);
  }
  async saves() { return this.page.evaluate(() => Module.zarp2Storage.saves); }

  async dismissWarning() {
    await this.waitForWindow('Warning');
    await this.page.keyboard.press('Enter');
    await this.waitForClosed('Warning');
  }
}

const scenarios = {};
function scenario(name, options, fn) { scenarios[name] = { options, fn }; }

scenario('splash then warning', {}, async (game) => {
  await game.waitUntil('the splash picture', (area) => {
    const w = window.zarp2Screen.win('');
    if (!w) return false;
    const [x, y, width, height] = area;
    const left = w.x + 2 * x, top = w.y + w.height - 2 * (y + height);
    const n = (c, s) => window.zarp2Screen.count(left, top, 2 * width, 2 * height, c, s);
    return n([192, 192, 192], 8) > width * height && n([255, 0, 0], 40) > 500 && n([0, 0, 255], 60) > 200;
  }, SPLASH_PICTURE, () => window.zarp2Screen.windows());
  const duringSplash = await game.screen('windows');
  check(duringSplash.length === 1, 'other windows are shown with the splash: ' + JSON.stringify(duringSplash));
  await game.waitForWindow('Warning');
  const titles = (await game.screen('windows')).map((w) => w.title);
  check(titles.length === 1 && titles[0] === 'Warning', 'the warning is not alone: ' + JSON.stringify(titles));
  // The focus is on OK, and the canvas has the keyboard without a click.
  await game.page.keyboard.press('Enter');
  await game.waitForClosed('Warning');
  await game.waitForBoard(START, 'B', 'at the start');
});

scenario('the warning\'s check box is kept over a reload', {}, async (game) => {
  await game.waitForWindow('Warning');
  await game.clickControl('Warning', WARNING_CHECK);
  await game.waitForMark('Warning', WARNING_CHECK, true, 'the check mark of "Disable Warning"');
  const before = await game.saves();
  await game.clickControl('Warning', WARNING_OK);
  await game.waitForBoard(START, 'B', 'after the warning');
  await game.waitForSave(before);
  await game.reload();
  await game.waitForBoard(START, 'B', 'after the reload');
  const titles = (await game.screen('windows')).map((w) => w.title);
  check(!titles.includes('Warning'), 'the warning opened again although it was disabled');
});

scenario('a two-player move by clicks', {}, async (game) => {
  await game.dismissWarning();
  await game.waitForBoard(START, 'B', 'at the start');
  await game.clickCell(0, 0);
  await game.waitForBoard(['b.....R', ...START.slice(1)], 'B', 'with Blue\'s piece selected');
  await game.clickCell(1, 1);
  await game.waitForBoard(['B.....R', '.B.....', ...START.slice(2)], 'R', 'after Blue\'s clone');
  await game.clickCell(6, 6 - 6); // Red's top-right piece jumps two cells to the left
  await game.clickCell(4, 0);
  await game.waitForBoard(['B...R..', '.B.....', ...START.slice(2)], 'B', 'after Red\'s jump');
});

// Player Options by the mouse: one player against "Impossible".
async function chooseOnePlayerImpossible(game) {
  await game.page.keyboard.press('Alt+o');
  await game.waitForWindow('Player Options');
  await game.clickControl('Player Options', ONE_PLAYER);
  await game.waitForMark('Player Options', ONE_PLAYER, true, 'One Player to take the mark');
  await game.clickControl('Player Options', IMPOSSIBLE);
  await game.waitForMark('Player Options', IMPOSSIBLE, true, 'Impossible to take the mark');
  await game.clickControl('Player Options', OPTIONS_OK);
  await game.waitForClosed('Player Options');
}

scenario('a one-player game where the computer answers', {}, async (game) => {
  await game.dismissWarning();
  await game.waitForBoard(START, 'B', 'at the start');
  await chooseOnePlayerImpossible(game);
  await game.page.evaluate(() => window.zarp2Screen.recordFrames());
  await game.clickCell(0, 0);
  await game.waitForBoard(['b.....R', ...START.slice(1)], 'B', 'with Blue\'s piece selected');
  const clicked = await game.page.evaluate(() => performance.now());
  await game.clickCell(1, 1);
  await game.waitUntil('the computer\'s answer', () => {
    const g = window.zarp2Screen.game();
    const all = g.board.join('');
    return g.turn === 'B' && (all.match(/R/g) || []).length >= 3 && (all.match(/B/g) || []).length >= 2;
  }, null, () => window.zarp2Screen.game());
  const frames = await game.page.evaluate(() => window.zarp2Screen.frames);
  const blueAlone = frames.findIndex((f) => f.blue === 3 && f.red === 2);
  const answered = frames.findIndex((f) => f.red >= 3);
  check(blueAlone >= 0, 'no picture showed Blue\'s move before the computer answered: ' + JSON.stringify(frames));
  check(answered > blueAlone, 'the computer\'s answer came before the picture of Blue\'s move');
  console.log('    "Impossible" answered %d ms after the click (Blue\'s move shown after %d ms)',
              Math.round(frames[answered].at - clicked), Math.round(frames[blueAlone].at - clicked));
});

scenario('Player Options by keyboard, saved over a reload', {}, async (game) => {
  await game.dismissWarning();
  await game.waitForBoard(START, 'B', 'at the start');
  const press = async (...keys) => { for (const k of keys) await game.page.keyboard.press(k); };
  await press('Alt+o');
  await game.waitForWindow('Player Options');
  check(await game.screen('mark', 'Player Options', TWO_PLAYERS) > 4, 'a new profile is not a two-player game');
  check(await game.screen('mark', 'Player Options', LEVELS[0]) > 4, 'a new profile is not "Beginner"');
  // Tab walks Red first, OK, Cancel, Two Players, One Player, then the levels from Impossible.
  await press('Space'); // "Red makes first move", which has the focus first
  await game.waitForMark('Player Options', RED_FIRST, true, 'the mark of "Red makes first move"');
  await press('Tab', 'Tab', 'Tab', 'Tab', 'Space');
  await game.waitForMark('Player Options', ONE_PLAYER, true, 'One Player to take the mark');
  await press('Tab', 'Tab', 'Space');
  await game.waitForMark('Player Options', LEVELS[2], true, 'Expert to take the mark');
  const before = await game.saves();
  await press('Enter');
  await game.waitForClosed('Player Options');
  await game.waitForSave(before);
  await game.reload();
  await game.dismissWarning();
  // Red moves first in a one-player game: the computer has moved by the time the board shows.
  await game.waitUntil('the computer\'s first move', () => {
    const g = window.zarp2Screen.game();
    const all = g ? g.board.join('') : '';
    return g && g.turn === 'B' && (all.match(/R/g) || []).length === 3 && (all.match(/B/g) || []).length === 2;
  }, null, () => window.zarp2Screen.game());
  await press('Alt+o');
  await game.waitForWindow('Player Options');
  check(await game.screen('mark', 'Player Options', ONE_PLAYER) > 4, 'One Player was not kept over the reload');
  check(await game.screen('mark', 'Player Options', LEVELS[2]) > 4, 'Expert was not kept over the reload');
  check(await game.screen('mark', 'Player Options', RED_FIRST) > 4, '"Red makes first move" was not kept');
  await press('Escape');
  await game.waitForClosed('Player Options');
});

scenario('About', {}, async (game) => {
  await game.dismissWarning();
  await game.waitForBoard(START, 'B', 'at the start');
  await game.page.keyboard.press('F1');
  await game.waitForWindow('About...');
  check(await game.screen('countIn', 'About...', ABOUT_TITLE_LINE, [0, 0, 0], 60) > 40, 'the About box shows no title line');
  // Moved by its title bar, off the main window: the board shows again where it was covered.
  const before = await game.screen('win', 'About...');
  const box = await game.page.locator('#screen').boundingBox();
  const perPixel = box.width / (await game.page.evaluate(() => Module.zarp2Page.screen().width));
  const grab = [before.x + 60, before.y + 10];
  await game.page.mouse.move(box.x + grab[0] * perPixel, box.y + grab[1] * perPixel);
  await game.page.mouse.down();
  for (let step = 1; step <= 4; ++step)
    await game.page.mouse.move(box.x + (grab[0] + 40 * step) * perPixel, box.y + (grab[1] + 30 * step) * perPixel);
  await game.page.mouse.up();
  await game.waitUntil('About to follow the pointer', ([x, y]) => {
    const w = window.zarp2Screen.win('About...');
    return w && w.x === x && w.y === y;
  }, [before.x + 160, before.y + 120], () => window.zarp2Screen.win('About...'));
  await game.waitForWindow('About...');
  await game.page.keyboard.press('Enter');
  await game.waitForClosed('About...');
  await game.waitForBoard(START, 'B', 'after About');
});

scenario('a game at deviceScaleFactor 2, by touch', { deviceScaleFactor: 2, hasTouch: true }, async (game) => {
  await game.waitForWindow('Warning');
  const view = await game.screen('shot');
  check(view.s === 3 && view.width === 1800, 'the canvas is not drawn at 3x: ' + JSON.stringify(view));
  const w = await game.screen('win', 'Warning');
  check(await game.screen('crisp', w.x, w.y, w.width, w.height), 'the warning is not drawn pixel for pixel at 2x');
  // What the browser shows is the canvas, device pixel for device pixel: not smoothed, not
  // stretched.
  const shown = await game.page.locator('#screen').screenshot();
  const differences = await game.page.evaluate(async (png) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = document.getElementById('screen');
    if (image.width !== canvas.width || image.height !== canvas.height)
      return 'shown at ' + image.width + ' x ' + image.height + ' for a canvas of ' + canvas.width + ' x ' + canvas.height;
    const copy = new OffscreenCanvas(image.width, image.height).getContext('2d');
    copy.drawImage(image, 0, 0);
    const a = copy.getImageData(0, 0, image.width, image.height).data;
    const b = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let n = 0;
    for (let i = 0; i < a.length; i += 4)
      if (Math.abs(a[i] - b[i]) > 2 || Math.abs(a[i + 1] - b[i + 1]) > 2 || Math.abs(a[i + 2] - b[i + 2]) > 2) ++n;
    return n;
  }, shown.toString('base64'));
  check(differences === 0, 'the page does not show the canvas pixel for pixel: ' + differences + ' pixels differ');
  await game.dismissWarning();
  await game.waitForBoard(START, 'B', 'at the start, at 2x');
  // A tap is a click.
  await game.tapCell(6, 6);
  await game.tapCell(5, 5);
  await game.waitForBoard([...START.slice(0, 5), '.....B.', 'R.....B'], 'R', 'after Blue\'s clone at 2x');
});

scenario('Quit from the File menu ends the game, and the page says so', {}, async (game) => {
  await game.dismissWarning();
  await game.waitForBoard(START, 'B', 'at the start');
  await game.page.keyboard.press('Alt+f');
  await game.waitUntil('the File menu', () => window.zarp2Screen.win('File') !== null);
  await game.page.keyboard.press('q');
  await game.waitUntil('the game to end', () => Module.zarp2Page.finished === true);
  const status = await game.page.locator('#status').textContent();
  check(/ended/.test(status), 'the page does not say that the game has ended: ' + status);
  check((await game.screen('windows')).length === 0, 'windows are still shown after Quit');
});

// A profile in the browser's storage with values the game does not write. They read as on the
// desktop: a number out of range keeps its default, a flag other than 0 is on.
const DAMAGED_PROFILE = '[Options]\nNumber=1\nLevel=9\nWho\'s first=banana\n[Preferences]\nDisable warning=yes\n';

scenario('a damaged profile in the browser\'s storage', { before: true }, async (game) => {
  // Put where the page keeps its settings (IndexedDB, as Emscripten's IDBFS lays it out)
  // before the game first runs, from another page of the site.
  await game.page.goto(game.base + 'manifest.webmanifest');
  await game.page.evaluate(async (text) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/zarp2', 21);
      request.onupgradeneeded = () => {
        request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
    await new Promise((resolve, reject) => {
      const t = db.transaction(['FILE_DATA'], 'readwrite');
      t.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644, contents: bytes }, '/zarp2/zarp2.ini');
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
    });
    db.close();
  }, DAMAGED_PROFILE);
  await game.open();
  // No warning; a one-player game in which Red moves first: the computer has moved.
  await game.waitUntil('the computer\'s first move', () => {
    const g = window.zarp2Screen.game();
    const all = g ? g.board.join('') : '';
    return g && g.turn === 'B' && (all.match(/R/g) || []).length === 3 && (all.match(/B/g) || []).length === 2;
  }, null, () => [window.zarp2Screen.windows(), window.zarp2Screen.game()]);
  check(!(await game.screen('windows')).some((w) => w.title === 'Warning'), 'the warning opened although disabled');
  await game.page.keyboard.press('Alt+o');
  await game.waitForWindow('Player Options');
  check(await game.screen('mark', 'Player Options', ONE_PLAYER) > 4, 'Number=1 was not read');
  check(await game.screen('mark', 'Player Options', LEVELS[0]) > 4, 'Level=9 did not keep "Beginner"');
  check(await game.screen('mark', 'Player Options', RED_FIRST) > 4, '"Who\'s first=banana" did not turn Red first on');
  await game.page.keyboard.press('Escape');
  await game.waitForClosed('Player Options');
});

scenario('plays offline once loaded', {}, async (game) => {
  await game.page.evaluate(() => navigator.serviceWorker.ready);
  await game.waitUntil('the site to be kept for offline use', async () => {
    const name = (await caches.keys()).find((n) => n.startsWith('zarp2-'));
    const cache = name && await caches.open(name);
    return cache && (await cache.keys()).length >= 6 && navigator.serviceWorker.controller !== null;
  });
  await game.page.context().setOffline(true);
  await game.reload();
  await game.dismissWarning();
  await game.waitForBoard(START, 'B', 'offline');
  await game.page.context().setOffline(false);
});

// What a screen reader hears and reads of the game.
require('./screen_reader_scenarios').register(scenario, check, Failure);

// Plays each scenario of a table in a context of its own; an argument plays only those whose
// name contains it.
async function main(table, only) {
  const server = await serveSite(SITE);
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  // A small /dev/shm (containers) would otherwise crash the browser's renderers.
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--disable-dev-shm-usage'] });
  let failed = 0;
  try {
    for (const [name, { options, fn }] of Object.entries(table)) {
      if (only && !name.includes(only)) continue;
      const { before, ...contextOptions } = options;
      const context = await browser.newContext(Object.assign({ viewport: { width: 900, height: 700 } }, contextOptions));
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      page.on('console', (m) => {
        if (/favicon\.ico$/.test(m.location().url)) return; // asked for by the browser itself
        if (m.type() === 'error' || /zarp2/i.test(m.text())) console.log('     page: %s', m.text());
      });
      await page.addInitScript(installScreenReader);
      const game = new Game(page, base);
      game.server = server;
      const started = Date.now();
      try {
        if (!options.before) await game.open();
        await fn(game);
        check(errors.length === 0, 'the page reported errors: ' + errors.join('; '));
        console.log('ok   %s (%d ms)', name, Date.now() - started);
      } catch (e) {
        ++failed;
        console.log('FAIL %s: %s', name, e.message);
        const shot = path.join(process.env.ZARP2_ARTIFACTS || '/tmp', 'zarp2-web-' + name.replace(/\W+/g, '-') + '.png');
        await page.locator('#screen').screenshot({ path: shot }).catch(() => {});
        console.log('     the screen: %s', shot);
      }
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
}

if (require.main === module) main(scenarios, process.argv[2]).catch((e) => { console.error(e); process.exit(1); });

module.exports = { main, Game, check, Failure, SITE, START, WARNING_CHECK, WARNING_OK, OPTIONS_OK, ONE_PLAYER, LEVELS };
