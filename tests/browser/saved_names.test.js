// The names a person gives File > Save As and Ctrl+S on a new document, through the real
// `kivo studio` in the browser with the mouse and the keys: a name gets ".docx" unless it ends in
// a Word document's extension, whatever dots it holds; a name with a control character (C1
// included) or a line or paragraph separator is refused with its reason; a name longer than the
// folder's file system holds is refused in words before any question, one just as long as it
// holds is saved.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

// What the studio answered a save: "box TEXT" when it asks, "notice TEXT" when it tells.
async function answerOfSave(page) {
  await page.waitForFunction(() => document.body.dataset.state === "box" ||
                             (document.body.dataset.state === "idle" && document.querySelector("#notice").textContent));
  return page.evaluate(() => (document.body.dataset.state === "box"
    ? "box " + document.querySelector(".window .box-text").textContent
    : "notice " + document.querySelector("#notice").textContent));
}

// File > Save As by the mouse, the name typed into the chooser, Save clicked.
async function saveAs(page, name) {
  await steps.fileMenu(page, "Save As...");
  await steps.chooserShows(page, "");
  await steps.typeInChooser(page, name);
  await (await steps.inWindow(page, "//button[text()='Save']")).click();
  return answerOfSave(page);
}

// Ctrl+S on a document never saved: the name typed into the Save As chooser it shows, Enter.
async function saveNewWithKeys(page, name) {
  await page.keyboard.down("Control");
  await page.keyboard.press("s");
  await page.keyboard.up("Control");
  await steps.chooserShows(page, "");
  await steps.typeInChooser(page, name);
  await page.keyboard.press("Enter");
  return answerOfSave(page);
}

// Wipes the notice the page shows, so that the notice answerOfSave finds is the next answer's.
async function clearNotice(page) {
  await page.evaluate(() => { document.querySelector("#notice").textContent = ""; });
}

test("a name with a dot, or ending in one, is saved with .docx, and File > Open lists it", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await page.click("#document");
    await page.keyboard.type("Budget");
    await steps.settled(page);
    assert.match(await saveNewWithKeys(page, "Budget v1.3"), /^notice Saved .*\/Budget v1\.3\.docx\.$/);
    await steps.idle(page);
    for (const [typed, saved] of [["Budget v1.2", "Budget v1.2.docx"], ["plan.", "plan.docx"],
                                  ["Minutes.DOCX", "Minutes.DOCX"], ["memo.doc", "memo.doc"]]) {
      await clearNotice(page);
      const answer = await saveAs(page, typed);
      assert.equal(answer, `notice Saved ${world.work}/${saved}.`, typed);
      await steps.idle(page);
    }
    assert.deepEqual(fs.readdirSync(world.work).sort(),
                     ["Budget v1.2.docx", "Budget v1.3.docx", "Minutes.DOCX", "memo.doc", "plan.docx"]);
    await steps.fileMenu(page, "Open...");
    await steps.chooserShows(page, "");
    assert.deepEqual(await steps.chooserPlaces(page),
                     ["file Budget v1.2.docx", "file Budget v1.3.docx", "file Minutes.DOCX", "file plan.docx"]);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("a name with a C1 control character or a line or paragraph separator is refused with its reason", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    const cases = [
      ["a\u0085b", "A file name cannot hold the control character U+0085."],
      ["a\u2028b", "A file name cannot hold the line separator U+2028."],
      ["a\u009bb", "A file name cannot hold the control character U+009B."],
      ["a\u2029b", "A file name cannot hold the paragraph separator U+2029."],
      ["a\u0080b", "A file name cannot hold the control character U+0080."],
      ["a\u009fb", "A file name cannot hold the control character U+009F."],
    ];
    for (const [name, reason] of cases) {
      await clearNotice(page);
      assert.equal(await saveAs(page, name), "notice " + reason, JSON.stringify(name));
      await clearNotice(page);
      assert.equal(await saveNewWithKeys(page, name), "notice " + reason, JSON.stringify(name));
    }
    // Just outside the controls, the characters are a name's.
    await clearNotice(page);
    assert.equal(await saveAs(page, "a\u00a0b"), `notice Saved ${world.work}/a\u00a0b.docx.`);
    await steps.idle(page);
    assert.deepEqual(fs.readdirSync(world.work), ["a\u00a0b.docx"]);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("a name longer than the folder holds is refused in words before any question", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    const tooLong = (bytes) => "The file name is too long: it takes " + bytes +
      " bytes, and the folder's file system holds names of up to 255 bytes. Choose a shorter name.";
    assert.equal(await saveAs(page, "y".repeat(251)), "notice " + tooLong(256));
    await clearNotice(page);
    // Bytes count, not characters: 131 characters, of which 125 take two bytes each.
    assert.equal(await saveAs(page, "\u00e9".repeat(125) + "z.docx"), "notice " + tooLong(256));
    await clearNotice(page);
    assert.equal(await saveNewWithKeys(page, "x".repeat(300)), "notice " + tooLong(305));
    assert.deepEqual(fs.readdirSync(world.work), []);
    // As long as the folder holds: saved, and saved again over itself after the question.
    const longest = "w".repeat(250) + ".docx";
    await clearNotice(page);
    assert.equal(await saveAs(page, "w".repeat(250)), `notice Saved ${world.work}/${longest}.`);
    await steps.idle(page);
    await clearNotice(page);
    assert.match(await saveAs(page, longest), /^box The document .*\/w{250}\.docx already exists/);
    await steps.clickInWindow(page, "//button[text()='Yes']");
    await steps.idle(page);
    assert.deepEqual(fs.readdirSync(world.work), [longest]);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
