// SPDX-License-Identifier: GPL-2.0-or-later
// What the page's test and benchmark share: the built page on a static
// file server, and Debian's Chromium driven by playwright-core.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { delimiter, join } from "node:path";
import { chromium } from "playwright-core";

function findOnPath(name) {
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    const candidate = join(dir, name);
    if (existsSync(candidate)) return candidate;
  }
  return null;
}

// Python's server prints its port once it listens (port 0: any free one).
export function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", dir, "0"],
                         { stdio: ["ignore", "pipe", "pipe"] });
    server.on("error", reject);
    server.stdout.on("data", (chunk) => {
      const m = /port (\d+)/.exec(chunk.toString());
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
  });
}

// The chromium on PATH, or the one $CHROMIUM names; never a download.
// The machine's network is closed: no background connections, no updates.
export async function launchChromium({ headless }) {
  const executablePath = process.env.CHROMIUM || findOnPath("chromium");
  if (!executablePath) throw new Error("no chromium on PATH (set CHROMIUM)");
  return chromium.launch({
    executablePath,
    headless,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--autoplay-policy=user-gesture-required"],
  });
}
