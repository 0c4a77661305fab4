// A person edits a template in the studio's page as in a word processor: a DISPLAY added over a
// word selected with the mouse takes the word's place in its line, a click or End at the end of a
// line that ends in a field goes after the field, what is typed there shows and reaches the
// report, a REPEAT over part of a line wraps that part, the blanks it ends with left outside; the keys of a document (Shift
// with arrows, Home, End and a click to select, Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Delete and
// Backspace over a selection, Ctrl+S) do what they say; a drag that comes as the page draws a
// new view selects the words dragged over; Ctrl+Z and Ctrl+Y (and Edit > Undo, Redo) take back
// and bring again typing and a command added, across a save, and a command modified, each under
// its name; Show Commands on and off gives back the text as it was, and every save with the
// commands shown keeps their labels out of the file and leaves the document unchanged.
"use strict";

const test = require("./file_part");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");
const { zipEntries } = require("./packages");

const { textPoint, dragOver, selectedText, lineWith, editMenu } = steps;

// A step that sends what the page sends for a person's gesture, then waits for the studio.
async function gesture(page, step) {
  await step();
  await steps.settled(page);
}

async function press(page, key, times = 1) {
  for (let i = 0; i < times; i++) await gesture(page, () => page.keyboard.press(key));
}

async function chord(page, modifier, key) {
  await page.keyboard.down(modifier);
  await press(page, key);
  await page.keyboard.up(modifier);
}

test("commands over selected words stay in their line; a line's end is after the field", async () => {
  const world = new StudioWorld();
  try {
    const folder = path.join(world.work, "files");
    fs.mkdirSync(folder);
    fs.writeFileSync(path.join(folder, "a.txt"), "x\n");
    const page = await steps.startWithPage(world);

    // The OPEN of the folder, which the DISPLAYs take their values from.
    await steps.addFolderOpen(page, folder);

    await page.keyboard.type("NAME works as JOB in CITY.");
    await steps.settled(page);
    const paragraphs = (await steps.documentText(page)).split("\n").length;

    // JOB selected with the mouse, then Add Command > DISPLAY over it.
    await dragOver(page, "JOB");
    assert.equal(await selectedText(page), "JOB");
    await steps.addCommand(page, "DISPLAY", "DISPLAY Command");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    assert.equal(await lineWith(page, "NAME"), "NAME works as DISPLAY<FileSys_Directory.SimpleName>ENDDISP in CITY.");
    assert.equal((await steps.documentText(page)).split("\n").length, paragraphs, "no paragraph was added");
    await world.screenshot("display-over-selected-word");

    // "CITY." selected with a click and a Shift-click: the line then ends in the field.
    const city = await textPoint(page, "CITY.", 0);
    const end = await textPoint(page, "CITY.", 5);
    await gesture(page, () => page.mouse.click(city.x, city.y));
    await page.keyboard.down("Shift");
    await gesture(page, () => page.mouse.click(end.x, end.y));
    await page.keyboard.up("Shift");
    assert.equal(await selectedText(page), "CITY.");
    await steps.addCommand(page, "DISPLAY", "DISPLAY Command");
    await steps.clickInWindow(page, steps.treeRow("FullName"));
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    assert.equal(await lineWith(page, "NAME"),
                 "NAME works as DISPLAY<FileSys_Directory.SimpleName>ENDDISP in DISPLAY<FileSys_Directory.FullName>ENDDISP");

    // A click at the line's end (the end of the field's value) goes after the END marker: what is
    // typed there shows.
    const line = await page.evaluate(() => {
      const shown = [...document.querySelectorAll("#document p")].find((p) => p.textContent.startsWith("NAME"));
      const value = [...shown.querySelectorAll(".text")].pop().getBoundingClientRect();
      return { x: value.right - 2, y: value.top + value.height / 2 };
    });
    await gesture(page, () => page.mouse.click(line.x, line.y));
    await page.keyboard.type(" and");
    await steps.settled(page);
    // End from inside the line goes there too.
    const inside = await textPoint(page, "works", 2);
    await gesture(page, () => page.mouse.click(inside.x, inside.y));
    await press(page, "End");
    await page.keyboard.type(" more.");
    await steps.settled(page);
    assert.equal(await lineWith(page, "NAME"),
                 "NAME works as DISPLAY<FileSys_Directory.SimpleName>ENDDISP in DISPLAY<FileSys_Directory.FullName>ENDDISP and more.");
    await world.screenshot("typed-after-field");

    // A REPEAT over part of the next line wraps exactly that part, and a DISPLAY over the word
    // inside it stays in the line too.
    await press(page, "Enter");
    await page.keyboard.type("Files: FILE; end");
    await steps.settled(page);
    await dragOver(page, "FILE; ");
    await steps.addCommand(page, "REPEAT", "REPEAT Command");
    const classes = await page.$$eval(".window select[aria-label='Class:'] option", (all) => all.map((o) => o.textContent));
    await steps.answered(page, () => page.select(".window select[aria-label='Class:']", String(classes.indexOf("File"))));
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    // The blank the selection ends with stays after the region, as a smart selection leaves it.
    assert.equal(await lineWith(page, "Files:"), "Files: MASTERREPEATFILE;ENDREPENDMAST end");
    await dragOver(page, "FILE");
    await steps.addCommand(page, "DISPLAY", "DISPLAY Command");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    assert.equal(await lineWith(page, "Files:"),
                 "Files: MASTERREPEATDISPLAY<File.SimpleName>ENDDISP;ENDREPENDMAST end");

    await steps.saveNewWithKeys(page, "works.docx");
    const generated = world.run(["generate", "works.docx"]);
    assert.equal(generated.status, 0, generated.stderr);
    const report = world.run(["open", path.join(world.work, "worksRpt.docx"), "--text"]);
    // A paragraph that holds only a command has its line too.
    assert.equal(report.stdout, `\nNAME works as files in ${folder} and more.\nFiles: a.txt; end\n`);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("the keys of a document select, copy, cut, paste, delete and save", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await page.click("#document");
    await page.keyboard.type("alpha beta gamma");
    await steps.settled(page);

    // Shift with arrows selects; Ctrl+X cuts to the engine's clipboard, Ctrl+V pastes it at End.
    await press(page, "Home");
    await page.keyboard.down("Shift");
    await press(page, "ArrowRight", 6);
    await page.keyboard.up("Shift");
    assert.equal(await selectedText(page), "alpha ");
    await chord(page, "Control", "x");
    assert.equal(await steps.documentText(page), "beta gamma");
    await press(page, "End");
    await chord(page, "Control", "v");
    assert.equal(await steps.documentText(page), "beta gammaalpha ");

    // Shift+Home selects to the line's start; Ctrl+C copies it, Enter and Ctrl+V paste a copy.
    await chord(page, "Shift", "Home");
    assert.equal(await selectedText(page), "beta gammaalpha ");
    await chord(page, "Control", "c");
    await press(page, "End");
    await press(page, "Enter");
    await chord(page, "Control", "v");
    assert.equal(await steps.documentText(page), "beta gammaalpha \nbeta gammaalpha ");

    // Backspace and Delete take the selection away; Shift+End selects to the line's end.
    await page.keyboard.down("Shift");
    await press(page, "ArrowLeft", 6);
    await page.keyboard.up("Shift");
    await press(page, "Backspace");
    assert.equal(await steps.documentText(page), "beta gammaalpha \nbeta gamma");
    await press(page, "ArrowUp");
    await press(page, "Home");
    await chord(page, "Shift", "End");
    await press(page, "Delete");
    assert.equal(await steps.documentText(page), "\nbeta gamma");

    // Ctrl+S on a new document asks where; Ctrl+A then typing replaces everything, and Ctrl+S
    // saves it where it is.
    await steps.saveNewWithKeys(page, "keys.docx");
    await chord(page, "Control", "a");
    await page.keyboard.type("all new");
    await steps.settled(page);
    assert.equal(await steps.documentText(page), "all new");
    await chord(page, "Control", "s");
    await page.waitForFunction(() => !document.querySelector("#documents button.active").textContent.endsWith("*"));
    const saved = world.run(["open", path.join(world.work, "keys.docx"), "--text"]);
    assert.equal(saved.stdout, "all new\n");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("a drag as the page draws a view selects the words dragged over; the page settles once laid out", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await page.click("#document");
    await page.keyboard.type("alpha beta gamma");
    await press(page, "Enter");
    await page.keyboard.type("delta epsilon");
    await steps.settled(page);

    // Each time the page says it has settled, a point over a word is over the word (not over a
    // paragraph the browser has drawn anew and not laid out yet).
    const epsilon = await textPoint(page, "epsilon", 2);
    await page.evaluate((at) => {
      window.overWhenSettled = [];
      new MutationObserver(() => {
        if (document.body.dataset.settled !== "true") return;
        const found = document.caretPositionFromPoint(at.x, at.y).offsetNode;
        window.overWhenSettled.push(found.nodeType === Node.TEXT_NODE ? found.textContent : found.tagName);
      }).observe(document.body, { attributes: true, attributeFilter: ["data-settled"] });
    }, epsilon);
    await press(page, "Home");
    await press(page, "ArrowUp");
    const over = await page.evaluate(() => window.overWhenSettled);
    assert.ok(over.length > 0 && over.every((text) => text === "delta epsilon"), over.join(", "));

    // A drag that comes as the page draws the studio's next view, before the browser has laid
    // that view out (the words stay where they were), selects the words dragged over.
    const from = await textPoint(page, "beta", 0);
    const to = await textPoint(page, "beta", 4);
    await page.evaluate((start, end) => {
      const drawn = new MutationObserver(() => {
        drawn.disconnect();
        const mouse = (type, at, Kind = MouseEvent) =>
          document.elementFromPoint(at.x, at.y).dispatchEvent(new Kind(type, {
            bubbles: true, cancelable: true, composed: true, clientX: at.x, clientY: at.y, button: 0,
            buttons: /down|move/.test(type) ? 1 : 0 }));
        mouse("pointerdown", start, PointerEvent);
        mouse("mousedown", start);
        mouse("pointermove", end, PointerEvent);
        mouse("mousemove", end);
        mouse("pointerup", end, PointerEvent);
        mouse("mouseup", end);
        mouse("click", end);
        window.draggedAsDrawn = true;
      });
      drawn.observe(document.getElementById("document"), { childList: true });
    }, from, to);
    await press(page, "End");
    assert.ok(await page.evaluate(() => window.draggedAsDrawn));
    await steps.settled(page);
    assert.equal(await selectedText(page), "beta");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// The parts of a saved document that hold its text and its commands.
function savedParts(file) {
  const entries = zipEntries(fs.readFileSync(file));
  return { document: entries.get("word/document.xml").toString(), comments: entries.get("word/comments.xml").toString() };
}

// Ctrl+S on a document with a file: saved, and shown unchanged.
async function saveWithKeys(page) {
  await steps.answered(page, async () => {
    await page.keyboard.down("Control");
    await page.keyboard.press("s");
    await page.keyboard.up("Control");
  });
  await steps.idle(page);
  assert.match(await page.$eval("#notice", (notice) => notice.textContent), /^Saved/);
  assert.ok(!(await page.$eval("#documents button.active", (tab) => tab.textContent)).endsWith("*"));
}

// A copy of the shipped template opened in the studio, with nothing to undo, and saved at once:
// the parts as the studio writes the template as it opened.
async function openSavedTemplate(world) {
  const file = path.join(world.work, "projects.docx");
  fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "examples", "templates", "projects.docx"), file);
  const page = await steps.startWithPage(world, ["projects.docx"]);
  assert.deepEqual(await editMenu(page), ["Can't Undo (grey)", "Can't Redo (grey)"]);
  await saveWithKeys(page);
  return { page, file, original: savedParts(file) };
}

test("Ctrl+Z takes back typing over a selected template and a command added, across a save; Ctrl+Y brings them again", async () => {
  const world = new StudioWorld();
  try {
    const { page, file, original } = await openSavedTemplate(world);
    const shown = await steps.documentText(page);
    assert.ok(original.comments.includes("REPEAT"));

    // Select All and one reflexive "x" replace everything; even saved, Ctrl+Z gives it all back.
    await chord(page, "Control", "a");
    await page.keyboard.type("x");
    await steps.settled(page);
    assert.equal(await steps.documentText(page), "x");
    assert.deepEqual(await editMenu(page), ["Undo Typing", "Can't Redo (grey)"]);
    await saveWithKeys(page);
    await chord(page, "Control", "z");
    assert.equal(await steps.documentText(page), shown);
    await world.screenshot("undo-after-select-all-and-typing");
    assert.deepEqual(await editMenu(page), ["Can't Undo (grey)", "Redo Typing"]);
    await saveWithKeys(page);
    assert.deepEqual(savedParts(file), original);

    // Ctrl+Y and Shift+Ctrl+Z bring the edit again, Ctrl+Z takes it back.
    await chord(page, "Control", "y");
    assert.equal(await steps.documentText(page), "x");
    await chord(page, "Control", "z");
    await page.keyboard.down("Control");
    await chord(page, "Shift", "z");
    await page.keyboard.up("Control");
    assert.equal(await steps.documentText(page), "x");
    await chord(page, "Control", "z");
    assert.equal(await steps.documentText(page), shown);

    // A DISPLAY added over a word, taken back from the Edit menu, leaves the saved parts as they
    // were; Redo brings it again.
    await dragOver(page, "report.");
    await steps.addCommand(page, "DISPLAY", "DISPLAY Command");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    const withDisplay = await steps.documentText(page);
    assert.notEqual(withDisplay, shown);
    await steps.openMenu(page, "Edit");
    const [undo] = await page.$$("xpath/.//div[contains(@class,'menu')]//li[text()='Undo Add Command']");
    assert.ok(undo, "Edit shows no Undo Add Command");
    await steps.answered(page, () => undo.click());
    assert.equal(await steps.documentText(page), shown);
    await saveWithKeys(page);
    assert.deepEqual(savedParts(file), original);
    await chord(page, "Control", "y");
    assert.equal(await steps.documentText(page), withDisplay);

    // The DISPLAY changed through Kivo > Modify Command... at the insertion point in its field is
    // undone under that name; Redo brings the change again.
    const inField = await textPoint(page, "Dir.SimpleName", 2);
    await steps.answered(page, () => page.mouse.click(inField.x, inField.y));
    await steps.chooseMenuItem(page, "Modify Command...");
    await steps.dialogShown(page, "DISPLAY Command");
    await steps.clickInWindow(page, steps.treeRow("FullName"));
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    const modified = await steps.documentText(page);
    assert.equal(modified, withDisplay.replace("Dir.SimpleName", "Dir.FullName"));
    assert.deepEqual(await editMenu(page), ["Undo Modify Command", "Can't Redo (grey)"]);
    await steps.editStep(page, "Undo");
    assert.equal(await steps.documentText(page), withDisplay);
    assert.deepEqual(await editMenu(page), ["Undo Add Command", "Redo Modify Command"]);
    await steps.editStep(page, "Redo");
    assert.equal(await steps.documentText(page), modified);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("a save with the commands shown writes no labels and leaves the document unchanged", async () => {
  const world = new StudioWorld();
  try {
    const { page, file, original } = await openSavedTemplate(world);
    const hidden = await steps.documentText(page);

    // Showing the commands is a view: the document stays unchanged and nothing is to undo.
    await steps.chooseMenuItem(page, "Show Commands");
    const labelled = await steps.documentText(page);
    assert.notEqual(labelled, hidden);
    const tab = () => page.$eval("#documents button.active", (button) => button.textContent);
    assert.equal(await tab(), "projects.docx");
    const undoBefore = (await editMenu(page))[0];

    // Saved, the file holds no labels and the text as it was; the page still shows them,
    // unchanged.
    const textBefore = world.run(["open", file, "--text"]).stdout;
    await saveWithKeys(page);
    const saved = savedParts(file);
    assert.doesNotMatch(saved.document, /COMMENTS|\[OPEN1\]/);
    assert.equal(saved.comments, original.comments);
    assert.equal(world.run(["open", file, "--text"]).stdout, textBefore);
    assert.equal(await steps.documentText(page), labelled);
    assert.equal(await tab(), "projects.docx");
    assert.equal((await editMenu(page))[0], undoBefore, "hiding the labels for the save is no step");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("Show Commands on and off gives back the text, and each save with the commands shown writes the text as it was but what was typed", async () => {
  const world = new StudioWorld();
  try {
    const { page, file } = await openSavedTemplate(world);
    const savedText = () => world.run(["open", file, "--text"]).stdout;
    const textBefore = savedText();
    const hidden = await steps.documentText(page);

    // On and off: not a blank more.
    await steps.chooseMenuItem(page, "Show Commands");
    assert.notEqual(await steps.documentText(page), hidden);
    await steps.chooseMenuItem(page, "Show Commands");
    assert.equal(await steps.documentText(page), hidden);

    // Shown again, "x" typed and saved with Ctrl+S.
    await steps.chooseMenuItem(page, "Show Commands");
    const labelled = await steps.documentText(page);
    await page.focus("#document");
    await steps.answered(page, () => page.keyboard.type("x"));
    await saveWithKeys(page);
    assert.equal(savedText(), "x" + textBefore);

    // "y" typed, then Generate Report, whose question saves the template first: that save, too,
    // leaves the labels out, and the run has no word of labels saved.
    await steps.answered(page, () => page.keyboard.type("y"));
    await steps.chooseMenuItem(page, "Generate Report");
    await steps.answerBoxesUntilIdle(page, ["Yes", "OK"]);
    assert.equal(await page.$eval("#documents button.active", (tab) => tab.textContent), "projectsRpt.docx");
    assert.equal(savedText(), "xy" + textBefore);
    assert.doesNotMatch(savedParts(file).document, /COMMENTS/);
    const report = world.run(["open", path.join(world.work, "projectsRpt.docx"), "--text"]).stdout;
    assert.doesNotMatch(report, /\[[A-Z]+\d+\]/);
    const log = path.join(world.base, "user", "logs", "kivo.log");
    if (fs.existsSync(log)) assert.doesNotMatch(fs.readFileSync(log, "utf8"), /saved with its commands shown/);
    assert.doesNotMatch(world.err, /saved with its commands shown/);
    assert.ok(labelled.includes("OPEN"), labelled);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("Generate Report keeps the template's steps: Undo takes back what was typed, and no mark of the run comes back", async () => {
  const world = new StudioWorld();
  try {
    fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "examples", "csv-report", "people.csv"), path.join(world.work, "people.csv"));
    fs.copyFileSync(path.join(__dirname, "fixtures", "people_errors.docx"), path.join(world.work, "people.docx"));
    const page = await steps.startWithPage(world, ["people.docx"]);
    const typedOver = await steps.documentText(page);
    await page.focus("#document");
    await steps.answered(page, () => page.keyboard.type("x"));
    const typed = await steps.documentText(page);
    await saveWithKeys(page);
    await steps.chooseMenuItem(page, "Generate Report");
    await steps.answerBoxesUntilIdle(page, ["Yes", "OK"]);
    await page.waitForSelector("#document .link");

    await steps.answered(page, () => page.click("xpath/.//div[@id='documents']/button[starts-with(text(),'people.docx')]"));
    assert.deepEqual(await editMenu(page), ["Undo Typing", "Can't Redo (grey)"]);
    await steps.editStep(page, "Undo");
    assert.equal(await steps.documentText(page), typedOver);
    await steps.editStep(page, "Redo");
    assert.equal(await steps.documentText(page), typed);
    await saveWithKeys(page);
    const saved = zipEntries(fs.readFileSync(path.join(world.work, "people.docx"))).get("word/document.xml").toString();
    assert.doesNotMatch(saved, /KivoError/);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("Exit saves a template whose commands are shown without their labels, though another document is active", async () => {
  const world = new StudioWorld();
  try {
    const { page, file, original } = await openSavedTemplate(world);
    const textBefore = world.run(["open", file, "--text"]).stdout;
    await steps.chooseMenuItem(page, "Show Commands");
    await page.focus("#document");
    await steps.answered(page, () => page.keyboard.type("x"));
    await steps.fileMenu(page, "New...");
    const template = await page.waitForSelector("xpath/.//ul[contains(@class,'choices')]/li[substring(text(), string-length(text()) - 3) = '.dot']");
    await steps.answered(page, () => template.click());
    await steps.idle(page);
    assert.doesNotMatch(await page.$eval("#documents button.active", (tab) => tab.textContent), /^projects/);

    // Yes for the template, No for anything else asked about.
    await steps.fileMenu(page, "Exit");
    const asked = [];
    for (;;) {
      await page.waitForFunction(() => document.body.dataset.state === "box" || !document.getElementById("ended").hidden);
      if (await page.$eval("#ended", (ended) => !ended.hidden)) break;
      const question = await page.$eval(".window .box-text", (text) => text.textContent);
      asked.push(question);
      // Clicked at once: the last answer ends the studio, which answers nothing more.
      await page.evaluate((answer) => [...document.querySelectorAll(".window .buttons button")]
        .find((button) => button.textContent === answer).click(), question.includes("projects") ? "Yes" : "No");
      await page.waitForFunction((shown) => document.body.dataset.state !== "box" ||
                                 document.querySelector(".window .box-text").textContent !== shown, {}, question);
    }
    assert.equal(await world.exited, 0, world.err);
    assert.ok(asked.includes("Save changes to projects.docx?"), asked.join(" | "));
    const saved = savedParts(file);
    assert.deepEqual(saved.document.match(/\[[A-Z]+\d+\]/g), null, "labels saved");
    assert.equal(saved.comments, original.comments);
    assert.equal(world.run(["open", file, "--text"]).stdout, "x" + textBefore);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
