// SPDX-License-Identifier: GPL-2.0-or-later
// The page in each browser engine (tests/web/engines.mjs), Chromium,
// Firefox ESR and WebKitGTK:
//   render  the whole show on the page's virtual clock (?headless with no
//           digests), best of three, and its time against Chromium's;
//   live    the CPU time of all of the engine's processes (the X server not
//           counted) while the page plays scene 3 (#3, menu line 1) in a
//           window on a virtual X display, over SECONDS_MEASURED s (30)
//           from 5 s after the landing, as a share of one core, beside the
//           bare canvas page (bench/web_cpu.mjs) in the same engine.
// Firefox gets cubeb's stand-in sound device, as in the tests.
//
// usage: node bench/web_engines_bench.mjs [SITE_DIR] [ENGINE...]   (default build-web/site)
//        (playwright-core and puppeteer-core from tests/web: `npm ci` there first)
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { kEngines, launchEngine } from "../tests/web/engines.mjs";
import { serve } from "../tests/web/page_harness.mjs";
import { browserTicks, kBarePage } from "./web_cpu.mjs";

const args = process.argv.slice(2);
const site = args.find((a) => !kEngines.includes(a)) || "build-web/site";
const chosen = args.filter((a) => kEngines.includes(a));
const spanMs = 1000 * +(process.env.SECONDS_MEASURED || 30);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const kWindow = { width: 960, height: 760 };

async function untilTrue(tab, fn, timeoutMs) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    if (await tab.evaluate(fn)) return;
    await sleep(200);
  }
  throw new Error("the page did not get there in time");
}

async function renderMs(engine, url) {
  const tab = await engine.open(kWindow);
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    await tab.goto(url + "?headless&digests=0");
    await untilTrue(tab, () => window.vantrelPage?.state === "ended", 300_000);
    runs.push(await tab.evaluate(() => window.vantrelPage.result.ms));
  }
  await tab.close();
  return Math.min(...runs);
}

// CPU share of one core of the engine's processes over the span.
async function cpuShare(excluded) {
  const hz = 100;  // USER_HZ on Linux
  const t0 = browserTicks(excluded), w0 = performance.now();
  await sleep(spanMs);
  const t1 = browserTicks(excluded), w1 = performance.now();
  return (100 * (t1 - t0) / hz) / ((w1 - w0) / 1000);
}

async function liveCpu(engine, url, excluded) {
  const tab = await engine.open(kWindow);
  await tab.goto(url + "#3");
  await tab.click("#start");
  await untilTrue(tab, () => !document.getElementById("menu-lines").hidden, 60_000);
  await sleep(500);
  await tab.click("#menu-lines button:nth-child(1)");
  await untilTrue(tab, () => /^scene 3/.test(window.vantrelPage.landing?.lines || ""), 60_000);
  await sleep(5000);
  const show = await cpuShare(excluded);
  await tab.goto("data:text/html," + encodeURIComponent(kBarePage));
  await sleep(5000);
  const bare = await cpuShare(excluded);
  await tab.close();
  return { show, bare };
}

const display = process.env.DISPLAY_NUMBER || "96";
if (existsSync(`/tmp/.X${display}-lock`)) throw new Error(`display :${display} is taken (set DISPLAY_NUMBER)`);
const xvfb = spawn("Xvfb", [`:${display}`, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], { stdio: "ignore" });
for (let i = 0; i < 50 && !existsSync(`/tmp/.X11-unix/X${display}`); ++i) await sleep(100);
process.env.DISPLAY = `:${display}`;
const { server, url } = await serve(site);
const rows = [];
try {
  for (const name of chosen.length ? chosen : kEngines) {
    const engine = await launchEngine(name, { headed: true });
    try {
      const render = await renderMs(engine, url);
      const live = await liveCpu(engine, url, [server.pid, xvfb.pid, engine.serverPid].filter(Boolean));
      rows.push({ name, render, ...live });
    } finally {
      await engine.close();
    }
  }
} finally {
  server.kill();
  xvfb.kill();
}
const chromium = rows.find((r) => r.name === "chromium");
console.log("| engine | headless render | against Chromium's | live scene 3, % of a core | bare canvas page | show / bare |");
console.log("|---|---|---|---|---|---|");
for (const r of rows)
  console.log(`| ${r.name} | ${(r.render / 1000).toFixed(2)} s | ${chromium ? (r.render / chromium.render).toFixed(2) + "x" : "-"} | ` +
              `${r.show.toFixed(1)} | ${r.bare.toFixed(1)} | ${(r.show / r.bare).toFixed(2)}x |`);
