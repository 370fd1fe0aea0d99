// SPDX-License-Identifier: GPL-2.0-or-later
// What the page's tests share: the checks' tally, the golden list, the
// native program's frame dumps and the canvas's picture.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gunzipSync } from "node:zlib";

export const kRefreshHz = 700863 / 10000;
let failureCount = 0;
export function check(ok, what) {
  console.log((ok ? "ok    " : "FAIL  ") + what);
  if (!ok) failureCount++;
  return ok;
}
export const failures = () => failureCount;

// Ends a test program: the errors its pages logged, the check that there
// were none, the summary and the exit status.
export function finish(errors, where = "") {
  for (const error of errors) console.log("      " + error);
  check(errors.length === 0, `no page logged an error${where} (${errors.length})`);
  console.log(failureCount ? `${failureCount} check(s) failed` : "all checks passed");
  process.exit(failureCount ? 1 : 0);
}

// The golden list as one digest per retrace (see tests/golden_frames.h) and
// the phase starts.
export function readGolden(file) {
  const retraces = [], phases = [];
  let end = 0;
  for (const line of gunzipSync(readFileSync(file)).toString().split("\n")) {
    let m;
    if ((m = /^phase (\d+)\.(\d+) frame (\d+)/.exec(line))) {
      phases.push({ scene: +m[1], phase: +m[2], retrace: +m[3] });
    } else if ((m = /^end (\d+)/.exec(line))) {
      end = +m[1];
    } else if ((m = /^(\d+) ([GT]) ([0-9a-f]{8}) ([0-9a-f]{8})/.exec(line))) {
      const retrace = +m[1];
      while (retraces.length < retrace) retraces.push(retraces[retraces.length - 1]);
      retraces.push({ mode: m[2], picture: parseInt(m[3], 16), dac: parseInt(m[4], 16) });
    }
  }
  while (retraces.length < end) retraces.push(retraces[retraces.length - 1]);
  return { retraces, phases, end };
}

// The retraces whose digest (mode, picture, DAC: three numbers each) is
// not the golden list's.
export function goldenMismatches(digests, golden) {
  const mismatched = [];
  for (let k = 0; k < Math.min(digests.length / 3, golden.end); ++k) {
    const g = golden.retraces[k];
    if (String.fromCharCode(digests[3 * k]) !== g.mode || digests[3 * k + 1] !== g.picture || digests[3 * k + 2] !== g.dac)
      mismatched.push(k);
  }
  return mismatched;
}

// Every message a page logs as an error, and every uncaught exception.
export function watchErrors(page, label, errors) {
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(`${label}: console: ${message.text()}`);
  });
  page.on("pageerror", (error) => errors.push(`${label}: exception: ${error.message}`));
  page.on("requestfailed", (request) => errors.push(`${label}: request failed: ${request.url()}`));
}

// The native program's pictures of retraces first..last as RGB, from its
// raw dumps (frame-buffer bytes through the DAC, as the canvas shows them).
export function nativeFrames(nativeProgram, first, last) {
  const dir = mkdtempSync(join(tmpdir(), "vantrel-web-"));
  try {
    const run = spawnSync(nativeProgram, ["--headless", "--dump", dir, "--frames", `${first}-${last}`], { stdio: "inherit" });
    if (run.status !== 0) throw new Error(`${nativeProgram} --dump ended with status ${run.status}`);
    const frames = [];
    for (let k = first; k <= last; ++k) {
      // Retraces that pass while the show polls have no picture.
      const file = join(dir, `frame-${String(k).padStart(6, "0")}.raw`);
      if (!existsSync(file)) continue;
      const raw = readFileSync(file);
      const expand = (c) => (c << 2) | (c >> 4);
      const rgb = new Uint8Array(64000 * 3);
      for (let i = 0; i < 64000; ++i) {
        const e = 64000 + raw[i] * 3;
        rgb[3 * i] = expand(raw[e]);
        rgb[3 * i + 1] = expand(raw[e + 1]);
        rgb[3 * i + 2] = expand(raw[e + 2]);
      }
      frames.push({ retrace: k, rgb });
    }
    return frames;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

export async function canvasPicture(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = [];
    for (let i = 0; i < pixels.length; i += 4) rgb.push(pixels[i], pixels[i + 1], pixels[i + 2]);
    return { width: canvas.width, height: canvas.height, rgb };
  });
}

// The native frame nearest the canvas: the fewest pixels that differ.
export function nearestFrame(picture, frames) {
  let best = { retrace: -1, differing: Infinity };
  if (picture.width !== 320 || picture.height !== 200) return best;
  for (const frame of frames) {
    let differing = 0;
    for (let i = 0; i < 64000 && differing < best.differing; ++i)
      if (frame.rgb[3 * i] !== picture.rgb[3 * i] || frame.rgb[3 * i + 1] !== picture.rgb[3 * i + 1] ||
          frame.rgb[3 * i + 2] !== picture.rgb[3 * i + 2])
        differing++;
    if (differing < best.differing) best = { retrace: frame.retrace, differing };
  }
  return best;
}

