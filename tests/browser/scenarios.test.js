// Four templates made from an empty document as a new user makes them, finding everything by
// what the page shows, each ending in Generate Report and the report's text: a folder report with
// a condition and a descending sort whose line is built over selected words (DISPLAYs, a REPEAT
// over the line, a LIMIT over part of it); the same report through the Section Wizard; a report
// over a CSV file; and Getting Started. Each scenario counts the person's clicks and keys and
// prints them; screenshots of the key steps are kept as artifacts.
"use strict";

const test = require("./file_part");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

const { textPoint, selectedText, lineWith } = steps;

// Counts what the person does from here on: presses of a mouse button, keys pressed (Shift and
// Ctrl too) and the characters typed among them.
async function countGestures(page) {
  await page.evaluate(() => {
    window.gestures = { clicks: 0, keys: 0, typed: 0 };
    window.addEventListener("mousedown", (event) => { if (event.isTrusted) window.gestures.clicks++; }, true);
    window.addEventListener("keydown", (event) => {
      if (!event.isTrusted) return;
      if (event.key.length === 1 && !event.ctrlKey) window.gestures.typed++;
      else window.gestures.keys++;
    }, true);
  });
}

async function gestures(page) {
  return page.evaluate(() => window.gestures);
}

// A choice in a drop-down list of the top window: a click to open it, one on the entry.
async function chooseInList(page, label, entry) {
  const options = await page.$$eval(`.window select[aria-label='${label}'] option`, (all) => all.map((o) => o.textContent));
  assert.ok(options.includes(entry), `${label} offers ${options.join(", ")}`);
  await page.evaluate(() => { window.gestures.clicks += 2; });
  await steps.answered(page, () => page.select(`.window select[aria-label='${label}']`, String(options.indexOf(entry))));
}

// The text a person selects by dragging the mouse over it, as the page shows it selected.
async function dragOver(page, text) {
  await steps.dragOver(page, text);
  assert.equal(await steps.selectedText(page), text);
}

// A whole line selected as a person does it: a click at its start, Shift+Down.
async function selectLine(page, text) {
  const start = await textPoint(page, text, 0);
  await page.mouse.click(start.x, start.y);
  await steps.settled(page);
  await page.keyboard.down("Shift");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.up("Shift");
  await steps.settled(page);
}

async function typeLines(page, ...lines) {
  for (const [index, line] of lines.entries()) {
    if (index > 0) await steps.answered(page, () => page.keyboard.press("Enter"));
    await page.keyboard.type(line);
    await steps.settled(page);
  }
}

// A cell of the top window's grid (by its control id), clicked: row and column from 1.
async function clickCell(page, grid, row, column) {
  await steps.clickInWindow(page, `//div[@data-id='${grid}']//div[contains(@class,'grid-row')][${row}]/span[${column}]`);
}

// A row of the tree or list a grid's cell editor shows.
async function clickCellChoice(page, grid, kind, text) {
  await steps.clickInWindow(page, `//div[@data-id='${grid}']//div[contains(@class,'${kind}')][span[text()='${text}'] or text()='${text}']`);
}

// A condition row of a REPEAT's or LIMIT's grid: an attribute of the object itself, an operator
// and a typed value.
async function addCondition(page, row, attribute, operator, value) {
  const conditions = 1666;
  await clickCell(page, conditions, row, 1);
  await steps.clickInWindow(page, `//div[@data-id='${conditions}']//div[contains(@class,'tree-row')][span[text()='Self']]/span[contains(@class,'toggle')]`);
  await clickCellChoice(page, conditions, "tree-row", attribute);
  // "=" stands there already.
  if (operator !== "=") {
    await clickCell(page, conditions, row, 2);
    await clickCellChoice(page, conditions, "list-row", operator);
  }
  await clickCell(page, conditions, row, 3);
  await clickCellChoice(page, conditions, "tree-row", "Literal");
  await page.waitForSelector(`.window [data-id='${conditions}'] input.cell-editor`);
  await page.keyboard.type(value);
  await steps.answered(page, () => page.keyboard.press("Enter"));
}

// The REPEAT dialog's sort grid: its first row sorts by the attribute, descending.
async function sortDescendingBy(page, attribute) {
  const sortOrder = 1669;
  await clickCell(page, sortOrder, 1, 1);
  await clickCellChoice(page, sortOrder, "tree-row", attribute);
  await clickCell(page, sortOrder, 1, 3);
}

// Add Command > LIMIT over the words dragged over, kept where the attribute equals the value; a
// LIMIT's name is the person's to give. `beforeOk` may take a screenshot of the filled dialog.
async function limitOver(page, words, attribute, value, name, beforeOk) {
  await dragOver(page, words);
  await steps.addCommand(page, "LIMIT", "LIMIT Command");
  const ticked = await page.$eval(".window [data-id='1657'] input", (box) => box.checked);
  if (!ticked) await steps.clickInWindow(page, "//label[span[text()='Conditions']]");
  await addCondition(page, 1, attribute, "=", value);
  await page.click(".window input[aria-label='Name:']");
  await page.keyboard.type(name);
  if (beforeOk) await beforeOk();
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.idle(page);
}

// Add Command > OPEN of a FileSys class, its file or folder chosen through Browse among the
// studio folder's places.
async function addOpen(page, className, place) {
  await steps.addCommand(page, "OPEN", "OPEN Command");
  await steps.clickInWindow(page, steps.treeRow("FileSys") + "/span[contains(@class,'toggle')]");
  await steps.clickInWindow(page, steps.treeRow(className));
  await steps.clickInWindow(page, "//div[contains(@class,'grid-row')][span[text()='Filename']]/span[text()='Browse ...']");
  await steps.chooserShows(page, "");
  await (await steps.inWindow(page, `//div[contains(@class,'place') and text()='${place}']`)).click();
  await steps.clickInWindow(page, `//button[text()='${className === "Directory" ? "OK" : "Open"}']`);
  await steps.dialogShown(page, "OPEN Command");
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.idle(page);
}

// Add Command > DISPLAY over the selected word, of the attribute chosen in its tree.
async function displayOver(page, word, attribute) {
  await dragOver(page, word);
  await steps.addCommand(page, "DISPLAY", "DISPLAY Command");
  if (attribute) await steps.clickInWindow(page, steps.treeRow(attribute));
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.idle(page);
}

// Kivo > Generate Report, every question answered; waits for the report's tab.
async function generate(page, report) {
  await steps.chooseMenuItem(page, "Generate Report");
  await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
  await page.waitForFunction((name) => document.querySelector("#documents button.active").textContent.startsWith(name),
                             {}, report);
}

function reportText(world, file) {
  const report = world.run(["open", file, "--text"]);
  assert.equal(report.status, 0, report.stderr);
  return report.stdout;
}

function say(scenario, counted) {
  console.log(`${scenario}: ${counted.clicks} clicks, ${counted.keys} keys, ${counted.typed} characters typed`);
}

// The folder both folder reports are made over: three files to list, a log to leave out and a
// subfolder that is no file.
function makeFilesFolder(world) {
  const folder = path.join(world.work, "files");
  fs.mkdirSync(path.join(folder, "sub"), { recursive: true });
  for (const name of ["alpha.txt", "beta.md", "gamma.txt", "old.log"]) fs.writeFileSync(path.join(folder, name), "x\n");
}

// Runs a scenario in a world of its own; a failing step leaves a screenshot of the page.
function scenario(name, shot, body) {
  test(name, async () => {
    const world = new StudioWorld();
    try {
      await body(world);
    } catch (error) {
      if (world.page) await world.screenshot(shot + "-failed");
      // A failed wait has told the page's state already; an assertion tells it here.
      if (!error.message.includes("--- waited at:")) error.message += "\n" + await world.describe();
      throw error;
    } finally {
      assert.equal(await world.finish(), 0, world.err);
    }
  });
}

scenario("a folder report with a condition and a descending sort, built over selected words", "scenario-folder", async (world) => {
  makeFilesFolder(world);
  const page = await steps.startWithPage(world);
  await countGestures(page);
  await page.click("#document");

  await addOpen(page, "Directory", "files");
  await typeLines(page, "Files, last first:", "NAME is a EXT file, a note.", "End.");
  const typed = (await steps.documentText(page)).split("\n");

  // The REPEAT over the whole middle line: the files but the log, by name, descending.
  await selectLine(page, "NAME");
  assert.equal(await selectedText(page), "NAME is a EXT file, a note.");
  await steps.addCommand(page, "REPEAT", "REPEAT Command");
  await chooseInList(page, "Class:", "File");
  await steps.clickInWindow(page, "//label[span[text()='Conditions, sort order, recursion']]");
  await addCondition(page, 1, "Extension", "!=", "log");
  await sortDescendingBy(page, "SimpleName");
  await world.screenshot("scenario-folder-repeat");
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.idle(page);

  // The words of the line become its values, each in its place.
  await displayOver(page, "NAME", null);
  await world.screenshot("scenario-folder-display-over-word");
  await displayOver(page, "EXT", "Extension");
  assert.equal(await lineWith(page, "is a"),
               "MASTERREPEATDISPLAY<File.SimpleName>ENDDISP is a DISPLAY<File.Extension>ENDDISP file, a note.");

  // ", a note" only for text files: a LIMIT over exactly those words.
  await limitOver(page, ", a note", "Extension", "txt", "Note", () => world.screenshot("scenario-folder-limit"));
  assert.equal(await lineWith(page, "is a"),
               "MASTERREPEATDISPLAY<File.SimpleName>ENDDISP is a DISPLAY<File.Extension>ENDDISP file" +
               "LIMIT, a noteENDLIM.");
  // No paragraph was added but the line of the REPEAT's end.
  const template = (await steps.documentText(page)).split("\n");
  assert.equal(template.length, typed.length + 1, template.join("\n"));
  await world.screenshot("scenario-folder-template");

  await steps.saveNewWithKeys(page, "folder.docx");
  await generate(page, "folderRpt");
  await world.screenshot("scenario-folder-report");
  const counted = await gestures(page);
  say("folder report", counted);
  // The paragraphs that hold only commands have their lines too.
  assert.equal(reportText(world, path.join(world.work, "folderRpt.docx")),
               "\nFiles, last first:\ngamma.txt is a txt file, a note.\nbeta.md is a md file.\n" +
               "alpha.txt is a txt file, a note.\n\nEnd.\n");
});

scenario("a report over a CSV file, its line built over selected words", "scenario-csv", async (world) => {
  fs.writeFileSync(path.join(world.work, "people.csv"),
                   "#FIELD_DELIMITER ,\nP1, Ann Archer, Leeds, Engineer\nP2, Bob Brown, York, Carpenter\n" +
                   "P3, Cleo Clark, Leeds, Teacher\n");
  const page = await steps.startWithPage(world);
  await countGestures(page);
  await page.click("#document");

  await addOpen(page, "File", "people.csv");
  await typeLines(page, "The people, last name first:", "NAME, JOB in CITY, one of ours.", "End of the list.");
  const typed = (await steps.documentText(page)).split("\n");

  // The REPEAT over the line: the file's records, by their second field, descending.
  await selectLine(page, "NAME");
  await steps.addCommand(page, "REPEAT", "REPEAT Command");
  // The file's one list, Records of FileRecord, stands chosen.
  assert.equal(await page.$eval(".window select[aria-label='Class:']", (list) => list.selectedOptions[0].textContent), "FileRecord");
  await steps.clickInWindow(page, "//label[span[text()='Conditions, sort order, recursion']]");
  await sortDescendingBy(page, "Field02");
  await world.screenshot("scenario-csv-repeat");
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.idle(page);

  await displayOver(page, "NAME", "Field02");
  await displayOver(page, "JOB", "Field04");
  await displayOver(page, "CITY", "Field03");
  await limitOver(page, ", one of ours", "Field03", "Leeds", "Local");
  assert.equal(await lineWith(page, "in DISPLAY"),
               "MASTERREPEATDISPLAY<FileRecord.Field02>ENDDISP, DISPLAY<FileRecord.Field04>ENDDISP in " +
               "DISPLAY<FileRecord.Field03>ENDDISPLIMIT, one of oursENDLIM.");
  assert.equal((await steps.documentText(page)).split("\n").length, typed.length + 1);
  await world.screenshot("scenario-csv-template");

  await steps.saveNewWithKeys(page, "people.docx");
  await generate(page, "peopleRpt");
  await world.screenshot("scenario-csv-report");
  say("CSV report", await gestures(page));
  assert.equal(reportText(world, path.join(world.work, "peopleRpt.docx")),
               "\nThe people, last name first:\nCleo Clark, Teacher in Leeds, one of ours.\n" +
               "Bob Brown, Carpenter in York.\nAnn Archer, Engineer in Leeds, one of ours.\n\nEnd of the list.\n");
});

scenario("Getting Started: a shipped template copied and generated over a folder", "scenario-getting-started", async (world) => {
  const notes = path.join(world.work, "notes");
  fs.mkdirSync(path.join(notes, "old"), { recursive: true });
  for (const name of ["car.txt", "ideas.md"]) fs.writeFileSync(path.join(notes, name), name + "\n");
  const page = await steps.startWithPage(world);
  await countGestures(page);

  await steps.gettingStartedWithFolderTemplate(page);
  // The proposed copy in the person's own Kivo folder is taken as it stands.
  await world.screenshot("scenario-getting-started-copy");
  await steps.clickInWindow(page, "//button[text()='Next >']");
  await steps.dialogShown(page, "Getting Started: Your First Report");
  await steps.clickInWindow(page, "//button[text()='Finish']");

  // The OPEN asks for its folder: Browse, the studio's folder, notes.
  await steps.dialogShown(page, "OPEN Folder: FileSys Directory");
  await steps.clickInWindow(page, "//div[contains(@class,'grid-row')][span[text()='Filename']]/span[text()='Browse ...']");
  await (await steps.inWindow(page, "//button[text()='Studio folder']")).click();
  await steps.chooserShows(page, "");
  await (await steps.inWindow(page, "//div[contains(@class,'place') and text()='notes']")).click();
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.dialogShown(page, "OPEN Folder: FileSys Directory");
  await world.screenshot("scenario-getting-started-prompt");
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
  await page.waitForFunction(() => document.querySelector("#documents button.active").textContent === "folderRpt.docx");
  await world.screenshot("scenario-getting-started-report");
  say("Getting Started", await gestures(page));
  const own = fs.realpathSync(world.environment.USER_DATA);
  assert.equal(reportText(world, path.join(own, "temp", "folderRpt.docx")),
               "Files of a folder\nThe folder notes holds these files:\nFile car.txt.\nFile ideas.md.\nIts folders:\n" +
               "Folder old.\nEnd of the list.\n");
});

// The Section Wizard's rows by what they show.
function wizardRow(kind, text) {
  return `//div[contains(@class,'${kind}')][.//text()[normalize-space()='${text}']]`;
}

scenario("the folder report through the Section Wizard", "scenario-wizard", async (world) => {
  makeFilesFolder(world);
  const page = await steps.startWithPage(world);
  await page.setViewport({ width: 1280, height: 800 });
  await countGestures(page);
  await page.click("#document");
  await page.keyboard.type("Files, last first:");
  await steps.answered(page, () => page.keyboard.press("Enter"));

  await steps.chooseMenuItem(page, "Section Wizard...");
  await page.waitForSelector("#frames .frame-window");
  await steps.settled(page);
  // The OPEN from the list of sources, its folder browsed in its prompt.
  await steps.clickInFrame(page, wizardRow("grid-row", "FileSys Directory") + "/span[1]");
  await page.waitForSelector("#modals .backdrop .window");
  await steps.clickInWindow(page, "//div[contains(@class,'grid-row')][span[text()='Filename']]/span[text()='Browse ...']");
  await steps.chooserShows(page, "");
  await (await steps.inWindow(page, "//div[contains(@class,'place') and text()='files']")).click();
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.idle(page);
  // The REPEAT over the folder's files; a double-click on each attribute writes its DISPLAY.
  await steps.clickInFrame(page, wizardRow("grid-row", "Contents") + "/span[1]");
  await steps.dialogShown(page, "Choose a Class");
  await steps.clickInWindow(page, wizardRow("list-row", "File"));
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.idle(page);
  for (const attribute of ["SimpleName", "Extension"]) {
    // Found once the page has settled, inside the step, and again if a redraw replaced the row.
    await steps.answered(page, () =>
      steps.clickFound(() => steps.inFrame(page, wizardRow("grid-row", attribute) + "/span[1]"),
                       { count: 2 }));
    await steps.settled(page);
  }
  await world.screenshot("scenario-wizard-displays");
  // One command for each double-click, on the line the wizard gives it.
  assert.deepEqual((await steps.documentText(page)).split("\n").slice(1, 5),
                   ["OPEN", "MASTERREPEATFile SimpleName: DISPLAY<File.SimpleName>ENDDISP ",
                    "Extension: DISPLAY<File.Extension>ENDDISP ", "ENDREPENDMAST"]);

  // The REPEAT changed for its condition and its descending sort: its row, then Modify.
  const [repeat] = await page.$$("xpath/.//section[contains(@class,'frame-window')]//div[contains(@class,'tree-row')][starts-with(@data-text,'REPEAT')]");
  assert.ok(repeat, "the wizard's tree shows the REPEAT");
  await steps.answered(page, () => repeat.click());
  await steps.frameMenu(page, "Command", "Modify...");
  await steps.dialogShown(page, "REPEAT Command");
  await steps.clickInWindow(page, "//label[span[text()='Conditions, sort order, recursion']]");
  await addCondition(page, 1, "Extension", "!=", "log");
  await sortDescendingBy(page, "SimpleName");
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.idle(page);
  await world.screenshot("scenario-wizard-template");
  await steps.clickInFrame(page, "//button[@aria-label='Close']");
  await steps.idle(page);

  await steps.saveNewWithKeys(page, "wizard.docx");
  await generate(page, "wizardRpt");
  await world.screenshot("scenario-wizard-report");
  say("Section Wizard", await gestures(page));
  // The wizard's own words name each value; a row's two lines per file, the log left out, the
  // names descending.
  assert.equal(reportText(world, path.join(world.work, "wizardRpt.docx")),
               "Files, last first:\n\nFile SimpleName: gamma.txt \nExtension: txt \nFile SimpleName: beta.md \n" +
               "Extension: md \nFile SimpleName: alpha.txt \nExtension: txt \n\n\n");
});
