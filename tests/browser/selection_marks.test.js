// What a selection holds, as a person sees it in the page: a double-click selects a word with the
// blanks after it, a triple-click the paragraph with its mark, and a selected paragraph mark is
// drawn as a highlight past the line's last character; a drag to the line's last character
// leaves the mark out and draws none. A REPEAT over a triple-clicked line copies whole lines.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

// The paragraph marks the page draws selected, each with where it stands against the end of the
// text of its line: "after" when it starts at or past the last character's right edge.
async function drawnMarks(page) {
  return page.$$eval("#document p .paragraph-end.chosen", (all) => all.map((mark) => {
    const texts = [...mark.parentElement.querySelectorAll("span.text")];
    const last = texts[texts.length - 1];
    const box = mark.getBoundingClientRect();
    const place = !last ? "empty line" : box.left >= last.getBoundingClientRect().right - 0.5 && box.width > 0 ? "after" : "inside";
    return `${mark.parentElement.textContent}: ${place}`;
  }));
}

async function clicksOn(page, text, offset, count) {
  const at = await steps.textPoint(page, text, offset);
  await page.mouse.click(at.x, at.y, { count });
  await steps.settled(page);
}

test("a double-click selects a word, a triple-click the line with its mark, drawn past the line's end", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await page.keyboard.type("alpha beta gamma");
    await page.keyboard.press("Enter");
    await page.keyboard.type("second line");
    await steps.settled(page);

    await clicksOn(page, "beta", 2, 2);
    assert.equal(await steps.selectedText(page), "beta ");
    assert.deepEqual(await drawnMarks(page), []);

    await clicksOn(page, "beta", 2, 3);
    assert.equal(await steps.selectedText(page), "alpha beta gamma");
    assert.deepEqual(await drawnMarks(page), ["alpha beta gamma: after"]);
    await world.screenshot("selected-paragraph-mark");

    // Dragged to the last character, the mark stays out, and nothing shows past the line.
    await steps.dragOver(page, "alpha beta gamma");
    assert.equal(await steps.selectedText(page), "alpha beta gamma");
    assert.deepEqual(await drawnMarks(page), []);
    await world.screenshot("selected-line-without-mark");

    // Past the end of the last line a double-click takes its last word.
    const end = await steps.textPoint(page, "second line", "second line".length);
    await page.mouse.click(end.x + 40, end.y, { count: 2 });
    await steps.settled(page);
    assert.equal(await steps.selectedText(page), "line");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("a REPEAT over a triple-clicked line makes one line of the report for each file", async () => {
  const world = new StudioWorld();
  try {
    const folder = path.join(world.work, "files");
    fs.mkdirSync(folder);
    for (const name of ["a.txt", "b.txt"]) fs.writeFileSync(path.join(folder, name), "x\n");
    const page = await steps.startWithPage(world);

    await steps.addFolderOpen(page, folder);
    await page.keyboard.type("A file here.");
    await page.keyboard.press("Enter");
    await page.keyboard.type("The end.");
    await steps.settled(page);

    await clicksOn(page, "file here", 0, 3);
    assert.deepEqual(await drawnMarks(page), ["A file here.: after"]);
    await steps.addCommand(page, "REPEAT", "REPEAT Command");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);

    await steps.saveNewWithKeys(page, "lines.docx");
    const generated = world.run(["generate", path.join(world.work, "lines.docx")]);
    assert.equal(generated.status, 0, generated.stderr);
    const report = world.run(["open", path.join(world.work, "linesRpt.docx"), "--text"]);
    assert.equal(report.stdout.split("\n").filter((line) => line === "A file here.").length, 2, report.stdout);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
