// The page as a blind player meets it: what the accessibility tree (never the canvas' pixels)
// says of the game while it is played from the keyboard. Registered with the other scenarios.
'use strict';
const { AxReader, dialogs, focused, moves, cursor } = require('./ax');

const COLUMNS = 'ABCDEFG';
const cellName = (x, y) => COLUMNS[x] + (y + 1);
const MOVE = /^(Blue|Red) (clones|jumps) from ([A-G][1-7]) to ([A-G][1-7])(?:, converting (\d+) pieces?)?\. Blue (\d+), Red (\d+)\.(?: (Blue|Red)'s turn\.)?$/;
const RESULT = /^(Blue|Red|Nobody) wins, (\d+) to (\d+)\.$/;

// The lines of the log that are new since it read `before`: the log drops its oldest lines as
// new ones come, so the new ones follow the longest tail of `before` that it still begins with.
function newLines(before, now) {
  for (let dropped = 0; dropped <= before.length; ++dropped) {
    const kept = before.slice(dropped);
    if (kept.every((line, i) => now[i] === line)) return now.slice(kept.length);
  }
  return now;
}

// The log is not spoken (a region that is not live, or live "off").
const silent = (tree) => (tree.find((n) => n.role === 'log').properties.live || 'off') === 'off';

function register(scenario, check, Failure) {
  // One listener per page: the tree read again until it shows what the test waits for.
  class Listener {
    constructor(game, ax) { this.game = game; this.ax = ax; }
    static async attach(game) { return new Listener(game, await AxReader.attach(game.page)); }

    async until(what, test) {
      let tree = null;
      for (let i = 0; i < 400; ++i) {
        tree = await this.ax.tree();
        const value = test(tree);
        if (value) return value;
        await this.game.page.waitForTimeout(25);
      }
      throw new Failure('waited in vain for ' + what + '; heard ' + JSON.stringify(moves(tree).slice(-4)) +
                        ', cursor "' + cursor(tree) + '", dialogs ' + JSON.stringify(dialogs(tree).map((d) => d.name)) +
                        ', focus ' + (focused(tree) ? focused(tree).brief() : 'none'));
    }
    async dialog(title) {
      return this.until('the dialog "' + title + '"', (t) => dialogs(t).find((d) => d.name === title));
    }
    async noDialog() { await this.until('no dialog', (t) => dialogs(t).length === 0); }
    async press(...keys) { for (const k of keys) await this.game.page.keyboard.press(k); }
    // Tab until the focused control is the one named.
    async tabTo(role, name) {
      const which = (t) => { const n = focused(t); return n ? n.role + ' "' + n.name + '"' : 'nothing'; };
      for (let i = 0; i < 12; ++i) {
        const was = which(await this.ax.tree());
        if (was === role + ' "' + name + '"') return;
        await this.press('Tab');
        await this.until('the focus to move on from ' + was, (t) => which(t) !== was);
      }
      throw new Failure('Tab never reached ' + role + ' "' + name + '"');
    }
    async startAndDismissWarning() {
      const warning = await this.dialog('Warning');
      const ok = warning.find((n) => n.role === 'button' && n.name === 'OK');
      check(ok && ok.focused, 'the warning\'s OK button is not the focused control: ' + JSON.stringify(warning.findAll((n) => n.focused).map((n) => n.brief())));
      await this.press('Enter');
      await this.noDialog();
    }
  }

  // The cell cursor walked by the arrow keys, each step heard from the status; the cursor
  // shows on A1 at its first key.
  class Cursor {
    constructor(listener) { this.listener = listener; this.at = null; }
    async goTo(x, y) {
      if (!this.at) {
        await this.listener.press('ArrowRight');
        this.at = [0, 0];
        await this.heard(0, 0);
      }
      while (this.at[0] !== x || this.at[1] !== y) {
        const [cx, cy] = this.at;
        const step = cx < x ? ['ArrowRight', 1, 0] : cx > x ? ['ArrowLeft', -1, 0] : cy < y ? ['ArrowDown', 0, 1] : ['ArrowUp', 0, -1];
        await this.listener.press(step[0]);
        this.at = [cx + step[1], cy + step[2]];
        await this.heard(...this.at);
      }
    }
    async heard(x, y) {
      return this.listener.until('the cursor on ' + cellName(x, y),
                                 (t) => cursor(t).startsWith(cellName(x, y) + ':') && cursor(t));
    }
  }

  // The board as the player keeps it in mind from what is heard: each announced move applied
  // by the rules, its conversions and scores checked against the announcement.
  class Board {
    constructor() {
      this.cells = Array.from({ length: 7 }, () => Array(7).fill('.'));
      this.cells[0][0] = this.cells[6][6] = 'B';
      this.cells[6][0] = this.cells[0][6] = 'R';
    }
    count(side) { return this.cells.flat().filter((c) => c === side).length; }
    apply(line) {
      const m = MOVE.exec(line);
      check(m, 'not a move in words: "' + line + '"');
      const side = m[1][0], other = side === 'B' ? 'R' : 'B';
      const [fx, fy] = [COLUMNS.indexOf(m[3][0]), +m[3][1] - 1];
      const [tx, ty] = [COLUMNS.indexOf(m[4][0]), +m[4][1] - 1];
      const distance = Math.max(Math.abs(tx - fx), Math.abs(ty - fy));
      check(this.cells[fx][fy] === side && this.cells[tx][ty] === '.', 'an impossible move was announced: "' + line + '"');
      check((m[2] === 'clones') === (distance === 1) && distance <= 2, 'clone or jump told wrongly: "' + line + '"');
      if (distance === 2) this.cells[fx][fy] = '.';
      this.cells[tx][ty] = side;
      let converted = 0;
      for (const [x, y] of this.around(tx, ty))
        if (this.cells[x][y] === other) { this.cells[x][y] = side; ++converted; }
      check(converted === +(m[5] || 0), 'the conversions of "' + line + '" are ' + converted);
      check(this.count('B') === +m[6] && this.count('R') === +m[7], 'the scores of "' + line + '" are Blue ' +
            this.count('B') + ', Red ' + this.count('R'));
      return m[8] ? m[8][0] : null;
    }
    around(x, y, reach = 1) {
      const all = [];
      for (let dx = -reach; dx <= reach; ++dx)
        for (let dy = -reach; dy <= reach; ++dy) {
          const [nx, ny] = [x + dx, y + dy];
          if ((dx || dy) && nx >= 0 && ny >= 0 && nx < 7 && ny < 7) all.push([nx, ny]);
        }
      return all;
    }
    // Blue's greediest move: the most pieces won, a clone before a jump.
    bestFor(side) {
      let best = null;
      for (let fx = 0; fx < 7; ++fx)
        for (let fy = 0; fy < 7; ++fy) {
          if (this.cells[fx][fy] !== side) continue;
          for (const [tx, ty] of this.around(fx, fy, 2)) {
            if (this.cells[tx][ty] !== '.') continue;
            const clone = Math.max(Math.abs(tx - fx), Math.abs(ty - fy)) === 1;
            const won = this.around(tx, ty).filter(([x, y]) => this.cells[x][y] !== '.' && this.cells[x][y] !== side).length;
            const score = 2 * won + (clone ? 1 : 0);
            if (!best || score > best.score) best = { fx, fy, tx, ty, score };
          }
        }
      return best;
    }
  }

  // Plays the cell move from (fx, fy) to (tx, ty) with the cursor and Space.
  async function playMove(listener, cur, fx, fy, tx, ty) {
    await cur.goTo(fx, fy);
    await listener.press('Space');
    await listener.until(cellName(fx, fy) + ' selected', (t) => cursor(t) === cellName(fx, fy) + ': Blue, selected' ||
                         cursor(t) === cellName(fx, fy) + ': Red, selected');
    await cur.goTo(tx, ty);
    await listener.press('Space');
  }

  scenario('screen reader: Player Options in the tree while open, gone after Cancel', {}, async (game) => {
    const listener = await Listener.attach(game);
    await listener.startAndDismissWarning();
    // Opened from the mirrored menu bar, as a screen reader's clicks open it.
    const activate = (role, name) => game.page.getByRole(role, { name, exact: true, includeHidden: true }).dispatchEvent('click');
    await activate('menuitem', 'Game');
    await listener.until('the Game menu and its items', (t) => {
      const menu = t.find((n) => n.role === 'menu' && n.name === 'Game');
      return menu && menu.find((n) => n.role === 'menuitem' && n.name === 'Player Options...');
    });
    await activate('menuitem', 'Player Options...');
    let options = await listener.dialog('Player Options');
    const checkedOf = (d) => Object.fromEntries(d.findAll((n) => n.role === 'radio' || n.role === 'checkbox')
                                                  .map((n) => [n.name, n.checked]));
    check(JSON.stringify(checkedOf(options)) === JSON.stringify({ 'One Player': false, 'Two Players': true, Beginner: true,
                                                                  Intermediate: false, Expert: false, Impossible: false,
                                                                  'Red makes first move': false }),
          'Player Options\' controls read ' + JSON.stringify(checkedOf(options)));
    check(options.findAll((n) => n.role === 'radiogroup').map((n) => n.name).join('/') === 'Number of Players/Computer Player',
          'the radio buttons are not in their named groups');
    check(options.find((n) => n.name === 'Expert').properties.disabled === true, 'two players: the levels are not disabled');
    check(focused(await listener.ax.tree()).name === 'Red makes first move', 'the first control does not have the focus');
    // A screen reader's click on a mirrored control does what the game's Space does there.
    await activate('radio', 'One Player');
    options = await listener.until('One Player to be checked', (t) => {
      const d = dialogs(t).find((n) => n.name === 'Player Options');
      return d && d.find((n) => n.name === 'One Player').checked && d;
    });
    check(!options.find((n) => n.name === 'Two Players').checked && options.find((n) => n.name === 'Expert').properties.disabled !== true,
          'One Player checked leaves Two Players checked or the levels disabled');
    // The click took the game's focus there, and the page's focus follows the game's.
    check(focused(await listener.ax.tree()).name === 'One Player', 'the focus did not follow the click to One Player');
    await listener.press('Tab');
    await listener.until('the focus on Impossible', (t) => focused(t) && focused(t).name === 'Impossible');
    await activate('button', 'Cancel');
    await listener.noDialog();
    const after = await listener.ax.tree();
    check(!after.find((n) => n.name === 'Player Options' || n.name === 'One Player'), 'Player Options is still in the tree');
    check(focused(after) && focused(after).role === 'application', 'the game\'s screen does not have the focus back');
    await listener.press('Alt+o');
    options = await listener.dialog('Player Options');
    check(options.find((n) => n.name === 'Two Players').checked, 'Cancel kept One Player');
    await listener.press('Escape');
    await listener.noDialog();
  });

  scenario('screen reader: Tab leaves the screen, Shift+Tab comes back, the switch is kept', {}, async (game) => {
    const listener = await Listener.attach(game);
    await listener.startAndDismissWarning();
    const focus = async (role, name) => listener.until(role + ' "' + name + '" to have the focus',
                                                      (t) => focused(t) && focused(t).role === role && focused(t).name.startsWith(name));
    await focus('application', 'Zarp/2');
    await listener.press('Tab');
    await focus('checkbox', 'Announce moves');
    await listener.press('Shift+Tab');
    await focus('application', 'Zarp/2');
    await listener.press('ArrowRight');
    await listener.until('the cursor on A1', (t) => cursor(t) === 'A1: Blue');
    // A dialog keeps Tab for its controls; the menu bar keeps it too.
    await listener.press('Alt+o');
    await listener.dialog('Player Options');
    await listener.press('Tab');
    await focus('button', 'OK');
    await listener.press('Escape');
    await listener.noDialog();
    await focus('application', 'Zarp/2');
    await listener.press('F10');
    await focus('menuitem', 'File');
    await listener.press('Tab');
    check(focused(await listener.ax.tree()).role === 'menuitem', 'Tab left the screen while the menu bar was in use');
    await listener.press('Escape');
    await focus('application', 'Zarp/2');
    // The switch: off, the log is no longer spoken; kept over a reload.
    await listener.press('Tab');
    await focus('checkbox', 'Announce moves');
    await listener.press('Space');
    await listener.until('the log to fall silent', silent);
    await game.reload();
    const again = await Listener.attach(game);
    await again.dialog('Warning');
    const tree = await again.ax.tree();
    check(!tree.find((n) => n.role === 'checkbox' && n.name === 'Announce moves').checked, 'the switch was not kept over the reload');
    check(silent(tree), 'the log speaks although the switch is off');
  });

  scenario('screen reader: a short two-player game told move by move to the winner', {}, async (game) => {
    const listener = await Listener.attach(game);
    await listener.startAndDismissWarning();
    const cur = new Cursor(listener);
    const script = [[0, 0, 1, 1], [6, 0, 4, 0], [1, 1, 3, 1], [0, 6, 0, 4], [3, 1, 1, 3]];
    const told = [
      'Blue clones from A1 to B2. Blue 3, Red 2. Red\'s turn.',
      'Red jumps from G1 to E1. Blue 3, Red 2. Blue\'s turn.',
      'Blue jumps from B2 to D2, converting 1 piece. Blue 4, Red 1. Red\'s turn.',
      'Red jumps from A7 to A5. Blue 4, Red 1. Blue\'s turn.',
      'Blue jumps from D2 to B4, converting 1 piece. Blue 5, Red 0.',
    ];
    for (let i = 0; i < script.length; ++i) {
      await playMove(listener, cur, ...script[i]);
      await listener.until('"' + told[i] + '"', (t) => moves(t).slice(-1)[0] === told[i] || (i === 4 && moves(t).slice(-2)[0] === told[i]));
    }
    await listener.until('the winner', (t) => moves(t).slice(-1)[0] === 'Blue wins, 5 to 0.');
    const result = await listener.dialog('Blue Wins!!!!!!');
    const newGame = result.find((n) => n.role === 'button' && n.name === 'New Game');
    check(newGame && newGame.focused, 'New Game is not the focused button of the result: ' + result.findAll((n) => n.role === 'button').map((n) => n.brief()));
    await listener.press('Enter');
    await listener.until('a new game', (t) => moves(t).slice(-1)[0] === 'New game. Blue 2, Red 2. Blue\'s turn.');
  });

  // The whole game by a blind player: only keys go in, only the accessibility tree is read.
  scenario('screen reader: a whole game against the computer, by keys and the tree alone', {}, async (game) => {
    const listener = await Listener.attach(game);
    await listener.startAndDismissWarning();
    await listener.press('Alt+o');
    await listener.dialog('Player Options');
    for (const [role, name] of [['radio', 'One Player'], ['radio', 'Intermediate']]) {
      await listener.tabTo(role, name);
      await listener.press('Space');
      await listener.until(name + ' to be checked', (t) => { const n = t.find((c) => c.role === role && c.name === name); return n && n.checked; });
    }
    await listener.press('Enter');
    await listener.noDialog();

    const board = new Board();
    const cur = new Cursor(listener);
    let heard = moves(await listener.ax.tree()), turn = 'B', result = null, computerMoves = 0;
    for (let turns = 0; !result && turns < 200; ++turns) {
      if (turn === 'B') {
        const move = board.bestFor('B');
        if (move) await playMove(listener, cur, move.fx, move.fy, move.tx, move.ty);
        else await listener.press('F9');
      }
      // Blue's move or pass, then the computer's answer (or its pass), or the end.
      const [now, lines] = await listener.until('the computer\'s answer', (t) => {
        const all = moves(t), added = newLines(heard, all);
        return added.some((l) => RESULT.test(l) || / Blue's turn\.$/.test(l)) && [all, added];
      });
      heard = now;
      for (const line of lines) {
        if (RESULT.test(line)) {
          result = RESULT.exec(line);
        } else if (line === 'No More Moves: Red passes. Blue\'s turn.') {
          await listener.dialog('No More Moves');
          await listener.press('Enter');
          await listener.noDialog();
          turn = 'B';
        } else if (/^Blue passes\. Red's turn\.$/.test(line)) {
          turn = 'R';
        } else {
          if (line.startsWith('Red')) ++computerMoves;
          turn = board.apply(line) || turn;
        }
      }
    }
    check(result, 'no winner after 200 turns');
    const [blue, red] = [board.count('B'), board.count('R')];
    const winner = blue > red ? 'Blue' : red > blue ? 'Red' : 'Nobody';
    check(result[1] === winner && +result[2] === Math.max(blue, red) && +result[3] === Math.min(blue, red),
          'the winner told is "' + result[0] + '" for Blue ' + blue + ', Red ' + red);
    check(computerMoves >= 5, 'the computer\'s moves were not heard: ' + computerMoves);
    const titles = { Blue: 'Blue Wins!!!!!!', Red: 'Red Wins!!!!!!', Nobody: 'Nobody Wins :(' };
    await listener.dialog(titles[winner]);
    console.log('    heard "%s" after %d moves of the computer', result[0], computerMoves);
  });
}

module.exports = { register };
