// SPDX-License-Identifier: GPL-2.0-or-later
// The page's controls, all of them over the picture and none in it: the
// control bar (shown on pointer movement or a tap, hidden after 2 s) with
// play/pause, the phase steps (and retrace steps while paused), a timeline
// of the show's scenes and phases, the song time, volume and mute, a link
// to this moment and fullscreen; a tap on the picture pauses and resumes;
// the position display (Tab), the volume keys' note and the key list (F1).
"use strict";

window.VantrelControls = function (page) {
  const $ = (id) => document.getElementById(id);
  const stage = $("stage"), canvas = $("screen"), bar = $("bar"), timeline = $("timeline"), tip = $("timeline-tip");
  const positionBox = $("position"), note = $("note");
  const kHideAfterMs = 2000;

  // The buttons' pictures, drawn by the page (no font has them all).
  const svg = (body) => '<svg viewBox="0 0 24 24" width="20" height="20" fill="currentColor" aria-hidden="true">' +
                        body + "</svg>";
  const icons = {
    play: svg('<path d="M7 4v16l13-8z"/>'),
    pause: svg('<path d="M6 4h4v16H6zM14 4h4v16h-4z"/>'),
    previous: svg('<path d="M5 4h3v16H5zM20 4v16L9 12z"/>'),
    next: svg('<path d="M16 4h3v16h-3zM4 4v16l11-8z"/>'),
    stepBack: svg('<path d="M16 5v14L7 12z"/>'),
    step: svg('<path d="M8 5v14l9-7z"/>'),
    sound: svg('<path d="M3 9h4l5-4v14l-5-4H3z"/><path d="M15 8a5 5 0 0 1 0 8M17.5 5.5a8.5 8.5 0 0 1 0 13" ' +
               'fill="none" stroke="currentColor" stroke-width="2"/>'),
    muted: svg('<path d="M3 9h4l5-4v14l-5-4H3z"/><path d="M15 9l6 6M21 9l-6 6" stroke="currentColor" stroke-width="2"/>'),
    link: svg('<path d="M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 ' +
              '5.7l1-1" fill="none" stroke="currentColor" stroke-width="2"/>'),
    position: svg('<circle cx="12" cy="5.5" r="2"/><path d="M10 9.5h4V21h-4z"/>'),
    fullscreen: svg('<path d="M3 3h7v2H5v5H3zM14 3h7v7h-2V5h-5zM3 14h2v5h5v2H3zM19 14h2v7h-7v-2h5z"/>'),
  };
  for (const [id, icon] of [["play", "pause"], ["previous", "previous"], ["next", "next"], ["step-back", "stepBack"],
                            ["step", "step"], ["mute", "sound"],
                            ["copy-link", "link"], ["show-position", "position"], ["fullscreen", "fullscreen"]])
    $(id).innerHTML = icons[icon];

  // The show's phases as the show reports them (timeline.json: scene,
  // phase and the song time of its start in ms) and the song's length,
  // from the program's position once the music plays.
  let phases = null, totalMs = 0;
  fetch("timeline.json").then((r) => (r.ok ? r.json() : null)).then((t) => {
    phases = t && t.phases;
    drawTimeline();
  }).catch(() => {});

  function clockText(ms) {
    const tenths = Math.max(0, Math.floor(ms / 100));
    return Math.floor(tenths / 600) + ":" + String(Math.floor(tenths / 10) % 60).padStart(2, "0") + "." + (tenths % 10);
  }
  // The program's position (page_bridge.h) in the page's milliseconds.
  function readPosition(position) {
    return {
      scene: position.scene, phase: position.phase,
      songMs: position.songNs === null ? null : position.songNs / 1e6,
      totalMs: position.songLengthNs === null ? 0 : position.songLengthNs / 1e6,
    };
  }

  // --- showing and hiding the bar
  let hideTimer = 0, barHeld = false;
  function showBar() {
    // At the closing text only fullscreen is left to do, but it stays.
    if (!page.inScenes || (page.state !== "running" && page.state !== "ended")) return;
    bar.hidden = false;
    stage.classList.remove("quiet");
    clearTimeout(hideTimer);
    hideTimer = setTimeout(() => {
      if (barHeld) return showBar();
      bar.hidden = true;
      tip.hidden = true;
      stage.classList.add("quiet");
    }, kHideAfterMs);
  }
  stage.addEventListener("pointermove", (event) => { if (event.pointerType === "mouse") showBar(); });
  stage.addEventListener("pointerdown", showBar);
  bar.addEventListener("pointerenter", (event) => { if (event.pointerType === "mouse") barHeld = true; });
  bar.addEventListener("pointerleave", () => { barHeld = false; });

  // A tap or click on the picture pauses and resumes; a double click is
  // fullscreen's, so a single one waits for the second a moment.
  let clickTimer = 0;
  canvas.addEventListener("click", () => {
    if (page.state !== "running" || !page.inScenes) return;
    if (clickTimer) {
      clearTimeout(clickTimer);
      clickTimer = 0;
      return;
    }
    clickTimer = setTimeout(() => {
      clickTimer = 0;
      page.tapKey("KeyP", "p");
    }, 250);
  });

  // --- the buttons
  const playButton = $("play");
  playButton.addEventListener("click", () => page.tapKey("KeyP", "p"));
  $("previous").addEventListener("click", () => page.tapKey("ArrowLeft", "ArrowLeft"));
  $("next").addEventListener("click", () => page.tapKey("ArrowRight", "ArrowRight"));
  // While paused: one retrace on or back, as period and comma.
  $("step").addEventListener("click", () => page.tapKey("Period", "."));
  $("step-back").addEventListener("click", () => page.tapKey("Comma", ","));
  $("fullscreen").addEventListener("click", page.toggleFullscreen);

  const muteButton = $("mute"), volume = $("volume");
  let muted = false;
  function applyVolume() {
    page.setVolume(muted ? 0 : +volume.value);
    muteButton.setAttribute("aria-pressed", String(muted));
    muteButton.innerHTML = muted || +volume.value === 0 ? icons.muted : icons.sound;
  }
  function toggleMute() {
    muted = !muted;
    applyVolume();
  }
  muteButton.addEventListener("click", toggleMute);
  volume.addEventListener("input", () => {
    muted = false;
    applyVolume();
  });
  // The volume keys: 10 % a step, as in the window; a step unmutes, and
  // the level shows for a moment as the window's note does.
  const volumeText = () => {
    const level = Math.round(+volume.value * 100) + "%";
    return muted ? "muted (volume " + level + ")" : "volume " + level;
  };
  page.stepVolume = function (steps) {
    volume.value = String(Math.min(1, Math.max(0, Math.round(+volume.value * 10 + steps) / 10)));
    muted = false;
    applyVolume();
    showNote(volumeText(), { forMs: 1500 });
  };
  page.toggleMute = function () {
    toggleMute();
    showNote(volumeText(), { forMs: 1500 });
  };

  // A note, maybe ending with a link: the link may break after a slash (but
  // "//") and before "?", "#" or "&", never inside a part (a hyphen in a
  // name, a dot in a number).
  let noteTimer = 0;
  function showNote(text, { link = "", forMs = 4000 } = {}) {
    note.replaceChildren(link ? text + " " : text);
    for (const [n, part] of (link ? link.split(/(?<=\/)(?!\/)|(?=[?#&])/) : []).entries()) {
      if (n) note.append(document.createElement("wbr"));
      const unbroken = document.createElement("span");
      unbroken.className = "unbroken";
      unbroken.textContent = part;
      note.append(unbroken);
    }
    note.hidden = false;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => { note.hidden = true; }, forMs);
  }

  // --- the key list (F1, ?), the lines --help has for the page's keys;
  // any key or a click closes it
  const keyList = $("key-list");
  page.showKeyList = function () {
    if (!page.keyList) return;
    keyList.textContent = page.keyList.trimEnd();
    keyList.hidden = false;
  };
  page.closeKeyList = function () {
    if (keyList.hidden) return false;
    keyList.hidden = true;
    return true;
  };
  keyList.addEventListener("click", (event) => {
    event.stopPropagation();
    page.closeKeyList();
  });

  // A link to the picture on the screen: its phase when it stands at the
  // phase's first moments (or the song time heard is still before the
  // phase's start: the sound runs a little behind the picture), else its
  // song time (both as --start reads them).
  page.momentLink = function () {
    const now = page.position && readPosition(page.position);
    if (!now || now.songMs === null) return null;
    const url = location.href.replace(/#.*$/, "");
    const start = phases && phases.find((p) => p.scene === now.scene && p.phase === now.phase);
    if (start && now.songMs - start.ms < 200) return url + "#" + now.scene + "." + now.phase;
    return url + "#t=" + clockText(now.songMs);
  };
  $("copy-link").addEventListener("click", async () => {
    const link = page.momentLink();
    if (!link) return;
    page.copiedLink = link;
    try {
      await navigator.clipboard.writeText(link);
      showNote("Link copied:", { link });
    } catch {
      showNote("Link to this moment:", { link });
    }
  });

  // --- the position display (Tab), never over a text screen
  let positionShown = false;
  const positionButton = $("show-position");
  page.togglePosition = function () {
    positionShown = !positionShown;
    positionButton.setAttribute("aria-pressed", String(positionShown));
    updatePositionBox();
  };
  positionButton.addEventListener("click", page.togglePosition);
  function updatePositionBox() {
    const lines = page.position ? page.position.lines.trimEnd() : "";
    const shown = positionShown && lines !== "" && canvas.width === 320 && page.state === "running";
    if (shown) positionBox.textContent = lines + (page.position.paused ? "\npaused" : "");
    positionBox.hidden = !shown;
  }

  // --- the timeline: the five scenes as segments, the phases as ticks
  const scenesBox = $("scenes"), playhead = $("playhead");
  function drawTimeline() {
    if (!phases || !totalMs || scenesBox.childElementCount) return;
    const scenes = [...new Set(phases.map((p) => p.scene))];
    for (const scene of scenes) {
      const own = phases.filter((p) => p.scene === scene);
      const next = phases.find((p) => p.scene > scene);
      const from = scene === scenes[0] ? 0 : own[0].ms, to = next ? next.ms : totalMs;
      const segment = document.createElement("div");
      segment.className = "scene";
      segment.style.width = (100 * (to - from) / totalMs) + "%";
      segment.innerHTML = '<span class="long">Scene </span>' + scene;
      segment.title = "Scene " + scene;
      for (const p of own.slice(1)) {
        const tick = document.createElement("div");
        tick.className = "tick";
        tick.style.left = (100 * (p.ms - from) / (to - from)) + "%";
        segment.appendChild(tick);
      }
      scenesBox.appendChild(segment);
    }
  }
  // The phase under a point of the timeline: the last that began before it.
  function phaseAt(clientX) {
    const box = timeline.getBoundingClientRect();
    const ms = Math.min(1, Math.max(0, (clientX - box.left) / box.width)) * totalMs;
    let index = 0;
    for (let i = 0; i < phases.length; ++i) if (phases[i].ms <= ms) index = i;
    return {index: index, x: clientX - box.left};
  }
  function showTip(clientX) {
    if (!phases || !totalMs) return null;
    const at = phaseAt(clientX);
    const p = phases[at.index];
    tip.textContent = "scene " + p.scene + " phase " + p.phase + " \u00b7 " + clockText(p.ms);
    tip.style.left = at.x + "px";
    tip.hidden = false;
    return at;
  }
  // Hover names the phase; a press (or touch and hold) names it too, and
  // letting go over the timeline goes to its start.
  let pressing = null;
  timeline.addEventListener("pointermove", (event) => {
    if (event.pointerType === "mouse" || pressing !== null) showTip(event.clientX);
  });
  timeline.addEventListener("pointerleave", (event) => { if (pressing === null) tip.hidden = true; });
  timeline.addEventListener("pointerdown", (event) => {
    pressing = event.pointerId;
    barHeld = true;
    timeline.setPointerCapture(event.pointerId);
    showTip(event.clientX);
  });
  timeline.addEventListener("pointerup", (event) => {
    if (pressing !== event.pointerId) return;
    pressing = null;
    barHeld = false;
    const box = timeline.getBoundingClientRect();
    const inside = event.clientX >= box.left && event.clientX <= box.right && event.clientY >= box.top - 20 &&
                   event.clientY <= box.bottom + 20;
    const at = inside ? showTip(event.clientX) : null;
    if (event.pointerType !== "mouse") setTimeout(() => { tip.hidden = true; }, 600);
    if (at) page.seekPhase(at.index + 1);
    showBar();
  });
  timeline.addEventListener("pointercancel", () => {
    pressing = null;
    barHeld = false;
    tip.hidden = true;
  });

  // --- following the show
  const timeText = $("time");
  page.listeners.push((position) => {
    if (!position) {
      stage.classList.remove("quiet");
      updatePositionBox();
      return;
    }
    const now = readPosition(position);
    if (now.totalMs && !totalMs) {
      totalMs = page.timelineTotalMs = now.totalMs;
      drawTimeline();
    }
    if (now.songMs !== null) {
      timeText.textContent = clockText(now.songMs) + (totalMs ? " / " + clockText(totalMs) : "");
      if (totalMs) playhead.style.left = (100 * Math.min(1, now.songMs / totalMs)) + "%";
    }
    playButton.innerHTML = position.paused ? icons.play : icons.pause;
    playButton.setAttribute("aria-label", position.paused ? "Play" : "Pause");
    playButton.title = position.paused ? "Play (P)" : "Pause (P)";
    bar.classList.toggle("paused", position.paused);
    updatePositionBox();
  });
};
