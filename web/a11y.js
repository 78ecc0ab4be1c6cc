// The game for screen readers: the game's windows mirrored in ARIA inside the canvas (its
// fallback content, which the browser exposes and can focus; keys pressed there go on to the
// canvas and so to the game), a log of the game's events, the cell under the keyboard's cursor
// as a status, and the "Announce moves" switch. Loaded after page.js, before the game.
(function () {
  'use strict';
  const STORED_SWITCH = 'zarp2.announceMoves';
  const LOG_LENGTH = 50; // events kept for reading back
  const UNSEEN = 'position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;' +
    'overflow:hidden;clip-path:inset(50%);white-space:nowrap;';

  const canvas = document.getElementById('screen');
  if (!canvas) return;
  canvas.setAttribute('role', 'application');
  canvas.setAttribute('aria-label', 'Zarp/2, the game\'s screen: the arrow keys move the cell ' +
    'cursor, Space plays its cell, F10 opens the menu, Tab leaves the screen');

  const mirror = document.createElement('div');
  canvas.appendChild(mirror);

  const log = document.createElement('div');
  log.setAttribute('role', 'log');
  log.setAttribute('aria-label', 'Moves');
  log.style.cssText = UNSEEN;
  const status = document.createElement('div');
  status.setAttribute('role', 'status');
  status.setAttribute('aria-label', 'Cursor');
  status.style.cssText = UNSEEN;
  canvas.after(log, status);

  // The switch, stored in the browser beside the game's settings; on unless turned off.
  const options = document.createElement('p');
  options.style.cssText = 'margin:4px 0;font-size:14px;';
  const label = document.createElement('label');
  const toggle = document.createElement('input');
  toggle.type = 'checkbox';
  toggle.id = 'announce-moves';
  label.append(toggle, ' Announce moves');
  options.appendChild(label);
  (document.getElementById('status') || status).after(options);
  function storedSwitch() {
    try { return localStorage.getItem(STORED_SWITCH) !== '0'; } catch (e) { return true; }
  }
  function applySwitch() { log.setAttribute('aria-live', toggle.checked ? 'polite' : 'off'); }
  toggle.checked = storedSwitch();
  applySwitch();
  toggle.addEventListener('change', () => {
    applySwitch();
    try { localStorage.setItem(STORED_SWITCH, toggle.checked ? '1' : '0'); } catch (e) { /* kept for this visit */ }
  });

  function announce(text, isStatus) {
    if (isStatus) {
      status.textContent = text;
      return;
    }
    const line = document.createElement('p');
    line.textContent = text;
    log.appendChild(line);
    while (log.childElementCount > LOG_LENGTH) log.firstElementChild.remove();
  }

  // ---- The mirror: one element for each window, menu item and control, kept from one
  // description to the next so that the focused one stays focused.
  const nodes = new Map();
  let touched = new Set();
  let last = null;

  function attr(el, name, value) {
    if (value === null || value === undefined) {
      if (el.hasAttribute(name)) el.removeAttribute(name);
    } else if (el.getAttribute(name) !== String(value)) {
      el.setAttribute(name, String(value));
    }
  }
  function text(el, value) { if (el.textContent !== value) el.textContent = value; }

  // The element for key, placed as parent's next child.
  function node(key, parent, role) {
    let el = nodes.get(key);
    if (!el) {
      el = document.createElement('div');
      el.id = 'zarp2-' + key;
      nodes.set(key, el);
    }
    touched.add(key);
    const at = parent.children[parent.zarp2Next || 0];
    if (at !== el) parent.insertBefore(el, at || null);
    parent.zarp2Next = (parent.zarp2Next || 0) + 1;
    el.zarp2Next = 0;
    attr(el, 'role', role);
    return el;
  }

  // Acting on a mirrored control is a click in its middle, through the game's own input.
  function actsByClick(el, box) {
    el.zarp2Box = box;
    if (el.zarp2Acts) return;
    el.zarp2Acts = true;
    el.addEventListener('click', (e) => {
      e.preventDefault();
      e.stopPropagation();
      const [x, y, width, height] = el.zarp2Box;
      Module.zarp2Page.click(x + (width >> 1), y + (height >> 1));
    });
  }

  const inside = (b, box) => {
    const cx = b[0] + b[2] / 2, cy = b[1] + b[3] / 2;
    return cx >= box[0] && cy >= box[1] && cx < box[0] + box[2] && cy < box[1] + box[3];
  };
  const readingOrder = (a, b) => (a.box[1] - b.box[1]) || (a.box[0] - b.box[0]);

  // A text just under a check box or radio button, starting within its width, goes on with its
  // label (a label laid out on two lines).
  function continuation(control, all) {
    if (control.role !== 'checkbox' && control.role !== 'radio') return null;
    const [x, y, width, height] = control.box;
    return all.find((t) => t.role === 'text' && t.name && t.box[1] >= y + height - 2 &&
      t.box[1] <= y + height + 4 && t.box[0] >= x && t.box[0] < x + width) || null;
  }

  // A control of a dialog; answers whether it has the game's focus.
  function control(c, parent, focusId, describedBy) {
    const el = node('c' + c.id, parent, c.role === 'text' ? null : c.role);
    text(el, c.label);
    if (c.role === 'text') {
      describedBy.push(el.id);
      return false;
    }
    attr(el, 'tabindex', '-1');
    attr(el, 'aria-checked', c.role === 'button' ? null : String(c.checked));
    attr(el, 'aria-disabled', c.enabled ? null : 'true');
    actsByClick(el, c.box);
    el.zarp2Focus = c.id === focusId;
    return el.zarp2Focus;
  }

  // A dialog: its title, its texts as its description, its controls in reading order, those
  // inside a named group frame in a group of their own (a radio group where radio buttons are).
  function dialog(w, parent, description) {
    const el = node('w' + w.id, parent, 'dialog');
    attr(el, 'aria-label', w.title || document.title);
    attr(el, 'aria-modal', 'true');
    attr(el, 'tabindex', '-1');
    const all = w.controls.filter((c) => c.role !== 'image' && !(c.role === 'group' && !c.name));
    const joined = new Set();
    for (const c of all) {
      const next = continuation(c, all);
      c.label = next ? c.name + ' ' + next.name : c.name;
      if (next) joined.add(next);
    }
    const groups = all.filter((c) => c.role === 'group');
    const top = [];
    for (const g of groups) g.members = [];
    for (const c of all) {
      if (c.role === 'group' || joined.has(c)) continue;
      const g = groups.find((group) => inside(c.box, group.box));
      (g ? g.members : top).push(c);
    }
    const describedBy = [];
    let focused = false;
    for (const entry of top.concat(groups).sort(readingOrder)) {
      if (entry.role !== 'group') {
        focused = control(entry, el, description.focus, describedBy) || focused;
        continue;
      }
      const radios = entry.members.some((c) => c.role === 'radio');
      const box = node('c' + entry.id, el, radios ? 'radiogroup' : 'group');
      attr(box, 'aria-label', entry.name);
      for (const c of entry.members.sort(readingOrder))
        focused = control(c, box, description.focus, describedBy) || focused;
    }
    attr(el, 'aria-describedby', describedBy.length ? describedBy.join(' ') : null);
    // Without a focused control the dialog itself has the keyboard.
    el.zarp2Focus = w.id === description.active && !focused;
  }

  function menuBar(w, parent) {
    const bar = node('m' + w.id, parent, 'menubar');
    attr(bar, 'aria-label', w.title);
    w.menu.items.forEach((item, i) => {
      const el = node('m' + w.id + '-' + i, bar, 'menuitem');
      attr(el, 'aria-label', item.name);
      attr(el, 'aria-haspopup', 'menu');
      attr(el, 'aria-expanded', item.items ? 'true' : 'false');
      attr(el, 'aria-disabled', item.enabled ? null : 'true');
      attr(el, 'tabindex', '-1');
      actsByClick(el, item.box);
      if (item.selected && !item.items) el.zarp2Focus = true;
      if (!item.items) return;
      const menu = node('p' + w.id + '-' + i, el, 'menu');
      attr(menu, 'aria-label', item.name);
      item.items.forEach((entry, j) => {
        const row = node('p' + w.id + '-' + i + '-' + j, menu, entry.separator ? 'separator' : 'menuitem');
        if (entry.separator) return;
        text(row, entry.name);
        attr(row, 'aria-keyshortcuts', entry.shortcut || null);
        attr(row, 'aria-disabled', entry.enabled ? null : 'true');
        attr(row, 'tabindex', '-1');
        actsByClick(row, entry.box);
        if (entry.highlighted) row.zarp2Focus = true;
      });
      // An open menu without a highlighted item leaves the focus on its bar item.
      if (!item.items.some((entry) => entry.highlighted)) el.zarp2Focus = true;
    });
  }

  function frame(w, parent) {
    const el = node('w' + w.id, parent, 'group');
    attr(el, 'aria-label', w.title);
    if (w.menu) menuBar(w, el);
  }

  // Where the keyboard is in the game: the focused control of the active dialog, the menu's
  // highlighted item, or else the screen itself.
  function focusTarget() {
    for (const el of nodes.values()) if (el.zarp2Focus && el.isConnected) return el;
    return canvas;
  }

  // The page's focus follows the game's while the keyboard is the game's: on the screen or in
  // the mirror.
  const keyboardInGame = () => document.activeElement === canvas || canvas.contains(document.activeElement);
  function followFocus() {
    const target = focusTarget();
    if (document.activeElement !== target) target.focus({ preventScroll: true });
  }

  function describe(description) {
    // Asked before the mirror changes: its focused element may go with it.
    const ours = keyboardInGame();
    last = description;
    touched = new Set();
    for (const el of nodes.values()) el.zarp2Focus = false;
    mirror.zarp2Next = 0;
    for (const w of description.windows) {
      if (w.kind === 'dialog') dialog(w, mirror, description);
      else frame(w, mirror);
    }
    for (const [key, el] of nodes) {
      if (!touched.has(key)) {
        el.remove();
        nodes.delete(key);
      }
    }
    if (ours) followFocus();
  }

  // Tab belongs to the page while the main window has the keyboard with no dialog open and no
  // menu in use: it leaves the screen, and Shift+Tab from the next control comes back.
  function keyLeavesScreen(e) {
    if (e.key !== 'Tab' || e.altKey || e.ctrlKey || e.metaKey || document.activeElement !== canvas) return false;
    if (!last) return false;
    return last.windows.every((w) => w.kind !== 'dialog') &&
      last.windows.every((w) => !w.menu || w.menu.mode === 'idle');
  }

  // Coming back to the screen (Shift+Tab) is coming back to whatever has the game's keyboard.
  canvas.addEventListener('focus', followFocus);

  Module.onWindowsDescribed = describe;
  Module.onAnnounce = announce;
  Module.keyLeavesScreen = keyLeavesScreen;
  const ended = Module.onGameEnded;
  Module.onGameEnded = function () {
    describe({ active: 0, focus: 0, windows: [] });
    if (ended) ended.apply(this, arguments);
  };
})();
