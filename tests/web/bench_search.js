// Runs the search's speed program in Debian's Chromium and prints what it prints: each
// position's time, move and generator state.
'use strict';
const { chromium } = require('playwright-core');
const { serveSite } = require('./serve');

async function main() {
  const [folder, runs] = process.argv.slice(2);
  const server = await serveSite(folder);
  const browser = await chromium.launch({ executablePath: process.env.ZARP2_CHROMIUM || '/usr/bin/chromium' });
  try {
    const page = await browser.newPage();
    await page.goto('http://127.0.0.1:' + server.address().port + '/');
    await page.waitForFunction(() => typeof Module.callMain === 'function' && Module.calledRun);
    const lines = await page.evaluate((n) => {
      Module.callMain(['/positions.txt', '3', String(n)]);
      return printed;
    }, runs);
    // The program's own lines (pos INDEX MS MOVE STATE), for bench-search.sh to compare.
    let count = 0;
    for (const line of lines) {
      console.log(line);
      if (line.split(/\s+/)[0] === 'pos')
        ++count;
    }
    if (!count) throw new Error('the search printed no times');
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => { console.error(e.message || e); process.exit(1); });
