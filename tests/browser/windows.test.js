// The add-in's windows in the page as a person meets them: a message box stacked over the dialog
// that asked it, the keys of a dialog, and the question about unsaved work when the studio ends
// (by File > Exit or by Ctrl-C in the terminal).
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

// The captions of the windows over the page, bottom first, and which of them take input.
async function stack(page) {
  return page.$$eval("#modals .backdrop", (all) => all.map((backdrop) => ({
    caption: backdrop.querySelector(".window").getAttribute("aria-label"),
    inert: backdrop.inert,
  })));
}

test("a message box stacks over its dialog, and the keys work as in a dialog", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    // Enter presses the chooser's default button.
    await steps.openCommandOfClass(page, "FileSys", "Directory");

    // The name emptied as a person does it; Tab leaves the box and sends its text.
    await page.click(".window input[aria-label='Name:']", { clickCount: 3 });
    await page.keyboard.press("Backspace");
    await steps.answered(page, () => page.keyboard.press("Tab"));
    // The focus has gone on to the check box after the name.
    await page.waitForSelector(".window label.check[data-focus]");
    await steps.settled(page);
    assert.equal(await page.$eval(".window input[aria-label='Name:']", (name) => name.value), "");
    await steps.clickInWindow(page, "//button[text()='OK']");

    await page.waitForFunction(() => document.body.dataset.state === "box");
    assert.deepEqual(await stack(page), [{ caption: "OPEN Command", inert: true }, { caption: "Kivo", inert: false }]);
    assert.equal(await page.$eval(".window .box-text", (text) => text.textContent), "The OPEN command needs a name.");
    await world.screenshot("box-over-dialog");
    // The box's default button has the focus: Enter answers it, and the dialog is on top again.
    await steps.answered(page, () => page.keyboard.press("Enter"));
    assert.deepEqual(await stack(page), [{ caption: "OPEN Command", inert: false }]);
    // Escape cancels the dialog.
    await steps.answered(page, () => page.keyboard.press("Escape"));
    await steps.idle(page);
    assert.deepEqual(await stack(page), []);
    assert.equal(await page.$$eval("#document .mark", (marks) => marks.length), 0);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

async function typeInDocument(page, text) {
  await page.click("#document");
  await page.keyboard.type(text);
  await steps.settled(page);
}

async function exitAsked(page) {
  await steps.fileMenu(page, "Exit");
  await page.waitForFunction(() => document.body.dataset.state === "box");
  assert.equal(await page.$eval(".window .box-text", (text) => text.textContent), "Save changes to Document1?");
  assert.deepEqual(await page.$$eval(".window .buttons button", (all) => all.map((b) => b.textContent)),
                   ["Yes", "No", "Cancel"]);
}

// A document never saved is saved where the person says in the Save As chooser; the ended page
// then shows only that the studio has ended, and the boxes the person answered are not told on
// standard error.
test("File > Exit asks about unsaved work: Cancel goes on working, Yes saves and ends", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await typeInDocument(page, "Kept");
    await exitAsked(page);
    await steps.clickInWindow(page, "//button[text()='Cancel']");
    await steps.idle(page);

    await exitAsked(page);
    await world.screenshot("exit-question");
    await steps.clickInWindow(page, "//div[@class='buttons']/button[text()='Yes']");
    await steps.chooserShows(page, "");
    await steps.typeInChooser(page, "kept");
    const [save] = await page.$$("xpath/.//div[contains(@class,'backdrop') and not(contains(@class,'under'))]//button[text()='Save']");
    await save.click();
    await page.waitForSelector("#ended:not([hidden])");
    assert.equal(await world.exited, 0, world.err);
    await world.screenshot("ended");
    assert.equal(await page.$$eval("#modals > *, #frames > *", (all) => all.length), 0);
    const shown = await page.evaluate(() => [...document.body.children]
      .filter((child) => child.tagName !== "SCRIPT" && getComputedStyle(child).display !== "none")
      .map((child) => child.id));
    assert.deepEqual(shown, ["ended"]);
    assert.match(await page.$eval("#ended", (ended) => ended.innerText), /^The studio has ended/);
    const saved = world.run(["open", path.join(world.work, "kept.docx"), "--text"]);
    assert.equal(saved.stdout, "Kept\n");
    assert.equal(fs.existsSync(path.join(world.work, "Document1.docx")), false);
    assert.doesNotMatch(world.err, /kivo: message:/);
  } finally {
    await world.finish();
  }
});

test("Ctrl-C in the terminal asks in the page; No ends without saving", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await typeInDocument(page, "Dropped");
    world.child.kill("SIGINT");
    await page.waitForFunction(() => document.body.dataset.state === "box");
    assert.equal(await page.$eval(".window .box-text", (text) => text.textContent), "Save changes to Document1?");
    assert.match(world.out, /Ctrl-C again ends it at once/);
    const [no] = await page.$$("xpath/.//div[@class='buttons']/button[text()='No']");
    await no.click();
    assert.equal(await world.exited, 0, world.err);
    assert.equal(fs.existsSync(path.join(world.work, "Document1.docx")), false);
    assert.match(world.err, /the changes to Document1 were not saved/);
  } finally {
    await world.finish();
  }
});

// The progress window runs on a thread of its own while the studio's thread generates: its
// Cancel is taken there at once, and the report stops short. The run is held at its first step,
// its window shown, until the test lets it go on (KIVO_PROGRESS_HOLD, a pipe).
test("a run's progress window shows in the page and its Cancel stops the run", async () => {
  const world = new StudioWorld();
  try {
    const files = 40;
    const hold = world.heldProjectsRun(files);
    const page = await steps.startWithPage(world, ["projects.docx"]);
    await steps.openMenu(page, "Kivo");
    const [generate] = await page.$$("xpath/.//li[text()='Generate Report']");
    await generate.click();
    await page.waitForFunction(() => {
      const top = [...document.querySelectorAll("#modals .backdrop:not(.under) .window")].pop();
      return top && top.getAttribute("aria-label") === "Kivo is working";
    });
    await world.screenshot("progress-window");
    await steps.cancelProgress(page);
    fs.writeFileSync(hold, "go\n");
    await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
    const entries = (await steps.documentText(page)).split("\n").filter((line) => line.startsWith("Entry"));
    assert.ok(entries.length < files, `${entries.length} entries of ${files}`);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
