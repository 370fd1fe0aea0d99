// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the show: starts the program after a click (browsers
// start sound only after one), loads the ten data files into its file
// system, keeps the canvas 4:3 in the window, passes keys on, and offers
// fullscreen. URL parameters: device=N answers the sound menu, gentle holds
// pictures that would flash more than three times a second, slow runs
// the show's SLOW setting, headless renders the whole show on the virtual
// clock as fast as possible and reports a digest of every retrace (with
// digests=0 it only times the run).
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const headless = params.has("headless");
  const stage = document.getElementById("stage");
  const canvas = document.getElementById("screen");
  const startButton = document.getElementById("start");
  const startPanel = document.getElementById("start-panel");
  if (params.has("gentle")) document.getElementById("warning").textContent = "Flashes are limited to three a second.";
  const status = document.getElementById("status");
  const dataFiles = Array.from({length: 10}, (_, n) => "Vantrel.00" + n);

  // The page's state for tests and curious readers: "waiting" for the
  // click, "loading", "running", then "ended".
  const page = (window.vantrelPage = {state: "waiting", result: null, paused: false});

  function commandLine() {
    const args = [];
    if (headless) args.push("--headless");
    if (headless && params.get("digests") !== "0") args.push("--digests");
    const device = params.get("device");
    if (device) args.push("--device", device);
    if (params.has("gentle")) args.push("--gentle");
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

  // The program hands over its newest picture (RGBA in its memory); it is
  // drawn at the next display frame, so a picture the display would never
  // show costs no drawing.
  let program = null, drawn = null;
  function draw() {
    const picture = program && program.vantrelPicture;
    if (!picture || picture === drawn) return;
    drawn = picture;
    if (canvas.width !== picture.width || canvas.height !== picture.height) {
      canvas.width = picture.width;
      canvas.height = picture.height;
    }
    const bytes = new Uint8ClampedArray(program.HEAPU8.buffer, picture.address, picture.width * picture.height * 4);
    canvas.getContext("2d", {alpha: false}).putImageData(new ImageData(bytes, picture.width, picture.height), 0, 0);
  }
  // One display frame is asked for per new picture, none while the
  // picture stands.
  let drawAsked = false;
  function pictureReady() {
    if (drawAsked) return;
    drawAsked = true;
    requestAnimationFrame(() => {
      drawAsked = false;
      draw();
    });
  }

  function ended(result) {
    draw();
    page.result = result;
    page.state = "ended";
    if (result.status !== 0) {
      status.textContent = "The show ended: " + (result.report || "status " + result.status);
    } else if (headless) {
      const seconds = result.showNs / 1e9;
      status.textContent = "Rendered " + seconds.toFixed(1) + " s of show in " + (result.ms / 1000).toFixed(2) + " s: " +
        (seconds * 1000 / result.ms).toFixed(0) + "x real time";
    } else {
      status.textContent = "The show is over. Reload the page to see it again.";
    }
  }

  async function start() {
    startPanel.hidden = true;
    page.state = "loading";
    status.textContent = "Loading...";
    const files = await loadData();
    page.state = "running";
    status.textContent = headless ? "Rendering the whole show..." : "Keys: 1 to 6 choose the sound in the menu, Esc ends the show, P pauses, the arrows and Page Up/Down seek.";
    await createVantrel({
      onRuntimeInitialized: function () { program = this; },
      arguments: commandLine(),
      vantrelKeys: keys,
      vantrelPictureReady: pictureReady,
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
