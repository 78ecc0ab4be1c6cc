// The page side of the web back end (linked in front of the program): the canvas that is the
// screen, the queue of pointer and keyboard events, and waiting and showing for Asyncify.
Module.zarp2Page = (function () {
  'use strict';
  const POINTER_MOVE = 1, POINTER_DOWN = 2, POINTER_UP = 3, KEY_DOWN = 4, KEY_UP = 5;
  const MAX_SCALE = 4;
  // The screen is never smaller than this (the site says how large its main window is).
  const least = Module.screenAtLeast || { width: 640, height: 480 };
  // A finger's press waits this long, or for a move this far (CSS pixels), before it is a
  // press: a second finger within that time makes it a gesture that plays nothing.
  const HOLD_MS = 250, SLOP = 8;
  // Where a cancelled press is released: on no window, so that nothing is clicked.
  const NOWHERE = -10000;

  const page = {
    events: [],
    presents: 0,   // pictures shown so far (tests read it)
    onPresent: null, // called after each picture with the canvas (tests probe it)
    windows: [],     // the shown windows, bottom first: title, x, y, width, height
  };
  let canvas = null, context = null, wake = null;
  let screen = null; // width and height in logical pixels, scale, and the canvas' CSS size

  // The screen is the view, in logical pixels of the largest whole number of device pixels at
  // which the main window fits. Where even one device pixel each is too many, the picture is
  // drawn at one and the browser shrinks it, smoothed, so that no line is lost.
  function measure() {
    const dpr = window.devicePixelRatio || 1;
    const view = document.documentElement;
    const cssWidth = Math.max(1, view.clientWidth), cssHeight = Math.max(1, view.clientHeight);
    const deviceWidth = Math.floor(cssWidth * dpr), deviceHeight = Math.floor(cssHeight * dpr);
    const fit = Math.min(deviceWidth / least.width, deviceHeight / least.height);
    const scale = Math.max(1, Math.min(MAX_SCALE, Math.floor(fit)));
    const width = Math.max(least.width, Math.floor(deviceWidth / scale));
    const height = Math.max(least.height, Math.floor(deviceHeight / scale));
    const shrink = Math.min(1, cssWidth * dpr / (width * scale), cssHeight * dpr / (height * scale));
    return { width, height, scale, cssWidth: width * scale * shrink / dpr, smoothed: shrink < 1 };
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
    const x = Math.floor((e.clientX - r.left) * canvas.width / screen.scale / r.width);
    const y = Math.floor((e.clientY - r.top) * canvas.height / screen.scale / r.height);
    queue({ type, x, y, button: 1, modifiers: modifiers(e) });
  }

  // Touch: one finger is the mouse. Its press reaches the game when it lifts, moves or has been
  // held a moment; a second finger before then drops it, and after it releases the press on no
  // window (no click, no move). Until the last finger lifts, touch belongs to the browser's
  // pinch and pan.
  const fingers = new Set();
  let finger = null, gesture = false;
  function press() {
    if (!finger || finger.pressed) return;
    clearTimeout(finger.timer);
    finger.pressed = true;
    pointerEvent(POINTER_DOWN, finger.down);
  }
  function dropFinger() {
    if (!finger) return;
    clearTimeout(finger.timer);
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
    finger = { id: e.pointerId, down: e, pressed: false, timer: setTimeout(press, HOLD_MS) };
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
    if (browsersKey(e)) return;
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
          Math.abs(now.cssWidth - screen.cssWidth) > 0.01) {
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

  page.blit = function (rgba, width, height) {
    if (!canvas) attach();
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    // One canvas pixel per device pixel, so the picture stays crisp (unless it must shrink).
    const cssWidth = screen.cssWidth + 'px'; // the height follows the canvas' proportions
    if (canvas.style.width !== cssWidth) {
      canvas.style.width = cssWidth;
      canvas.style.imageRendering = screen.smoothed ? 'auto' : '';
      alignToDevicePixels();
    }
    context.putImageData(new ImageData(rgba, width, height), 0, 0);
    ++page.presents;
    if (page.onPresent) page.onPresent(canvas);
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
