// The command dialogs as a person reads them: no text of the OPEN dialog, its prompt layout, the
// Arguments grid or the REPEAT dialog is cut, each grid row's text stays on its row, and an
// argument's kind stands in a column of its own apart from its value. Browse on a folder
// argument opens the folder chooser, in which a folder is chosen; Getting Started keeps its
// proposal in the person's own Kivo folder, which the choosers and File > Open reach.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

// The texts of the top window that do not fit where they are drawn: a label, check box, button
// or grid cell whose text overflows its box, a grid cell that lies beyond its grid's right edge,
// is taller than its row or whose text stands off the row's middle.
async function cutTexts(page) {
  return page.evaluate(() => {
    const top = [...document.querySelectorAll("#modals .backdrop:not(.under) .window")].pop();
    const cut = [];
    const say = (shown, why) => cut.push(`${why}: "${shown.textContent}"`);
    for (const shown of top.querySelectorAll(".surface .static, .surface .check, .surface .radio, .surface .push, .surface legend")) {
      if (!shown.getClientRects().length) continue;
      if (shown.scrollWidth > shown.clientWidth || shown.scrollHeight > shown.clientHeight) say(shown, "overflows");
    }
    for (const grid of top.querySelectorAll(".surface .grid")) {
      const edge = grid.getBoundingClientRect().right;
      for (const line of grid.querySelectorAll(".grid-header, .grid-row")) {
        for (const cell of line.querySelectorAll(".grid-cell")) {
          if (!cell.getClientRects().length) continue;
          if (cell.scrollWidth > cell.clientWidth) say(cell, "cut in its column");
          if (cell.textContent && cell.getBoundingClientRect().right > edge + 0.5) say(cell, "beyond the grid");
          if (cell.offsetHeight > line.clientHeight) say(cell, "taller than its row");
          // The text stands in the middle of its row, as the grid draws it.
          const text = [...cell.childNodes].find((node) => node.nodeType === Node.TEXT_NODE && node.textContent);
          if (text) {
            const range = document.createRange();
            range.selectNodeContents(text);
            const shown = range.getBoundingClientRect();
            const row = line.getBoundingClientRect();
            if (Math.abs((shown.top + shown.bottom) / 2 - (row.top + row.bottom) / 2) > 1) say(cell, "off its row's middle");
          }
        }
      }
    }
    return cut;
  });
}

// The shown cells of the top window's grid (by its control id), row by row, as a person reads
// them: the header first.
async function gridText(page, id) {
  return page.$$eval(`#modals .backdrop:not(.under) [data-id='${id}'] .grid-header, ` +
                     `#modals .backdrop:not(.under) [data-id='${id}'] .grid-row`,
                     (lines) => lines.map((line) => [...line.children]
                       .filter((cell) => cell.getClientRects().length)
                       .map((cell) => cell.textContent)));
}

const browse = "//div[contains(@class,'grid-row')][span[text()='Filename']]/span[text()='Browse ...']";

test("the OPEN and REPEAT dialogs show their texts whole; Browse on a folder chooses a folder", async () => {
  const world = new StudioWorld();
  try {
    const notes = path.join(world.work, "notes");
    fs.mkdirSync(path.join(notes, "old"), { recursive: true });
    fs.writeFileSync(path.join(notes, "car.txt"), "car\n");
    const page = await steps.startWithPage(world);
    await steps.openCommandOfClass(page, "FileSys", "Directory");
    assert.deepEqual(await cutTexts(page), []);
    assert.deepEqual(await gridText(page, 1030), [["Parameter", "Value", ""], ["Filename", "", "Browse ..."]]);

    // The value kind in its own column, titled, beside the empty value.
    await steps.clickInWindow(page, "//label[span[text()='Show whether each value is typed or taken from the tree']]");
    assert.deepEqual(await gridText(page, 1030),
                     [["Parameter", "Kind", "Value", ""], ["Filename", "Typed", "", "Browse ..."]]);
    assert.deepEqual(await cutTexts(page), []);
    await world.screenshot("open-dialog");

    // A folder argument's Browse opens the folder chooser: folders only, one of them chosen.
    await steps.clickInWindow(page, browse);
    await steps.chooserShows(page, "");
    assert.deepEqual(await steps.chooserPlaces(page), ["folder notes"]);
    await steps.openPlace(page, "notes");
    await steps.chooserShows(page, "notes");
    assert.deepEqual(await steps.chooserPlaces(page), ["folder old"]);
    await (await steps.inWindow(page, "//div[contains(@class,'place') and text()='old']")).click();
    await world.screenshot("folder-chooser");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.dialogShown(page, "OPEN Command");
    assert.deepEqual((await gridText(page, 1030))[1], ["Filename", "Typed", path.join(notes, "old"), "Browse ..."]);
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);

    await steps.chooseMenuItem(page, "Add Command...");
    await steps.dialogShown(page, "Add Command");
    await repeatDialogShowsEveryTextWhole(page, world, "repeat-dialog");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// REPEAT chosen in the Add Command dialog: its dialog, with both grids shown, cuts no text.
async function repeatDialogShowsEveryTextWhole(page, world, shot) {
  await steps.clickInWindow(page, "//label[span[text()='REPEAT']]");
  await steps.answered(page, () => page.keyboard.press("Enter"));
  await steps.dialogShown(page, "REPEAT Command");
  await steps.clickInWindow(page, "//label[span[text()='Conditions, sort order, recursion']]");
  assert.deepEqual(await cutTexts(page), []);
  await world.screenshot(shot);
  await steps.answered(page, () => page.keyboard.press("Escape"));
  await steps.idle(page);
}

// The top window's size on the page, and the height of its first grid's rows.
async function shownSize(page) {
  return page.evaluate(() => {
    const top = [...document.querySelectorAll("#modals .backdrop:not(.under) .window")].pop();
    const surface = top.querySelector(".surface").getBoundingClientRect();
    const row = top.querySelector(".surface .grid-row");
    return { width: surface.width, height: surface.height, row: row ? row.getBoundingClientRect().height : 0 };
  });
}

test("with a larger dialog font the dialogs grow with it and still show every text whole", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await steps.openCommandOfClass(page, "FileSys", "Directory");
    const usual = await shownSize(page);
    await steps.answered(page, () => page.keyboard.press("Escape"));
    await steps.idle(page);

    // A person's larger font for the dialogs (11 px is the page's own).
    await page.evaluate(() => {
      const sheet = [...document.styleSheets].find((shown) => shown.href.endsWith("/studio.css"));
      sheet.insertRule(".surface { font-size: 15px; }", sheet.cssRules.length);
    });
    await steps.openCommandOfClass(page, "FileSys", "Directory");
    const larger = await shownSize(page);
    for (const measure of ["width", "height", "row"])
      assert.ok(larger[measure] > usual[measure] * 1.25, `${measure}: ${usual[measure]} to ${larger[measure]}`);
    await steps.clickInWindow(page, "//label[span[text()='Show whether each value is typed or taken from the tree']]");
    assert.deepEqual(await gridText(page, 1030),
                     [["Parameter", "Kind", "Value", ""], ["Filename", "Typed", "", "Browse ..."]]);
    assert.deepEqual(await cutTexts(page), []);
    await world.screenshot("open-dialog-larger-font");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);

    await steps.chooseMenuItem(page, "Add Command...");
    await steps.dialogShown(page, "Add Command");
    assert.deepEqual(await cutTexts(page), []);
    await repeatDialogShowsEveryTextWhole(page, world, "repeat-dialog-larger-font");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("Getting Started's copy in the own Kivo folder: the prompt whole, a folder browsed, File > Open reaches it", async () => {
  const world = new StudioWorld();
  try {
    const notes = path.join(world.work, "notes");
    fs.mkdirSync(notes);
    fs.writeFileSync(path.join(notes, "car.txt"), "car\n");
    const page = await steps.startWithPage(world);
    const own = fs.realpathSync(world.environment.USER_DATA);
    await steps.gettingStartedWithFolderTemplate(page);

    // The proposal stands; its Browse starts where it lies, in the own folder.
    assert.equal(await page.$eval(".window input.edit", (edit) => edit.value), "temp/folder.docx");
    await steps.clickInWindow(page, "//button[text()='Browse...']");
    await steps.chooserShows(page, own + "/temp");
    assert.equal(await page.$eval(".window.chooser .trail", (trail) => trail.textContent), "Your Kivo folder/temp");
    await steps.answered(page, () => page.keyboard.press("Escape"));
    await steps.dialogShown(page, "Getting Started: Save a Copy");
    await steps.clickInWindow(page, "//button[text()='Next >']");
    await steps.dialogShown(page, "Getting Started: Your First Report");
    assert.ok(fs.existsSync(path.join(own, "temp", "folder.docx")));

    // The OPEN's prompt: its sentence whole; the folder browsed from the studio's folder.
    await steps.clickInWindow(page, "//button[text()='Finish']");
    await steps.dialogShown(page, "OPEN Folder: FileSys Directory");
    assert.deepEqual(await cutTexts(page), []);
    await world.screenshot("open-prompt");
    await steps.clickInWindow(page, browse);
    await steps.chooserShows(page, own + "/temp");
    await (await steps.inWindow(page, "//button[text()='Studio folder']")).click();
    await steps.chooserShows(page, "");
    await (await steps.inWindow(page, "//div[contains(@class,'place') and text()='notes']")).click();
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.dialogShown(page, "OPEN Folder: FileSys Directory");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
    assert.ok((await steps.documentText(page)).includes("File car.txt."));

    // File > Open reaches the own folder, not above it.
    await steps.fileMenu(page, "Open...");
    await steps.chooserShows(page, "");
    await (await steps.inWindow(page, "//button[text()='Your Kivo folder']")).click();
    await steps.chooserShows(page, own);
    assert.equal(await page.$eval(".window.chooser button.up", (up) => up.disabled), true);
    await steps.openPlace(page, "temp");
    await steps.chooserShows(page, own + "/temp");
    assert.ok((await steps.chooserPlaces(page)).includes("file folder.docx"));
    await steps.typeInChooser(page, "../..");
    await page.keyboard.press("Enter");
    await steps.chooserShows(page, "refused");
    await steps.answered(page, () => steps.openPlace(page, "folder.docx"));
    assert.equal(await page.$eval("#documents button.active", (tab) => tab.textContent), "folder.docx");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
