// A person makes the smallest template in the studio by clicking through the add-in's real
// dialogs, typing no stored form and no action: a title, an OPEN over a folder (its argument
// typed into the grid's cell), a REPEAT over the folder's files and a DISPLAY of each name; saves
// it, generates it, and finds the report's lines in the page and in the saved report.
// Screenshots of each dialog and of the report are kept as artifacts.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

const names = ["alpha.txt", "beta.txt", "gamma.txt"];

const { addCommand, treeRow } = steps;

test("a person makes a template by clicking through the dialogs and sees its report", async () => {
  const world = new StudioWorld();
  try {
    const folder = path.join(world.work, "files");
    fs.mkdirSync(folder);
    for (const name of names) fs.writeFileSync(path.join(folder, name), "x\n");
    const page = await steps.startWithPage(world);

    await page.click("#document");
    await page.keyboard.type("Files report");
    await steps.answered(page, () => page.keyboard.press("Enter"));
    assert.equal(await steps.documentText(page), "Files report\n");

    // The OPEN: a class from the schema tree, its folder typed into the argument's Value cell.
    await addCommand(page, "OPEN", "OPEN Command", () => world.screenshot("click-through-add-command"));
    assert.equal(await page.$eval(".window button[data-id='1']", (ok) => ok.disabled), true,
                 "OK waits for a class");
    await steps.clickInWindow(page, treeRow("FileSys") + "/span[contains(@class,'toggle')]");
    await steps.clickInWindow(page, treeRow("Directory"));
    assert.equal(await page.$eval(".window input[aria-label='Name:']", (name) => name.value), "FileSys_Directory");
    await steps.clickInWindow(page, "//div[contains(@class,'grid-row')][1]/span[3]");
    await page.waitForSelector(".window .cell-editor:focus");
    await page.keyboard.type(folder);
    await steps.answered(page, () => page.keyboard.press("Enter"));
    const row = await page.$eval(".window .grid-row", (line) => [...line.children].map((cell) => cell.textContent));
    assert.deepEqual([row[0], row[2]], ["Filename", folder]);
    await world.screenshot("click-through-open");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);

    // The REPEAT over the folder's contents, of the class File.
    await addCommand(page, "REPEAT", "REPEAT Command");
    const classes = await page.$$eval(".window select[aria-label='Class:'] option", (all) => all.map((o) => o.textContent));
    const file = classes.indexOf("File");
    assert.ok(file >= 0, classes.join(", "));
    await steps.answered(page, () => page.select(".window select[aria-label='Class:']", String(file)));
    assert.equal(await page.$eval(".window input[aria-label='Name:']", (name) => name.value), "File");
    await world.screenshot("click-through-repeat");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);

    // The DISPLAY of the file's name, chosen in the tree of the objects around it.
    await addCommand(page, "DISPLAY", "DISPLAY Command");
    assert.equal(await page.$eval(".window .tree-row.selected .label", (label) => label.textContent), "SimpleName");
    await world.screenshot("click-through-display");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    const marks = await page.$$eval("#document .mark", (all) => all.map((mark) => mark.textContent));
    for (const keyword of ["OPEN", "REPEAT", "DISPLAY", "ENDDISP", "ENDREP"])
      assert.ok(marks.includes(keyword), keyword + " in " + marks.join(" "));
    await world.screenshot("click-through-template");

    await steps.fileMenu(page, "Save As...");
    await page.waitForSelector(".window input");
    await page.$eval(".window input", (input) => { input.value = ""; });
    await page.type(".window input", "files.docx");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.querySelector("#notice").textContent.startsWith("Saved"));

    await steps.chooseMenuItem(page, "Generate Report");
    await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent.startsWith("filesRpt"));
    // Each repetition copies the REPEAT's paragraph, ended by the paragraph mark typed after the
    // DISPLAY: a name a line, in the page (after the mark of its link to its file) and in the
    // saved report.
    const shown = (await steps.documentText(page)).split("\n");
    assert.equal(shown[0], "Files report");
    assert.deepEqual(shown.filter((line) => line.startsWith("\u2197")), names.map((name) => "\u2197" + name));
    await world.screenshot("click-through-report");

    const report = world.run(["open", path.join(world.work, "filesRpt.docx"), "--text"]);
    assert.equal(report.status, 0, report.stderr);
    // Paragraphs that hold only commands have their lines too.
    assert.equal(report.stdout, "Files report\n\n" + names.map((name) => name + "\n").join("") + "\n\n");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
