// The back-end contract on the web back end: Chromium, driven by playwright-core, opens the
// contract's page (build-web/contract/), acts as the user when the suite asks (real pointer
// and key input on the canvas), and ends with the suite's result. ZARP2_WEB_PORT picks the
// local port (default: any free one).
'use strict';
const { chromium } = require('playwright-core');
const { serveSite } = require('./serve');
const path = require('path');
const fs = require('fs');

const PAGE = path.resolve(process.env.ZARP2_CONTRACT_PAGE || path.join(__dirname, '../../build-web/contract'));
const CHROMIUM = process.env.ZARP2_CHROMIUM || '/usr/bin/chromium';
const DEADLINE_MS = 120000;

async function main() {
  if (!fs.existsSync(path.join(PAGE, 'backend_contract_web.js'))) {
    console.error('contract.js: %s holds no built contract (target backend_contract_web)', PAGE);
    process.exit(2);
  }
  const server = await serveSite(PAGE);
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--disable-dev-shm-usage'] });
  let result = 1;
  try {
    const page = await (await browser.newContext({ viewport: { width: 900, height: 700 } })).newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => {
      if (/favicon\.ico$/.test(m.location().url)) return;
      console.log(m.text());
    });
    // The user's hands: a screen point becomes a point on the canvas, wherever the page put it.
    await page.exposeFunction('zarp2Driver', async ({ action, x, y }) => {
      const box = await page.locator('#screen').boundingBox();
      const screenWidth = await page.evaluate(() => Module.zarp2Page.screen().width);
      const perPixel = box.width / screenWidth;
      if (action === 'click') {
        await page.mouse.click(box.x + (x + 0.5) * perPixel, box.y + (y + 0.5) * perPixel);
      } else {
        await page.keyboard.press(action);
      }
    });
    await page.goto(base);
    await page.waitForFunction(() => window.zarp2ContractResult !== undefined, null,
                               { timeout: DEADLINE_MS, polling: 100 });
    result = await page.evaluate(() => window.zarp2ContractResult);
    if (errors.length) {
      console.log('the page reported errors: %s', errors.join('; '));
      result = 1;
    }
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(result ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
