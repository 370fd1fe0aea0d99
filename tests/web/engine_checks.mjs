// SPDX-License-Identifier: GPL-2.0-or-later
// What every engine must do with the page, through the tab interface of
// engines.mjs: render the whole show headless equal to the golden list;
// start on a click, take a click on a menu line, play scene 1 with the
// song time keeping to the clock; pause on the native picture of the
// retrace the display names and end on Esc while paused; start a link's
// place on its first retrace and play on; take the port's keys as the
// window does, at the front page, the menu and in the scenes (each press
// a zero-length tap); and log no error. With no sound device: say so in a
// line and play on without sound when asked.
import { check, goldenMismatches, kRefreshHz, nativeFrames, nearestFrame } from "./page_tools.mjs";
import { differingLines, nativePanels, pagePanels } from "./study_tools.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const kLive = { width: 800, height: 640 };
// The song time must keep to the page's clock within this (s per s).
const kRateTolerance = 0.1;
// At most this share of the canvas may differ from a native picture of the
// phase while it plays: live timing may draw a moving phase a retrace or
// two apart from the virtual clock.
const kPlayingDiffering = 64000 * 0.005;

// The canvas as RGB bytes: base64 keeps the answer small over WebDriver.
async function canvasPicture(tab) {
  const answer = await tab.evaluate(() => {
    const canvas = document.getElementById("screen");
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < pixels.length; i += 4) text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
    return { width: canvas.width, height: canvas.height, rgb: btoa(text) };
  });
  return { ...answer, rgb: Buffer.from(answer.rgb, "base64") };
}

// Where the program says the show stands, and the page's clock when it was read.
async function position(tab) {
  const p = await tab.evaluate(() => ({ at: performance.now(), state: window.vantrelPage.state,
                                       noSound: window.vantrelPage.noSound, now: window.vantrelPage.position,
                                       landing: window.vantrelPage.landing }));
  const read = (q) => ({ scene: q ? q.scene : 0, phase: q ? q.phase : 0, retrace: q ? q.retrace : -1,
                         songMs: q && q.songNs !== null ? Math.round(q.songNs / 1e6) : -1, paused: !!q?.paused });
  return { ...read(p.now), at: p.at, state: p.state, noSound: p.noSound, landing: p.landing ? read(p.landing) : null };
}

async function positionWhen(tab, test, timeoutMs = 30_000) {
  const until = Date.now() + timeoutMs;
  let now = await position(tab);
  while (!test(now) && Date.now() < until) {
    await sleep(150);
    now = await position(tab);
  }
  return now;
}

async function toMenu(tab, url) {
  await tab.goto(url);
  const waiting = await tab.evaluate(() => window.vantrelPage.state === "waiting" &&
                                           !document.getElementById("start-panel").hidden);
  await tab.click("#start");
  const until = Date.now() + 60_000;
  while (Date.now() < until && await tab.evaluate(() => document.getElementById("menu-lines").hidden)) await sleep(200);
  return waiting && !(await tab.evaluate(() => document.getElementById("menu-lines").hidden));
}

// The song time's pace against the page's clock over `ms`.
async function songRate(tab, ms) {
  const a = await position(tab);
  await sleep(ms);
  const b = await position(tab);
  return { rate: (b.songMs - a.songMs) / (b.at - a.at), from: a, to: b };
}
const rateText = (r) => `${r.rate.toFixed(3)} s per s (song ${r.from.songMs} to ${r.to.songMs} ms ` +
                        `in ${((r.to.at - r.from.at) / 1000).toFixed(1)} s)`;

// The canvas once it shows `frame` (the page draws at the browser's next
// display frame), or as it stands after `ms`.
async function pictureOnceItShows(tab, frame, ms) {
  const until = Date.now() + ms;
  let picture = await canvasPicture(tab);
  while (nearestFrame(picture, [frame]).differing !== 0 && Date.now() < until) {
    await sleep(100);
    picture = await canvasPicture(tab);
  }
  return picture;
}

export async function headlessGolden(engine, url, golden) {
  const tab = await engine.open(kLive);
  await tab.goto(url + "?headless");
  const until = Date.now() + 900_000;
  while (Date.now() < until && await tab.evaluate(() => window.vantrelPage.state !== "ended")) await sleep(1000);
  const result = await tab.evaluate(() => {
    const r = window.vantrelPage.result;
    let text = "";
    for (const d of r?.digests || []) text += d.toString(16).padStart(8, "0");
    return r && { status: r.status, ms: r.ms, digests: text };
  });
  await tab.close();
  if (!check(result && result.status === 0, `${engine.name}: the headless page ends with status 0`)) return null;
  const digests = result.digests.match(/.{8}/g).map((h) => parseInt(h, 16));
  const mismatched = goldenMismatches(digests, golden);
  check(digests.length / 3 === golden.end && mismatched.length === 0,
        `${engine.name}: the headless page's ${digests.length / 3} retraces equal the golden list's ${golden.end} ` +
        `(${mismatched.length} differ${mismatched.length ? ", first " + mismatched[0] : ""})`);
  const seconds = golden.end / kRefreshHz;
  console.log(`      ${engine.name}: ${seconds.toFixed(1)} s of show rendered in ${(result.ms / 1000).toFixed(1)} s`);
  return result.ms;
}

// From the click: the menu, a click on its first line, scene 1 on time.
async function clickToScene1(engine, url, golden, nativeProgram, errors) {
  const tab = await engine.open(kLive);
  const menuStart = golden.retraces.findIndex((d) => d.mode === "G");
  const scene1 = golden.phases.find((p) => p.scene === 1).retrace;
  const scene2 = golden.phases.find((p) => p.scene === 2).retrace;
  check(await toMenu(tab, url), `${engine.name}: the page waits for a click, then shows the menu's targets`);
  const frames = nativeFrames(nativeProgram, menuStart, scene2 - 1);
  const menu = nearestFrame(await canvasPicture(tab), frames.filter((f) => f.retrace < scene1));
  check(menu.differing === 0, `${engine.name}: the canvas shows the menu (native retrace ${menu.retrace}, ` +
        `${menu.differing} pixels differ)`);
  await sleep(500);
  await tab.click("#menu-lines button:nth-child(1)");
  const inScene1 = await positionWhen(tab, (p) => p.scene === 1);
  check(inScene1.scene === 1, `${engine.name}: a click on the menu's first line starts scene 1`);
  await sleep(1000);
  const rate = await songRate(tab, 5000);
  check(Math.abs(rate.rate - 1) <= kRateTolerance, `${engine.name}: scene 1 plays, the song time at ${rateText(rate)}`);
  const playing = nearestFrame(await canvasPicture(tab), frames.filter((f) => f.retrace >= scene1));
  check(playing.differing <= kPlayingDiffering, `${engine.name}: the canvas shows scene 1 (native retrace ` +
        `${playing.retrace}, ${playing.differing} pixels differ)`);
  await tab.close();
  errors.push(...tab.errors());
}

// A link's place: the show lands on its first retrace and plays on; a
// pause there, in a moving phase, shows the native picture of the retrace
// named, and Esc while paused ends the show.
async function linkPlace(engine, url, golden, nativeProgram, shotDir, errors) {
  const tab = await engine.open(kLive);
  // A phase's first picture is drawn after the retrace its trace names.
  const first = golden.phases.find((p) => p.scene === 3 && p.phase === 5).retrace + 1;
  await toMenu(tab, url + "#3.5");
  await tab.click("#menu-lines button:nth-child(1)");
  const landed = await positionWhen(tab, (p) => p.landing?.scene === 3);
  check(landed.landing?.phase === 5 && landed.landing?.retrace === first,
        `${engine.name}: #3.5 lands on scene 3 phase 5's first picture ${first} (retrace ${landed.landing?.retrace})`);
  await sleep(1000);
  const rate = await songRate(tab, 3000);
  check(Math.abs(rate.rate - 1) <= kRateTolerance && rate.to.scene === 3,
        `${engine.name}: from #3.5 the show plays on, the song time at ${rateText(rate)}`);
  await tab.screenshot(`${shotDir}/${engine.id}-scene3.png`);

  await tab.press("KeyP");
  const paused = await positionWhen(tab, (p) => p.paused, 5000);
  const dumps = nativeFrames(nativeProgram, Math.max(0, paused.retrace - 200), paused.retrace);
  const named = dumps.filter((f) => f.retrace <= paused.retrace).pop();
  const differing = named ? nearestFrame(await pictureOnceItShows(tab, named, 5000), [named]).differing : Infinity;
  check(paused.paused && differing === 0, `${engine.name}: paused, the canvas shows the native picture of retrace ` +
        `${paused.retrace}, the one the display names (${differing} pixels differ)`);

  await tab.evaluate(() => window.toggleStudyView());
  const until = Date.now() + 10_000;
  while (Date.now() < until && await tab.evaluate(() => window.vantrelPage.study.retrace === null)) await sleep(150);
  const panels = await pagePanels(tab);
  const lines = differingLines(panels.rgba, nativePanels(nativeProgram, [paused.retrace]).get(paused.retrace));
  const still = named ? nearestFrame(await pictureOnceItShows(tab, named, 5000), [named]).differing : Infinity;
  check(panels.retrace === paused.retrace && lines.length === 0 && still === 0,
        `${engine.name}: the study view opened there shows the native panels of retrace ${panels.retrace}` +
        `${lines.length ? ` (text lines ${lines.join(", ")} differ)` : ""} beside the same picture (${still} pixels differ)`);

  await tab.press("Escape");
  const ended = await positionWhen(tab, (p) => p.state === "ended", 20_000);
  const status = ended.state === "ended" ? await tab.evaluate(() => window.vantrelPage.result.status) : null;
  check(status === 0, `${engine.name}: Esc while paused ends the show (state ${ended.state}, status ${status})`);
  await tab.close();
  errors.push(...tab.errors());
}

// No sound device: a line says so, and the show plays on without sound
// when asked, on time, with the native pictures.
export async function noSoundDevice(engine, url, golden, nativeProgram, shotDir, errors) {
  const tab = await engine.open(kLive);
  const scene1 = golden.phases.find((p) => p.scene === 1).retrace;
  const scene2 = golden.phases.find((p) => p.scene === 2).retrace;
  await toMenu(tab, url);
  await tab.click("#menu-lines button:nth-child(1)");
  const said = await positionWhen(tab, (p) => p.noSound, 15_000);
  const line = await tab.evaluate(() => {
    const box = document.getElementById("no-sound");
    return box.hidden ? "" : box.textContent.replace(/\s+/g, " ").trim();
  });
  check(said.noSound && /No sound plays/.test(line), `${engine.name}: with no sound the page says "${line}"`);
  await tab.screenshot(`${shotDir}/${engine.id}.png`);
  await tab.click("#play-silent");
  const playing = await positionWhen(tab, (p) => p.scene === 1 && p.songMs > 500);
  await sleep(500);
  const rate = await songRate(tab, 4000);
  check(playing.scene === 1 && Math.abs(rate.rate - 1) <= kRateTolerance && !(await position(tab)).noSound,
        `${engine.name}: asked to play on without sound, scene 1 plays, the song time at ${rateText(rate)}`);
  const shown = nearestFrame(await canvasPicture(tab), nativeFrames(nativeProgram, scene1, scene2 - 1));
  check(shown.differing <= kPlayingDiffering, `${engine.name}: without sound the canvas shows scene 1 ` +
        `(native retrace ${shown.retrace}, ${shown.differing} pixels differ)`);
  await tab.close();
  errors.push(...tab.errors());
}

const pageSays = (tab) => tab.evaluate(() => ({
  state: window.vantrelPage.state, message: window.vantrelPage.message, gain: window.vantrelPage.audioGain(),
  atMenu: !document.getElementById("menu-lines").hidden, keyList: document.getElementById("key-list").hidden ? null
    : document.getElementById("key-list").textContent, positionShown: !document.getElementById("position").hidden,
}));

// The port's keys: nothing before the click; at the menu Space and F2 are
// the port's, never the show's (which would decline the menu), F1 shows
// the key list and any key closes it; in the scenes Space pauses and
// resumes, 9 and 0 step the volume, Tab shows and hides the position.
async function portKeys(engine, url, errors) {
  const tab = await engine.open(kLive);
  await tab.goto(url);
  for (const code of ["Space", "F1", "Digit1"]) await tab.press(code);
  await sleep(300);
  const front = await pageSays(tab);
  check(front.state === "waiting" && front.keyList === null,
        `${engine.name}: keys at the front page's warning do nothing (state ${front.state})`);
  await tab.click("#start");
  const until = Date.now() + 60_000;
  while (Date.now() < until && !(await pageSays(tab)).atMenu) await sleep(200);
  await sleep(500);
  for (const code of ["Space", "F2", "F2", "Space"]) await tab.press(code);
  await sleep(1500);
  const menu = await pageSays(tab);
  check(menu.state === "running" && menu.message === null && menu.atMenu,
        `${engine.name}: Space and F2 at the menu leave it standing (state ${menu.state}, message ${menu.message})`);
  await tab.press("F1");
  await sleep(300);
  const listed = (await pageSays(tab)).keyList || "";
  check(/^F1, \?\s/m.test(listed) && /^P, Space\s/m.test(listed) && !/^F12\s/m.test(listed) && !/^Q, /m.test(listed),
        `${engine.name}: F1 at the menu lists the page's keys (${listed.split("\n").length} lines)`);
  await tab.press("Digit1");  // closes the list, and is not the menu's answer
  await sleep(500);
  const closed = await pageSays(tab);
  check(closed.keyList === null && closed.atMenu, `${engine.name}: a key closes the key list and does nothing else`);

  await tab.click("#menu-lines button:nth-child(1)");
  await positionWhen(tab, (p) => p.scene === 1 && p.songMs > 500);
  await tab.press("Space");
  const paused = await positionWhen(tab, (p) => p.paused, 5000);
  await tab.press("Space");
  const resumed = await positionWhen(tab, (p) => !p.paused, 5000);
  check(paused.paused && !resumed.paused, `${engine.name}: Space pauses and resumes the scenes`);
  const gainAfter = async (code) => {
    await tab.press(code);
    await sleep(300);
    return (await pageSays(tab)).gain;
  };
  const full = (await pageSays(tab)).gain, down = await gainAfter("Digit9"), up = await gainAfter("Digit0");
  check(Math.abs(full - 1) < 1e-3 && Math.abs(down - 0.9) < 1e-3 && Math.abs(up - 1) < 1e-3,
        `${engine.name}: 9 and 0 step the sound's gain down and up by a tenth (${full}, ${down}, ${up})`);
  await tab.press("Tab");
  await sleep(400);
  const shown = (await pageSays(tab)).positionShown;
  await tab.press("Tab");
  await sleep(400);
  check(shown && !(await pageSays(tab)).positionShown, `${engine.name}: Tab shows and hides the position display`);
  await tab.close();
  errors.push(...tab.errors());
}

export async function liveChecks(engine, url, golden, nativeProgram, shotDir, errors) {
  await clickToScene1(engine, url, golden, nativeProgram, errors);
  await portKeys(engine, url, errors);
  await linkPlace(engine, url, golden, nativeProgram, shotDir, errors);
}
