// SPDX-License-Identifier: GPL-2.0-or-later
// The web build in a real browser: serves the built page on 127.0.0.1 with
// Python's static file server and drives the Chromium found on PATH (or in
// $CHROMIUM) headless. Checks that
//   - the page's headless mode renders the whole show and every retrace's
//     digest equals the native golden list;
//   - the live page waits for a click, shows the menu, takes key 1 and is
//     in scene 1 a few seconds later, its canvas equal to a native frame
//     dump of a nearby retrace; Page Down then seeks to scene 2, and Esc
//     ends the show on the closing text;
//   - the live clock against engines that report their sound wrongly,
//     and a context that never runs (page_clock_test.mjs);
//   - the page's touch and click controls, links to a moment, the control
//     bar and the site folder (page_controls_test.mjs);
//   - no page logs an error.
//
// usage: node tests/web/page_test.mjs SITE_DIR NATIVE_PROGRAM GOLDEN_LIST
import { launchChromium, serve } from "./page_harness.mjs";
import { canvasPicture, check, finish, goldenMismatches, kRefreshHz, nativeFrames, nearestFrame, readGolden, watchErrors } from "./page_tools.mjs";
import { clockChecks } from "./page_clock_test.mjs";
import { controlChecks } from "./page_controls_test.mjs";

const [site, nativeProgram, goldenList] = process.argv.slice(2);
if (!goldenList) {
  console.error("usage: node page_test.mjs SITE_DIR NATIVE_PROGRAM GOLDEN_LIST");
  process.exit(2);
}

async function deterministicShow(browser, url, golden, errors) {
  const page = await browser.newPage();
  watchErrors(page, "headless page", errors);
  await page.goto(url + "?headless");
  await page.waitForFunction(() => window.vantrelPage?.state === "ended", null, { timeout: 300_000 });
  const result = await page.evaluate(() => {
    const r = window.vantrelPage.result;
    return { status: r.status, report: r.report, ms: r.ms, digests: Array.from(r.digests || []) };
  });
  await page.close();
  check(result.status === 0, `headless page ends with status 0 (${result.status} ${result.report})`);
  const count = result.digests.length / 3;
  check(count === golden.end, `headless page shows ${count} retraces, the golden list ${golden.end}`);
  const mismatched = goldenMismatches(result.digests, golden);
  // One line per scene: its retraces, all compared.
  for (let scene = 0; scene <= 6; ++scene) {
    const starts = golden.phases.filter((p) => p.scene === scene).map((p) => p.retrace);
    const first = scene === 0 ? 0 : Math.min(...starts);
    const next = golden.phases.find((p) => p.scene > scene)?.retrace ?? golden.end;
    if (scene > 0 && starts.length === 0) continue;
    const wrong = mismatched.filter((k) => k >= first && k < next);
    check(wrong.length === 0, `${scene === 0 ? "title and menu" : "scene " + scene}, retraces ${first}-${next - 1}: ` +
          (wrong.length ? `${wrong.length} differ from the golden list, first ${wrong[0]}` : "equal to the golden list"));
  }
  check(mismatched.length === 0, `every retrace of the headless page equals the golden list (${mismatched.length} differ)`);
  const seconds = golden.end / kRefreshHz;
  console.log(`      headless page: ${seconds.toFixed(1)} s of show in ${(result.ms / 1000).toFixed(2)} s ` +
              `= ${(seconds * 1000 / result.ms).toFixed(0)}x real time`);
}

async function livePage(browser, url, golden, errors) {
  const menuStart = golden.retraces.findIndex((d) => d.mode === "G");
  const scene1 = golden.phases.find((p) => p.scene === 1).retrace;
  const scene1End = golden.phases.find((p) => p.scene === 2).retrace - 1;
  const scene2 = scene1End + 1;
  // Scene 2's first seconds, where Page Down lands.
  const frames = nativeFrames(nativeProgram, menuStart, scene2 + 500);
  const menuFrames = frames.filter((f) => f.retrace < scene1);
  const sceneFrames = frames.filter((f) => f.retrace >= scene1 && f.retrace < scene2);
  const scene2Frames = frames.filter((f) => f.retrace >= scene2);

  const page = await browser.newPage({ viewport: { width: 800, height: 640 } });
  watchErrors(page, "live page", errors);
  await page.goto(url);
  check(await page.isVisible("#start"), "live page asks for a click before it starts");
  check(/fast strobe/.test(await page.textContent("#warning")), "live page warns of the strobe before it starts");
  check(await page.evaluate(() => window.vantrelPage.state) === "waiting", "live page waits for the click");
  await page.click("#start");

  // The menu fades in and waits; poll until the canvas holds the menu.
  let menu = { differing: Infinity };
  for (let tries = 0; tries < 60 && menu.differing > 0; ++tries) {
    await page.waitForTimeout(250);
    menu = nearestFrame(await canvasPicture(page), menuFrames);
  }
  check(menu.differing === 0, `after the click the canvas shows the menu: native retrace ${menu.retrace}, ` +
        `${menu.differing} pixels differ`);
  const box = await page.locator("#screen").boundingBox();
  check(box && Math.abs(box.width / box.height - 4 / 3) < 0.01, `the canvas is shown at 4:3 (${box?.width}x${box?.height})`);

  await page.keyboard.press("Digit1");
  await page.waitForTimeout(5000);
  const picture = await canvasPicture(page);
  const nearest = nearestFrame(picture, sceneFrames);
  // Live timing may draw a phase a retrace or two apart from the virtual
  // clock; the picture itself must be one the native program shows.
  check(nearest.differing <= 64000 * 0.005,
        `5 s after key 1 the canvas shows scene 1: nearest native retrace ${nearest.retrace}, ` +
        `${nearest.differing} of 64000 pixels differ`);

  // Page Down seeks to the next scene, as in the window. On a busy machine
  // live timing may draw a moving phase a retrace or two apart from the
  // virtual clock, so the canvas is looked at a few times.
  await page.keyboard.press("PageDown");
  let seeked = { differing: Infinity };
  for (let tries = 0; tries < 20 && seeked.differing > 64000 * 0.005; ++tries) {
    await page.waitForTimeout(150);
    seeked = nearestFrame(await canvasPicture(page), scene2Frames);
  }
  check(seeked.differing <= 64000 * 0.005,
        `after Page Down the canvas shows scene 2: nearest native retrace ${seeked.retrace} ` +
        `(scene 2 begins at ${scene2}), ${seeked.differing} of 64000 pixels differ`);

  // Esc ends the show; the page keeps the closing text as the last step of
  // its fade leaves it: the full light grey (42 of 63) of the text colour,
  // which no earlier step of the fade shows.
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => window.vantrelPage.state === "ended", null, { timeout: 20_000 });
  check(await page.evaluate(() => window.vantrelPage.result.status) === 0, "after Esc the live page ends with status 0");
  const closing = await canvasPicture(page);
  let grey = 0;
  for (let i = 0; i < closing.rgb.length; i += 3)
    if (closing.rgb[i] === 170 && closing.rgb[i + 1] === 170 && closing.rgb[i + 2] === 170) grey++;
  check(closing.width === 720 && closing.height === 400 && grey > 0,
        `the closing text stays on the ${closing.width}x${closing.height} canvas at full brightness (${grey} pixels)`);

  // The Fullscreen button (on the bar, which a pointer's move shows)
  // enters fullscreen, a double-click on the picture leaves it; the
  // picture stays 4:3.
  await page.mouse.move(box.x + 20, box.y + 20);
  await page.mouse.move(box.x + 30, box.y + 30);
  await page.click("#fullscreen");
  await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 }).catch(() => {});
  const full = await page.evaluate(() => !!document.fullscreenElement);
  const fullBox = await page.locator("#screen").boundingBox();
  check(full && fullBox && Math.abs(fullBox.width / fullBox.height - 4 / 3) < 0.01,
        `the Fullscreen button shows the picture fullscreen at 4:3 (${fullBox?.width}x${fullBox?.height})`);
  await page.dblclick("#screen");
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 }).catch(() => {});
  check(await page.evaluate(() => document.fullscreenElement === null), "a double-click on the picture leaves fullscreen");
  await page.close();
}

const golden = readGolden(goldenList);
const { server, url } = await serve(site);
const browser = await launchChromium({ headless: true });
const errors = [];
try {
  await deterministicShow(browser, url, golden, errors);
  await livePage(browser, url, golden, errors);
  await clockChecks({ browser, url, errors, watchErrors });
  await controlChecks({ browser, url, site, golden, nativeProgram, errors });
} finally {
  await browser.close();
  server.kill();
}
finish(errors);
