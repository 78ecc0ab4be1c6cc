// The page side of the web back end (linked in front of the program): the canvas that is the
// screen, the queue of pointer and keyboard events, waiting and showing for Asyncify, and the
// windows in words for the page's screen-reader mirror (Module.onWindowsDescribed,
// Module.onAnnounce, Module.keyLeavesScreen).
Module.zarp2Page = (function () {
  'use strict';
  const POINTER_MOVE = 1, POINTER_DOWN = 2, POINTER_UP = 3, KEY_DOWN = 4, KEY_UP = 5;
  const MAX_SCALE = 4;
  // The screen is never smaller than this (the site says how large its main window is).
  const least = Module.screenAtLeast || { width: 640, height: 480 };
  // A finger's press reaches the game when it lifts or moves this far (CSS pixels): a second
  // finger before then makes it a gesture that plays nothing.
  const SLOP = 8;
  // Where a cancelled press is released: on no window, so that nothing is clicked.
  const NOWHERE = -10000;

  const page = {
    events: [],
    presents: 0,   // pictures shown so far (tests read it)
    onPresent: null, // called after each picture with the canvas (tests probe it)
    windows: [],     // the shown windows, bottom first: title, x, y, width, height
    description: '', // the windows in words (JSON), as the program last handed them over
  };
  let canvas = null, context = null, wake = null;
  let screen = null; // width and height in logical pixels, scale, and the canvas' CSS size

  // The screen is the view, in logical pixels of the largest whole number of device pixels at
  // which the game's largest window fits. Where only one fits on a dense display, or not even
  // one, the game would look smaller than the page's own text: the screen is then the view's
  // shape at the size where that window just fits, drawn at the next whole number and shrunk by
  // the page, smoothed, so that no line is lost.
  function measure() {
    const dpr = window.devicePixelRatio || 1;
    const view = document.documentElement;
    const cssWidth = Math.max(1, view.clientWidth), cssHeight = Math.max(1, view.clientHeight);
    const deviceWidth = Math.floor(cssWidth * dpr), deviceHeight = Math.floor(cssHeight * dpr);
    const fit = Math.min(deviceWidth / least.width, deviceHeight / least.height);
    const whole = Math.floor(fit);
    const crisp = whole >= 2 || (whole >= 1 && dpr <= 1);
    const scale = crisp ? Math.min(MAX_SCALE, whole) : Math.max(1, Math.ceil(fit));
    const perPixel = crisp ? scale : fit; // device pixels for each logical pixel
    let width = Math.max(least.width, Math.floor(deviceWidth / perPixel));
    let height = Math.max(least.height, Math.floor(deviceHeight / perPixel));
    let shown;
    if (crisp) {
      width = exactly(width, scale, dpr, least.width);
      height = exactly(height, scale, dpr, least.height);
      shown = { width: width * scale, height: height * scale };
    } else { // shrunk, the canvas holds the view's device pixels
      shown = { width: exactly(Math.min(deviceWidth, Math.round(width * perPixel)), 1, dpr, 1),
                height: exactly(Math.min(deviceHeight, Math.round(height * perPixel)), 1, dpr, 1) };
    }
    return { width, height, scale, shown, cssWidth: shown.width / dpr, cssHeight: shown.height / dpr, smoothed: !crisp };
  }

  // The largest count of at most n pixels (of `step` device pixels each, no fewer than `least`)
  // whose size in CSS pixels the browser's layout holds exactly (it counts in 64ths of a CSS
  // pixel): at any other size it would resample the picture. None near: n itself.
  function exactly(n, step, dpr, least) {
    for (let m = n; m > Math.max(least - 1, n - 64); --m) {
      const units = m * step / dpr * 64;
      if (Math.abs(units - Math.round(units)) < 1e-6) return m;
    }
    return n;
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
    const x = Math.floor((e.clientX - r.left) * screen.width / r.width);
    const y = Math.floor((e.clientY - r.top) * screen.height / r.height);
    queue({ type, x, y, button: 1, modifiers: modifiers(e) });
  }

  // Touch: one finger is the mouse. Its press reaches the game when it lifts or moves; a second
  // finger before then drops it, and after it releases the press on no window (no click, no
  // move). Until the last finger lifts, touch belongs to the browser's pinch and pan.
  const fingers = new Set();
  let finger = null, gesture = false;
  function press() {
    if (!finger || finger.pressed) return;
    finger.pressed = true;
    pointerEvent(POINTER_DOWN, finger.down);
  }
  function dropFinger() {
    if (!finger) return;
    if (finger.pressed) queue({ type: POINTER_UP, x: NOWHERE, y: NOWHERE, button: 1, modifiers: 0 });
    finger = null;
  }
  function touchDown(e) {
    fingers.add(e.pointerId);
    if (fingers.size > 1 || gesture) {
      dropFinger();
      gesture = true;
      return;
    }
    finger = { id: e.pointerId, down: e, pressed: false };
  }
  function touchMove(e) {
    if (!finger || finger.id !== e.pointerId) return;
    if (!finger.pressed && Math.hypot(e.clientX - finger.down.clientX, e.clientY - finger.down.clientY) > SLOP) press();
    if (finger.pressed) pointerEvent(POINTER_MOVE, e);
  }
  function touchUp(e, cancelled) {
    fingers.delete(e.pointerId);
    if (finger && finger.id === e.pointerId) {
      if (cancelled) {
        dropFinger();
      } else {
        press();
        pointerEvent(POINTER_UP, e);
        finger = null;
      }
    }
    if (!fingers.size) gesture = false;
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
      if (e.pointerType === 'touch') { touchDown(e); return; }
      canvas.setPointerCapture(e.pointerId);
      e.preventDefault();
      pointerEvent(POINTER_DOWN, e);
    });
    canvas.addEventListener('pointermove', (e) => {
      if (e.pointerType === 'touch') touchMove(e);
      else pointerEvent(POINTER_MOVE, e);
    });
    canvas.addEventListener('pointerup', (e) => {
      if (e.pointerType === 'touch') { touchUp(e, false); return; }
      if (e.button !== 0) return;
      pointerEvent(POINTER_UP, e);
    });
    // A pointer the browser takes for itself (a pinch, a scroll) clicks nothing.
    canvas.addEventListener('pointercancel', (e) => {
      if (e.pointerType === 'touch') touchUp(e, true);
      else queue({ type: POINTER_UP, x: NOWHERE, y: NOWHERE, button: 1, modifiers: 0 });
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    // A rotation, a resized window or another zoom: the screen takes the view's new shape.
    window.addEventListener('resize', () => {
      if (!screen) return;
      const now = measure();
      if (now.width !== screen.width || now.height !== screen.height || now.scale !== screen.scale ||
          now.shown.width !== screen.shown.width || now.shown.height !== screen.shown.height) {
        screen = now;
        page.screenChanged = true;
        if (wake) { const w = wake; wake = null; w(); }
      }
    });
    canvas.addEventListener('keydown', (e) => keyEvent(KEY_DOWN, e));
    canvas.addEventListener('keyup', (e) => keyEvent(KEY_UP, e));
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
    if (!screen) screen = measure();
    return screen;
  };

  // True once after each change of the screen's shape.
  page.takeScreenChange = function () {
    const changed = page.screenChanged === true;
    page.screenChanged = false;
    return changed;
  };

  // Each output pixel of an axis shrunk from `from` to `to` pixels: the source pixels it covers
  // and how much of each.
  function spans(from, to) {
    const ratio = from / to, all = [];
    for (let i = 0; i < to; ++i) {
      const a = i * ratio, b = Math.min(from, a + ratio), first = Math.floor(a), weights = [];
      for (let j = first; j < b; ++j) weights.push((Math.min(b, j + 1) - Math.max(a, j)) / ratio);
      all.push({ first, weights });
    }
    return all;
  }

  // The picture shrunk by averaging the area each device pixel covers: a one-pixel line keeps
  // at least a third of its contrast wherever it falls, where sampling could skip it.
  let shrinkSpans = null;
  function shrinkPicture(rgba, width, height, to) {
    if (!shrinkSpans || shrinkSpans.key !== [width, height, to.width, to.height].join()) {
      shrinkSpans = { key: [width, height, to.width, to.height].join(),
                      across: spans(width, to.width), down: spans(height, to.height) };
    }
    // (No destructuring: the build's minifier would mangle it.)
    const across = shrinkSpans.across, down = shrinkSpans.down;
    const rows = new Float32Array(to.width * height * 3);
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < to.width; ++x) {
        const first = across[x].first, weights = across[x].weights;
        let r = 0, g = 0, b = 0;
        for (let k = 0; k < weights.length; ++k) {
          const i = (y * width + first + k) * 4, w = weights[k];
          r += rgba[i] * w; g += rgba[i + 1] * w; b += rgba[i + 2] * w;
        }
        const o = (y * to.width + x) * 3;
        rows[o] = r; rows[o + 1] = g; rows[o + 2] = b;
      }
    const out = new Uint8ClampedArray(to.width * to.height * 4);
    for (let y = 0; y < to.height; ++y) {
      const first = down[y].first, weights = down[y].weights;
      for (let x = 0; x < to.width; ++x) {
        let r = 0, g = 0, b = 0;
        for (let k = 0; k < weights.length; ++k) {
          const i = ((first + k) * to.width + x) * 3, w = weights[k];
          r += rows[i] * w; g += rows[i + 1] * w; b += rows[i + 2] * w;
        }
        const o = (y * to.width + x) * 4;
        out[o] = r; out[o + 1] = g; out[o + 2] = b; out[o + 3] = 255;
      }
    }
    return out;
  }

  page.blit = function (rgba, width, height) {
    if (!canvas) attach();
    let picture = rgba;
    if (screen.smoothed) {
      // The picture as drawn stays readable to the page's tests, which probe logical pixels.
      page.picture = { rgba: new Uint8ClampedArray(rgba), width, height, scale: screen.scale };
      picture = shrinkPicture(rgba, width, height, screen.shown);
      width = screen.shown.width;
      height = screen.shown.height;
    } else {
      page.picture = null;
    }
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    // One canvas pixel per device pixel, so the picture stays crisp.
    const cssWidth = screen.cssWidth + 'px', cssHeight = screen.cssHeight + 'px';
    if (canvas.style.width !== cssWidth || canvas.style.height !== cssHeight) {
      canvas.style.width = cssWidth;
      canvas.style.height = cssHeight;
      alignToDevicePixels();
    }
    context.putImageData(new ImageData(picture, width, height), 0, 0);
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
      if (page.events.length || page.screenChanged) { resolve(); return; }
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

  page.ended = function () {
    page.finished = true;
    if (canvas) {
      context.fillStyle = '#008080';
      context.fillRect(0, 0, canvas.width, canvas.height);
    }
    if (Module.onGameEnded) Module.onGameEnded();
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () { if (!canvas) attach(); });

  return page;
})();
