// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the show: starts the program after a click or tap
// (browsers start sound only after one), loads the ten data files into its
// file system, keeps the picture 4:3 in the window, passes keys on, turns
// clicks and taps into the keys the show expects, and shows the show's own
// message when it ends with one. The control bar, the timeline and the
// position display are vantrel-controls.js.
//
// URL parameters: device=N answers the sound menu, gentle holds pictures
// that would flash more than three times a second, slow runs the show's
// SLOW setting, headless renders the whole show on the virtual clock as fast
// as possible and reports a digest of every retrace (with digests=0 it only
// times the run). The fragment names where the show starts, as --start
// does: #3 (scene 3), #3.5 (scene 3, phase 5) or #t=2:15.5 (a song time);
// a new one while the scenes play goes there.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const headless = params.has("headless");
  const stage = document.getElementById("stage");
  const picture = document.getElementById("picture");
  const canvas = document.getElementById("screen");
  const startButton = document.getElementById("start");
  const startPanel = document.getElementById("start-panel");
  const status = document.getElementById("status");
  const message = document.getElementById("message");
  const menuLines = document.getElementById("menu-lines");
  if (params.has("gentle")) document.getElementById("warning").textContent = "Flashes are limited to three a second.";
  const dataFiles = Array.from({length: 10}, (_, n) => "Vantrel.00" + n);

  // Where the link asks the show to start: "#t=2:15.5" or "#3.5".
  function fragmentNow() {
    // "&study" opens the study view (vantrel-study.js); it is no place.
    const written = location.hash.slice(1).replace(/(^|&)study$/, "");
    try {
      const decoded = decodeURIComponent(written);
      // A control character (%00 above all, which ends a C string) would
      // not reach the show as it is: the place is refused as written.
      return /[\u0000-\u001f\u007f]/.test(decoded) ? written : decoded;
    } catch {
      return written;  // not UTF-8: the show refuses it as it is
    }
  }
  const placeOf = (fragment) => (fragment.startsWith("t=") ? fragment.slice(2) : fragment);
  let startPlace = placeOf(fragmentNow());
  // "#t=" with no time asks for a start, as "--start ''" does, and is refused as that is.
  const startAsked = () => startPlace !== "" || fragmentNow() === "t=";

  // A place as the show reads it: {scene, phase} (phase 0: the scene's
  // start) or {songNs}; null for a text the show has no place for.
  function readPlace(text) {
    const number = (digits, low, high) => (digits.length <= 9 && +digits >= low && +digits <= high ? +digits : null);
    let m = /^(\d+):(\d\d)(?:\.(\d{1,9}))?$/.exec(text);
    if (m) {
      const minutes = number(m[1], 0, 999), seconds = number(m[2], 0, 59);
      if (minutes === null || seconds === null) return null;
      return {songNs: (minutes * 60 + seconds) * 1e9 + (m[3] ? +m[3].padEnd(9, "0") : 0)};
    }
    m = /^(\d+)(?:\.(\d+))?$/.exec(text);
    const scene = m && number(m[1], 1, 5), phase = m && m[2] !== undefined ? number(m[2], 1, 99) : 0;
    if (scene === null || phase === null) return null;
    // A phase the show's timeline does not have (once it is known).
    if (phase && timelinePhases && !timelinePhases.some((p) => p.scene === scene && p.phase === phase)) return null;
    return {scene, phase};
  }

  // The forms a link's place takes, for a place the show does not have.
  const kLinkForms = "a link names a scene (#3), a phase (#3.5) or a song time (#t=2:15.5)";
  // The place as written, once, and cut to a readable length.
  function placeAsWritten() {
    const written = location.hash;
    if (written.length <= 60) return "\u201c" + written + "\u201d";
    return "\u201c" + written.slice(0, 60) + "\u2026\u201d (" + written.length + " characters)";
  }
  function badPlaceLine() {
    return "This link's place, " + placeAsWritten() + ", is not one the show has: " + kLinkForms + ".";
  }

  // The front page's line on where the link starts, checked first.
  function describeStartPlace() {
    const moment = document.getElementById("moment");
    moment.hidden = !startAsked();
    document.getElementById("gentle").href = "?gentle" + location.hash;
    if (moment.hidden) return;
    const place = readPlace(startPlace);
    moment.textContent = !place ? badPlaceLine()
      : "This link starts the show at " +
        (place.songNs !== undefined ? "song time " + startPlace
         : place.phase ? "scene " + place.scene + ", phase " + place.phase : "scene " + place.scene) + ".";
  }

  // The show's phases (timeline.json), to check a link's phase and to go
  // to one while the show plays.
  let timelinePhases = null;
  fetch("timeline.json").then((r) => (r.ok ? r.json() : null)).then((t) => {
    timelinePhases = t && t.phases;
    describeStartPlace();
  }).catch(() => {});
  describeStartPlace();
  // The info file and the manual open over the page (a static host may
  // offer a .nfo file as a download); without a script they are links.
  for (const link of document.querySelectorAll("a.reads")) {
    link.addEventListener("click", async (event) => {
      event.preventDefault();
      const response = await fetch(link.href);
      document.getElementById("reader-text").textContent = response.ok ? await response.text() : link.href + ": " + response.status;
      document.getElementById("reader").showModal();
    });
  }
  // A new place in the address bar: while the scenes play the show goes
  // there; before the click it is the place the show will start at;
  // elsewhere (the menu, the end) it is a new start.
  window.addEventListener("hashchange", () => {
    const place = placeOf(fragmentNow());
    if (page.state === "waiting") {
      startPlace = page.startPlace = place;
      describeStartPlace();
    } else if (!(page.state === "running" && page.inScenes && seekToPlace(readPlace(place)))) {
      location.reload();
    }
  });
  // Asks the show to go to a place; false when it cannot from here.
  function seekToPlace(place) {
    if (!place) return false;
    if (place.songNs !== undefined) {
      requests.push({request: bridge.PageRequest.SongTimeSeek, songNs: place.songNs});
      return true;
    }
    const phase = place.phase || 1;
    const inShow = timelinePhases ? timelinePhases.findIndex((p) => p.scene === place.scene && p.phase === phase) : -1;
    if (inShow < 0) return false;
    page.seekPhase(inShow + 1);
    return true;
  }

  // The page's state for tests and curious readers: "waiting" for the
  // click, "loading", "running", then "ended"; where the show stands
  // (position: scene, phase, order, row, retrace, songNs, songLengthNs,
  // the position display's lines, paused; landing: the same where the
  // last start or seek was handed over);
  // the message shown when it ended with one; whether the page says that
  // no sound plays.
  const page = (window.vantrelPage = {
    state: "waiting", result: null, paused: false, position: null, message: null, startPlace: startPlace,
    noSound: false, listeners: [],
  });

  function commandLine() {
    const args = [];
    if (headless) args.push("--headless");
    if (headless && params.get("digests") !== "0") args.push("--digests");
    const device = params.get("device");
    if (device) args.push("--device", device);
    if (params.has("gentle")) args.push("--gentle");
    if (startAsked()) args.push("--start", startPlace);
    if (params.has("slow")) args.push("SLOW");
    return args;
  }

  // The menu's six lines, where the default data set's menu picture has
  // them: 16 rows apart from row 82 of 200.
  const kMenuFirstRow = 82, kMenuLineRows = 16;
  // A finger's least target, in CSS px.
  const kMinTargetPx = 44;

  // The largest 4:3 box of the stage, whatever the canvas's own size; the
  // stage changes with the window, fullscreen and the header giving way.
  function fit() {
    // The study view's panels take their part of the stage.
    const room = page.pictureRoom ? page.pictureRoom(stage.clientWidth, stage.clientHeight)
                                  : {width: stage.clientWidth, height: stage.clientHeight};
    const w = Math.floor(room.width), h = Math.floor(room.height);
    const width = Math.max(1, Math.min(w, Math.floor(h * 4 / 3)));
    const height = Math.floor(width * 3 / 4);
    picture.style.width = width + "px";
    picture.style.height = height + "px";
    placeMenuLines(width, height);
  }
  new ResizeObserver(fit).observe(stage);
  page.fit = fit;

  // The menu's lines are targets over the picture where they are tall
  // enough for a finger; on a smaller picture they are numbered keys (the
  // style sheet's size and spacing) beside it or under it where the stage
  // has room, else over its foot.
  function placeMenuLines(width, height) {
    const style = getComputedStyle(menuLines);
    const key = parseFloat(style.getPropertyValue("--menu-key")), gap = parseFloat(style.getPropertyValue("--menu-gap"));
    const keys = 6 * key + 5 * gap, room = key + 2 * gap;
    const place = height * kMenuLineRows / 200 >= kMinTargetPx ? "over"
      : (stage.clientWidth - width) / 2 >= room && height >= keys ? "beside"
      : (stage.clientHeight - height) / 2 >= room && width >= keys ? "under" : "foot";
    menuLines.dataset.place = place;
    [...menuLines.children].forEach((button, line) => {
      button.style.top = place === "over" ? (100 * (kMenuFirstRow + line * kMenuLineRows) / 200) + "%" : "";
      button.style.height = place === "over" ? (100 * kMenuLineRows / 200) + "%" : "";
    });
  }

  page.toggleFullscreen = function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
  };
  canvas.addEventListener("dblclick", page.toggleFullscreen);

  // Key events and the page's requests (page_bridge.h) wait here until
  // the program looks; the numbers of the bridge are the build's
  // (vantrel-bridge.js).
  const bridge = window.VantrelBridge;
  const keys = [], requests = [];
  // Keys pressed to close the key list: their releases are the page's too.
  const closingKeyList = new Set();
  function queueKey(event, down) {
    if (page.state !== "running") return;
    // The browser keeps F11 and F12; everything else is the program's.
    if (event.key !== "F11" && event.key !== "F12") event.preventDefault();
    // Any key closes the key list, and does nothing else.
    if (down && !event.repeat && page.closeKeyList && page.closeKeyList()) return closingKeyList.add(event.code);
    if (!down && closingKeyList.delete(event.code)) return;
    keys.push({down: down, code: event.code, key: event.key, alt: event.getModifierState("Alt") && !event.getModifierState("AltGraph"),
               ctrl: event.ctrlKey, repeat: event.repeat});
  }
  window.addEventListener("keydown", (event) => queueKey(event, true));
  window.addEventListener("keyup", (event) => queueKey(event, false));

  // A press and its release, as a click on a control gives them; the show
  // sees the key as if it had been typed.
  page.tapKey = function (code, key) {
    if (page.state !== "running") return;
    keys.push({down: true, code: code, key: key, alt: false, ctrl: false, repeat: false});
    keys.push({down: false, code: code, key: key, alt: false, ctrl: false, repeat: false});
  };
  // Goes to the first retrace of a phase, by its place in the show (1 is
  // scene 1's first phase), exactly as the phase keys do.
  page.seekPhase = function (phaseInShow) {
    if (page.state === "running") requests.push({request: bridge.PageRequest.PhaseSeek, phaseInShow: phaseInShow});
  };
  // The port's keys the program leaves to the page (it keeps the pause).
  page.portAction = function (action) {
    const act = {
      [bridge.PortAction.VolumeDown]: () => page.stepVolume && page.stepVolume(-1),
      [bridge.PortAction.VolumeUp]: () => page.stepVolume && page.stepVolume(1),
      [bridge.PortAction.ToggleMute]: () => page.toggleMute && page.toggleMute(),
      [bridge.PortAction.ShowKeyList]: () => page.showKeyList && page.showKeyList(),
      // vantrel-study.js defines it.
      [bridge.PortAction.ToggleStudyView]: () => window.toggleStudyView(),
      [bridge.PortAction.TogglePositionDisplay]: () => page.togglePosition && page.togglePosition(),
      [bridge.PortAction.ToggleFullscreen]: page.toggleFullscreen,
    }[action];
    if (act) act();
  };
  // The gain the music plays at now (null before it plays).
  page.audioGain = () => (program && program.vantrelAudio ? program.vantrelAudio.gain.gain.value : null);
  page.setVolume = function (volume) {
    page.volume = volume;
    if (program) program.vantrelVolume = volume;
    const audio = program && program.vantrelAudio;
    if (audio) audio.gain.gain.value = volume;
  };

  // The menu's six lines: a tap on one is its key.
  for (let line = 1; line <= 6; ++line) {
    const button = document.createElement("button");
    button.type = "button";
    button.setAttribute("aria-label", "Sound output " + line);
    button.addEventListener("click", (event) => {
      event.stopPropagation();
      button.classList.add("tapped");
      page.tapKey("Digit" + line, String(line));
    });
    menuLines.appendChild(button);
  }
  // The picture's first size, its menu lines placed in it.
  fit();

  // The targets stand while the menu can take a key: in graphics mode
  // before the first phase (a key pressed during the menu's fade waits in
  // the show's key buffer, as typed keys do).
  function updateMenuLines() {
    const atMenu = page.state === "running" && !headless && canvas.width === 320 && !page.inScenes;
    if (menuLines.hidden === atMenu) menuLines.hidden = !atMenu;
  }

  function showMessage(text) {
    page.message = text;
    document.getElementById("message-text").textContent = text;
    message.hidden = false;
  }
  // The program says when no sound plays (the context never runs: no
  // sound device, or a browser that holds it back); the viewer may play on
  // without, on the page's own clock, as the menu's no-sound line does.
  const noSound = document.getElementById("no-sound");
  function noSoundSaid(shown) {
    page.noSound = shown;
    noSound.hidden = !shown;
  }
  document.getElementById("play-silent").addEventListener("click", (event) => {
    event.stopPropagation();
    noSound.hidden = true;
    requests.push({request: bridge.PageRequest.PlaySilent});
  });
  message.addEventListener("click", (event) => {
    event.stopPropagation();
    message.hidden = true;
  });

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
    if (program && page.drawStudy) page.drawStudy(program);
    const shown = program && program.vantrelPicture;
    if (!shown || shown === drawn) return;
    drawn = shown;
    if (canvas.width !== shown.width || canvas.height !== shown.height) {
      canvas.width = shown.width;
      canvas.height = shown.height;
      updateMenuLines();
    }
    const bytes = new Uint8ClampedArray(program.HEAPU8.buffer, shown.address, shown.width * shown.height * 4);
    canvas.getContext("2d", {alpha: false}).putImageData(new ImageData(bytes, shown.width, shown.height), 0, 0);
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

  function positionReported(position) {
    // What the report names is on the canvas with it: a landing's or a
    // pause's picture is drawn now, not at the next display frame.
    if (position.landed || position.paused) draw();
    page.position = position;
    if (position.landed) page.landing = position;
    page.paused = position.paused;
    if (!page.inScenes && position.scene > 0) {
      page.inScenes = true;
      updateMenuLines();
    }
    for (const listener of page.listeners) listener(position);
  }

  // The show's own words when it ended with them (the menu declined, a
  // sound output that fails, a data file missing), else the program's
  // report (a place the show does not know).
  let endWords = "";
  function endMessage(result) {
    if (result.status === 0) return "";
    const words = endWords.trim() || result.report || "The show ended with status " + result.status + ".";
    // The program's report names its command line's option, not a link.
    if (result.status === 2 && startAsked()) return badPlaceLine();
    return words;
  }

  function ended(result) {
    draw();
    page.result = result;
    page.state = "ended";
    noSoundSaid(false);
    updateMenuLines();
    for (const listener of page.listeners) listener(null);
    const words = endMessage(result);
    if (words) {
      showMessage(words);
      status.textContent = "The show ended: " + words.split("\n")[0];
    } else if (headless) {
      const seconds = result.showNs / 1e9;
      status.textContent = "Rendered " + seconds.toFixed(1) + " s of show in " + (result.ms / 1000).toFixed(2) + " s: " +
        (seconds * 1000 / result.ms).toFixed(0) + "x real time";
    } else {
      status.textContent = "The show is over. Reload the page to see it again.";
    }
  }

  // A place the show does not have is said at once, before any loading.
  function refuseStartPlace() {
    page.state = "ended";
    page.result = {status: 2, report: badPlaceLine()};
    showMessage(badPlaceLine());
    status.textContent = "The show ended: " + badPlaceLine();
  }

  async function start() {
    startPanel.hidden = true;
    if (startAsked() && !readPlace(startPlace)) return refuseStartPlace();
    page.state = "loading";
    page.clickedMs = performance.now();
    status.textContent = "Loading...";
    const files = await loadData();
    page.state = "running";
    updateMenuLines();
    status.textContent = headless ? "Rendering the whole show..." : "";
    await createVantrel({
      onRuntimeInitialized: function () {
        program = this;
        if (page.volume !== undefined) program.vantrelVolume = page.volume;
      },
      arguments: commandLine(),
      vantrelKeys: keys,
      vantrelRequests: requests,
      vantrelPortAction: page.portAction,
      vantrelKeyList: (text) => { page.keyList = text; },
      vantrelPictureReady: pictureReady,
      vantrelEnded: ended,
      vantrelPaused: (paused) => { page.paused = paused; },
      vantrelNoSound: noSoundSaid,
      vantrelEndMessage: (text) => { endWords = text; },
      vantrelPosition: headless ? null : positionReported,
      vantrelStudy: page.studyRequest || null,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      preRun: [function (module) {
        module.FS.mkdir("/data");
        for (const file of files) if (file) module.FS.writeFile("/data/" + file[0], file[1]);
      }],
    });
  }

  if (!headless && window.VantrelControls) window.VantrelControls(page);
  if (!headless && window.VantrelStudy) window.VantrelStudy(page);

  const script = document.createElement("script");
  script.src = "vantrel.js";
  script.onload = () => {
    if (headless) start();
    else startButton.addEventListener("click", start, {once: true});
  };
  document.body.appendChild(script);
})();
