// A label Show Commands writes is one piece of the view, never the person's text, whatever road
// meets it: typing over a selection that holds one, copying or cutting it and pasting the copy,
// a Generate Report that stops. Each edit made in the studio with the labels shown saves the file
// the same edit makes with them hidden (text, format and comments); the labels stay shown after.
"use strict";

const test = require("./file_part");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { spawnSync } = require("node:child_process");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");
const { zipEntries } = require("./packages");

const labelShade = "rgb(255, 0, 255)";

// The shipped people.docx and its data in a folder of the world's own, opened in the studio;
// `folder` keeps two roads of one test apart.
async function openPeopleIn(world, folder = "") {
  const example = path.join(process.env.KIVO_SOURCE_DIR, "examples", "csv-report");
  const into = path.join(world.work, folder);
  fs.mkdirSync(into, { recursive: true });
  for (const name of ["people.docx", "people.csv"]) fs.copyFileSync(path.join(example, name), path.join(into, name));
  const page = await steps.startWithPage(world, [path.join(into, "people.docx")]);
  await page.focus("#document");
  return { page, file: path.join(into, "people.docx") };
}

async function labelKeys(page, ...pressed) {
  for (const key of pressed) await steps.answered(page, () => page.keyboard.press(key));
}

async function labelChord(page, key) {
  await steps.answered(page, async () => {
    await page.keyboard.down("Control");
    await page.keyboard.press(key);
    await page.keyboard.up("Control");
  });
}

async function shiftLeft(page) {
  await steps.answered(page, async () => {
    await page.keyboard.down("Shift");
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.up("Shift");
  });
}

async function clickText(page, text, offset, count = 1) {
  const point = await steps.textPoint(page, text, offset);
  await steps.answered(page, () => page.mouse.click(point.x, point.y, { count }));
}

async function shownLabelTexts(page) {
  return page.$$eval("#document span.text", (all, color) => all.filter((span) => span.style.color === color)
    .map((span) => span.textContent), labelShade);
}

// The label drawn as `label`, double-clicked in its middle.
async function doubleClickLabel(page, label) {
  const point = await page.evaluate((wanted, color) => {
    const span = [...document.querySelectorAll("#document span.text")]
      .find((piece) => piece.textContent === wanted && piece.style.color === color);
    if (!span) return null;
    const box = span.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  }, label, labelShade);
  assert.ok(point, "the page shows no label " + label);
  await steps.answered(page, () => page.mouse.click(point.x, point.y, { count: 2 }));
}

// A drag from `offset` characters into the first piece showing `from` to the end of `to`.
async function dragFromTo(page, from, offset, to) {
  const start = await steps.textPoint(page, from, offset);
  const end = await steps.textPoint(page, to, to.length);
  await steps.answered(page, async () => {
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(end.x, end.y, { steps: 4 });
    await page.mouse.up();
  });
}

async function saveByKeys(page) {
  await labelChord(page, "s");
  await steps.idle(page);
  assert.match(await page.$eval("#notice", (notice) => notice.textContent), /^Saved/);
}

// What a word processor keeps of the file: its text with its format, and its comments.
function keptParts(file) {
  const entries = zipEntries(fs.readFileSync(file));
  return { document: entries.get("word/document.xml").toString(), comments: entries.get("word/comments.xml").toString() };
}

function assertNoLabelIn(parts) {
  assert.doesNotMatch(parts.document, /FF00FF|FFFF99/i, "a run saved in the label's format");
  assert.doesNotMatch(parts.document, /COMMENTS|\[[A-Z]+\d+\]/, "a label saved");
}

// Runs `edit` in a studio with the labels shown and in another with them hidden, each on its own
// copy, and saves both: the files hold the same. Answers the labelled page's text after the edit.
async function sameAsHidden(edit) {
  let shownText;
  let shownParts;
  const shownWorld = new StudioWorld();
  try {
    const { page, file } = await openPeopleIn(shownWorld, "shown");
    await steps.chooseMenuItem(page, "Show Commands");
    assert.equal((await shownLabelTexts(page)).length, 13);
    await edit(page, true);
    shownText = await steps.documentText(page);
    // The labels are still shown, one after each mark.
    assert.equal((await shownLabelTexts(page)).length, 13, shownText);
    await saveByKeys(page);
    shownParts = keptParts(file);
  } finally {
    assert.equal(await shownWorld.finish(), 0, shownWorld.err);
  }
  const hiddenWorld = new StudioWorld();
  try {
    const { page, file } = await openPeopleIn(hiddenWorld, "hidden");
    await edit(page, false);
    await saveByKeys(page);
    const hiddenParts = keptParts(file);
    assertNoLabelIn(shownParts);
    assert.equal(shownParts.document, hiddenParts.document);
    assert.equal(shownParts.comments, hiddenParts.comments);
  } finally {
    assert.equal(await hiddenWorld.finish(), 0, hiddenWorld.err);
  }
  return shownText;
}

test("typing over a double-clicked label types after its mark, in the text's format, as with the labels hidden", async () => {
  const text = await sameAsHidden(async (page, shown) => {
    if (shown) await doubleClickLabel(page, "[OPEN1] ");
    else await clickText(page, "people.csv", 0);
    await steps.answered(page, () => page.keyboard.type("all "));
  });
  assert.match(text, /\[OPEN1\] all people\.csv/);
});

test("Shift+← onto a label and typing replaces nothing but the selection, as with the labels hidden", async () => {
  const text = await sameAsHidden(async (page, shown) => {
    await clickText(page, "people.csv", "people".length);
    // Over ".csv"'s "people" and, shown, on over the label.
    for (let i = 0; i < "people".length + (shown ? 1 : 0); i++) await shiftLeft(page);
    await steps.answered(page, () => page.keyboard.type("folk"));
  });
  assert.match(text, /\[OPEN1\] folk\.csv/);
});

// Copied, the text stays; cut, it goes, and the label stays after its mark.
for (const [kind, left] of [["copy", /\[OPEN1\] people\.csv, by name/], ["cut", /\[OPEN1\] , by name/]]) {
  test(`a label ${kind === "copy" ? "copied" : "cut"} with the text beside it leaves the clipboard, the paste and the file without it`, async () => {
    const text = await sameAsHidden(async (page, shown) => {
      if (shown) await dragFromTo(page, "[OPEN1] ", 3, "people.csv");
      else await steps.dragOver(page, "people.csv");
      assert.equal(await steps.copyEvent(page, kind), "people.csv");
      await clickText(page, "End of the list.", "End of the list".length);
      await steps.pasteEvent(page, "people.csv");
    });
    assert.match(text, left);
    assert.match(text, /End of the listpeople\.csv\./);
    assert.equal(text.match(/\[OPEN1\]/g).length, 1, text);
  });
}

// Generate Report, stopped as `stop` says: No or Escape at "already exists" (the report is made
// first), or the progress window's Cancel at the run's first step, where it is held.
async function generateAndStop(world, page, stop, hold) {
  await steps.openMenu(page, "Kivo");
  await (await steps.menuItem(page, "Generate Report")).click();
  if (stop === "Cancel") {
    await steps.dialogShown(page, "Kivo is working");
    await steps.cancelProgress(page);
    fs.writeFileSync(hold, "go\n");
  } else {
    await page.waitForFunction(() => document.body.dataset.state === "box");
    const question = await page.$eval("#modals .backdrop:not(.under) .window", (window) => window.textContent);
    assert.match(question, /already exists/);
    if (stop === "Escape") await page.keyboard.press("Escape");
    else await page.evaluate((name) => [...document.querySelectorAll("#modals .backdrop:not(.under) .window .buttons button")]
      .find((button) => button.textContent === name).click(), stop);
  }
  await steps.answerBoxesUntilIdle(page, ["OK"]);
}

for (const stop of ["No", "Escape", "Cancel"]) {
  test(`a Generate Report stopped by ${stop} leaves the template with its labels, unchanged, its history whole`, async () => {
    const world = new StudioWorld();
    try {
      const hold = path.join(world.base, "hold");
      if (stop === "Cancel") {
        assert.equal(spawnSync("mkfifo", [hold]).status, 0);
        world.environment.KIVO_PROGRESS_HOLD = hold;
      }
      const { page, file } = await openPeopleIn(world);
      if (stop !== "Cancel") {
        const made = world.run(["generate", file]);
        assert.equal(made.status, 0, made.stderr);
      }
      await steps.chooseMenuItem(page, "Show Commands");
      await clickText(page, "End of the list.", 0);
      await steps.answered(page, () => page.keyboard.type("x"));
      await saveByKeys(page);
      const before = await steps.documentText(page);
      const bytes = fs.readFileSync(file);

      await generateAndStop(world, page, stop, hold);
      // The run's messages open beside the template, which is not marked changed.
      const tabs = await page.$$eval("#documents button", (all) => all.map((tab) => tab.textContent));
      assert.ok(tabs.includes("people.docx"), JSON.stringify(tabs));
      const [template] = await page.$$("xpath/.//div[@id='documents']/button[text()='people.docx']");
      await steps.answered(page, () => template.click());
      await page.focus("#document");
      assert.equal(await steps.documentText(page), before);
      assert.equal((await shownLabelTexts(page)).length, 13);
      assert.deepEqual(await steps.editMenu(page), ["Undo Typing", "Can't Redo (grey)"]);
      assert.ok(fs.readFileSync(file).equals(bytes), "the template's file changed");
      await labelChord(page, "z");
      assert.equal(await steps.documentText(page), before.replace("xEnd of", "End of"));
      assert.equal((await shownLabelTexts(page)).length, 13);
    } finally {
      assert.equal(await world.finish(), 0, world.err);
    }
  });
}
