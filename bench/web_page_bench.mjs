// SPDX-License-Identifier: GPL-2.0-or-later
// The web page's weight and speed, in Debian's Chromium:
//   weight  the bytes of a visit up to scene 1 as Chromium fetched them, and
//           the same files compressed (gzip -9, as a compressing static host
//           sends them), with the site folder's whole size;
//   start   the time from the click to the menu's first picture and to scene
//           1's first position report (with ?device=1, so the menu is
//           answered at once; reports come ten times a second), best and
//           median of five;
//   render  the whole show on the page's virtual clock (?headless), best of
//           five runs, without and with a digest of every retrace, in x real
//           time;
//   live    (with --live; needs Xvfb, about 150 s) the CPU time of all of
//           Chromium's processes while the live page plays, over 60 s from
//           10 s after key 1, under a virtual X display, as a share of one
//           core, beside a bare page that only puts a 320x200 picture into a
//           canvas of the same size 70 times a second.
//
// usage: node bench/web_page_bench.mjs [--live] [SITE_DIR]   (default build-web/site)
//        (playwright-core from tests/web: run `npm ci` there first)
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launchChromium, serve } from "../tests/web/page_harness.mjs";
import { browserTicks, kBarePage, withHeadedChromium } from "./web_cpu.mjs";

const args = process.argv.slice(2);
const live = args.includes("--live");
const site = args.find((a) => !a.startsWith("--")) || "build-web/site";

const kib = (bytes) => (bytes / 1024).toFixed(0) + " KiB";

// What one visit fetches up to scene 1, by Chromium's resource timing.
async function weight(browser, url) {
  const page = await browser.newPage();
  await page.goto(url + "?device=1");
  await page.click("#start");
  await page.waitForFunction(() => /^scene 1/.test(window.vantrelPage.position?.lines || ""), null, { timeout: 60_000 });
  const fetched = await page.evaluate(() => [location.pathname, ...performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname)]);
  await page.close();
  const files = [...new Set(fetched.map((p) => (p.endsWith("/") ? "index.html" : p.slice(1))))];
  let raw = 0, gzip = 0;
  for (const file of files) {
    const bytes = readFileSync(join(site, file));
    raw += bytes.length;
    gzip += gzipSync(bytes, { level: 9 }).length;
  }
  const folder = readdirSync(site).reduce((sum, f) => sum + statSync(join(site, f)).size, 0);
  return `${files.length} files, ${kib(raw)} as served, ${kib(gzip)} compressed (gzip -9); ` +
         `the site folder holds ${kib(folder)}`;
}

async function startTimes(browser, url) {
  const menu = [], scene1 = [];
  for (let i = 0; i < 5; ++i) {
    const page = await browser.newPage({ viewport: { width: 960, height: 760 } });
    await page.goto(url + "?device=1");
    // The menu fades in from white: its first picture is the first
    // graphics picture that is not black.
    await page.evaluate(() => {
      const canvas = document.getElementById("screen");
      const look = () => {
        if (canvas.width === 320 && window.vantrelPage.clickedMs) {
          const [r, g, b] = canvas.getContext("2d").getImageData(160, 100, 1, 1).data;
          if (r + g + b > 0) return (window.menuShownMs = performance.now());
        }
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
      window.vantrelPage.listeners.push((p) => {
        if (p && !window.scene1Ms && /^scene 1/.test(p.lines)) window.scene1Ms = performance.now();
      });
    });
    await page.click("#start");
    await page.waitForFunction(() => window.scene1Ms && window.menuShownMs, null, { timeout: 60_000 });
    const t = await page.evaluate(() => ({ menu: window.menuShownMs - window.vantrelPage.clickedMs,
                                           scene1: window.scene1Ms - window.vantrelPage.clickedMs }));
    menu.push(t.menu);
    scene1.push(t.scene1);
    await page.close();
  }
  const sorted = (a) => [...a].sort((x, y) => x - y);
  const line = (a) => `best ${sorted(a)[0].toFixed(0)} ms, median ${sorted(a)[2].toFixed(0)} ms`;
  return `click to the menu's first picture: ${line(menu)}; click to scene 1: ${line(scene1)}`;
}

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

async function liveCpu(url, serverPid) {
  return withHeadedChromium("97", "1280x1024x24", async (browser, xvfbPid) => {
    const hz = 100;  // USER_HZ on Linux
    const measure = async (page) => {
      const t0 = browserTicks([serverPid, xvfbPid]), w0 = performance.now();
      await page.waitForTimeout(60_000);
      const t1 = browserTicks([serverPid, xvfbPid]), w1 = performance.now();
      const cpu = (t1 - t0) / hz, wall = (w1 - w0) / 1000;
      return { share: 100 * cpu / wall, text: `${cpu.toFixed(2)} s CPU in ${wall.toFixed(2)} s wall = ${(100 * cpu / wall).toFixed(2)}% of one core` };
    };
    // The page at the native window's default size on this screen.
    const page = await browser.newPage({ viewport: { width: 960, height: 760 } });
    await page.goto(url);
    await page.click("#start");
    await page.waitForTimeout(3000);
    await page.keyboard.press("Digit1");
    await page.waitForTimeout(10_000);
    const show = await measure(page);
    await page.close();
    const bare = await browser.newPage({ viewport: { width: 960, height: 760 } });
    await bare.setContent(kBarePage);
    await bare.waitForTimeout(10_000);
    const floor = await measure(bare);
    await bare.close();
    return `the show ${show.text}; the bare canvas page ${floor.text}; ratio ${(show.share / floor.share).toFixed(2)}x`;
  });
}

const { server, url } = await serve(site);
try {
  const browser = await launchChromium({ headless: true });
  try {
    console.log("weight:               " + await weight(browser, url));
    console.log("start:                " + await startTimes(browser, url));
    console.log("render, no digests:   " + await renderRuns(browser, url, "?headless&digests=0"));
    console.log("render, every digest: " + await renderRuns(browser, url, "?headless"));
  } finally {
    await browser.close();
  }
  if (live) console.log("live page, Chromium under Xvfb: " + await liveCpu(url, server.pid));
} finally {
  server.kill();
}
