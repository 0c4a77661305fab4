// The keyboard in the add-in's dialogs as a person uses it: Tab and Shift+Tab go through every
// control that takes the focus, in the order of the dialog's layout in the resource library (a
// text box does not keep the focus the studio moved on), in each dialog the page opens; at 150 %
// the REPEAT dialog, taller than the page, shows a scroll bar, brings each control Tab reaches
// into sight and keeps its place when the studio answers a click in its lower part.
"use strict";

const test = require("./file_part");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

// The tab stops of each dialog layout of the shipped resource library, in layout order: the
// controls with WS_TABSTOP that are not hidden from the start, each with the radio buttons of
// its group (up to the next control that starts a group), of which Tab takes the checked one.
function layoutTabStops() {
  const text = fs.readFileSync(path.join(process.env.KIVO_BINARY_DIR, "home", "domains", "kivo.rsc"), "utf8");
  const dialogs = new Map();
  let stops = null;
  let group = null;
  for (const line of text.split("\n")) {
    const head = /^\[dialog (\d+)\]$/.exec(line);
    if (head) { stops = []; dialogs.set(Number(head[1]), stops); continue; }
    if (line.startsWith("[")) { stops = null; continue; }
    if (!stops || !line.startsWith("control\t")) continue;
    const [, id, , style] = line.split("\t");
    const radio = /\bBS_(AUTO)?RADIOBUTTON\b/.test(style);
    if (!radio || /\bWS_GROUP\b/.test(style)) group = null;
    if (group && radio) group.push(id);
    if (/\bWS_TABSTOP\b/.test(style) && !/~WS_VISIBLE/.test(style)) {
      const stop = { id, group: [id] };
      stops.push(stop);
      group = radio ? stop.group : null;
    }
  }
  return dialogs;
}

// The top window's focused control (its id) as the page has it.
async function focusedId(page) {
  return page.evaluate(() => {
    const at = document.activeElement && document.activeElement.closest(".backdrop:not(.under) [data-id]");
    return at ? at.dataset.id : null;
  });
}

// Of the layout's tab stops those the open dialog shows and enables now; a group of radio
// buttons by its checked one.
async function reachableStops(page, stops) {
  return page.evaluate((stops) => {
    const top = [...document.querySelectorAll("#modals .backdrop:not(.under) .surface")].pop();
    const shown = (id) => [...top.querySelectorAll(`[data-id="${id}"]`)]
      .find((control) => !control.parentElement.closest(".grid") && !control.classList.contains("disabled"));
    return stops.filter((stop) => shown(stop.id)).map((stop) =>
      stop.group.find((id) => shown(id) && shown(id).querySelector("input:checked")) || stop.id);
  }, stops);
}

// The foci one Tab (or Shift+Tab) after another, starting with the one the dialog has.
async function fociUnder(page, backwards, count) {
  const foci = [await focusedId(page)];
  for (let i = 0; i < count; i++) {
    if (backwards) await page.keyboard.down("Shift");
    await steps.answered(page, () => page.keyboard.press("Tab"));
    if (backwards) await page.keyboard.up("Shift");
    foci.push(await focusedId(page));
  }
  return foci;
}

// Tab goes round the stops in layout order from where the focus is, Shift+Tab back round them.
async function tabGoesRound(page, stops, whose) {
  const expected = await reachableStops(page, stops);
  assert.ok(expected.length > 1, `${whose}: ${expected.length} tab stops shown`);
  const first = await focusedId(page);
  const at = expected.indexOf(first);
  assert.ok(at >= 0, `${whose}: the dialog opened with the focus on ${first}, no tab stop of ${expected}`);
  const round = [...expected.slice(at), ...expected.slice(0, at), first];
  assert.deepEqual(await fociUnder(page, false, expected.length), round, `${whose}: Tab`);
  assert.deepEqual(await fociUnder(page, true, expected.length), [...round].reverse(), `${whose}: Shift+Tab`);
}

async function tickConditions(page, label = "Conditions, sort order, recursion") {
  await steps.clickInWindow(page, `//label[span[text()='${label}']]`);
}

// Each dialog a new document's "&Kivo" menu opens, with its layout and the steps to it.
const dialogs = [
  { caption: "About Kivo", layout: 400, open: (page) => steps.chooseMenuItem(page, "About Kivo...") },
  { caption: "Add Command", layout: 415, open: (page) => steps.chooseMenuItem(page, "Add Command...") },
  { caption: "OPEN Command", layout: 408, open: (page) => steps.addCommand(page, "OPEN", "OPEN Command") },
  { caption: "REPEAT Command", layout: 427,
    open: async (page) => { await steps.addCommand(page, "REPEAT", "REPEAT Command"); await tickConditions(page); } },
  { caption: "LIMIT Command", layout: 429,
    open: async (page) => { await steps.addCommand(page, "LIMIT", "LIMIT Command"); await tickConditions(page, "Conditions"); } },
  // The page shown (Folders) is a window in the dialog after its buttons: Tab goes through it there.
  { caption: "Kivo Options", layout: [500, 501], open: (page) => steps.chooseMenuItem(page, "Options...") },
  { caption: "Getting Started: Welcome", layout: 1502, open: (page) => steps.chooseMenuItem(page, "Getting Started...") },
];

test("Tab and Shift+Tab go through every control of each dialog in its layout's order", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await steps.addFolderOpen(page, world.work);
    const layouts = layoutTabStops();
    for (const dialog of dialogs) {
      await dialog.open(page);
      await steps.dialogShown(page, dialog.caption);
      await steps.settled(page);
      await tabGoesRound(page, [dialog.layout].flat().flatMap((id) => layouts.get(id)), dialog.caption);
      if (dialog.caption === "REPEAT Command") {
        // Typed into the Name box, then Tab: the text is the dialog's and the focus goes on.
        await (await steps.inWindow(page, "//input[@aria-label='Name:']")).click({ count: 3 });
        await page.keyboard.type("Files");
        await steps.answered(page, () => page.keyboard.press("Tab"));
        assert.equal(await focusedId(page), "1657");
        assert.equal(await page.$eval(".window input[aria-label='Name:']", (box) => box.value), "Files");
        await world.screenshot("repeat-dialog-tab");
      }
      await steps.answered(page, () => page.keyboard.press("Escape"));
      await steps.idle(page);
    }
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// The top window's place, its client area and the rectangle of the control that has the focus.
async function topWindowGeometry(page) {
  return page.evaluate(() => {
    const top = [...document.querySelectorAll("#modals .backdrop:not(.under) .window")].pop();
    const client = top.getBoundingClientRect();
    const at = document.activeElement.closest(".control") || document.activeElement;
    const focus = at.getBoundingClientRect();
    return { scrollHeight: top.scrollHeight, clientHeight: top.clientHeight, bar: top.offsetWidth - top.clientWidth,
             borders: parseFloat(getComputedStyle(top).borderLeftWidth) + parseFloat(getComputedStyle(top).borderRightWidth),
             scrollTop: top.scrollTop,
             view: { top: client.top + top.clientTop, bottom: client.top + top.clientTop + top.clientHeight },
             focus: { id: at.dataset.id, top: focus.top, bottom: focus.bottom } };
  });
}

test("at 150 % the REPEAT dialog scrolls with a bar, Tab brings each control into sight, a click keeps the place", async () => {
  const world = new StudioWorld();
  try {
    await world.start();
    const page = await world.launchBrowser({ scrollBars: true });
    // A 1100 by 800 window zoomed to 150 %.
    await page.setViewport({ width: 733, height: 533, deviceScaleFactor: 1.5 });
    await page.goto(world.address);
    await page.waitForSelector("#document p");
    await steps.idle(page);
    await steps.addFolderOpen(page, world.work);
    await steps.addCommand(page, "REPEAT", "REPEAT Command");
    await tickConditions(page);

    const opened = await topWindowGeometry(page);
    assert.ok(opened.scrollHeight > opened.clientHeight, `the dialog fits: ${JSON.stringify(opened)}`);
    assert.ok(opened.bar - opened.borders >= 10, `no scroll bar is drawn: ${JSON.stringify(opened)}`);
    const stops = await reachableStops(page, layoutTabStops().get(427));
    for (let i = 0; i < stops.length; i++) {
      await steps.answered(page, () => page.keyboard.press("Tab"));
      const shown = await topWindowGeometry(page);
      assert.ok(shown.focus.top >= shown.view.top - 0.5 && shown.focus.bottom <= shown.view.bottom + 0.5,
                `control ${shown.focus.id} is out of sight: ${JSON.stringify(shown)}`);
    }

    // Scrolled to its end, a click on the Unique check box leaves the window where it was.
    await page.evaluate(() => {
      const top = [...document.querySelectorAll("#modals .backdrop:not(.under) .window")].pop();
      top.scrollTop = top.scrollHeight;
    });
    const before = (await topWindowGeometry(page)).scrollTop;
    assert.ok(before > 0);
    await steps.clickInWindow(page, "//label[span[text()='Unique objects only']]");
    assert.equal(await page.$eval("[data-id='1680'] input", (box) => box.checked), true);
    assert.equal((await topWindowGeometry(page)).scrollTop, before);
    await world.screenshot("repeat-dialog-150");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
