// SPDX-License-Identifier: GPL-2.0-or-later
// The page as a person uses it without a keyboard, on a phone-sized touch
// screen and with a mouse: the menu's lines, a tap to pause, the timeline,
// links to a moment, the control bar, the show's own end messages, a frame
// step after a long wait at the menu, pauses on a busy machine, and the
// site folder's contents.
import { spawnSync } from "node:child_process";
import { mkdirSync, readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { canvasPicture, check, nativeFrames, nearestFrame, watchErrors } from "./page_tools.mjs";

// Everything the site folder may hold, and all of it must be there.
const kSiteFiles = [
  "index.html", "vantrel-bridge.js", "vantrel-page.js", "vantrel-controls.js", "vantrel-page.css", "vantrel-study.js",
  "vantrel-study.css", "manifest.webmanifest",
  "vantrel.js", "vantrel.wasm", "Vantrel.nfo", "manual.txt", "timeline.json",
  "vantrel-32.png", "vantrel-192.png", "vantrel-512.png",
  ...Array.from({ length: 10 }, (_, n) => "Vantrel.00" + n),
];

const kPhone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
const kDesktop = { viewport: { width: 1280, height: 800 } };

const state = (page) => page.evaluate(() => window.vantrelPage.state);
const position = (page) => page.evaluate(() => window.vantrelPage.position);
const seconds = (s) => s * 1000;

// Where the program says the show stands; the sound output as the
// position display names it.
function readPosition(p) {
  return {
    scene: p ? p.scene : 0, phase: p ? p.phase : 0, retrace: p ? p.retrace : -1,
    songMs: p && p.songNs !== null ? Math.round(p.songNs / 1e6) : -1, paused: !!p?.paused,
    sound: p && /^sound: (.*)$/m.exec(p.lines)?.[1],
  };
}

// Polls until `test` of the page's position holds; the last position read.
async function positionWhen(page, test, timeoutMs = seconds(30)) {
  const until = Date.now() + timeoutMs;
  let now = readPosition(await position(page));
  while (!test(now) && Date.now() < until) {
    await page.waitForTimeout(100);
    now = readPosition(await position(page));
  }
  return now;
}

// The canvas against the native dump of exactly one retrace.
function differingFrom(picture, frame) {
  return frame ? nearestFrame(picture, [frame]).differing : Infinity;
}

// Starts the page and waits until the menu stands on the canvas (its
// targets are shown), then `waitMs` more, as a person reads the menu.
async function startToMenu(page, { tap, waitMs = 0 }) {
  if (tap) await page.tap("#start");
  else await page.click("#start");
  await page.waitForFunction(() => !document.getElementById("menu-lines").hidden, null, { timeout: seconds(60) });
  await page.waitForTimeout(waitMs);
}

// The centre of a point of the timeline at song time `ms`, on the page.
async function timelinePoint(page, ms) {
  return page.evaluate((at) => {
    const box = document.getElementById("timeline").getBoundingClientRect();
    const total = window.vantrelPage.timelineTotalMs;
    return { x: box.left + box.width * at / total, y: box.top + box.height / 2 };
  }, ms);
}

async function timeline(page) {
  return page.evaluate(async () => (await (await fetch("timeline.json")).json()).phases);
}

function siteFolder(site, nativeProgram) {
  const files = readdirSync(site).sort();
  const extra = files.filter((f) => !kSiteFiles.includes(f));
  const missing = kSiteFiles.filter((f) => !files.includes(f));
  check(extra.length === 0 && missing.length === 0 && files.every((f) => statSync(join(site, f)).isFile()),
        `the site folder holds the page's files and nothing else` +
        (extra.length ? ` (extra: ${extra.join(", ")})` : "") + (missing.length ? ` (missing: ${missing.join(", ")})` : ""));
  // Every file the front page and its manifest name is in the folder:
  // the icon, the shared link's picture, the manifest's icons, the links.
  const html = readFileSync(join(site, "index.html"), "utf8");
  const manifest = JSON.parse(readFileSync(join(site, "manifest.webmanifest"), "utf8"));
  const named = [...html.matchAll(/(?:href|src|content)="([\w.-]+\.(?:png|webmanifest|nfo|txt|css|js))"/g)].map((m) => m[1])
    .concat(manifest.icons.map((icon) => icon.src));
  const dangling = named.filter((f) => !files.includes(f));
  const cards = ["og:image", "twitter:image", "og:title", "og:description", "twitter:card"].filter((k) => !html.includes(`"${k}"`));
  check(named.length >= 8 && dangling.length === 0 && cards.length === 0,
        `the front page names ${named.length} files of the folder, all there (${dangling.join(", ") || "none missing"}), ` +
        `and its link card (${cards.join(", ") || "all of it"})`);
  // The page names the version the native program reports.
  const version = spawnSync(nativeProgram, ["--version"], { encoding: "utf8" }).stdout.trim().replace(/^vantrel /, "");
  check(version.length > 0 && html.includes(`<span id="version">version ${version}</span>`),
        `the front page shows the program's version ${version}`);
}

// On a phone: tap start, tap the menu's first line, scene 1 plays; a tap
// pauses; the timeline goes to scene 3's first phase exactly.
async function phone(browser, url, golden, nativeProgram, errors) {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  watchErrors(page, "phone page", errors);
  await page.goto(url);
  check(await page.isVisible("#warning") && /fast strobe/.test(await page.textContent("#warning")),
        "phone: the strobe warning stands before the tap");
  await startToMenu(page, { tap: true, waitMs: 1500 });
  await page.tap("#menu-lines button:nth-child(1)");
  let now = await positionWhen(page, (p) => p.scene === 1);
  check(now.scene === 1 && /44\.1 kHz, smooth/.test(now.sound || ""),
        `phone: a tap on the menu's first line starts scene 1 with the first sound output (${now.sound})`);
  check(await page.isHidden("#menu-lines"), "phone: the menu's targets go once the scenes begin");

  await page.waitForTimeout(1500);
  await page.tap("#screen");
  now = await positionWhen(page, (p) => p.paused, seconds(5));
  const first = await canvasPicture(page);
  await page.waitForTimeout(1000);
  const later = await canvasPicture(page);
  check(now.paused && later.rgb.every((v, i) => v === first.rgb[i]), "phone: a tap on the picture pauses it");
  const scene1 = golden.phases.find((p) => p.scene === 1).retrace, scene2 = golden.phases.find((p) => p.scene === 2).retrace;
  const shown = nearestFrame(first, nativeFrames(nativeProgram, scene1, scene2 - 1));
  check(shown.differing === 0, `phone: the paused scene 1 picture is the native program's retrace ${shown.retrace}, ` +
        `${shown.differing} pixels differ`);

  // The timeline: a tap beside the picture shows the bar (a tap on the
  // picture would resume), a tap in scene 3's first phase goes to its start.
  const phases = await timeline(page);
  const target = phases.findIndex((p) => p.scene === 3 && p.phase === 1);
  await page.tap("#stage", { position: { x: 5, y: 5 } });
  const point = await timelinePoint(page, (phases[target].ms + phases[target + 1].ms) / 2);
  await page.touchscreen.tap(point.x, point.y);
  // A phase's first picture is drawn after the retrace its trace names.
  const golden31 = golden.phases.find((p) => p.scene === 3 && p.phase === 1).retrace + 1;
  now = await positionWhen(page, (p) => p.scene === 3 && p.paused);
  const landed = await canvasPicture(page);
  const [dump] = nativeFrames(nativeProgram, golden31, golden31).filter((f) => f.retrace === golden31);
  check(now.scene === 3 && now.phase === 1 && now.retrace === golden31 && differingFrom(landed, dump) === 0,
        `phone: the timeline goes to scene 3 phase 1's first picture ${golden31}: scene ${now.scene} phase ${now.phase}, ` +
        `retrace ${now.retrace}, ${differingFrom(landed, dump)} pixels differ from the native dump`);
  // The bar's step button, while paused: one retrace on, exactly.
  await page.tap("#stage", { position: { x: 5, y: 5 } });
  await page.tap("#step");
  now = await positionWhen(page, (p) => p.retrace !== golden31 && p.paused);
  const stepped = await canvasPicture(page);
  const [next] = nativeFrames(nativeProgram, golden31 + 1, golden31 + 1);
  check(now.retrace === golden31 + 1 && differingFrom(stepped, next) === 0,
        `phone: the bar's step goes on to retrace ${now.retrace}, ${differingFrom(stepped, next)} pixels differ from its dump`);
  await page.screenshot({ path: `${shotDir}/phone-bar.png` });

  // To the end without a key: the timeline's last phase, play, and the
  // closing text stays on the page.
  await page.tap("#stage", { position: { x: 5, y: 5 } });
  const last = await timelinePoint(page, phases[phases.length - 1].ms + 500);
  await page.touchscreen.tap(last.x, last.y);
  now = await positionWhen(page, (p) => p.scene === 5 && p.phase === phases[phases.length - 1].phase);
  await page.tap("#stage", { position: { x: 5, y: 5 } });
  await page.tap("#play");
  await page.waitForFunction(() => window.vantrelPage.state === "ended", null, { timeout: seconds(60) });
  const closing = await canvasPicture(page);
  check(now.scene === 5 && (await page.evaluate(() => window.vantrelPage.result.status)) === 0 && closing.width === 720,
        `phone: from the timeline's last phase (scene ${now.scene} phase ${now.phase}) the show plays to its end ` +
        `and the closing text stays (${closing.width}x${closing.height})`);
  await context.close();
}

// A link to a moment starts there, after the menu; a bad one says so.
async function links(browser, url, golden, nativeProgram, errors) {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  watchErrors(page, "link page", errors);
  await page.goto(url + "#4.3");
  check(/scene 4, phase 3/.test(await page.textContent("#moment")), "link: the start page says where the link starts");
  // Each link is answered at the menu, then the show goes to its place: the
  // first position the page hears of the run that reached it.
  const golden43 = golden.phases.find((p) => p.scene === 4 && p.phase === 3).retrace + 1;
  const places = [
    { fragment: "#4.3", lands: (p) => p.scene === 4 && p.phase === 3 && p.retrace === golden43,
      what: `scene 4 phase 3's first picture ${golden43}` },
    { fragment: "#t=2:15.5", lands: (p) => p.songMs >= 135_500 && p.songMs <= 135_600, what: "song time 2:15.5" },
  ];
  for (const place of places) {
    await page.goto("about:blank");
    await page.goto(url + place.fragment);
    await startToMenu(page, { tap: true, waitMs: 1000 });
    await page.tap("#menu-lines button:nth-child(1)");
    await page.waitForFunction(() => window.vantrelPage.landing?.scene > 0, null, { timeout: seconds(30) });
    const now = readPosition(await page.evaluate(() => window.vantrelPage.landing));
    check(place.lands(now), `link ${place.fragment} starts at ${place.what}: scene ${now.scene} phase ${now.phase}, ` +
          `retrace ${now.retrace}, song ${now.songMs} ms`);
  }

  // A new place while the scenes play: the show goes there, no reload.
  await page.evaluate(() => { window.sameDocument = true; });
  const golden25 = golden.phases.find((p) => p.scene === 2 && p.phase === 5).retrace + 1;
  const newPlaces = [
    { fragment: "#2.5", lands: (p) => p.scene === 2 && p.phase === 5 && p.retrace === golden25,
      what: `scene 2 phase 5's first picture ${golden25}` },
    { fragment: "#t=1:00.5", lands: (p) => p.songMs >= 60_500 && p.songMs <= 60_600, what: "song time 1:00.5" },
    { fragment: "#4", lands: (p) => p.scene === 4 && p.phase === 1, what: "scene 4's start" },
  ];
  for (const place of newPlaces) {
    const before = await page.evaluate(() => window.vantrelPage.landing);
    await page.evaluate((hash) => { location.hash = hash; }, place.fragment);
    await page.waitForFunction((old) => window.vantrelPage.landing?.lines !== old, before?.lines,
                               { timeout: seconds(30) }).catch(() => {});
    const now = readPosition(await page.evaluate(() => window.vantrelPage.landing));
    const same = await page.evaluate(() => window.sameDocument === true && window.vantrelPage.state === "running");
    check(same && place.lands(now), `while playing, a new place ${place.fragment} goes to ${place.what} without a ` +
          `reload: scene ${now.scene} phase ${now.phase}, retrace ${now.retrace}, song ${now.songMs} ms (same page: ${same})`);
  }

  // Bad places, each with a visible line on the page before and after the
  // click, in the forms a link takes, never a silent start.
  const linkForms = (text) => /#3\b/.test(text) && /#3\.5/.test(text) && /#t=2:15\.5/.test(text) && !/--start|SCENE/.test(text);
  // Each is quoted once as written; a long one is cut to a readable length.
  const long = "#" + "x".repeat(100_000);
  const quotedOnce = (text, fragment) => fragment === long
    ? text.split("\u201c" + long.slice(0, 60) + "\u2026\u201d").length === 2 && text.includes("100001 characters") &&
      text.length < 400
    : text.split("\u201c" + fragment + "\u201d").length === 2;
  for (const fragment of ["#banana", "#7", "#3.0", "#3.0.1", "#3.99", "#t=2:75", "#%E0", "#t=", "#%00", long]) {
    await page.goto("about:blank");
    await page.goto(url + fragment);
    // The front page knows the show's phases once its timeline is read.
    await page.waitForFunction(() => !document.getElementById("moment").hidden &&
                                     /not one the show has/.test(document.getElementById("moment").textContent),
                               null, { timeout: seconds(5) }).catch(() => {});
    const before = await page.textContent("#moment");
    check(quotedOnce(before, fragment) && linkForms(before),
          `link ${fragment.slice(0, 20)}: the front page says "${before.slice(0, 400)}"`);
    await page.tap("#start");
    await page.waitForFunction(() => window.vantrelPage.state === "ended", null, { timeout: seconds(30) });
    const shown = await page.isVisible("#message");
    const text = await page.textContent("#message-text");
    check(shown && quotedOnce(text, fragment) && linkForms(text),
          `link ${fragment.slice(0, 20)}: after the click the page shows "${text.slice(0, 400).replace(/\n/g, " ")}"`);
  }
  await context.close();
}

// With a mouse: a click on a menu line is its key; the bar never touches
// the canvas's pixels; a copied link opens where it was copied.
async function desktop(browser, url, golden, nativeProgram, errors) {
  const context = await browser.newContext({ ...kDesktop, permissions: ["clipboard-read", "clipboard-write"] });
  const sounds = {};
  for (const how of ["click", "key"]) {
    const page = await context.newPage();
    watchErrors(page, `desktop page (${how})`, errors);
    await page.goto(url);
    await startToMenu(page, { tap: false, waitMs: 500 });
    if (how === "click") await page.click("#menu-lines button:nth-child(3)");
    else await page.keyboard.press("Digit3");
    sounds[how] = (await positionWhen(page, (p) => p.scene === 1)).sound;
    if (how === "key") {
      await page.close();
      continue;
    }
    // Paused a few seconds in, the canvas stays as it is whatever the bar
    // and the position display show over it.
    await page.waitForTimeout(2500);
    await page.keyboard.press("KeyP");
    await positionWhen(page, (p) => p.paused, seconds(5));
    await page.waitForTimeout(300);
    const before = await canvasPicture(page);
    const box = await page.locator("#screen").boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.move(box.x + box.width / 2 + 10, box.y + box.height / 2);
    await page.waitForSelector("#bar", { state: "visible", timeout: seconds(2) }).catch(() => {});
    const barShown = await page.isVisible("#bar");
    await page.hover("#timeline");
    const tipShown = await page.isVisible("#timeline-tip");
    await page.keyboard.press("Tab");
    await page.waitForTimeout(300);
    const positionShown = await page.isVisible("#position");
    await page.screenshot({ path: `${shotDir}/desktop-bar-1280.png` });
    const after = await canvasPicture(page);
    check(barShown && tipShown && positionShown, `desktop: the bar, its timeline's tip and the position display show ` +
          `(${barShown}, ${tipShown}, ${positionShown})`);
    check(after.rgb.every((v, i) => v === before.rgb[i]), "desktop: the bar and the position display leave the canvas's pixels as they are");
    // Volume and mute reach the music's gain; unmuted, the volume is back.
    const gains = [];
    await page.locator("#volume").fill("0.5");
    gains.push(await page.evaluate(() => window.vantrelPage.audioGain()));
    await page.click("#mute");
    gains.push(await page.evaluate(() => window.vantrelPage.audioGain()));
    await page.click("#mute");
    gains.push(await page.evaluate(() => window.vantrelPage.audioGain()));
    check(gains[0] === 0.5 && gains[1] === 0 && gains[2] === 0.5, `desktop: volume 0.5, mute, unmute give gains ${gains.join(", ")}`);
    // The bar reads the program's fields, never the position display's
    // text: a report with no lines moves its song time all the same.
    const barTime = await page.evaluate(() => {
      const now = window.vantrelPage.position;
      for (const listener of window.vantrelPage.listeners)
        listener({ ...now, lines: "", songNs: 62_500_000_000 });
      return document.getElementById("time").textContent;
    });
    check(/^1:02\.5 \/ \d+:\d\d\.\d$/.test(barTime), `desktop: the bar's song time comes from the position's fields (${barTime})`);
    // A zero-length tap of Space, its press and release in one task,
    // resumes and pauses as the window's Space does.
    const tapSpace = () => page.evaluate(() => {
      window.dispatchEvent(new KeyboardEvent("keydown", { code: "Space", key: " " }));
      window.dispatchEvent(new KeyboardEvent("keyup", { code: "Space", key: " " }));
    });
    await tapSpace();
    const resumed = await positionWhen(page, (p) => !p.paused, seconds(5));
    await tapSpace();
    const pausedAgain = await positionWhen(page, (p) => p.paused, seconds(5));
    check(!resumed.paused && pausedAgain.paused, "desktop: zero-length taps of Space resume and pause");
    await page.waitForTimeout(2600);
    await page.mouse.move(5, 5);  // off the bar, off the picture
    await page.waitForTimeout(2600);
    check(await page.isHidden("#bar"), "desktop: the bar hides 2 s after the pointer stops");

    // Copy a link paused in the middle of a phase that waits for every
    // retrace (a song time in a phase that only polls lands, as --start
    // does, at its next retrace wait); the link opens at that song time.
    await page.keyboard.press("KeyP");
    await page.keyboard.press("PageDown");
    await positionWhen(page, (p) => p.scene === 2 && !p.paused);
    await page.waitForTimeout(700);
    await page.keyboard.press("KeyP");
    const copied = await positionWhen(page, (p) => p.paused, seconds(5));
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.move(box.x + box.width / 2 + 10, box.y + box.height / 2);
    await page.click("#copy-link");
    const link = await page.evaluate(() => navigator.clipboard.readText());
    check(/#(t=\d+:\d\d\.\d|\d\.\d+)$/.test(link), `desktop: "copy link" copies this moment (${link})`);
    const again = await context.newPage();
    watchErrors(again, "desktop page (copied link)", errors);
    await again.goto(link);
    await startToMenu(again, { tap: false });
    await again.keyboard.press("Digit3");
    await again.waitForFunction(() => window.vantrelPage.landing?.scene > 0, null, { timeout: seconds(30) });
    const opened = readPosition(await again.evaluate(() => window.vantrelPage.landing));
    // A phase's link opens at its start, a song time's at that time.
    const asTime = link.includes("#t=");
    check(opened.scene === copied.scene && opened.phase === copied.phase &&
          (!asTime || Math.abs(opened.songMs - copied.songMs) <= 200),
          `desktop: the copied link opens at scene ${opened.scene} phase ${opened.phase}, song ${opened.songMs} ms ` +
          `(copied at scene ${copied.scene} phase ${copied.phase}, song ${copied.songMs} ms)`);
    await again.close();
    await page.close();
  }
  check(sounds.click && sounds.click === sounds.key, `desktop: a click on the menu's third line is key 3 (${sounds.click} / ${sounds.key})`);
  await context.close();
}

// Enter at the menu declines it: the show's own words on the page, until a tap.
async function declined(browser, url, golden, nativeProgram, errors) {
  const context = await browser.newContext(kDesktop);
  const page = await context.newPage();
  watchErrors(page, "declined page", errors);
  await page.goto(url);
  // The info file the closing text asks for opens from the front page.
  await page.click("text=Info file");
  await page.waitForSelector("#reader", { state: "visible", timeout: seconds(10) }).catch(() => {});
  const info = (await page.isVisible("#reader")) ? await page.textContent("#reader-text") : "";
  check(/V A N T R E L/.test(info), `the front page opens Vantrel.nfo (${info.length} characters)`);
  await page.click("#reader button");
  await startToMenu(page, { tap: false, waitMs: 500 });
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.vantrelPage.state === "ended", null, { timeout: seconds(30) });
  const text = (await page.isVisible("#message")) ? await page.textContent("#message-text") : "";
  check(/A sound card is required/.test(text) && (await page.evaluate(() => window.vantrelPage.result.status)) === 1,
        `Enter at the menu: the page shows the show's message "${text.trim()}" (status 1)`);
  await page.click("#message");
  check(await page.isHidden("#message"), "the message goes with a click");

  // A data file the host does not have: the show's report on the page.
  // (The browser logs the 404 itself, so this page's console is not watched.)
  const missing = await context.newPage();
  await missing.route("**/Vantrel.000", (route) => route.fulfill({ status: 404, body: "" }));
  await missing.goto(url);
  await missing.click("#start");
  await missing.waitForFunction(() => window.vantrelPage.state === "ended", null, { timeout: seconds(30) });
  const report = (await missing.isVisible("#message")) ? await missing.textContent("#message-text") : "";
  check(/Vantrel\.000/.test(report), `a missing data file: the page shows "${report.trim()}"`);
  await context.close();
}

// The canvas is drawn at the browser's next display frame, which comes
// later on a busy machine: the picture once it shows `frame`, or as it
// stands after `ms`.
async function pictureOnceItShows(page, frame, ms) {
  const until = Date.now() + ms;
  let picture = await canvasPicture(page);
  while (differingFrom(picture, frame) !== 0 && Date.now() < until) {
    await page.waitForTimeout(100);
    picture = await canvasPicture(page);
  }
  return picture;
}

// After a long wait at the menu, P then '.' moves exactly one retrace, and
// the pictures are the native dumps of the retraces the display names.
// The step is taken in the run the menu began (no seek before it), in
// scene 1's ninth or tenth phase, which wait for every retrace (a step in
// a phase that only polls goes on to its next retrace wait).
async function stepAfterWait(browser, url, golden, nativeProgram, errors) {
  const context = await browser.newContext(kDesktop);
  const page = await context.newPage();
  watchErrors(page, "step page", errors);
  await page.goto(url);
  await startToMenu(page, { tap: false, waitMs: seconds(8) });
  await page.keyboard.press("Digit1");
  await positionWhen(page, (p) => p.scene === 1 && p.phase >= 9, seconds(60));
  await page.keyboard.press("KeyP");
  const before = await positionWhen(page, (p) => p.paused, seconds(5));
  // The picture a retrace shows: its own dump, or the last one before it
  // while the show polls.
  const dumps = nativeFrames(nativeProgram, Math.max(0, before.retrace - 200), before.retrace + 1);
  const shownAt = (r) => dumps.filter((f) => f.retrace <= r).pop();
  const pictureBefore = await pictureOnceItShows(page, shownAt(before.retrace), seconds(5));
  await page.keyboard.press("Period");
  const after = await positionWhen(page, (p) => p.retrace !== before.retrace, seconds(20));
  const pictureAfter = await pictureOnceItShows(page, shownAt(after.retrace), seconds(5));
  check(after.retrace === before.retrace + 1 && after.songMs - before.songMs <= 100,
        `after 8 s at the menu, '.' steps one retrace: ${before.retrace} to ${after.retrace}, ` +
        `song ${before.songMs} to ${after.songMs} ms`);
  const [d0, d1] = [differingFrom(pictureBefore, shownAt(before.retrace)), differingFrom(pictureAfter, shownAt(after.retrace))];
  check(d0 === 0 && d1 === 0, `after 8 s at the menu, the paused pictures are the native pictures of retraces ` +
        `${before.retrace} and ${after.retrace} (${d0} and ${d1} pixels differ)`);
  await context.close();
}

// On a busy machine (Chromium's CPU slowed six times) the page misses
// retraces; each pause in a moving phase still shows exactly the native
// picture of the retrace the display names.
async function busyPause(browser, url, golden, nativeProgram, errors) {
  const context = await browser.newContext(kDesktop);
  const page = await context.newPage();
  watchErrors(page, "busy page", errors);
  await page.goto(url + "#3.5");
  await startToMenu(page, { tap: false, waitMs: 500 });
  await page.keyboard.press("Digit1");
  await page.waitForFunction(() => window.vantrelPage.landing?.scene === 3, null, { timeout: seconds(30) });
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 6 });
  for (let pause = 1; pause <= 3; ++pause) {
    await page.waitForTimeout(2000);
    await page.keyboard.press("KeyP");
    const now = await positionWhen(page, (p) => p.paused, seconds(10));
    const dumps = nativeFrames(nativeProgram, now.retrace - 60, now.retrace);
    const named = dumps.filter((f) => f.retrace <= now.retrace).pop();
    const shown = await pictureOnceItShows(page, named, seconds(5));
    const nearest = nearestFrame(shown, dumps);
    check(differingFrom(shown, named) === 0, `busy: pause ${pause} shows the native picture of retrace ${now.retrace}, ` +
          `the one named (${differingFrom(shown, named)} pixels differ; nearest native retrace ${nearest.retrace})`);
    await page.keyboard.press("KeyP");
  }
  // P held down: its repeats toggle nothing, so the pause plays the run
  // again once, not once per repeat.
  await page.evaluate(() => {
    window.landings = 0;
    window.vantrelPage.listeners.push((p) => { if (p?.landed) window.landings++; });
  });
  await page.keyboard.down("KeyP");
  await positionWhen(page, (p) => p.paused, seconds(10));
  for (let repeat = 0; repeat < 5; ++repeat) {
    await page.evaluate(() => window.dispatchEvent(new KeyboardEvent("keydown", { code: "KeyP", key: "p", repeat: true })));
    await page.waitForTimeout(300);
  }
  await page.keyboard.up("KeyP");
  await page.waitForTimeout(2000);
  const landings = await page.evaluate(() => window.landings);
  check(landings === 1, `busy: P held down with 5 repeats pauses with one landing (${landings})`);
  await context.close();
}

let shotDir = "";
export async function controlChecks({ browser, url, site, golden, nativeProgram, errors, screenshots, only }) {
  shotDir = screenshots || join(site, "..", "shots");
  mkdirSync(shotDir, { recursive: true });
  if (only) {
    const all = { phone, links, desktop, declined, stepAfterWait, busyPause };
    return all[only](browser, url, golden, nativeProgram, errors);
  }
  siteFolder(site, nativeProgram);
  await phone(browser, url, golden, nativeProgram, errors);
  await links(browser, url, golden, nativeProgram, errors);
  await desktop(browser, url, golden, nativeProgram, errors);
  await declined(browser, url, golden, nativeProgram, errors);
  await stepAfterWait(browser, url, golden, nativeProgram, errors);
  await busyPause(browser, url, golden, nativeProgram, errors);
}
