// SPDX-License-Identifier: GPL-2.0-or-later
// The page in each browser engine (engines.mjs): the checks every engine
// must pass (engine_checks.mjs), Firefox's with no sound device too, and
// the screenshots of scene 3 playing in each, written to SHOT_DIR.
// Chromium's headless render against the golden list is page_test.mjs's;
// here it is rendered in Firefox and WebKitGTK.
//
// usage: node tests/web/engines_test.mjs SITE_DIR NATIVE_PROGRAM GOLDEN_LIST SHOT_DIR [ENGINE...]
import { mkdirSync } from "node:fs";
import { headlessGolden, liveChecks, noSoundDevice } from "./engine_checks.mjs";
import { kEngines, launchEngine } from "./engines.mjs";
import { serve } from "./page_harness.mjs";
import { check, finish, readGolden } from "./page_tools.mjs";

const [site, nativeProgram, goldenList, shotDir, ...chosen] = process.argv.slice(2);
if (!shotDir) {
  console.error("usage: node engines_test.mjs SITE_DIR NATIVE_PROGRAM GOLDEN_LIST SHOT_DIR [ENGINE...]");
  process.exit(2);
}
mkdirSync(shotDir, { recursive: true });
const golden = readGolden(goldenList);
const { server, url } = await serve(site);
const errors = [];
try {
  for (const name of chosen.length ? chosen : kEngines) {
    const engine = await launchEngine(name);
    try {
      if (name !== "chromium") await headlessGolden(engine, url, golden);
      await liveChecks(engine, url, golden, nativeProgram, shotDir, errors);
    } finally {
      await engine.close();
    }
    if (name === "firefox") {
      const silent = await launchEngine(name, { sound: false });
      try {
        await noSoundDevice(silent, url, golden, nativeProgram, shotDir, errors);
      } finally {
        await silent.close();
      }
    }
  }
} finally {
  server.kill();
}
finish(errors, " in any engine");
