// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the show: starts the program after a click (browsers
// start sound only after one), loads the ten data files into its file
// system, keeps the canvas 4:3 in the window, passes keys on, and offers
// fullscreen. URL parameters: device=N answers the sound menu, slow runs
// the show's SLOW setting, headless renders the whole show on the virtual
// clock as fast as possible and reports a digest of every retrace.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const headless = params.has("headless");
  const stage = document.getElementById("stage");
  const canvas = document.getElementById("screen");
  const startButton = document.getElementById("start");
  const status = document.getElementById("status");
  const dataFiles = Array.from({length: 10}, (_, n) => "Vantrel.00" + n);

  // The page's state for tests and curious readers: "waiting" for the
  // click, "loading", "running", then "ended".
  const page = (window.vantrelPage = {state: "waiting", result: null, paused: false});

  function commandLine() {
    const args = [];
    if (headless) args.push("--headless", "--digests");
    const device = params.get("device");
    if (device) args.push("--device", device);
    if (params.has("slow")) args.push("SLOW");
    return args;
  }

  // The largest 4:3 area of the stage, whatever the canvas's own size.
  function fit() {
    const w = stage.clientWidth, h = stage.clientHeight;
    const width = Math.max(1, Math.min(w, Math.floor(h * 4 / 3)));
    canvas.style.width = width + "px";
    canvas.style.height = Math.floor(width * 3 / 4) + "px";
  }
  window.addEventListener("resize", fit);
  fit();

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
  }
  document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);
  canvas.addEventListener("dblclick", toggleFullscreen);

  const keys = [];
  function queueKey(event, down) {
    if (page.state !== "running") return;
    if (down && event.key === "Enter" && event.altKey) {
      if (!event.repeat) toggleFullscreen();
    } else {
      keys.push({down: down, code: event.code, key: event.key, alt: event.getModifierState("Alt") && !event.getModifierState("AltGraph"),
                 ctrl: event.ctrlKey, repeat: event.repeat});
    }
    // The browser keeps F11 and F12; everything else is the show's.
    if (event.key !== "F11" && event.key !== "F12") event.preventDefault();
  }
  window.addEventListener("keydown", (event) => queueKey(event, true));
  window.addEventListener("keyup", (event) => queueKey(event, false));

  async function loadData() {
    return Promise.all(dataFiles.map(async (name) => {
      const response = await fetch(name);
      // A missing file is the show's to report, in its own words.
      return response.ok ? [name, new Uint8Array(await response.arrayBuffer())] : null;
    }));
  }

  function ended(result) {
    page.result = result;
    page.state = "ended";
    if (result.status !== 0) {
      status.textContent = "The show ended: " + (result.report || "status " + result.status);
    } else if (headless) {
      const seconds = result.digests.length / 3 / 70.0863;
      status.textContent = "Rendered " + result.digests.length / 3 + " retraces (" + seconds.toFixed(1) + " s of show) in " +
        (result.ms / 1000).toFixed(2) + " s: " + (seconds * 1000 / result.ms).toFixed(0) + "x real time";
    } else {
      status.textContent = "The show is over. Reload the page to see it again.";
    }
  }

  async function start() {
    startButton.hidden = true;
    page.state = "loading";
    status.textContent = "Loading...";
    const files = await loadData();
    page.state = "running";
    status.textContent = headless ? "Rendering the whole show..." : "Keys: 1 to 6 choose the sound in the menu, Esc ends the show, P pauses.";
    await createVantrel({
      canvas: canvas,
      arguments: commandLine(),
      vantrelKeys: keys,
      vantrelEnded: ended,
      vantrelPaused: (paused) => { page.paused = paused; },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      preRun: [function (module) {
        module.FS.mkdir("/data");
        for (const file of files) if (file) module.FS.writeFile("/data/" + file[0], file[1]);
      }],
    });
  }

  const script = document.createElement("script");
  script.src = "vantrel.js";
  script.onload = () => {
    if (headless) start();
    else startButton.addEventListener("click", start, {once: true});
  };
  document.body.appendChild(script);
})();
