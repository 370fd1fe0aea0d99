// SPDX-License-Identifier: GPL-2.0-or-later
// The page's live clock against engines that report their sound wrongly,
// played in Chromium with the AudioContext altered before the page loads:
// output timestamps that run at twice or half the page's clock (as one
// engine's do), lag far behind the context or lie in the future, no
// timestamps and an absurd latency. Each time the show must play on with
// its song time keeping to the clock. A context that never runs (no sound
// device, a browser that holds it back) must get the page's line and, when
// asked, a show without sound on time.
import { check } from "./page_tools.mjs";

// Each fake is the body of a script run before the page's own.
const kTimestamp = "const real = AudioContext.prototype.getOutputTimestamp;";
const kLyingEngines = [
  { name: "timestamps at twice the page's clock", script: `${kTimestamp}
      AudioContext.prototype.getOutputTimestamp = function () {
        const t = real.call(this);
        return { contextTime: t.contextTime, performanceTime: t.performanceTime * 2 };
      };` },
  { name: "timestamps at half the page's clock", script: `${kTimestamp}
      AudioContext.prototype.getOutputTimestamp = function () {
        const t = real.call(this);
        return { contextTime: t.contextTime, performanceTime: t.performanceTime / 2 };
      };` },
  { name: "timestamps 30 s behind the context", script: `${kTimestamp}
      AudioContext.prototype.getOutputTimestamp = function () {
        const t = real.call(this);
        return { contextTime: Math.max(0, t.contextTime - 30), performanceTime: t.performanceTime };
      };` },
  { name: "timestamps a second ahead", script: `${kTimestamp}
      AudioContext.prototype.getOutputTimestamp = function () {
        const t = real.call(this);
        return { contextTime: t.contextTime, performanceTime: t.performanceTime + 1000 };
      };` },
  { name: "no timestamps, a latency of 1000 s", script: `
      delete AudioContext.prototype.getOutputTimestamp;
      Object.defineProperty(AudioContext.prototype, "outputLatency", { get: () => 1000 });` },
];
const kNeverRuns = `
  Object.defineProperty(BaseAudioContext.prototype, "state", { get: () => "suspended" });
  AudioContext.prototype.resume = () => Promise.resolve();`;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The song time (ms) and the page's clock when it was read.
async function songNow(page) {
  return page.evaluate(() => {
    const now = window.vantrelPage.position;
    return { at: performance.now(), songMs: now && now.songNs !== null ? Math.round(now.songNs / 1e6) : -1,
             scene: now ? now.scene : 0 };
  });
}

// The show from a click on the menu's first line to scene 1 playing; the
// song time's pace against the page's clock over 4 s.
async function playedRate(page, url, { silent } = {}) {
  await page.goto(url);
  await page.click("#start");
  await page.waitForFunction(() => !document.getElementById("menu-lines").hidden, null, { timeout: 60_000 });
  await sleep(500);
  await page.click("#menu-lines button:nth-child(1)");
  if (silent) await silent(page);
  await page.waitForFunction(() => window.vantrelPage.position?.scene === 1 && window.vantrelPage.position.songNs >= 1e9,
                             null, { timeout: 20_000 }).catch(() => {});
  const from = await songNow(page);
  await sleep(4000);
  const to = await songNow(page);
  return { rate: (to.songMs - from.songMs) / (to.at - from.at), from, to };
}

const rateText = (r) => `${r.rate.toFixed(3)} s per s (song ${r.from.songMs} to ${r.to.songMs} ms)`;

export async function clockChecks({ browser, url, errors, watchErrors }) {
  for (const engine of kLyingEngines) {
    const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
    await context.addInitScript(engine.script);
    const page = await context.newPage();
    watchErrors(page, `lying engine (${engine.name})`, errors);
    const r = await playedRate(page, url);
    check(r.from.scene === 1 && Math.abs(r.rate - 1) <= 0.1,
          `${engine.name}: scene 1 plays, the song time at ${rateText(r)}`);
    await context.close();
  }

  const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
  await context.addInitScript(kNeverRuns);
  const page = await context.newPage();
  watchErrors(page, "a context that never runs", errors);
  let line = "";
  const r = await playedRate(page, url, {
    silent: async (p) => {
      await p.waitForSelector("#no-sound", { state: "visible", timeout: 10_000 }).catch(() => {});
      line = (await p.isVisible("#no-sound")) ? (await p.textContent("#no-sound")).replace(/\s+/g, " ").trim() : "";
      await p.click("#play-silent").catch(() => {});
    },
  });
  check(/^No sound plays/.test(line), `a context that never runs: the page says "${line}"`);
  check(r.from.scene === 1 && Math.abs(r.rate - 1) <= 0.1 && (await page.isHidden("#no-sound")),
        `a context that never runs: asked, the show plays on without sound, the song time at ${rateText(r)}`);
  await context.close();
}
