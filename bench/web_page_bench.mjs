// SPDX-License-Identifier: GPL-2.0-or-later
// The web page's speed, in Debian's Chromium:
//   render  the whole show on the page's virtual clock (?headless), best of
//           five runs, without and with a digest of every retrace, in x real
//           time;
//   live    (with --live; needs Xvfb, about 75 s) the CPU time of all of
//           Chromium's processes while the live page plays, over 60 s from
//           10 s after key 1, under a virtual X display, as a share of one
//           core, to set beside bench/live_cpu.sh.
//
// usage: node bench/web_page_bench.mjs [--live] [SITE_DIR]   (default build-web)
//        (playwright-core from tests/web: run `npm ci` there first)
import { spawn } from "node:child_process";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { launchChromium, serve } from "../tests/web/page_harness.mjs";

const args = process.argv.slice(2);
const live = args.includes("--live");
const site = args.find((a) => !a.startsWith("--")) || "build-web";

async function renderRuns(browser, url, query) {
  const page = await browser.newPage();
  const runs = [];
  for (let i = 0; i < 5; ++i) {
    await page.goto(url + query);
    await page.waitForFunction(() => window.vantrelPage?.state === "ended", null, { timeout: 300_000 });
    runs.push(await page.evaluate(() => ({ ms: window.vantrelPage.result.ms, showNs: window.vantrelPage.result.showNs })));
  }
  await page.close();
  const best = runs.reduce((a, b) => (a.ms < b.ms ? a : b));
  const seconds = best.showNs / 1e9;
  return `${seconds.toFixed(1)} s of show in ${(best.ms / 1000).toFixed(2)} s = ${(seconds * 1000 / best.ms).toFixed(0)}x ` +
         `real time (runs: ${runs.map((r) => (r.ms / 1000).toFixed(2)).join(", ")} s)`;
}

// utime + stime in clock ticks of every process below this one but the
// file server and the X server: the browser and all its helpers.
function browserTicks(excluded) {
  const parents = new Map(), ticks = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue;  // ended meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parents.set(+entry, +fields[1]);
    ticks.set(+entry, +fields[11] + +fields[12]);
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) {
      if (excluded.includes(p)) break;
      if (parents.get(p) === process.pid) {
        total += t;
        break;
      }
    }
  }
  return total;
}

async function liveCpu(url, serverPid) {
  const display = process.env.DISPLAY_NUMBER || "97";
  if (existsSync(`/tmp/.X${display}-lock`)) throw new Error(`display :${display} is taken (set DISPLAY_NUMBER)`);
  const xvfb = spawn("Xvfb", [`:${display}`, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], { stdio: "ignore" });
  try {
    for (let i = 0; i < 50 && !existsSync(`/tmp/.X11-unix/X${display}`); ++i) await new Promise((r) => setTimeout(r, 100));
    process.env.DISPLAY = `:${display}`;
    const browser = await launchChromium({ headless: false });
    try {
      // The page at the native window's default size on this screen.
      const page = await browser.newPage({ viewport: { width: 960, height: 760 } });
      await page.goto(url);
      await page.click("#start");
      await page.waitForTimeout(3000);
      await page.keyboard.press("Digit1");
      await page.waitForTimeout(10_000);
      const hz = 100;  // USER_HZ on Linux
      const t0 = browserTicks([serverPid, xvfb.pid]), w0 = performance.now();
      await page.waitForTimeout(60_000);
      const t1 = browserTicks([serverPid, xvfb.pid]), w1 = performance.now();
      const cpu = (t1 - t0) / hz, wall = (w1 - w0) / 1000;
      return `${cpu.toFixed(2)} s CPU in ${wall.toFixed(2)} s wall = ${(100 * cpu / wall).toFixed(2)}% of one core`;
    } finally {
      await browser.close();
    }
  } finally {
    xvfb.kill();
  }
}

const { server, url } = await serve(site);
try {
  const browser = await launchChromium({ headless: true });
  try {
    console.log("render, no digests:   " + await renderRuns(browser, url, "?headless&digests=0"));
    console.log("render, every digest: " + await renderRuns(browser, url, "?headless"));
  } finally {
    await browser.close();
  }
  if (live) console.log("live page, Chromium under Xvfb: " + await liveCpu(url, server.pid));
} finally {
  server.kill();
}
