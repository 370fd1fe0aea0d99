// SPDX-License-Identifier: GPL-2.0-or-later
// The page's layout as a thumb and a small landscape screen meet it, in
// each browser engine (engines.mjs) at 390x844 and 844x390 (touch, three
// device pixels to the CSS pixel where the engine takes that), on two
// smaller phones and at 1920x1080: on the front page, in the reader, at
// the menu, playing, paused and with the "copied" note, every control is
// a target of at least 44x44 CSS px inside the window and overlaps no
// other; no text is smaller than 14 px; the picture is 4:3 with sharp
// pixels and, on a short landscape screen once the show starts, as tall as
// the window; the control bar covers at most a fifth of the picture; no
// part of the copied link is broken across lines.
// WebKitGTK's driver sets the window, not the viewport, and has no touch:
// its pages are measured at the viewport the window leaves.
//
// usage: node tests/web/page_layout_test.mjs SITE_DIR [ENGINE...]
import { kEngines, launchEngine } from "./engines.mjs";
import { serve } from "./page_harness.mjs";
import { check, failures } from "./page_tools.mjs";

const kScreens = [
  { name: "390x844 touch", width: 390, height: 844, scale: 3, touch: true },
  { name: "844x390 touch", width: 844, height: 390, scale: 3, touch: true },
  // Smaller phones, where the bar must still leave the picture be.
  { name: "360x640 touch", width: 360, height: 640, scale: 3, touch: true },
  { name: "667x375 touch", width: 667, height: 375, scale: 2, touch: true },
  { name: "1920x1080", width: 1920, height: 1080, scale: 1, touch: false },
];
const kMinTarget = 44;
const kMinTextPx = 14;
const kMaxBarShare = 0.2;
// Where the front page's header gives way to the picture (the style
// sheet's short-landscape rule).
const kShortLandscape = (viewport) => viewport.width > viewport.height && viewport.height <= 540;
// Rounding of fractional layout.
const kSlackPx = 0.5;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Runs in the page: the boxes of every visible target under `root`, the
// visible texts smaller than the least size, the picture, the bar, and the
// line boxes of the parts of `link` in the note. With `showBar` the bar is
// brought up first, as any pointer press on the stage brings it, and held
// up for the clicks on it that follow, as a mouse resting on it holds it; with
// `tip` the timeline's tip, as a mouse over its middle shows it.
function measureLayout({ root, showBar, tip, link }) {
  const stage = document.getElementById("stage");
  if (showBar) {
    stage.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
    document.getElementById("bar").dispatchEvent(new PointerEvent("pointerenter", { pointerType: "mouse" }));
  }
  const timeline = document.getElementById("timeline");
  if (tip) {
    const r = timeline.getBoundingClientRect();
    timeline.dispatchEvent(new PointerEvent("pointermove", { bubbles: true, pointerType: "mouse",
                                                             clientX: r.left + r.width / 2, clientY: r.top + r.height / 2 }));
  }
  const visible = (el) => (el.checkVisibility ? el.checkVisibility({ visibilityProperty: true })
                                              : el.getClientRects().length > 0);
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  };
  const nameOf = (el) => el.id || el.getAttribute("aria-label") || el.textContent.trim().slice(0, 24) || el.tagName;
  const scope = document.querySelector(root);
  const targets = [...scope.querySelectorAll("button, a[href], input, select, textarea, [role=slider]")]
    .filter(visible).map((el) => ({ name: nameOf(el), ...box(el) }));
  const smallTexts = [];
  for (const el of scope.querySelectorAll("*")) {
    const ownText = [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
    const size = parseFloat(getComputedStyle(el).fontSize);
    if (ownText && size < 14 && visible(el)) smallTexts.push(`${nameOf(el)} ${size}px`);
  }
  const canvas = document.getElementById("screen");
  const bar = document.getElementById("bar");
  const note = document.getElementById("note");
  // The line boxes of each part of the link between "/", "?", "#" and "&",
  // wherever the note's text nodes divide it.
  let linkParts = null;
  if (link && !note.hidden) {
    const nodes = [];
    const walker = document.createTreeWalker(note, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) nodes.push(node);
    const text = nodes.map((n) => n.textContent).join("");
    const start = text.indexOf(link);
    const locate = (offset) => {
      for (const node of nodes) {
        if (offset <= node.textContent.length) return [node, offset];
        offset -= node.textContent.length;
      }
      return null;
    };
    if (start >= 0) {
      linkParts = [];
      for (const part of link.matchAll(/[^/?#&]+/g)) {
        const range = document.createRange();
        range.setStart(...locate(start + part.index));
        range.setEnd(...locate(start + part.index + part[0].length));
        const lines = [...range.getClientRects()].filter((r) => r.width > 0)
          .map((r) => ({ left: r.left, top: r.top, width: r.width, height: r.height }));
        linkParts.push({ part: part[0], lines });
      }
    }
  }
  return {
    viewport: { width: innerWidth, height: innerHeight, scale: devicePixelRatio },
    targets, smallTexts,
    picture: box(document.getElementById("picture")),
    rendering: getComputedStyle(canvas).imageRendering,
    bar: visible(bar) ? box(bar) : null,
    tip: visible(document.getElementById("timeline-tip")) ? box(document.getElementById("timeline-tip")) : null,
    note: visible(note) ? box(note) : null,
    linkParts,
  };
}

const overlap = (a, b) => Math.max(0, Math.min(a.left + a.width, b.left + b.width) - Math.max(a.left, b.left)) *
                          Math.max(0, Math.min(a.top + a.height, b.top + b.height) - Math.max(a.top, b.top));
const size = (r) => `${Math.round(r.width)}x${Math.round(r.height)}`;

// The rules every state of the page keeps; `started`: the show has been
// clicked on.
function checkLayout(label, m, { started }) {
  const small = m.targets.filter((t) => t.width < kMinTarget - kSlackPx || t.height < kMinTarget - kSlackPx);
  check(m.targets.length > 0 && small.length === 0,
        `${label}: all ${m.targets.length} targets at least ${kMinTarget}x${kMinTarget}` +
        (small.length ? ` (${small.map((t) => `${t.name} ${size(t)}`).join(", ")})` : ""));
  const outside = m.targets.filter((t) => t.left < -kSlackPx || t.top < -kSlackPx ||
                                          t.left + t.width > m.viewport.width + kSlackPx ||
                                          t.top + t.height > m.viewport.height + kSlackPx);
  check(outside.length === 0, `${label}: every target inside the ${size(m.viewport)} window` +
        (outside.length ? ` (${outside.map((t) => t.name).join(", ")} outside)` : ""));
  const overlapping = [];
  for (let i = 0; i < m.targets.length; ++i)
    for (let j = i + 1; j < m.targets.length; ++j)
      if (overlap(m.targets[i], m.targets[j]) > kSlackPx) overlapping.push(`${m.targets[i].name}/${m.targets[j].name}`);
  check(overlapping.length === 0, `${label}: no two targets overlap` +
        (overlapping.length ? ` (${overlapping.join(", ")})` : ""));
  check(m.smallTexts.length === 0, `${label}: no text under ${kMinTextPx} px` +
        (m.smallTexts.length ? ` (${m.smallTexts.join(", ")})` : ""));
  if (m.tip)
    check(m.tip.left >= 0 && m.tip.top >= 0 && m.tip.left + m.tip.width <= m.viewport.width,
          `${label}: the timeline's tip stands inside the window`);
  const p = m.picture;
  check(Math.abs(p.width * 3 - p.height * 4) <= 4 && /pixelated|crisp-edges/.test(m.rendering),
        `${label}: the picture ${size(p)} is 4:3 and ${m.rendering}`);
  if (started && kShortLandscape(m.viewport))
    check(p.height >= m.viewport.height - 1, `${label}: the picture takes the window's height ` +
          `(${Math.round(p.height)} of ${m.viewport.height} px)`);
  if (m.bar) {
    const share = overlap(m.bar, p) / (p.width * p.height);
    check(share <= kMaxBarShare, `${label}: the bar (${size(m.bar)}) covers ${(100 * share).toFixed(1)} % ` +
          `of the picture, at most ${100 * kMaxBarShare} %`);
  }
}

async function poll(tab, fn, arg, timeoutMs) {
  const until = Date.now() + timeoutMs;
  let value = await tab.evaluate(fn, arg);
  while (!value && Date.now() < until) {
    await sleep(150);
    value = await tab.evaluate(fn, arg);
  }
  return value;
}

async function measureScreen(engine, url, screen) {
  const label = `${engine.name} ${screen.name}`;
  const tab = await engine.open(screen);
  const measure = (options) => tab.evaluate(measureLayout, { root: "body", showBar: false, link: null, ...options });
  try {
    // A link as shared, with a parameter of its own: long enough to need
    // a second line in the note on a phone.
    await tab.goto(url + "?utm_source=a-shared-link");
    const front = await measure({});
    checkLayout(`${label}, front page`, front, { started: false });
    console.log(`      ${label}: window ${size(front.viewport)} at ${front.viewport.scale} device px per px, ` +
                `picture ${size(front.picture)} before the click`);

    await tab.click("a.reads");
    const reading = await poll(tab, () => document.getElementById("reader").open, null, 10_000);
    if (check(reading, `${label}: the info file opens in the reader`)) {
      checkLayout(`${label}, reader`, await measure({ root: "#reader" }), { started: false });
      await tab.click("#reader button");
    }

    await tab.click("#start");
    const atMenu = await poll(tab, () => !document.getElementById("menu-lines").hidden, null, 60_000);
    if (!check(atMenu, `${label}: the menu's targets stand`)) return;
    const menu = await measure({});
    checkLayout(`${label}, menu`, menu, { started: true });
    const lines = menu.targets.filter((t) => /^Sound output/.test(t.name)).length;
    check(lines === 6, `${label}: the menu's six lines are targets (${lines})`);

    await tab.click("#menu-lines button:nth-child(1)");
    const inScenes = await poll(tab, () => window.vantrelPage.inScenes && window.vantrelPage.timelineTotalMs > 0,
                                null, 60_000);
    if (!check(inScenes, `${label}: the first menu line starts the scenes`)) return;
    // A click on the picture brings the bar and pauses.
    await tab.click("#screen");
    const paused = await poll(tab, () => window.vantrelPage.paused, null, 10_000);
    if (!check(paused, `${label}: a click on the picture pauses`)) return;
    // The bar held up, with the position display and the timeline's tip
    // over it too.
    await measure({ showBar: true });
    await tab.click("#show-position");
    const whilePaused = await measure({ showBar: true, tip: true });
    check(whilePaused.bar !== null && whilePaused.tip !== null, `${label}: the bar and its tip are up while paused`);
    checkLayout(`${label}, paused`, whilePaused, { started: true });
    console.log(`      ${label}: picture ${size(whilePaused.picture)} in the scenes` +
                (whilePaused.bar ? `, bar ${size(whilePaused.bar)}` : ""));

    await tab.click("#copy-link");
    const link = await poll(tab, () => !document.getElementById("note").hidden && window.vantrelPage.copiedLink,
                            null, 10_000);
    const copied = await measure({ showBar: true, link });
    checkLayout(`${label}, copied note`, copied, { started: true });
    const note = copied.note;
    const inNote = (r) => note && r.left >= note.left - kSlackPx && r.left + r.width <= note.left + note.width + kSlackPx;
    const broken = (copied.linkParts || []).filter((p) => new Set(p.lines.map((r) => Math.round(r.top))).size !== 1 ||
                                                          !p.lines.every(inNote));
    check(link && copied.linkParts && broken.length === 0,
          `${label}: the note shows the copied link ${link} whole, no part of it broken or cut` +
          (copied.linkParts ? (broken.length ? ` (${broken.map((p) => p.part).join(", ")})` : "")
                            : " (not in the note)"));

    await tab.click("#play");
    const playing = await poll(tab, () => !window.vantrelPage.paused, null, 10_000);
    if (check(playing, `${label}: the bar's play button resumes`))
      checkLayout(`${label}, playing`, await measure({ showBar: true }), { started: true });
  } finally {
    await tab.close();
    for (const error of tab.errors()) check(false, `${label}: ${error}`);
  }
}

const [site, ...chosen] = process.argv.slice(2);
if (!site) {
  console.error("usage: node page_layout_test.mjs SITE_DIR [ENGINE...]");
  process.exit(2);
}
const { server, url } = await serve(site);
try {
  for (const name of chosen.length ? chosen : kEngines) {
    const engine = await launchEngine(name);
    try {
      for (const screen of kScreens) await measureScreen(engine, url, screen);
    } finally {
      await engine.close();
    }
  }
} finally {
  server.kill();
}
console.log(failures() ? `${failures()} check(s) failed` : "all checks passed");
process.exit(failures() ? 1 : 0);
