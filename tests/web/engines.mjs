// SPDX-License-Identifier: GPL-2.0-or-later
// The three browser engines the page is checked in, all from Debian's
// packages and offline, behind one small tab interface:
//   - Chromium through playwright-core;
//   - Firefox ESR through puppeteer-core over its own WebDriver BiDi;
//   - WebKitGTK's MiniBrowser through WebKitWebDriver under Xvfb, spoken to
//     with plain W3C WebDriver requests.
// An engine: name (for messages), id (for file names), open({width,
// height, scale, touch}) a tab (scale: device pixels per CSS pixel; touch:
// a phone's touch screen; WebKitGTK's driver sets the window to width x
// height and takes neither), close(). A tab: goto(url), evaluate(fn, arg), click(selector), press(code),
// screenshot(path), errors() (every error the page logged or threw since it
// was opened), close().
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchChromium } from "./page_harness.mjs";

export const kEngines = ["chromium", "firefox", "webkit"];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Hooks that keep the page's errors where a driver with no console events
// can read them; installed after every load.
const kErrorHooks = `
  if (!window.__pageErrors) {
    window.__pageErrors = [];
    const error = console.error.bind(console);
    console.error = (...args) => { window.__pageErrors.push("console: " + args.join(" ")); error(...args); };
    window.addEventListener("error", (e) => window.__pageErrors.push("exception: " + e.message));
    window.addEventListener("unhandledrejection", (e) => window.__pageErrors.push("rejection: " + e.reason));
  }`;

// --- Chromium and Firefox: their drivers' own pages

function driverTab(page, name, keyboard) {
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(`${name}: console: ${message.text()}`);
  });
  page.on("pageerror", (error) => errors.push(`${name}: exception: ${error.message}`));
  return {
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    click: (selector) => page.click(selector),
    press: (code) => keyboard.press(code),
    screenshot: (path) => page.screenshot({ path }),
    errors: () => errors,
    close: () => page.close(),
  };
}

async function chromium({ headed }) {
  const browser = await launchChromium({ headless: !headed });
  return {
    name: "chromium",
    id: "chromium",
    async open({ width, height, scale = 1, touch = false }) {
      const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: scale, hasTouch: touch,
                                           isMobile: touch });
      return driverTab(page, "chromium", page.keyboard);
    },
    close: () => browser.close(),
  };
}

// `sound`: false leaves Firefox as it is on a machine with no sound device
// (its contexts never run); true gives it cubeb's stand-in device.
async function firefox({ sound, headed }) {
  const { default: puppeteer } = await import("puppeteer-core");
  const profile = mkdtempSync(join(tmpdir(), "vantrel-firefox-"));
  const browser = await puppeteer.launch({
    browser: "firefox",
    protocol: "webDriverBiDi",
    executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
    headless: !headed,
    userDataDir: profile,
    extraPrefsFirefox: {
      "media.cubeb.force_mock_context": sound,
      "media.autoplay.default": 1,  // blocked until a click, as for a visitor
      "app.update.enabled": false,
      "browser.shell.checkDefaultBrowser": false,
      "network.captive-portal-service.enabled": false,
      "datareporting.policy.dataSubmissionEnabled": false,
    },
  });
  return {
    name: sound ? "firefox" : "firefox (no sound device)",
    id: sound ? "firefox" : "firefox-no-sound-device",
    async open({ width, height, scale = 1, touch = false }) {
      const page = await browser.newPage();
      await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch });
      return driverTab(page, "firefox", page.keyboard);
    },
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// --- WebKitGTK: plain WebDriver over HTTP

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// A display of its own: the first free number from 90 on.
async function startXvfb() {
  for (let display = 90; display < 140; ++display) {
    if (existsSync(`/tmp/.X11-unix/X${display}`) || existsSync(`/tmp/.X${display}-lock`)) continue;
    const xvfb = spawn("Xvfb", [`:${display}`, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"], { stdio: "ignore" });
    for (let wait = 0; wait < 50 && !existsSync(`/tmp/.X11-unix/X${display}`); ++wait) await sleep(100);
    if (existsSync(`/tmp/.X11-unix/X${display}`)) return { xvfb, display: `:${display}` };
    xvfb.kill();
  }
  throw new Error("no free X display for Xvfb");
}

// The WebDriver keys for the key codes the checks press.
const kWebDriverKeys = { Escape: "\uE00C", KeyP: "p", Period: ".", Comma: ",", PageDown: "\uE00F", Enter: "\uE007",
                         Space: "\uE00D", Tab: "\uE004", F1: "\uE031", F2: "\uE032" };
const webDriverKey = (code) => kWebDriverKeys[code] || (/^Digit\d$/.test(code) ? code.slice(5) : null);

export const kMiniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

async function webkit() {
  const { xvfb, display } = await startXvfb();
  const port = await freePort();
  const driver = spawn(process.env.WEBKIT_WEBDRIVER || "WebKitWebDriver", [`--port=${port}`],
                       { stdio: "ignore", env: { ...process.env, DISPLAY: display } });
  const base = `http://127.0.0.1:${port}`;
  async function request(method, path, body) {
    const response = await fetch(base + path, {
      method, headers: { "content-type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${answer.value?.message || response.status}`);
    return answer.value;
  }
  for (let wait = 0; ; ++wait) {
    try {
      await request("GET", "/status");
      break;
    } catch (error) {
      if (wait > 100) throw error;
      await sleep(100);
    }
  }
  const sessions = [];
  return {
    name: "webkit",
    id: "webkit",
    serverPid: xvfb.pid,
    async open({ width, height }) {
      const binary = process.env.MINIBROWSER || kMiniBrowser;
      const { sessionId } = await request("POST", "/session", {
        capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation"] } } },
      });
      sessions.push(sessionId);
      const session = (path) => `/session/${sessionId}${path}`;
      await request("POST", session("/window/rect"), { width, height });
      const errors = [];
      const evaluate = (fn, arg) =>
        request("POST", session("/execute/sync"), { script: `return (${fn})(arguments[0]);`, args: [arg ?? null] });
      async function collectErrors() {
        const seen = await evaluate(() => (window.__pageErrors || []).splice(0)).catch(() => []);
        for (const error of seen) errors.push(`webkit: ${error}`);
      }
      return {
        async goto(url) {
          await collectErrors();
          // Only the fragment changing would not load the page again.
          await request("POST", session("/url"), { url: "about:blank" });
          await request("POST", session("/url"), { url });
          await request("POST", session("/execute/sync"), { script: kErrorHooks, args: [] });
        },
        evaluate,
        async click(selector) {
          const element = await request("POST", session("/element"), { using: "css selector", value: selector });
          await request("POST", session(`/element/${Object.values(element)[0]}/click`), {});
        },
        async press(code) {
          const value = webDriverKey(code);
          if (!value) throw new Error(`no WebDriver key for ${code}`);
          await request("POST", session("/actions"), {
            actions: [{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value }, { type: "keyUp", value }] }],
          });
          await request("DELETE", session("/actions"));
        },
        async screenshot(path) {
          writeFileSync(path, Buffer.from(await request("GET", session("/screenshot")), "base64"));
        },
        errors: () => errors,
        async close() {
          await collectErrors();
          await request("DELETE", session(""));
          sessions.splice(sessions.indexOf(sessionId), 1);
        },
      };
    },
    async close() {
      for (const id of sessions) await request("DELETE", `/session/${id}`).catch(() => {});
      driver.kill();
      xvfb.kill();
    },
  };
}

// options: sound (Firefox: false for a machine with no sound device),
// headed (Chromium, Firefox: a window on $DISPLAY; WebKit always has one,
// on an X server of its own, whose process is the engine's serverPid).
export async function launchEngine(name, options = {}) {
  const headed = !!options.headed;
  if (name === "chromium") return chromium({ headed });
  if (name === "firefox") return firefox({ sound: options.sound !== false, headed });
  if (name === "webkit") return webkit();
  throw new Error(`no engine ${name}`);
}
