// Runs the search's speed program in Debian's Chromium and prints its times per position.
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
    let slowest = 0, total = 0, count = 0;
    console.log('pos  ms (Chromium, depth 3, fastest of %s)', runs);
    for (const line of lines) {
      const fields = line.split(/\s+/);
      if (fields[0] !== 'pos') { console.log(line); continue; }
      const ms = Number(fields[2]);
      console.log('%s %s', fields[1].padEnd(4), ms.toFixed(1).padStart(7));
      slowest = Math.max(slowest, ms);
      total += ms;
      ++count;
    }
    if (!count) throw new Error('the search printed no times');
    console.log('%d positions: total %s ms, slowest %s ms', count, total.toFixed(1), slowest.toFixed(1));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => { console.error(e.message || e); process.exit(1); });
