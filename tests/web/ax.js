// The page as a screen reader meets it: Chromium's accessibility tree (CDP
// Accessibility.getFullAXTree), read as roles, names, states and texts, never the page's DOM.
'use strict';

class AxNode {
  constructor(raw) {
    this.role = raw.role ? raw.role.value : '';
    this.name = raw.name ? String(raw.name.value) : '';
    this.description = raw.description ? String(raw.description.value) : '';
    this.properties = {};
    for (const p of raw.properties || []) this.properties[p.name] = p.value ? p.value.value : undefined;
    this.children = [];
  }

  get focused() { return this.properties.focused === true; }
  get checked() { return this.properties.checked === 'true' || this.properties.checked === true; }

  *walk() {
    yield this;
    for (const c of this.children) yield* c.walk();
  }
  find(test) { for (const n of this.walk()) if (test(n)) return n; return null; }
  findAll(test) { return [...this.walk()].filter(test); }
  // The text inside, as a screen reader reads it out.
  text() {
    return this.findAll((n) => n.role === 'StaticText').map((n) => n.name).join(' ').replace(/\s+/g, ' ').trim();
  }
  // The lines of a log or status: each child's text.
  lines() { return this.children.map((c) => c.text() || c.name).filter((t) => t); }
  brief() {
    const states = [this.focused ? 'focused' : '', this.properties.checked !== undefined ? 'checked=' + this.properties.checked : '']
      .filter((s) => s).join(' ');
    return this.role + ' "' + this.name + '"' + (states ? ' (' + states + ')' : '');
  }
}

class AxReader {
  constructor(cdp) { this.cdp = cdp; }

  static async attach(page) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Accessibility.enable');
    return new AxReader(cdp);
  }

  // The whole tree, nodes the browser ignores left out (their children kept in their place).
  async tree() {
    const { nodes } = await this.cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((raw) => [raw.nodeId, raw]));
    const build = (raw) => {
      const made = raw.ignored ? null : new AxNode(raw);
      const children = [];
      for (const id of raw.childIds || []) {
        const child = byId.get(id);
        if (!child) continue;
        const built = build(child);
        if (Array.isArray(built)) children.push(...built);
        else children.push(built);
      }
      if (!made) return children;
      made.children = children;
      return made;
    };
    const root = build(nodes[0]);
    return Array.isArray(root) ? Object.assign(new AxNode({}), { children: root }) : root;
  }
}

// What a test asks of the tree most: the dialogs, the focused node, the log and the status.
function dialogs(tree) { return tree.findAll((n) => n.role === 'dialog' || n.role === 'alertdialog'); }
function focused(tree) { return tree.find((n) => n.focused && n.role !== 'RootWebArea'); }
function moves(tree) { const log = tree.find((n) => n.role === 'log'); return log ? log.lines() : []; }
function cursor(tree) { const s = tree.find((n) => n.role === 'status'); return s ? s.text() : ''; }

module.exports = { AxReader, dialogs, focused, moves, cursor };
