// The labels Show Commands writes after the command marks are a view, never the person's text: a
// click at either edge of a label, an arrow from the word beside it, puts the insertion point
// outside the label, and what is typed there keeps its letters and the text's own format through
// a save, hiding the labels, Undo and Redo, with every command mark; showing and hiding the labels
// is no step, keeps what Redo would bring and is never taken back by Undo.
"use strict";

const test = require("./file_part");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");
const { zipEntries } = require("./packages");

const { editMenu } = steps;

const labelColor = "rgb(255, 0, 255)";

// The shipped people.docx and its data in the world's work folder, opened in the studio.
async function openPeople(world) {
  const example = path.join(process.env.KIVO_SOURCE_DIR, "examples", "csv-report");
  for (const name of ["people.docx", "people.csv"]) fs.copyFileSync(path.join(example, name), path.join(world.work, name));
  const page = await steps.startWithPage(world, ["people.docx"]);
  await page.focus("#document");
  return { page, file: path.join(world.work, "people.docx") };
}

async function keys(page, ...pressed) {
  for (const key of pressed) await steps.answered(page, () => page.keyboard.press(key));
}

async function chord(page, key, times = 1) {
  for (let i = 0; i < times; i++) {
    await steps.answered(page, async () => {
      await page.keyboard.down("Control");
      await page.keyboard.press(key);
      await page.keyboard.up("Control");
    });
  }
}

async function typed(page, text) {
  await steps.answered(page, () => page.keyboard.type(text));
}

// A click on the shown text, `offset` characters into the first piece that shows `text`.
async function clickAt(page, text, offset) {
  const point = await steps.textPoint(page, text, offset);
  await steps.answered(page, () => page.mouse.click(point.x, point.y));
}

// The labels the page shows, each as drawn (with the blank that parts it from the text after it).
async function shownLabels(page) {
  return page.$$eval("#document span.text", (all, color) => all.filter((span) => span.style.color === color)
    .map((span) => span.textContent), labelColor);
}

// A click at the left or the right edge of the label drawn as `label`.
async function clickLabelEdge(page, label, right) {
  const point = await page.evaluate((wanted, color, atEnd) => {
    const span = [...document.querySelectorAll("#document span.text")]
      .find((piece) => piece.textContent === wanted && piece.style.color === color);
    if (!span) return null;
    const range = document.createRange();
    range.setStart(span.firstChild, atEnd ? wanted.length : 0);
    range.collapse(true);
    const box = range.getClientRects()[0] || range.getBoundingClientRect();
    return { x: box.left, y: box.top + box.height / 2 };
  }, label, labelColor, right);
  assert.ok(point, "the page shows no label " + label);
  await steps.answered(page, () => page.mouse.click(point.x, point.y));
}

async function saveWithKeys(page) {
  await chord(page, "s");
  await steps.idle(page);
  assert.match(await page.$eval("#notice", (notice) => notice.textContent), /^Saved/);
}

// The command marks the page shows, by keyword.
async function marks(page) {
  return page.$$eval("#document .mark", (all) => all.map((mark) => mark.textContent).join(" "));
}

// The shown pieces that hold the text, each with its colour and size as drawn.
async function piecesWith(page, text) {
  return page.$$eval("#document span.text", (all, wanted) => all.filter((span) => span.textContent.includes(wanted))
    .map((span) => ({ text: span.textContent, color: span.style.color, size: span.style.fontSize })), text);
}

function savedDocument(file) {
  return zipEntries(fs.readFileSync(file)).get("word/document.xml").toString();
}

// The label's format (magenta, 8 points, light yellow) in the file's text runs.
function assertNoLabelFormat(xml) {
  assert.doesNotMatch(xml, /FF00FF|FFFF99/i, "a run saved in the label's format");
  assert.doesNotMatch(xml, /COMMENTS|\[[A-Z]+\d+\]/, "a label saved");
}

test("text typed right after a label stays through a save in the text's own format, and Undo takes only it back", async () => {
  const world = new StudioWorld();
  try {
    const { page, file } = await openPeople(world);
    const hidden = await steps.documentText(page);
    const commandMarks = await marks(page);
    await steps.chooseMenuItem(page, "Show Commands");
    const labelled = await steps.documentText(page);
    assert.match(labelled, /\[OPEN1\] people\.csv/);

    // Right of "[OPEN1] ", before "people.csv".
    await clickAt(page, "[OPEN1] ", "[OPEN1] ".length);
    await typed(page, "all ");
    assert.match(await steps.documentText(page), /\[OPEN1\] all people\.csv/);
    for (const piece of await piecesWith(page, "all "))
      assert.ok(piece.color === "" && piece.size === "", `"all " drawn as a label: ${JSON.stringify(piece)}`);

    await saveWithKeys(page);
    assert.match(await steps.documentText(page), /\[OPEN1\] all people\.csv/);
    assert.match(world.run(["open", file, "--text"]).stdout, /The people of all people\.csv/);
    assertNoLabelFormat(savedDocument(file));

    // Undo takes back the typing alone: the labels and every mark stay.
    assert.deepEqual(await editMenu(page), ["Undo Typing", "Can't Redo (grey)"]);
    await chord(page, "z");
    assert.equal(await steps.documentText(page), labelled);
    assert.equal(await marks(page), commandMarks);
    await chord(page, "y");
    assert.match(await steps.documentText(page), /\[OPEN1\] all people\.csv/);

    // Hidden, the typing keeps its place; the template still generates.
    await steps.chooseMenuItem(page, "Show Commands");
    assert.equal(await steps.documentText(page), hidden.replace("people.csv", "all people.csv"));
    await saveWithKeys(page);
    const generated = world.run(["generate", file]);
    assert.equal(generated.status, 0, generated.stderr);
    assert.doesNotMatch(generated.stderr, /not expected here/);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("← from the word after a label and typing puts the text before the label; hiding keeps it", async () => {
  const world = new StudioWorld();
  try {
    const { page } = await openPeople(world);
    const hidden = await steps.documentText(page);
    await steps.chooseMenuItem(page, "Show Commands");

    // At "people.csv", one ← crosses the whole label.
    await clickAt(page, "people.csv", 0);
    await keys(page, "ArrowLeft");
    await typed(page, "all ");
    assert.match(await steps.documentText(page), /all \[OPEN1\] people\.csv/);
    // → from there crosses the label again: typing lands after it.
    await keys(page, "ArrowRight");
    await typed(page, "the ");
    assert.match(await steps.documentText(page), /all \[OPEN1\] the people\.csv/);

    await steps.chooseMenuItem(page, "Show Commands");
    assert.equal(await steps.documentText(page), hidden.replace("people.csv", "all the people.csv"));
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("typing at both edges of every label keeps every letter and mark through a save, hiding, Undo and Redo", async () => {
  const world = new StudioWorld();
  try {
    const { page, file } = await openPeople(world);
    const hidden = await steps.documentText(page);
    const commandMarks = await marks(page);
    await steps.chooseMenuItem(page, "Show Commands");
    const labelled = await steps.documentText(page);
    const labels = await shownLabels(page);
    assert.equal(labels.length, 13, labelled);

    // "<" at the left edge and ">" at the right edge of each label, each a click and typing.
    for (const label of labels) {
      await clickLabelEdge(page, label, false);
      await typed(page, "<");
      await clickLabelEdge(page, label, true);
      await typed(page, ">");
    }
    const edged = await steps.documentText(page);
    for (const label of labels) assert.ok(edged.includes("<" + label + ">"), `${label} in ${edged}`);
    const count = (text, letter) => text.split(letter).length - 1;
    for (const piece of [...await piecesWith(page, "<"), ...await piecesWith(page, ">")])
      assert.ok(piece.color === "" && piece.size === "", `typing drawn as a label: ${JSON.stringify(piece)}`);

    // Saved and hidden: each letter where it was typed, beside its mark.
    await saveWithKeys(page);
    const savedText = world.run(["open", file, "--text"]).stdout;
    assert.equal(count(savedText, "<"), 13, savedText);
    assert.equal(count(savedText, ">"), 13, savedText);
    assertNoLabelFormat(savedDocument(file));
    await steps.chooseMenuItem(page, "Show Commands");
    const edgedHidden = await steps.documentText(page);
    assert.equal(edgedHidden.replace(/[<>]/g, ""), hidden);
    assert.equal(count(edgedHidden, "<>"), 13, edgedHidden);
    assert.equal(await marks(page), commandMarks);

    // Every typing taken back, with the labels hidden, then brought again.
    await chord(page, "z", 26);
    assert.equal(await steps.documentText(page), hidden);
    assert.equal(await marks(page), commandMarks);
    await chord(page, "y", 26);
    assert.equal(await steps.documentText(page), edgedHidden);

    // And with them shown: hidden, both letters stood after the mark, where each label goes
    // again.
    await steps.chooseMenuItem(page, "Show Commands");
    const reshown = await steps.documentText(page);
    assert.equal(reshown.match(/\[[A-Z]+\d+\] ?<>/g).length, 13, reshown);
    assert.equal(reshown.replace(/\[[A-Z]+\d+\] ?/g, ""), edgedHidden);
    await chord(page, "z", 26);
    assert.equal(await steps.documentText(page), labelled);
    await chord(page, "y", 26);
    assert.equal(await steps.documentText(page), reshown);
    assert.equal(await marks(page), commandMarks);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("showing and hiding the labels is no step: Redo stays, and Undo never brings labels back", async () => {
  const world = new StudioWorld();
  try {
    const { page } = await openPeople(world);
    const hidden = await steps.documentText(page);
    await clickAt(page, "End of the list.", 0);
    await typed(page, "x");
    await chord(page, "z");
    assert.deepEqual(await editMenu(page), ["Can't Undo (grey)", "Redo Typing"]);

    await steps.chooseMenuItem(page, "Show Commands");
    const labelled = await steps.documentText(page);
    assert.deepEqual(await editMenu(page), ["Can't Undo (grey)", "Redo Typing"]);
    await steps.chooseMenuItem(page, "Show Commands");
    assert.deepEqual(await editMenu(page), ["Can't Undo (grey)", "Redo Typing"]);
    await chord(page, "y");
    assert.equal(await steps.documentText(page), hidden.replace("End of", "xEnd of"));

    // Typed with the labels shown, taken back with them hidden: no label comes back.
    await steps.chooseMenuItem(page, "Show Commands");
    await clickAt(page, "End of the list.", "End of the list".length);
    await typed(page, "y");
    await steps.chooseMenuItem(page, "Show Commands");
    assert.deepEqual(await editMenu(page), ["Undo Typing", "Can't Redo (grey)"]);
    await chord(page, "z");
    assert.equal(await steps.documentText(page), hidden.replace("End of", "xEnd of"));
    await chord(page, "z");
    assert.equal(await steps.documentText(page), hidden);
    assert.deepEqual(await editMenu(page), ["Can't Undo (grey)", "Redo Typing"]);
    // Shown again, Redo brings both typings between the labels.
    await steps.chooseMenuItem(page, "Show Commands");
    assert.equal(await steps.documentText(page), labelled);
    await chord(page, "y");
    await chord(page, "y");
    assert.equal(await steps.documentText(page), labelled.replace("End of", "xEnd of").replace("list.", "listy."));
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
