// The page side of the profile files (linked in front of the program): the program's working
// folder lives in memory, and each file in it is kept as one record of the browser's IndexedDB.
// The records are read once before the program starts; a save fetches its file's record again
// and writes it back while it holds the site's settings lock, so two tabs keep each other's
// choices as two copies of the desktop program do. Storage that is missing, full, damaged or
// silent never stops the game: the first failure is said once (the page's status line and one
// console line) and the game goes on with this visit's choices.
Module.zarp2Storage = (function () {
  'use strict';
  const FOLDER = '/zarp2';
  const DATABASE = 'zarp2', RECORDS = 'files', LOCK = 'zarp2-settings';
  // The page waits this long for any one answer of the storage or the lock.
  const PATIENCE_MS = 3000;
  const MAX_BYTES = 4 << 20; // larger records are not files this program wrote
  // Where the builds before this one kept the folder (Emscripten's IDBFS layout): read when
  // nothing is kept yet, so an update keeps the player's choices.
  const OLD_DATABASE = '/zarp2', OLD_RECORDS = 'FILE_DATA';

  const storage = {
    saves: 0,        // records written so far (tests read it)
    problem: null,   // what went wrong, once something has
  };
  let database = null; // null: nothing is kept (none, failed, or not yet open)
  const lastKept = new Map(); // file name -> the bytes last read from or written to the record

  // Each kind of trouble is said once: the page's status line and one console line.
  const said = new Set();
  function say(kind, text) {
    if (said.has(kind)) return;
    said.add(kind);
    storage.problem = text;
    console.warn('Zarp/2: ' + text);
    if (Module.onStorageProblem) Module.onStorageProblem(text);
  }

  // The storage is given up for this visit: the game goes on with the choices it has.
  function giveUp(error) {
    say('failed', 'Your choices are not kept in this browser (' + describe(error) +
                  '); the game goes on with them until the page is closed.');
    if (database) database.close();
    database = null;
  }

  function describe(error) {
    if (error && error.name === 'QuotaExceededError') return 'the browser\'s storage for this site is full';
    if (error && error.message) return error.message;
    return String(error && error.name || error);
  }

  // A promise that fails when the answer takes longer than the page waits.
  function within(promise, what) {
    let timer;
    const late = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(what + ' did not answer within ' + PATIENCE_MS / 1000 + ' s')),
                         PATIENCE_MS);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
  }

  function answer(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function finished(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onabort = () => reject(transaction.error || new Error('the browser\'s storage refused the save'));
    });
  }

  // Only plain names within the folder: a record's key never reaches another path.
  function fileName(path) {
    const name = path.startsWith(FOLDER + '/') ? path.slice(FOLDER.length + 1) : '';
    return /^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}$/.test(name) ? name : null;
  }

  function keptBytes(value) {
    if (value instanceof ArrayBuffer) value = new Uint8Array(value);
    return value instanceof Uint8Array && value.length <= MAX_BYTES ? value : null;
  }

  function same(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function open(name, version, upgrade) {
    const request = version ? indexedDB.open(name, version) : indexedDB.open(name);
    if (upgrade) request.onupgradeneeded = () => upgrade(request.result);
    const opened = answer(request);
    // One that opens after the page stopped waiting is closed again.
    return within(opened, 'the browser\'s storage').catch((error) => {
      opened.then((db) => db.close(), () => {});
      throw error;
    });
  }

  async function readOldFolder() {
    if (!indexedDB.databases) return [];
    const names = (await within(indexedDB.databases(), 'the browser\'s storage')).map((d) => d.name);
    if (!names.includes(OLD_DATABASE)) return [];
    const old = await open(OLD_DATABASE);
    try {
      if (!old.objectStoreNames.contains(OLD_RECORDS)) return [];
      const records = old.transaction(OLD_RECORDS, 'readonly').objectStore(OLD_RECORDS);
      const [keys, values] = await within(Promise.all([answer(records.getAllKeys()), answer(records.getAll())]),
                                          'the browser\'s storage');
      const files = [];
      keys.forEach((key, i) => {
        const name = typeof key === 'string' ? fileName(key) : null;
        const bytes = values[i] && keptBytes(values[i].contents);
        if (name && bytes) files.push([name, bytes]);
      });
      return files;
    } finally {
      old.close();
    }
  }

  // Before the program starts: every kept file into the folder.
  storage.load = async function () {
    FS.mkdir(FOLDER);
    FS.chdir(FOLDER);
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB)
        throw new Error('this browser offers no storage to the page');
      database = await open(DATABASE, 1, (db) => db.createObjectStore(RECORDS));
      database.onversionchange = () => { if (database) database.close(); database = null; };
      const records = database.transaction(RECORDS, 'readonly').objectStore(RECORDS);
      const [keys, values] = await within(Promise.all([answer(records.getAllKeys()), answer(records.getAll())]),
                                          'the browser\'s storage');
      let files = [], damaged = false;
      keys.forEach((key, i) => {
        const name = typeof key === 'string' ? fileName(FOLDER + '/' + key) : null;
        const bytes = keptBytes(values[i]);
        // A record under another name is not this program's: it is left alone, unread.
        if (name && bytes) files.push([name, bytes]);
        else if (name) damaged = true;
      });
      if (!keys.length) files = await readOldFolder().catch(() => []);
      // (No destructuring in the loop's head: the build's minifier would mangle it.)
      for (const file of files) {
        FS.writeFile(FOLDER + '/' + file[0], file[1]);
        if (keys.length) lastKept.set(file[0], file[1]);
      }
      if (damaged) say('damaged', 'A stored record of your choices was damaged and is left out; the next save replaces it.');
    } catch (error) {
      giveUp(error);
    }
  };

  // The site's settings lock (Web Locks), so that one tab's read, change and write is never
  // interleaved with another's. A lock that does not come in time is gone without: the save
  // goes on as a lone tab's would.
  let release = null;
  async function lock() {
    if (!navigator.locks) return;
    let granted, late = false;
    const got = new Promise((resolve) => { granted = resolve; });
    navigator.locks.request(LOCK, () => {
      if (late) return undefined;
      granted(true);
      return new Promise((resolve) => { release = resolve; });
    }).catch(() => {});
    let timer;
    const ok = await Promise.race([got, new Promise((resolve) => { timer = setTimeout(() => resolve(false), PATIENCE_MS); })]);
    clearTimeout(timer);
    if (!ok) late = true;
  }
  function unlock() {
    if (release) { const r = release; release = null; r(); }
  }

  // A save of the file begins: its record as another tab may have left it.
  storage.beginSave = async function (path) {
    const name = fileName(path);
    if (!database || !name) return;
    try {
      await lock();
      const records = database.transaction(RECORDS, 'readonly').objectStore(RECORDS);
      const bytes = keptBytes(await within(answer(records.get(name)), 'the browser\'s storage'));
      if (bytes) {
        FS.writeFile(path, bytes);
        lastKept.set(name, bytes);
      }
    } catch (error) {
      giveUp(error);
    }
  };

  // The save has ended: the file as it left it becomes the record, unless it holds that already.
  storage.finishSave = async function (path) {
    const name = fileName(path);
    try {
      if (!database || !name) return;
      let bytes;
      try { bytes = FS.readFile(path); } catch (e) { return; }
      if (same(bytes, lastKept.get(name))) return;
      const transaction = database.transaction(RECORDS, 'readwrite');
      const done = finished(transaction);
      const put = answer(transaction.objectStore(RECORDS).put(bytes, name));
      await within(Promise.all([put, done]), 'the browser\'s storage');
      lastKept.set(name, bytes);
      ++storage.saves;
    } catch (error) {
      giveUp(error);
    } finally {
      unlock();
    }
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('zarp2-settings');
    storage.load().finally(() => removeRunDependency('zarp2-settings'));
  });

  return storage;
})();
