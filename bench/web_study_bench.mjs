// SPDX-License-Identifier: GPL-2.0-or-later
// What the study view costs the page, in Debian's Chromium:
//   weight  the bytes of the page's program, scripts and style sheets
//           (vantrel.wasm, *.js, *.css) of the site folder, and of the
//           site folder given with --without (a build without the study
//           view), as a ratio;
//   live    the CPU time of all of Chromium's processes while the live page
//           plays scene 3 from #3.5 (every retrace a new picture, the song's
//           row moving), over SECONDS_MEASURED s (30) from 5 s after the
//           landing, with the study view closed and open (and the page of
//           the --without folder), under a virtual X display at 1920x1080,
//           ROUNDS times each (1), alternating; as a share of one core and
//           as ratios.
//
// usage: node bench/web_study_bench.mjs [--without SITE_DIR] [SITE_DIR]   (default build-web/site)
//        (playwright-core from tests/web: run `npm ci` there first)
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { serve } from "../tests/web/page_harness.mjs";
import { browserTicks, withHeadedChromium } from "./web_cpu.mjs";

const args = process.argv.slice(2);
const withoutAt = args.indexOf("--without");
const without = withoutAt >= 0 ? args[withoutAt + 1] : null;
const site = args.find((a, i) => !a.startsWith("--") && i !== withoutAt + 1) || "build-web/site";
const span = +(process.env.SECONDS_MEASURED || 30);
const rounds = +(process.env.ROUNDS || 1);

function programBytes(dir) {
  return readdirSync(dir).filter((f) => /\.(wasm|js|css)$/.test(f)).reduce((sum, f) => sum + statSync(join(dir, f)).size, 0);
}

function weight() {
  const bytes = programBytes(site);
  if (!without) return `${bytes} bytes of wasm, scripts and style sheets`;
  const before = programBytes(without);
  return `${bytes} bytes of wasm, scripts and style sheets against ${before} without the study view: ` +
         `${(bytes / before).toFixed(4)}x (+${bytes - before} bytes)`;
}

async function liveCpu(url, withoutUrl, serverPids) {
  return withHeadedChromium("96", "1920x1080x24", async (browser, xvfbPid) => {
    const hz = 100;  // USER_HZ on Linux
    const share = async (fragment, at = url) => {
      const page = await browser.newPage({ viewport: { width: 1920, height: 1000 } });
      await page.goto(at + "?device=1#3.5" + fragment);
      await page.click("#start");
      await page.waitForFunction(() => /^scene 3/.test(window.vantrelPage.landing?.lines || ""), null,
                                 { timeout: 60_000 });
      await page.mouse.move(1, 1);
      await page.waitForTimeout(5000);
      const t0 = browserTicks([...serverPids, xvfbPid]), w0 = performance.now();
      await page.waitForTimeout(span * 1000);
      const t1 = browserTicks([...serverPids, xvfbPid]), w1 = performance.now();
      const studied = await page.evaluate(() => window.vantrelPage.study?.retrace > 0);
      await page.close();
      if (studied !== (fragment !== "")) throw new Error(`the study view was ${studied ? "open" : "closed"}`);
      return 100 * (t1 - t0) / hz / ((w1 - w0) / 1000);
    };
    const closed = [], open = [], before = [];
    for (let i = 0; i < rounds; ++i) {
      closed.push(await share(""));
      open.push(await share("&study"));
      if (withoutUrl) before.push(await share("", withoutUrl));
    }
    const mean = (a) => a.reduce((x, y) => x + y, 0) / a.length;
    const list = (a) => a.map((v) => v.toFixed(1) + "%").join(", ");
    return `closed ${mean(closed).toFixed(1)}% of one core (${list(closed)}), open ${mean(open).toFixed(1)}% ` +
           `(${list(open)}): ${(mean(open) / mean(closed)).toFixed(2)}x, over ${span} s each` +
           (withoutUrl ? `; without the study view ${mean(before).toFixed(1)}% (${list(before)}): closed is ` +
                         `${(mean(closed) / mean(before)).toFixed(2)}x that` : "");
  });
}

console.log("weight: " + weight());
const { server, url } = await serve(site);
const other = without ? await serve(without) : null;
try {
  console.log("live:   " + await liveCpu(url, other?.url, [server.pid, ...(other ? [other.server.pid] : [])]));
} finally {
  server.kill();
  other?.server.kill();
}
