// The page side of the web back end (linked in front of the program): the canvas that is the
// screen, the queue of pointer and keyboard events, waiting and showing for Asyncify, the
// settings kept in the browser's persistent storage, and the windows in words for the page's
// screen-reader mirror (Module.onWindowsDescribed, Module.onAnnounce, Module.keyLeavesScreen).
Module.zarp2Page = (function () {
  'use strict';
  const SCREEN_WIDTH = 800, SCREEN_HEIGHT = 600;
  const POINTER_MOVE = 1, POINTER_DOWN = 2, POINTER_UP = 3, KEY_DOWN = 4, KEY_UP = 5;
  const SETTINGS_DIR = '/zarp2';

  const page = {
    events: [],
    presents: 0,   // pictures shown so far (tests read it)
    saves: 0,      // settings written to persistent storage so far
    onPresent: null, // called after each picture with the canvas (tests probe it)
    windows: [],     // the shown windows, bottom first: title, x, y, width, height
    description: '', // the windows in words (JSON), as the program last handed them over
  };
  let canvas = null, context = null, wake = null;

  function scaleNow() {
    return Math.max(1, Math.min(3, Math.floor(window.devicePixelRatio || 1)));
  }

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
  }

  function queue(event) {
    page.events.push(event);
    if (wake) { const w = wake; wake = null; w(); }
  }

  // Pointer positions in the screen's logical pixels, whatever size the page gives the canvas.
  function pointerEvent(type, e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * SCREEN_WIDTH / r.width);
    const y = Math.floor((e.clientY - r.top) * SCREEN_HEIGHT / r.height);
    queue({ type, x, y, button: 1, modifiers: modifiers(e) });
  }

  // Keys the browser keeps for itself: reload, full screen, developer tools, and its own
  // Ctrl shortcuts. Every other key is the program's.
  function browsersKey(e) {
    if (e.key === 'F5' || e.key === 'F11' || e.key === 'F12') return true;
    return (e.ctrlKey || e.metaKey) && !e.altKey;
  }

  // The key's name; with Alt held, a letter or digit (where Alt or Option makes another
  // character of it, the letter of the key's place on the keyboard).
  function keyName(e) {
    if (!e.altKey || /^[A-Za-z0-9]$/.test(e.key)) return e.key;
    if (/^Key[A-Z]$/.test(e.code)) {
      const letter = e.code.charAt(3);
      return e.shiftKey ? letter : letter.toLowerCase();
    }
    if (/^Digit[0-9]$/.test(e.code)) return e.code.charAt(5);
    return e.key;
  }

  function keyEvent(type, e) {
    // The mirror may give a key to the page: Tab then leaves the screen.
    if (browsersKey(e) || (Module.keyLeavesScreen && Module.keyLeavesScreen(e))) return;
    e.preventDefault();
    queue({ type, key: keyName(e), code: e.code, modifiers: modifiers(e) });
  }

  function attach() {
    canvas = document.getElementById('screen');
    context = canvas.getContext('2d');
    canvas.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      canvas.focus();
      canvas.setPointerCapture(e.pointerId);
      e.preventDefault();
      pointerEvent(POINTER_DOWN, e);
    });
    canvas.addEventListener('pointermove', (e) => pointerEvent(POINTER_MOVE, e));
    canvas.addEventListener('pointerup', (e) => {
      if (e.button !== 0) return;
      pointerEvent(POINTER_UP, e);
    });
    canvas.addEventListener('pointercancel', (e) => pointerEvent(POINTER_UP, e));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('resize', alignToDevicePixels);
    canvas.addEventListener('keydown', (e) => keyEvent(KEY_DOWN, e));
    canvas.addEventListener('keyup', (e) => keyEvent(KEY_UP, e));
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') saveSettings(true);
    });
    window.addEventListener('pagehide', () => saveSettings(true));
    canvas.focus();
  }

  // The page's layout may put the canvas between two device pixels (text above it, centring);
  // the browser would then resample the picture. A nudge of less than a pixel puts its corner
  // on a device pixel.
  function alignToDevicePixels() {
    const dpr = window.devicePixelRatio || 1;
    canvas.style.position = 'relative';
    canvas.style.left = '0px';
    canvas.style.top = '0px';
    const r = canvas.getBoundingClientRect();
    const nudge = (v) => (Math.round(v * dpr) / dpr - v) + 'px';
    canvas.style.left = nudge(r.left + window.scrollX);
    canvas.style.top = nudge(r.top + window.scrollY);
  }

  page.screen = function () {
    return { width: SCREEN_WIDTH, height: SCREEN_HEIGHT, scale: scaleNow() };
  };

  page.blit = function (rgba, width, height) {
    if (!canvas) attach();
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    // One canvas pixel per device pixel, so the picture stays crisp.
    const dpr = window.devicePixelRatio || 1;
    const cssWidth = (width / dpr) + 'px'; // the height follows the canvas' proportions
    if (canvas.style.width !== cssWidth) {
      canvas.style.width = cssWidth;
      alignToDevicePixels();
    }
    context.putImageData(new ImageData(rgba, width, height), 0, 0);
    ++page.presents;
    if (page.onPresent) page.onPresent(canvas);
  };

  page.describe = function (json) {
    page.description = json;
    if (Module.onWindowsDescribed) Module.onWindowsDescribed(JSON.parse(json));
  };
  page.announce = function (text, status) {
    if (Module.onAnnounce) Module.onAnnounce(text, status);
  };
  // A click at a point of the screen (logical pixels), as the mouse would make it: how the
  // mirror's controls act.
  page.click = function (x, y) {
    queue({ type: POINTER_MOVE, x, y, button: 0, modifiers: 0 });
    queue({ type: POINTER_DOWN, x, y, button: 1, modifiers: 0 });
    queue({ type: POINTER_UP, x, y, button: 1, modifiers: 0 });
  };

  page.wait = function (timeoutMs) {
    return new Promise((resolve) => {
      if (page.events.length) { resolve(); return; }
      let timer = null;
      wake = () => { if (timer !== null) clearTimeout(timer); resolve(); };
      if (timeoutMs >= 0) timer = setTimeout(() => { wake = null; resolve(); }, timeoutMs);
    });
  };

  // Resumes once the browser has painted: after the next animation frame, or after a short
  // while where frames do not come (a hidden page).
  page.show = function () {
    return new Promise((resolve) => {
      let done = false;
      const go = () => { if (!done) { done = true; setTimeout(resolve, 0); } };
      requestAnimationFrame(go);
      setTimeout(go, 100);
    });
  };

  // Settings: the program's working directory is kept in IndexedDB. Whenever a file in it has
  // changed since the last copy, the program's next pause copies it out.
  let lastSaved = '', saving = false;
  function signature() {
    let text = '';
    for (const name of FS.readdir(SETTINGS_DIR).sort()) {
      if (name === '.' || name === '..') continue;
      const st = FS.stat(SETTINGS_DIR + '/' + name);
      text += name + ':' + st.size + ':' + st.mtime.getTime() + ';';
    }
    return text;
  }
  function saveSettings(force) {
    if (saving) return;
    let now;
    try { now = signature(); } catch (e) { return; }
    if (now === lastSaved && !force) return;
    saving = true;
    FS.syncfs(false, (err) => {
      saving = false;
      if (err) { console.warn('Zarp/2: settings not saved: ' + err); return; }
      lastSaved = now;
      ++page.saves;
    });
  }
  page.idle = function () { saveSettings(false); };

  page.ended = function () {
    saveSettings(true);
    page.finished = true;
    if (canvas) {
      context.fillStyle = '#008080';
      context.fillRect(0, 0, canvas.width, canvas.height);
    }
    if (Module.onGameEnded) Module.onGameEnded();
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (!canvas) attach();
    FS.mkdir(SETTINGS_DIR);
    FS.mount(IDBFS, {}, SETTINGS_DIR);
    FS.chdir(SETTINGS_DIR);
    addRunDependency('zarp2-settings');
    FS.syncfs(true, (err) => {
      if (err) console.warn('Zarp/2: stored settings not read: ' + err);
      try { lastSaved = signature(); } catch (e) { /* empty storage */ }
      removeRunDependency('zarp2-settings');
    });
  });

  return page;
})();
