// A cancel in "Kivo is working" over a finished report, through the real `kivo studio` in the
// browser: the file keeps the finished report, byte for byte; the page says where the partial
// report stops, and shows it unsaved and marked incomplete, written only if the person saves it.
// A cancel after the last record, before the save, keeps the file too; the save is a step of its
// own, "Saving the report...", whose Cancel is disabled. The run is held at the step where the
// person looks or cancels (KIVO_PROGRESS_HOLD_AT, a pipe the test writes to when it lets the run
// go on), so the cancel never races the run.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { spawnSync } = require("node:child_process");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

const records = 100;
const words = ["alder", "birch", "cedar", "elm", "fir", "hazel", "larch", "maple",
               "oak", "pine", "rowan", "spruce", "walnut", "willow", "yew", "ash"];

// The line record i gives in the report, as the generation benchmark's file holds it.
function recordLine(i) {
  const cents = (i * 7919) % 100000;
  return `${i} | ${words[i % words.length]} | ${Math.floor(cents / 100)}.${String(cents % 100).padStart(2, "0")}`;
}

function writeRecords(file, count = records) {
  let text = "#FIELD_DELIMITER ,\n";
  for (let i = 1; i <= count; i++) text += recordLine(i).split(" | ").join(",") + "\n";
  fs.writeFileSync(file, text);
}

// The text of the top window's boxes and lines, and its caption.
async function topWindow(page) {
  return page.evaluate(() => {
    const top = [...document.querySelectorAll("#modals .backdrop:not(.under) .window")].pop();
    if (!top) return null;
    const lines = [...top.querySelectorAll("input, textarea")].map((box) => box.value);
    return { caption: top.getAttribute("aria-label"), text: top.textContent, lines };
  });
}

// Kivo > Generate Report, clicked: the run may hold before the studio answers.
async function generateReport(page) {
  await steps.openMenu(page, "Kivo");
  await (await steps.menuItem(page, "Generate Report")).click();
}

// The report of `firstRecords` records in the world's work folder; then a studio on its template,
// with the data grown to `records`, whose Generate Report is held at the step that `holdAt`
// matches, its window shown. Resolves with the page, the hold, the report's path and its bytes.
async function heldOverReport(world, holdAt, firstRecords = records) {
  fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "bench", "generate_report", "records_report.docx"),
                  path.join(world.work, "records_report.docx"));
  writeRecords(path.join(world.work, "records.csv"), firstRecords);
  const report = path.join(world.work, "records_reportRpt.docx");
  const first = world.run(["generate", "records_report.docx"]);
  assert.equal(first.status, 0, first.stderr);
  const before = fs.readFileSync(report);
  writeRecords(path.join(world.work, "records.csv"));

  const hold = path.join(world.base, "hold");
  assert.equal(spawnSync("mkfifo", [hold]).status, 0);
  world.environment.KIVO_PROGRESS_HOLD = hold;
  world.environment.KIVO_PROGRESS_HOLD_AT = holdAt;
  const page = await steps.startWithPage(world, ["records_report.docx"]);
  await generateReport(page);
  // "The document ... already exists. Continue?": Yes.
  await page.waitForFunction(() => document.body.dataset.state === "box");
  assert.match((await topWindow(page)).text, /already exists/);
  await page.evaluate(() => [...document.querySelectorAll("#modals .backdrop:not(.under) .window .buttons button")]
    .find((button) => button.textContent === "Yes").click());
  await steps.dialogShown(page, "Kivo is working");
  return { page, hold, report, before };
}

// Waits until the top bar shows what `shown` matches; then the window shows the same line.
async function barShows(page, shown) {
  await page.waitForFunction((pattern) => new RegExp(pattern).test(document.getElementById("progress-text").textContent),
                             {}, shown.source);
  const bar = await page.evaluate(() => document.getElementById("progress-text").textContent);
  const window = await topWindow(page);
  assert.ok(window.lines.includes(bar), `the window shows ${JSON.stringify(window.lines)}, the bar ${bar}`);
}

test("Cancel at a record over a finished report keeps the file and shows the partial report " +
     "unsaved, marked incomplete where it stops", async () => {
  const world = new StudioWorld();
  try {
    // The second pass writes the report; its positions lie above the first pass's 10%.
    const { page, hold, report, before } =
      await heldOverReport(world, `record 40 of ${records} ([2-9][0-9]|100)%`);
    // Held at record 40: the top bar and the window show the same count.
    await barShows(page, /record 40 of/);
    await world.screenshot("cancel-held");

    await steps.cancelProgress(page);
    fs.writeFileSync(hold, "go\n");

    // The page says so, with where the report stops.
    await page.waitForFunction(() => document.body.dataset.state === "box");
    const told = await topWindow(page);
    assert.ok(told.text.includes(`The generation was cancelled: the report stops after "${recordLine(40)}", ` +
                                 "and it was not saved."), told.text);
    await world.screenshot("cancel-told");
    await steps.answerBoxesUntilIdle(page, ["OK"]);

    // The file is the finished report still; the partial one is open, unsaved and marked.
    assert.ok(fs.readFileSync(report).equals(before), "the report's file changed");
    // The regions' links show as marks before their lines.
    const shown = (await steps.documentText(page)).split("\n").map((line) => line.replace(/\u2197/g, ""))
      .filter((line) => line !== "");
    assert.ok(shown.includes(recordLine(40)), shown.join("\n"));
    assert.ok(!shown.includes(recordLine(41)), shown.join("\n"));
    assert.equal(shown[shown.length - 1],
                 `The report is incomplete: it stops after "${recordLine(40)}", where the generation stopped.`);
    const tabs = await page.$$eval("#documents button", (all) => all.map((tab) => tab.textContent));
    assert.ok(tabs.includes("records_reportRpt.docx *"), tabs.join(", "));
    assert.match(world.err, /kivo: The generation was cancelled: the report stops after "40 \| /);
  } finally {
    // The page goes with the partial report unsaved: the studio names it and writes nothing.
    const code = await world.finish();
    assert.equal(code, 0);
  }
});

test("Cancel after the last record, before the save, keeps the file byte for byte and says the " +
     "report was written to its end", async () => {
  const world = new StudioWorld();
  try {
    const { page, hold, report, before } =
      await heldOverReport(world, `record ${records} of ${records} 100%`, records / 2);
    await barShows(page, new RegExp(`record ${records} of ${records}`));
    await steps.cancelProgress(page);
    fs.writeFileSync(hold, "go\n");

    await page.waitForFunction(() => document.body.dataset.state === "box");
    const told = await topWindow(page);
    assert.ok(told.text.includes("The generation was cancelled before the report was saved: it is written to " +
                                 "its end, and it was not saved."), told.text);
    await steps.answerBoxesUntilIdle(page, ["OK"]);
    assert.ok(fs.readFileSync(report).equals(before), "the report's file changed");
    const tabs = await page.$$eval("#documents button", (all) => all.map((tab) => tab.textContent));
    assert.ok(tabs.includes("records_reportRpt.docx *"), tabs.join(", "));
  } finally {
    await world.finish();
  }
});

test("The save is a step of its own, \"Saving the report...\", whose Cancel is disabled, and the " +
     "report is written", async () => {
  const world = new StudioWorld();
  try {
    const { page, hold, report, before } =
      await heldOverReport(world, "Saving the report\\.\\.\\. 100%", records / 2);
    await barShows(page, /^Saving the report\.\.\.$/);
    const cancel = await page.evaluate(() => {
      const button = [...document.querySelectorAll("#modals .backdrop:not(.under) button")]
        .find((shown) => shown.textContent === "Cancel");
      return button && button.disabled;
    });
    assert.equal(cancel, true, "the window's Cancel is not disabled");
    await world.screenshot("cancel-saving");
    fs.writeFileSync(hold, "go\n");

    await steps.idle(page);
    assert.ok(!fs.readFileSync(report).equals(before), "the report was not written");
    const tabs = await page.$$eval("#documents button", (all) => all.map((tab) => tab.textContent));
    assert.ok(tabs.includes("records_reportRpt.docx"), tabs.join(", "));
  } finally {
    await world.finish();
  }
});

// A cancelled run's report was never saved: a run after it, which would replace it, asks first
// and names it by its full path, the file it would have.
test("The question before a cancelled, never saved report is replaced names it by its path", async () => {
  const world = new StudioWorld();
  try {
    fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "bench", "generate_report", "records_report.docx"),
                    path.join(world.work, "records_report.docx"));
    writeRecords(path.join(world.work, "records.csv"));
    const hold = path.join(world.base, "hold");
    assert.equal(spawnSync("mkfifo", [hold]).status, 0);
    world.environment.KIVO_PROGRESS_HOLD = hold;
    // In the second pass, which writes the report.
    world.environment.KIVO_PROGRESS_HOLD_AT = `record 40 of ${records} ([2-9][0-9]|100)%`;
    const page = await steps.startWithPage(world, ["records_report.docx"]);
    await generateReport(page);
    await barShows(page, /record 40 of/);
    await steps.cancelProgress(page);
    fs.writeFileSync(hold, "go\n");
    await steps.answerBoxesUntilIdle(page, ["OK"]);
    const tabs = await page.$$eval("#documents button", (all) => all.map((tab) => tab.textContent));
    assert.deepEqual(tabs.sort(), ["records_report.docx", "records_reportRpt.docx *"]);
    assert.ok(!fs.existsSync(path.join(world.work, "records_reportRpt.docx")));

    // Again from the template: the question names the unsaved report; No keeps it as it is.
    const [template] = await page.$$("xpath/.//div[@id='documents']/button[text()='records_report.docx']");
    await steps.answered(page, () => template.click());
    await generateReport(page);
    await page.waitForFunction(() => document.body.dataset.state === "box");
    assert.match((await topWindow(page)).text,
                 new RegExp(`The document ${world.work}/records_reportRpt\\.docx is open with changes that ` +
                            "were not saved, and generating the report replaces it: those changes will be lost\\."));
    await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
    assert.ok(!fs.existsSync(path.join(world.work, "records_reportRpt.docx")));
  } finally {
    await world.finish();
  }
});
