// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshots of the page to look at, on a phone-sized touch screen held
// upright (390x844) and on its side (844x390), and a desktop one
// (1920x1080): the start page, the menu and the menu with a tapped line,
// the control bar over scene 2 playing and paused, the note of a copied
// link, and the closing text.
//
// usage: node tests/web/page_screenshots.mjs SITE_DIR OUT_DIR
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { launchChromium, serve } from "./page_harness.mjs";

const [site, out] = process.argv.slice(2);
if (!out) {
  console.error("usage: node page_screenshots.mjs SITE_DIR OUT_DIR");
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const screens = [
  { name: "390x844", options: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true } },
  { name: "844x390", options: { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true } },
  { name: "1920x1080", options: { viewport: { width: 1920, height: 1080 } } },
];

const { server, url } = await serve(site);
const browser = await launchChromium({ headless: true });
try {
  for (const screen of screens) {
    const context = await browser.newContext(screen.options);
    const page = await context.newPage();
    const touch = !!screen.options.hasTouch;
    const press = (selector) => (touch ? page.tap(selector) : page.click(selector));
    const shot = (what) => page.screenshot({ path: join(out, `${what}-${screen.name}.png`) });
    await page.goto(url);
    await shot("start");
    await press("#start");
    await page.waitForFunction(() => !document.getElementById("menu-lines").hidden, null, { timeout: 60_000 });
    await page.waitForTimeout(2000);
    await shot("menu");
    await press("#menu-lines button:nth-child(2)");
    await page.waitForTimeout(150);
    await shot("menu-tapped");
    await page.waitForFunction(() => window.vantrelPage.inScenes, null, { timeout: 60_000 });
    await page.keyboard.press("PageDown");
    await page.waitForFunction(() => window.vantrelPage.position?.scene === 2, null, { timeout: 30_000 });
    await page.waitForTimeout(1500);
    // The bar as a pointer or a finger brings it, the tip over scene 3.
    const box = await page.locator("#stage").boundingBox();
    if (touch) await page.tap("#stage", { position: { x: 5, y: 5 } });
    else await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.keyboard.press("Tab");
    const line = await page.locator("#timeline").boundingBox();
    await page.mouse.move(line.x + line.width * 0.42, line.y + line.height / 2);
    await page.waitForTimeout(200);
    await shot("control-bar");
    await press("#play");
    await page.waitForFunction(() => window.vantrelPage.paused, null, { timeout: 10_000 });
    await page.waitForTimeout(200);
    await shot("paused");
    await press("#copy-link");
    await page.waitForSelector("#note", { state: "visible", timeout: 5000 });
    await shot("copied-note");
    await page.mouse.move(1, 1);  // off the bar, which may then hide
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => window.vantrelPage.state === "ended", null, { timeout: 30_000 });
    await page.waitForTimeout(3500);  // the bar hides, the text has faded in
    await shot("closing-text");
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
