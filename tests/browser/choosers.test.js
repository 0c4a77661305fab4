// The choosers in the page as a person meets them: the Getting Started wizard from the Kivo menu
// (a template from the shipped template folder, its copy saved through the Save As dialog, a
// first report), the template chooser of a remote report started from its wizard's document by
// File > New (hiding a template and showing it again), and the Browse of an OPEN command's file argument through the browser of the
// folders below the studio's folder, which refuses to go above it.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

// A folder of notes below the work folder, an empty one for reports, and a link that leads out
// of the work folder, which no chooser lists.
function makeFolders(world) {
  const notes = path.join(world.work, "notes");
  fs.mkdirSync(path.join(notes, "old"), { recursive: true });
  for (const name of ["car.txt", "ideas.md"]) fs.writeFileSync(path.join(notes, name), name + "\n");
  fs.mkdirSync(path.join(world.work, "reports"));
  fs.symlinkSync(world.base, path.join(world.work, "out"));
  return notes;
}

async function listRows(page) {
  return page.$$eval("#modals .backdrop:not(.under) .list-row", (all) => all.map((row) => row.textContent));
}

// The document's paragraphs as a reader sees them, without the marks of the links a report keeps.
async function readerText(page) {
  return page.$$eval("#document p", (all) => all.map((paragraph) => [...paragraph.childNodes]
    .filter((node) => !(node.classList && node.classList.contains("mark")))
    .map((node) => node.textContent).join("")).join("\n"));
}

async function activeTab(page) {
  return page.$eval("#documents button.active", (tab) => tab.textContent);
}

test("Getting Started: a shipped template, its copy saved through Save As, a first report", async () => {
  const world = new StudioWorld();
  try {
    const notes = makeFolders(world);
    fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "examples", "templates", "projects.docx"),
                    path.join(world.work, "draft.docx"));
    fs.writeFileSync(path.join(world.work, "todo.txt"), "todo\n");
    const page = await steps.startWithPage(world);
    await steps.chooseMenuItem(page, "Getting Started...");
    await steps.dialogShown(page, "Getting Started: Welcome");
    await steps.clickInWindow(page, "//button[text()='Next >']");

    // The installation's template folder, one level of subfolders deep.
    await steps.dialogShown(page, "Getting Started: Choose a Template");
    assert.deepEqual(await listRows(page), ["FileSys/folder.docx"]);
    await steps.clickInWindow(page, "//div[contains(@class,'list-row')][text()='FileSys/folder.docx']");
    await world.screenshot("getting-started-templates");
    await steps.clickInWindow(page, "//button[text()='Next >']");

    // The template is open read-only; its copy goes where the Save As dialog says.
    await steps.dialogShown(page, "Getting Started: Save a Copy");
    assert.equal(await page.$eval(".window input.edit", (edit) => edit.value), "temp/folder.docx");
    // The Save As dialog starts where the proposal lies, in the own Kivo folder; the person goes
    // to the studio's folder.
    await steps.clickInWindow(page, "//button[text()='Browse...']");
    await steps.chooserShows(page, fs.realpathSync(world.environment.USER_DATA) + "/temp");
    await (await steps.inWindow(page, "//button[text()='Studio folder']")).click();
    await steps.chooserShows(page, "");
    assert.deepEqual(await steps.chooserPlaces(page), ["folder notes", "folder reports", "file draft.docx"]);
    assert.equal(await page.$eval(".window.chooser input[name='name']", (name) => name.value), "folder.docx");
    // The dialog's other filter lists every file.
    await page.select(".window.chooser select[name='filter']", "1");
    await steps.chooserShows(page, "");
    assert.deepEqual(await steps.chooserPlaces(page),
                     ["folder notes", "folder reports", "file draft.docx", "file todo.txt"]);
    await steps.openPlace(page, "reports");
    await steps.chooserShows(page, "reports");
    await steps.typeInChooser(page, "first");
    await world.screenshot("save-as-chooser");
    await steps.clickInWindow(page, "//button[text()='Save']");
    await steps.dialogShown(page, "Getting Started: Your First Report");
    assert.ok(fs.existsSync(path.join(world.work, "reports", "first.docx")));

    // The OPEN left empty asks for its folder when the report is made.
    await steps.clickInWindow(page, "//button[text()='Finish']");
    await steps.dialogShown(page, "OPEN Folder: FileSys Directory");
    await steps.clickInWindow(page, "//div[contains(@class,'grid-row')][span[text()='Filename']]/span[3]");
    const value = await steps.inWindow(page, "//input[contains(@class,'cell-editor')]");
    await value.type(notes);
    await steps.answered(page, () => page.keyboard.press("Enter"));
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.answerBoxesUntilIdle(page, ["No", "OK"]);

    assert.equal(await activeTab(page), "firstRpt.docx");
    const text = await readerText(page);
    for (const line of ["The folder notes holds these files:", "File car.txt.", "File ideas.md.",
                        "Folder old.", "End of the list."])
      assert.ok(text.includes(line), line + " in\n" + text);
    assert.ok(fs.existsSync(path.join(world.work, "reports", "firstRpt.docx")));

    // File > Open goes through the same browser, with Word's documents listed.
    await steps.fileMenu(page, "Open...");
    await steps.chooserShows(page, "");
    assert.deepEqual(await steps.chooserPlaces(page), ["folder notes", "folder reports", "file draft.docx"]);
    await steps.answered(page, () => steps.openPlace(page, "draft.docx"));
    assert.equal(await activeTab(page), "draft.docx");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("a remote report: File > New on its wizard's document, a template from the chooser, the report", async () => {
  const world = new StudioWorld();
  try {
    const notes = makeFolders(world);
    // What the repository's program leaves for the wizard: the object to report on.
    world.writeRegistryText("HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane Software\\KivoWord", "LOCATOR",
                            "FileSys:Directory:Filename=" + notes);
    fs.appendFileSync(path.join(world.home, "kivo.ini"), "GeneratedRptDir=" + path.join(world.work, "reports") + "\n");
    const page = await steps.startWithPage(world);

    await steps.fileMenu(page, "New...");
    await steps.clickInWindow(page, "//ul[contains(@class,'choices')]/li[text()='kivo remote report.wiz']");
    await steps.dialogShown(page, "Templates for FileSys");
    const rows = () => page.$$eval("#modals .backdrop:not(.under) .grid-row",
                                   (all) => all.map((row) => [...row.children].map((cell) => cell.textContent)));
    assert.deepEqual(await rows(), [["Files of a folder"]]);

    // Hidden in the hiding list, the template is not offered; shown again, it is.
    const hiding = "//div[contains(@class,'grid-row')][span[text()='Files of a folder']]/span[2]";
    await steps.clickInWindow(page, "//button[text()='Hide Templates...']");
    await steps.clickInWindow(page, hiding);
    assert.deepEqual(await rows(), [["Files of a folder", "x"]]);
    await steps.clickInWindow(page, "//button[text()='Show List']");
    assert.deepEqual(await rows(), []);
    await steps.clickInWindow(page, "//button[text()='Hide Templates...']");
    await steps.clickInWindow(page, hiding);
    assert.deepEqual(await rows(), [["Files of a folder", ""]]);
    await steps.clickInWindow(page, "//button[text()='Show List']");
    assert.deepEqual(await rows(), [["Files of a folder"]]);
    await steps.clickInWindow(page, "//div[contains(@class,'grid-row')][span[text()='Files of a folder']]/span[1]");
    await world.screenshot("template-chooser");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.answerBoxesUntilIdle(page, ["No", "OK"]);

    const report = path.join(world.work, "reports", "folderRpt.docx");
    assert.ok(fs.existsSync(report), world.err);
    assert.equal(await activeTab(page), "folderRpt.docx");
    const text = await readerText(page);
    for (const line of ["The folder notes holds these files:", "File car.txt.", "Folder old."])
      assert.ok(text.includes(line), line + " in\n" + text);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("an OPEN's Browse goes through the folders below the studio's folder, never above", async () => {
  const world = new StudioWorld();
  try {
    const notes = makeFolders(world);
    const page = await steps.startWithPage(world);
    await steps.openCommandOfClass(page, "FileSys", "File");
    const browse = "//div[contains(@class,'grid-row')][span[text()='Filename']]/span[text()='Browse ...']";
    // Escape cancels the file dialog and leaves the argument as it was.
    await steps.clickInWindow(page, browse);
    await steps.chooserShows(page, "");
    await steps.answered(page, () => page.keyboard.press("Escape"));
    await steps.dialogShown(page, "OPEN Command");
    await steps.clickInWindow(page, browse);

    // The file dialog starts in the studio's folder, with the argument's filter.
    await steps.chooserShows(page, "");
    assert.deepEqual(await steps.chooserPlaces(page), ["folder notes", "folder reports"]);
    assert.deepEqual(await page.$$eval(".window.chooser select[name='filter'] option", (all) => all.map((o) => o.textContent)),
                     ["FileSys Files (*.*)", "All Files (*.*)"]);
    assert.equal(await page.$eval(".window.chooser button.up", (up) => up.disabled), true);

    // Above the studio's folder: the studio refuses to list it, and to take it as the answer.
    await steps.typeInChooser(page, "../");
    await page.keyboard.press("Enter");
    await steps.chooserShows(page, "refused");
    assert.equal(await page.$eval(".window.chooser .refusal", (refusal) => refusal.textContent),
                 "Choose a place below the folder the studio was started in or in your Kivo folder.");
    await world.screenshot("folder-browser-refused");
    await steps.answered(page, () => page.evaluate(async () => {
      const { action } = await import("./studio/transport.js");
      return action('pick "../outside.txt"');
    }));
    assert.equal(await page.$eval("#notice", (notice) => notice.textContent),
                 "Choose a place below the folder the studio was started in or in your Kivo folder.");

    await steps.openPlace(page, "notes");
    await steps.chooserShows(page, "notes");
    assert.deepEqual(await steps.chooserPlaces(page), ["folder old", "file car.txt", "file ideas.md"]);
    await (await steps.inWindow(page, "//div[contains(@class,'place') and text()='car.txt']")).click();
    await world.screenshot("folder-browser");
    await steps.clickInWindow(page, "//button[text()='Open']");
    await steps.dialogShown(page, "OPEN Command");
    const cells = await page.$$eval("#modals .backdrop:not(.under) .grid-row .grid-cell", (all) => all.map((cell) => cell.textContent));
    assert.ok(cells.includes(path.join(notes, "car.txt")), cells.join(" | "));

    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    // The stored form escapes the value's characters.
    const stored = await page.$$eval("#document .mark", (marks) => marks.map((mark) => mark.title));
    const escaped = [...path.join(notes, "car.txt")].map((c) => /[A-Za-z0-9]/.test(c) ? c
      : "\\x" + c.charCodeAt(0).toString(16).toUpperCase().padStart(2, "0")).join("");
    assert.ok(stored.some((text) => text.endsWith(":FileSys:File:Filename=^S" + escaped)), stored.join("\n"));
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// The studio answers a chooser's listings on threads of its own, so a folder asked for first may
// be answered last: its answer is held here until the folder asked for after it shows.
test("a chooser shows the folder asked for last when an earlier folder's answer comes after it", async () => {
  const world = new StudioWorld();
  try {
    makeFolders(world);
    const page = await steps.startWithPage(world);
    await steps.fileMenu(page, "Open...");
    await steps.chooserShows(page, "");

    await page.setRequestInterception(true);
    const asksForNotes = (url) => url.includes("/api/folder?") && new URL(url).searchParams.get("path") === "notes";
    const held = new Promise((hold) => page.on("request", (request) => {
      if (asksForNotes(request.url())) hold(request);
      else request.continue();
    }));
    await steps.openPlace(page, "notes");
    const notesAnswer = await held;
    await (await steps.inWindow(page, "//button[text()='Studio folder']")).click();
    await steps.chooserShows(page, "");

    // Once the page has read the late answer, the chooser still shows the studio's folder.
    await page.evaluate(() => {
      const read = Response.prototype.json;
      Response.prototype.json = async function () {
        const value = await read.call(this);
        if (new URL(this.url).searchParams.get("path") === "notes") window.lateAnswerRead = true;
        return value;
      };
    });
    await notesAnswer.continue();
    await page.waitForFunction(() => window.lateAnswerRead);
    assert.equal(await page.$eval(".window.chooser", (chooser) => chooser.dataset.listing), "");
    assert.deepEqual(await steps.chooserPlaces(page), ["folder notes", "folder reports"]);
    await page.setRequestInterception(false);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
