// SPDX-License-Identifier: GPL-2.0-or-later
// The study view on the page, against the native program's panels for the
// same retrace: opened by the bar's button, by F2 and by "&study" in the link,
// paused at a table of places (and one retrace on), its panels equal the
// native ones pixel for pixel, song row and phase included, while the show's
// canvas holds the native picture; the pointer on the picture and a tap on a
// phone name the pixel as the native panels do; closed, the picture takes
// the stage again. Screenshots of it at 1920x1080, 390x844 and 844x390.
//
// usage: node tests/web/page_study_test.mjs SITE_DIR NATIVE_PROGRAM SHOT_DIR
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { launchChromium, serve } from "./page_harness.mjs";
import { canvasPicture, check, finish, nativeFrames, nearestFrame, watchErrors } from "./page_tools.mjs";
import { differingLines, nativePanels, pagePanels } from "./study_tools.mjs";

const [site, nativeProgram, shotDir] = process.argv.slice(2);
if (!shotDir) {
  console.error("usage: node page_study_test.mjs SITE_DIR NATIVE_PROGRAM SHOT_DIR");
  process.exit(2);
}
mkdirSync(shotDir, { recursive: true });

const kDesktop = { viewport: { width: 1920, height: 1080 } };
const kPortrait = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const kLandscape = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
// Places across the scenes: phases that move at every retrace, a picture
// phase, a cross-fade. The first opens the view with the bar's button.
const kPlaces = ["1.8", "2.5", "3.5", "4.3", "5.2"];

const seconds = (s) => s * 1000;

// Paused at one retrace with the panels of that very retrace drawn.
async function pausedWithPanels(page) {
  await page.waitForFunction(() => {
    const p = window.vantrelPage;
    return p.position?.paused && p.study.retrace === p.position.retrace;
  }, null, { timeout: seconds(20) });
  await page.waitForTimeout(400);  // the picture of a landing is drawn at the next display frame
  return page.evaluate(() => window.vantrelPage.position.retrace);
}

async function startAt(page, place, { touch }) {
  await page.goto(place);
  if (touch) await page.tap("#start");
  else await page.click("#start");
  await page.waitForFunction(() => /^scene/.test(window.vantrelPage.landing?.lines || ""), null,
                             { timeout: seconds(60) });
}

// What a place showed, paused: the panels and the picture with the retrace.
async function seen(page, label) {
  const retrace = await pausedWithPanels(page);
  return { label, retrace, panels: await pagePanels(page), picture: await canvasPicture(page) };
}

// Centre of the picture's pixel (x, y) on the page.
async function pixelPoint(page, x, y) {
  const box = await page.locator("#screen").boundingBox();
  return { x: box.x + (x + 0.5) * box.width / 320, y: box.y + (y + 0.5) * box.height / 200 };
}

function compareWithNative(views, pixel) {
  const native = nativePanels(nativeProgram, views.map((v) => v.retrace), pixel);
  for (const v of views) {
    const lines = differingLines(v.panels.rgba, native.get(v.retrace));
    check(lines.length === 0, `${v.label}: the panels at retrace ${v.retrace} are the native program's` +
          (pixel ? ` with the pointer on pixel (${pixel.x}, ${pixel.y})` : "") +
          (lines.length ? ` (text lines ${lines.join(", ")} differ)` : ""));
    const [frame] = nativeFrames(nativeProgram, v.retrace, v.retrace);
    const differing = frame ? nearestFrame(v.picture, [frame]).differing : Infinity;
    check(differing === 0, `${v.label}: beside them the canvas holds the native picture of retrace ${v.retrace} ` +
          `(${differing} pixels differ)`);
  }
}

async function desktop(browser, url, errors) {
  const views = [];
  let hovered = null;
  for (const [i, place] of kPlaces.entries()) {
    const context = await browser.newContext(kDesktop);
    const page = await context.newPage();
    watchErrors(page, `desktop #${place}`, errors);
    // The first place opens the view with the bar's button, the second with
    // F2, the rest with the link.
    const opening = ["the bar's button", "F2"][i] ?? "&study";
    await startAt(page, `${url}?device=1#${place}${opening === "&study" ? "&study" : ""}`, { touch: false });
    const before = await page.locator("#picture").boundingBox();
    if (opening !== "&study") {
      check(await page.isHidden("#study"), `#${place}: without "&study" the study view is closed`);
      await page.mouse.move(before.x + 10, before.y + 10);
      if (opening === "F2") await page.keyboard.press("F2");
      else await page.click("#study-view");
    }
    await page.waitForTimeout(1500);
    await page.keyboard.press("KeyP");
    views.push(await seen(page, `#${place} (${opening})`));
    await page.keyboard.press("Period");
    await page.waitForFunction((r) => window.vantrelPage.position?.retrace === r + 1, views.at(-1).retrace,
                               { timeout: seconds(20) });
    views.push(await seen(page, `#${place}, one retrace on`));
    if (place === "3.5") {
      const link = await page.evaluate(() => window.vantrelPage.momentLink());
      check(/#[^&]+&study$/.test(link || ""), `#${place}: a link to this moment opens with the study view (${link})`);
      // The pointer on the picture names its pixel.
      const at = await pixelPoint(page, 96, 79);
      await page.mouse.move(at.x, at.y);
      await page.waitForTimeout(600);
      hovered = { ...(await seen(page, `#${place}, the pointer on pixel (96, 79)`)) };
      await page.screenshot({ path: join(shotDir, "study-1920x1080.png") });
      const box = await page.locator("#picture").boundingBox();
      const stage = await page.locator("#stage").boundingBox();
      await page.mouse.move(stage.x + stage.width / 2, stage.y + stage.height - 20);  // onto the bar, which shows
      await page.click("#study-view");
      await page.waitForTimeout(300);
      const after = await page.locator("#picture").boundingBox();
      check(await page.isHidden("#study") && after.width > box.width * 1.5,
            `#${place}: the bar's button closes the study view and the picture takes the stage again ` +
            `(${Math.round(box.width)} to ${Math.round(after.width)} px wide)`);
    }
    await context.close();
  }
  compareWithNative(views, null);
  compareWithNative([hovered], { x: 96, y: 79 });
}

// A phone: "&study" opens it below the picture; a tap on the picture names
// the pixel and does not resume.
async function phone(browser, url, errors) {
  const context = await browser.newContext(kPortrait);
  const page = await context.newPage();
  watchErrors(page, "portrait", errors);
  await startAt(page, `${url}?device=1#4.3&study`, { touch: true });
  const picture = await page.locator("#picture").boundingBox(), panels = await page.locator("#study").boundingBox();
  check(panels.y >= picture.y + picture.height - 1 && picture.width >= 380,
        `portrait: the panels stand below the picture (${Math.round(picture.width)}x${Math.round(picture.height)} ` +
        `at ${Math.round(picture.y)}, panels at ${Math.round(panels.y)})`);
  await page.waitForTimeout(1500);
  await page.tap("#study-show");  // brings the bar
  await page.tap("#play");
  const paused = await seen(page, "portrait, paused by the bar");
  const at = await pixelPoint(page, 200, 120);
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForTimeout(800);
  const tapped = await seen(page, "portrait, a tap on pixel (200, 120)");
  check(tapped.retrace === paused.retrace, `portrait: the tap leaves the show paused at retrace ${paused.retrace} ` +
        `(${tapped.retrace})`);
  await page.screenshot({ path: join(shotDir, "study-390x844.png") });
  await page.evaluate(() => document.getElementById("study").scrollTo(0, 1e6));
  await page.screenshot({ path: join(shotDir, "study-390x844-song.png") });
  await context.close();
  compareWithNative([tapped], { x: 200, y: 120 });

  const wide = await browser.newContext(kLandscape);
  const side = await wide.newPage();
  watchErrors(side, "landscape", errors);
  await startAt(side, `${url}?device=1#2.5&study`, { touch: true });
  const p = await side.locator("#picture").boundingBox(), s = await side.locator("#study").boundingBox();
  check(s.x >= p.x + p.width - 1, `landscape: the panels stand beside the picture (${Math.round(p.width)}x` +
        `${Math.round(p.height)}, panels from x ${Math.round(s.x)})`);
  await side.waitForTimeout(1500);
  await side.screenshot({ path: join(shotDir, "study-844x390.png") });
  await wide.close();
}

const { server, url } = await serve(site);
const browser = await launchChromium({ headless: true });
const errors = [];
try {
  await desktop(browser, url, errors);
  await phone(browser, url, errors);
} finally {
  await browser.close();
  server.kill();
}
finish(errors);
