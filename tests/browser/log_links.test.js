// The links of a run's log, as a person meets them in Chromium: each line leads to the document
// its error was found in (the template, opened again when it was closed, or the report), with the
// insertion point at the place; the links look like links, and a link the page draws in pieces
// is one link to the mouse. The report's link marks are targets a finger hits. A log opened from
// its file leads to the template its title names.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const { idle, answered, fileMenu, chooseMenuItem, answerBoxesUntilIdle, textPoint, saveNewWithKeys, chooserShows,
        openPlace } = require("./page_steps");

const source = process.env.KIVO_SOURCE_DIR;
// The people template with a DISPLAY without its format before the REPEAT (the template's
// mistake, at the same position in the report, which the run copied it into) and a DISPLAY of
// an object never opened after it (a value that failed in the report).
const fixture = path.join(__dirname, "fixtures", "people_errors.docx");

// The studio on people.docx, generated: the page shows the run's log.
async function generatedLog(world) {
  fs.copyFileSync(path.join(source, "examples", "csv-report", "people.csv"), path.join(world.work, "people.csv"));
  fs.copyFileSync(fixture, path.join(world.work, "people.docx"));
  const page = await world.startWithPage(["people.docx"]);
  await page.setViewport({ width: 1280, height: 800 });
  await chooseMenuItem(page, "Generate Report");
  await answerBoxesUntilIdle(page, ["Yes", "OK"]);
  await page.waitForSelector("#document .link");
  return page;
}

const activeTab = (page) => page.$eval("#documents button.active", (tab) => tab.textContent);

async function showTab(page, start) {
  await answered(page, () => page.evaluate((wanted) =>
    [...document.querySelectorAll("#documents button")].find((tab) => tab.textContent.startsWith(wanted)).click(), start));
}

// The caret's line in the template at its error: the DISPLAY's, nothing selected.
const atTemplateError = {
  text: "Read from DISPLAYFILEENDDISP.",
  marks: ["F:People:FileSys:File::SimpleName", "F:People:FileSys:File::SimpleName"],
  chosen: 0,
};

// The first piece of the log's link whose screen tip names the document.
function linkInto(whose) {
  return `#document .link[title$="in the ${whose}"]`;
}

// The paragraph of the insertion point: its text, and the stored forms of its commands' marks.
function caretLine(page) {
  return page.evaluate(() => {
    const caret = document.querySelector("#document .caret");
    const line = caret && caret.closest("p");
    return line && { text: line.textContent, marks: [...line.querySelectorAll(".mark")].map((mark) => mark.title),
                     chosen: document.querySelectorAll("#document .chosen").length };
  });
}

test("a log line leads to the template where its error is, reopened when closed, or to the report", async () => {
  const world = new StudioWorld();
  try {
    const page = await generatedLog(world);
    const log = await activeTab(page);
    // The template's mistake before the REPEAT stands at the same position in the report, and the
    // line links there, where a saved file keeps the bookmark.
    const template = await page.$eval(linkInto("template"), (shown) => JSON.parse(shown.dataset.link));
    assert.equal(template.address, path.join(world.work, "peopleRpt.docx"));
    assert.match(template.subAddress, /^KivoError\d+$/);

    await showTab(page, "people.docx");
    await answered(page, () => fileMenu(page, "Close"));
    await answerBoxesUntilIdle(page, ["No"]);
    assert.ok(!(await page.$$eval("#documents button", (tabs) => tabs.map((tab) => tab.textContent)))
      .some((name) => name.startsWith("people.docx")));
    await showTab(page, log);
    await answered(page, () => page.click(linkInto("template")));
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent.startsWith("people.docx"));
    // The insertion point stands at the place itself, in the DISPLAY's line; nothing is selected.
    assert.deepEqual(await caretLine(page), atTemplateError);
    await world.screenshot("log-link-closed-template");

    // A value that failed is found in the report: its line leads there.
    await showTab(page, log);
    await answered(page, () => page.click(linkInto("report")));
    assert.match(await activeTab(page), /^peopleRpt\.docx/);
    const reportLine = await caretLine(page);
    assert.match(reportLine.text, /^End of the list by/);
    assert.equal(reportLine.chosen, 0);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("the log's links look like links and act as one in pieces; a report's link mark is a finger's target", async () => {
  const world = new StudioWorld();
  try {
    const page = await generatedLog(world);
    const looks = await page.$eval("#document .link", (link) => {
      const style = getComputedStyle(link);
      return { color: style.color, line: style.textDecorationLine, cursor: style.cursor };
    });
    assert.deepEqual(looks, { color: "rgb(26, 79, 192)", line: "underline", cursor: "pointer" });

    // A selection dragged from the line's start into its link cuts the link in two pieces there.
    const from = await textPoint(page, "Kivo: ", 0);
    const to = await textPoint(page, "The DISPLAY command", "The DIS".length);
    await answered(page, async () => {
      await page.mouse.move(from.x + 1, from.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, { steps: 4 });
      await page.mouse.up();
    });
    const pieces = await page.$$eval("#document p", (lines) =>
      lines.map((line) => [...line.querySelectorAll(".link")].map((piece) => piece.textContent)).find((shown) => shown.length > 1));
    assert.equal(pieces.length, 2);
    assert.equal(pieces[0], "The DIS");
    const second = await page.evaluateHandle(() =>
      [...document.querySelectorAll("#document p")].find((line) => line.querySelectorAll(".link").length > 1)
        .querySelectorAll(".link")[1]);
    await second.hover();
    assert.deepEqual(await page.$$eval("#document .link.hot", (lit) => new Set(lit.map((piece) => piece.dataset.link)).size), 1);
    assert.equal(await page.$$eval("#document .link.hot", (lit) => lit.length), 2);
    await world.screenshot("log-links-styled");
    const target = await second.evaluate((piece) => JSON.parse(piece.dataset.link));
    const log = await activeTab(page);
    await answered(page, () => second.click());
    assert.notEqual(await activeTab(page), log);
    assert.ok(await page.$("#document .caret"), "the click on the link's second piece lands at its place");
    assert.match(await activeTab(page), target.screenTip.endsWith("report") ? /^peopleRpt/ : /^people\.docx/);

    // The report's link marks: 16 px at least each way.
    await showTab(page, "peopleRpt.docx");
    const sizes = await page.$$eval("#document .object-link", (marks) =>
      marks.map((mark) => { const box = mark.getBoundingClientRect(); return [box.width, box.height]; }));
    assert.ok(sizes.length > 0);
    for (const [width, height] of sizes) assert.ok(width >= 16 && height >= 16, `${width} x ${height}`);
    await page.hover("#document .object-link");
    await world.screenshot("report-link-mark-target");
    await idle(page);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("a log opened from its file leads a template's error to the template it names, at the place", async () => {
  const world = new StudioWorld();
  try {
    const page = await generatedLog(world);
    await page.focus("#document");
    await saveNewWithKeys(page, "peopleLog.docx");
    // Every document closed; the log opened again from its file knows no run of this studio.
    while ((await page.$$("#documents button")).length > 0) {
      await answered(page, () => fileMenu(page, "Close"));
      await answerBoxesUntilIdle(page, ["No"]);
    }
    await fileMenu(page, "Open...");
    await chooserShows(page, "");
    await openPlace(page, "peopleLog.docx");
    await idle(page);
    assert.match(await activeTab(page), /^peopleLog\.docx/);
    await answered(page, () => page.click(linkInto("template")));
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent.startsWith("people.docx"));
    assert.deepEqual(await caretLine(page), atTemplateError);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
