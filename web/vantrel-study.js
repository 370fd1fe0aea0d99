// SPDX-License-Identifier: GPL-2.0-or-later
// The study view on the page: the song, show and palette panels that the
// program draws for every picture it hands over, in canvases of their own
// beside the picture (below it on a portrait screen); the show's canvas
// keeps the show's pixels only. toggleStudyView() opens and closes it, as
// do the control bar's button and "&study" in the address's fragment
// (#3.5&study). The pointer on the picture or on the palette names what it
// is on; on a touch screen a tap on the picture names the pixel instead of
// pausing. What passes to and from the program is named in
// src/host/web/page_bridge.h.
"use strict";

window.VantrelStudy = function (page) {
  const $ = (id) => document.getElementById(id);
  const stage = $("stage"), screen = $("screen"), box = $("study"), button = $("study-view");
  const songCanvas = $("study-song"), showCanvas = $("study-show");
  // The program's panels: 1,168 x 640 pixels, the song's columns left of
  // the show's and the palette's.
  const kPanelsWidth = 1168, kPanelsHeight = 640, kShowLeft = 712;
  // Beside the picture whole while they show at least this scale; else
  // the picture comes first and the panels scroll in the room left over.
  const kSmallestBesideScale = 0.6;

  // What the program reads (Module.vantrelStudy).
  const request = (page.studyRequest = {shown: false, opened: 0, panel: null, picture: null});
  const study = (page.study = {shown: false, retrace: null, layout: null});

  button.innerHTML = '<svg viewBox="0 0 24 24" width="20" height="20" fill="currentColor" aria-hidden="true">' +
                     '<path d="M2 5h9v14H2zM13 5h9v4h-9zM13 11h9v8h-9z"/></svg>';

  window.toggleStudyView = function () {
    study.shown = request.shown = !request.shown;
    if (request.shown) request.opened += 1;
    study.retrace = null;
    drawn = null;
    box.hidden = !study.shown;
    button.setAttribute("aria-pressed", String(study.shown));
    // A blank canvas until the program hands the panels for the picture.
    for (const canvas of [songCanvas, showCanvas]) canvas.getContext("2d").clearRect(0, 0, canvas.width, canvas.height);
    page.fit();
  };
  button.addEventListener("click", window.toggleStudyView);

  // The room the picture gets; the panels take the rest.
  page.pictureRoom = function (width, height) {
    stage.classList.remove("study-beside", "study-right", "study-below");
    if (!study.shown) return {width, height};
    const besideHeight = Math.min(height, width / (4 / 3 + kPanelsWidth / kPanelsHeight));
    if (width > height && besideHeight / kPanelsHeight >= kSmallestBesideScale) {
      const scale = besideHeight / kPanelsHeight;
      lay("study-beside", kPanelsWidth * scale, besideHeight, kShowLeft * scale, (kPanelsWidth - kShowLeft) * scale);
      return {width: width - kPanelsWidth * scale, height};
    }
    if (width > height) {
      const pictureWidth = Math.min(height * 4 / 3, width * 0.55);
      const column = width - pictureWidth;
      lay("study-right", column, height, column, column);
      return {width: pictureWidth, height};
    }
    const pictureHeight = Math.min(width * 3 / 4, height * 0.55);
    lay("study-below", width, height - pictureHeight, width, width);
    return {width, height: pictureHeight};
  };
  function lay(layout, width, height, songWidth, showWidth) {
    study.layout = layout;
    stage.classList.add(layout);
    box.style.width = Math.floor(width) + "px";
    box.style.height = Math.floor(height) + "px";
    for (const [canvas, cssWidth] of [[songCanvas, songWidth], [showCanvas, showWidth]]) {
      canvas.style.width = Math.floor(cssWidth) + "px";
      canvas.style.height = Math.floor(cssWidth * kPanelsHeight / canvas.width) + "px";
      // Sharp dots when enlarged, smooth ones when made smaller.
      canvas.style.imageRendering = cssWidth * devicePixelRatio >= canvas.width ? "pixelated" : "auto";
    }
  }

  // The panels handed with the picture the page draws now: the lines of
  // them that changed since the page drew them last.
  let drawn = null;
  const kLineHeight = 16;
  page.drawStudy = function (program) {
    const panels = program.vantrelStudyPanels;
    if (!study.shown || !panels || panels === drawn || panels.opened !== request.opened) return;
    drawn = panels;
    panels.drawn = true;
    const bytes = new Uint8ClampedArray(program.HEAPU8.buffer, panels.address, panels.width * panels.height * 4);
    const image = new ImageData(bytes, panels.width, panels.height);
    const top = panels.firstLine * kLineHeight, height = (panels.endLine - panels.firstLine) * kLineHeight;
    songCanvas.getContext("2d", {alpha: false}).putImageData(image, 0, 0, 0, top, kShowLeft, height);
    showCanvas.getContext("2d", {alpha: false})
      .putImageData(image, -kShowLeft, 0, kShowLeft, top, kPanelsWidth - kShowLeft, height);
    study.retrace = panels.retrace;
  };

  // --- the pointer: on the picture, its pixel; on the panels, their point
  function pointOn(element, event, width, height) {
    const r = element.getBoundingClientRect();
    const x = Math.floor((event.clientX - r.left) / r.width * width);
    const y = Math.floor((event.clientY - r.top) / r.height * height);
    return x >= 0 && y >= 0 && x < width && y < height ? {x, y} : null;
  }
  // The picture's pixels are 320 x 200 in the graphics mode, which alone
  // has them.
  const picturePoint = (event) => (screen.width === 320 ? pointOn(screen, event, 320, 200) : null);
  screen.addEventListener("pointermove", (event) => {
    if (event.pointerType === "mouse") request.picture = picturePoint(event);
  });
  screen.addEventListener("pointerleave", (event) => {
    if (event.pointerType === "mouse") request.picture = null;
  });
  // A tap names the pixel and stands until the next; it does not pause.
  let tapping = false;
  screen.addEventListener("pointerdown", (event) => {
    tapping = study.shown && event.pointerType !== "mouse";
    if (tapping) request.picture = picturePoint(event);
  });
  $("picture").addEventListener("click", (event) => {
    if (tapping && event.target === screen) event.stopPropagation();
  }, {capture: true});
  for (const [canvas, left] of [[songCanvas, 0], [showCanvas, kShowLeft]]) {
    const name = (event) => {
      const p = pointOn(canvas, event, canvas.width, kPanelsHeight);
      request.panel = p && {x: p.x + left, y: p.y};
    };
    canvas.addEventListener("pointermove", name);
    canvas.addEventListener("pointerdown", name);
    canvas.addEventListener("pointerleave", (event) => {
      if (event.pointerType === "mouse") request.panel = null;
    });
  }

  // A link to this moment opens with the study view if it is open now.
  const momentLink = page.momentLink;
  if (momentLink) page.momentLink = () => {
    const link = momentLink();
    return link && study.shown ? link + "&study" : link;
  };

  if (/(^#|&)study$/.test(location.hash)) window.toggleStudyView();
};
