// SPDX-License-Identifier: GPL-2.0-or-later
// The recordings' shape where they are played: short recordings made by
// the native program at each lossy quality and size that is meant for
// browsers, loaded into a <video> element in Debian's Chromium, whose
// videoWidth x videoHeight must be 4:3 (a stored pixel aspect the browser
// ignored would show 1280x800 as 16:10), and with the study view 16:9.
//
// usage: node tests/web/video_shape_test.mjs NATIVE_PROGRAM
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchChromium, serve } from "./page_harness.mjs";
import { check, finish, watchErrors } from "./page_tools.mjs";

const [nativeProgram] = process.argv.slice(2);
if (!nativeProgram) {
  console.error("usage: node video_shape_test.mjs NATIVE_PROGRAM");
  process.exit(2);
}

// The last phase of the show and its closing text: a few seconds of both
// kinds of picture.
const kRecordings = [
  { file: "high.mp4", options: ["--quality", "high"] },
  { file: "share.mp4", options: ["--quality", "share"] },
  { file: "web.mp4", options: ["--quality", "web"] },
  { file: "share-1080p.mp4", options: ["--quality", "share", "--size", "1080p"] },
  { file: "share-study.mp4", options: ["--quality", "share", "--study"], aspect: [16, 9] },
  { file: "web-study-4k.mp4", options: ["--quality", "web", "--study", "--size", "3840x2160"], aspect: [16, 9] },
];

const dir = mkdtempSync(join(tmpdir(), "vantrel-video-shape-"));
const { server, url } = await serve(dir);
const browser = await launchChromium({ headless: true });
const errors = [];
try {
  for (const { file, options } of kRecordings)
    execFileSync(nativeProgram, ["--record", join(dir, file), "--start", "5.12", ...options], { stdio: "ignore" });
  const page = await browser.newPage();
  watchErrors(page, "video page", errors);
  // The folder's listing is the page; it has no icon to ask for.
  await page.route("**/favicon.ico", (route) => route.fulfill({ status: 204 }));
  await page.goto(url);
  for (const { file, aspect = [4, 3] } of kRecordings) {
    const shape = await page.evaluate(async (src) => {
      const video = document.createElement("video");
      video.preload = "metadata";
      video.muted = true;
      const loaded = new Promise((resolve, reject) => {
        video.onloadedmetadata = resolve;
        video.onerror = () => reject(new Error(`cannot load ${src}: ${video.error?.message}`));
      });
      video.src = src;
      document.body.append(video);
      await loaded;
      return { width: video.videoWidth, height: video.videoHeight };
    }, url + file);
    check(shape.width * aspect[1] === shape.height * aspect[0],
          `${file} plays ${shape.width}x${shape.height} in Chromium's <video>, ${aspect[0]}:${aspect[1]}`);
  }
  await page.close();
} finally {
  await browser.close();
  server.kill();
  rmSync(dir, { recursive: true, force: true });
}
finish(errors);
