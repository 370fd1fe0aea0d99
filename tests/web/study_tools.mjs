// SPDX-License-Identifier: GPL-2.0-or-later
// The study view's panels as the page shows them and as the native program
// draws them (tests/study_panels_dump.cpp) for the same retrace, shared by
// the page's test and the three engines' checks.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";

export const kPanelsWidth = 1168, kPanelsHeight = 640;
const kLineHeight = 16;

// The page's two panel canvases put together as the program drew them,
// RGBA, with the retrace they were handed for. Base64 keeps the answer
// small over WebDriver.
export async function pagePanels(tab) {
  const answer = await tab.evaluate(() => {
    const song = document.getElementById("study-song"), show = document.getElementById("study-show");
    const a = song.getContext("2d").getImageData(0, 0, song.width, song.height).data;
    const b = show.getContext("2d").getImageData(0, 0, show.width, show.height).data;
    let text = "";
    for (let y = 0; y < song.height; ++y) {
      for (let i = y * song.width * 4; i < (y + 1) * song.width * 4; ++i) text += String.fromCharCode(a[i]);
      for (let i = y * show.width * 4; i < (y + 1) * show.width * 4; ++i) text += String.fromCharCode(b[i]);
    }
    return { retrace: window.vantrelPage.study.retrace, rgba: btoa(text) };
  });
  return { retrace: answer.retrace, rgba: Buffer.from(answer.rgba, "base64") };
}

// The native program's panels for each retrace (with the pointer on the
// picture's pixel {x, y} if given), from the build beside the program.
export function nativePanels(nativeProgram, retraces, pixel = null) {
  const build = dirname(nativeProgram);
  const dir = mkdtempSync(join(tmpdir(), "vantrel-panels-"));
  try {
    const args = [...(pixel ? ["--pixel", `${pixel.x},${pixel.y}`] : []), build, dir, ...retraces.map(String)];
    const run = spawnSync(join(build, "tests", "study_panels_dump"), args, { stdio: ["ignore", "ignore", "inherit"] });
    if (run.status !== 0) throw new Error(`study_panels_dump ended with status ${run.status}`);
    return new Map(retraces.map((r) => [r, readFileSync(join(dir, `panels-${r}.rgba`))]));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The text lines (16 pixel rows each) where two panels differ.
export function differingLines(a, b) {
  const lines = new Set();
  if (!a || !b || a.length !== b.length) return [-1];
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) lines.add(Math.floor(i / 4 / kPanelsWidth / kLineHeight));
  return [...lines];
}
