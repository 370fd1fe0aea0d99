// SPDX-License-Identifier: GPL-2.0-or-later
// What the page's CPU benchmarks share: the CPU time of the browser's
// processes, and the bare canvas page the live page is measured against.
import { spawn } from "node:child_process";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { launchChromium } from "../tests/web/page_harness.mjs";

// utime + stime in clock ticks of every process below this one but the
// file server and the X server: the browser and all its helpers.
export function browserTicks(excluded) {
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

// A page that only puts a 320x200 picture (a moving pattern, so every
// frame differs) into a canvas shown as the show's is, 70 times a second.
export const kBarePage = `<!DOCTYPE html><html><body style="margin:0;background:#000">
<canvas id="c" width="320" height="200" style="width:960px;height:720px;image-rendering:pixelated"></canvas>
<script>
const context = document.getElementById("c").getContext("2d", {alpha: false});
const picture = new ImageData(320, 200);
let n = 0;
setInterval(() => {
  n++;
  for (let i = 0; i < picture.data.length; i += 4) { picture.data[i] = (i + n) & 255; picture.data[i + 3] = 255; }
  requestAnimationFrame(() => context.putImageData(picture, 0, 0));
}, 1000 / 70);
</script></body></html>`;

// Runs `measure(browser, xvfbPid)` with a headed Chromium on an Xvfb screen
// of its own (`screen`, e.g. "1920x1080x24"), display DISPLAY_NUMBER or
// `display`: a viewer's desktop, not a headless renderer.
export async function withHeadedChromium(display, screen, measure) {
  const number = process.env.DISPLAY_NUMBER || display;
  if (existsSync(`/tmp/.X${number}-lock`)) throw new Error(`display :${number} is taken (set DISPLAY_NUMBER)`);
  const xvfb = spawn("Xvfb", [`:${number}`, "-screen", "0", screen, "-nolisten", "tcp"], { stdio: "ignore" });
  try {
    for (let i = 0; i < 50 && !existsSync(`/tmp/.X11-unix/X${number}`); ++i) await new Promise((r) => setTimeout(r, 100));
    process.env.DISPLAY = `:${number}`;
    const browser = await launchChromium({ headless: false });
    try {
      return await measure(browser, xvfb.pid);
    } finally {
      await browser.close();
    }
  } finally {
    xvfb.kill();
  }
}
