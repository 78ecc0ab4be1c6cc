// Reading the game's screen in the page the way a person reads it: board cells, the turn line,
// dialog controls and their marks. The functions run inside the page, on the canvas' pixels
// and the page's list of shown windows; positions are logical pixels of the game's screen.
'use strict';

// Installed in the page before it loads (page.addInitScript): window.zarp2Screen.
function installScreenReader() {
  const CLIENT_WIDTH = 540, CLIENT_HEIGHT = 346, CELL = 48, BORDER = 4;
  const FACE = [160, 160, 164], BLUE_GROUND = [213, 219, 255], RED_GROUND = [255, 219, 255];
  const BLUE_SELECTED = [255, 0, 0], RED_SELECTED = [0, 0, 255];
  const close = (p, q, slack) => p && Math.abs(p[0] - q[0]) <= slack &&
    Math.abs(p[1] - q[1]) <= slack && Math.abs(p[2] - q[2]) <= slack;

  // One look at the canvas: at(x, y) is the colour at the middle of the logical pixel.
  function shot() {
    // A screen the page shrinks keeps its picture as drawn beside the canvas.
    const kept = Module.zarp2Page.picture;
    const canvas = kept || document.getElementById('screen');
    const s = kept ? kept.scale : Math.round(canvas.width / Module.zarp2Page.screen().width);
    const data = kept ? kept.rgba : canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const at = (x, y) => {
      const px = x * s + (s >> 1), py = y * s + (s >> 1);
      if (px < 0 || py < 0 || px >= canvas.width || py >= canvas.height) return null;
      const i = (py * canvas.width + px) * 4;
      return [data[i], data[i + 1], data[i + 2]];
    };
    // Every s x s block of the rectangle is one colour: enlarged by whole pixels, unsmoothed.
    const crisp = (x, y, width, height) => {
      for (let py = y * s; py < (y + height) * s; ++py)
        for (let px = x * s; px < (x + width) * s; ++px) {
          const i = (py * canvas.width + px) * 4;
          const j = ((py - py % s) * canvas.width + (px - px % s)) * 4;
          if (data[i] !== data[j] || data[i + 1] !== data[j + 1] || data[i + 2] !== data[j + 2]) return false;
        }
      return true;
    };
    return { s, at, crisp, width: canvas.width, height: canvas.height };
  }

  function windows() { return Module.zarp2Page.windows.map((w) => Object.assign({}, w)); }
  function win(title) {
    const all = Module.zarp2Page.windows.filter((w) => w.title === title);
    return all.length ? all[all.length - 1] : null;
  }

  // The main window's client: below the menu bar, inside the border.
  function client() {
    const m = win('Zarp/2');
    if (!m) return null;
    return { x: m.x + BORDER, y: m.y + m.height - BORDER - CLIENT_HEIGHT };
  }

  function cellPoint(column, row, dx = CELL / 2, dy = CELL / 2) {
    const c = client();
    return [c.x + CELL * column + dx, c.y + CELL * row + dy];
  }

  function readCell(view, column, row) {
    const ground = view.at(...cellPoint(column, row, 6, 6));
    const middle = view.at(...cellPoint(column, row));
    const kinds = [[FACE, '.'], [BLUE_GROUND, 'B'], [RED_GROUND, 'R'], [BLUE_SELECTED, 'b'], [RED_SELECTED, 'r']];
    const kind = kinds.find(([colour]) => close(ground, colour, 12));
    if (!kind) return '?';
    const letter = kind[1];
    if (letter === '.') return close(middle, FACE, 12) ? '.' : '?';
    const blueMiddle = middle[2] > 150 && middle[0] < 100, redMiddle = middle[0] > 200 && middle[2] < 100;
    if ('Bb'.includes(letter) && !blueMiddle) return '?';
    if ('Rr'.includes(letter) && !redMiddle) return '?';
    return letter;
  }

  function count(view, x, y, width, height, colour, slack) {
    let n = 0;
    for (let py = y; py < y + height; ++py)
      for (let px = x; px < x + width; ++px) if (close(view.at(px, py), colour, slack)) ++n;
    return n;
  }

  // The board (rows top to bottom) and whose turn the panel's top line shows ('B', 'R', null).
  function game() {
    if (!client()) return null;
    const view = shot();
    const board = [];
    for (let row = 0; row < 7; ++row) {
      let line = '';
      for (let column = 0; column < 7; ++column) line += readCell(view, column, row);
      board.push(line);
    }
    const c = client();
    const blue = count(view, c.x + 345, c.y + 6, 175, 30, [0, 0, 255], 40);
    const red = count(view, c.x + 345, c.y + 6, 175, 30, [255, 0, 0], 40);
    const turn = blue > 20 && red === 0 ? 'B' : red > 20 && blue === 0 ? 'R' : null;
    return { board, turn };
  }

  // Dialog controls are (x, y, width, height) in dialog units of 2 x 2 pixels from the
  // dialog's lower-left corner.
  function dialogPoint(title, x, y) {
    const d = win(title);
    return [d.x + Math.floor(2 * x), d.y + d.height - 1 - Math.floor(2 * y)];
  }

  // Dark pixels in the middle of a check box's or radio button's box: a mark when checked.
  function mark(title, control) {
    const d = win(title);
    if (!d) return -1;
    const [x, y, , height] = control;
    const view = shot();
    const left = d.x + 2 * x, middle = d.y + d.height - 2 * y - height;
    let n = 0;
    for (let py = middle - 3; py < middle + 4; ++py)
      for (let px = left + 4; px < left + 11; ++px) {
        const p = view.at(px, py);
        if (p && p[0] + p[1] + p[2] < 3 * 160) ++n;
      }
    return n;
  }

  // Pixels of a colour within a control's rectangle (dialog units).
  function countIn(title, control, colour, slack) {
    const d = win(title);
    if (!d) return -1;
    const [x, y, width, height] = control;
    const top = d.y + d.height - 2 * (y + height);
    return count(shot(), d.x + 2 * x, top, 2 * width, 2 * height, colour, slack);
  }

  // A dialog's face is drawn: most samples across it show the dialog grey.
  function faceDrawn(title) {
    const d = win(title);
    if (!d || !d.width) return false;
    const view = shot();
    let grey = 0, all = 0;
    for (let i = 1; i < 16; ++i)
      for (let j = 1; j < 16; ++j) {
        ++all;
        if (close(view.at(d.x + Math.floor(d.width * i / 16), d.y + Math.floor(d.height * j / 16)), [192, 192, 192], 4)) ++grey;
      }
    return grey > all / 3;
  }

  // Each picture shown, as the pieces on the board it holds (the computer's answer must come
  // after a picture of the player's move alone).
  const frames = [];
  function recordFrames() {
    Module.zarp2Page.onPresent = () => {
      const g = game();
      if (!g) return;
      const all = g.board.join('');
      frames.push({ blue: (all.match(/[Bb]/g) || []).length, red: (all.match(/[Rr]/g) || []).length, at: performance.now() });
    };
  }

  window.zarp2Screen = { windows, win, client, cellPoint, game, dialogPoint, mark, countIn, faceDrawn,
                         shot: () => { const v = shot(); return { s: v.s, width: v.width, height: v.height }; },
                         crisp: (x, y, w, h) => shot().crisp(x, y, w, h), count: (x, y, w, h, c, sl) => count(shot(), x, y, w, h, c, sl),
                         recordFrames, frames };
}

module.exports = { installScreenReader };
