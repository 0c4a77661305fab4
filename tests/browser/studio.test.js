// A person in the studio, in Chromium: writes in a new document, opens the "&Kivo" menu and its
// dialogs, saves; generates a template and finds the report in the page and on disk, and, over
// that report open with changes, is asked about them first; follows a failing template's log
// line to its error. Screenshots are kept as artifacts.
"use strict";

const test = require("./file_part");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const { idle, answered, documentText, openMenu, chooseMenuItem, fileMenu, answerBoxesUntilIdle } = require("./page_steps");

const source = process.env.KIVO_SOURCE_DIR;

// The studio started on a copy of the document in its folder, its page loaded and waiting.
async function openCopy(world, original, name) {
  fs.copyFileSync(original, path.join(world.work, name));
  await world.start([name]);
  const page = await world.launchBrowser();
  await page.goto(world.address);
  await page.waitForSelector("#document p");
  await idle(page);
  return page;
}

test("a person writes, uses the menu and its dialog, and saves", async () => {
  const world = new StudioWorld();
  try {
    await world.start();
    const page = await world.launchBrowser();
    await page.goto(world.address);
    await page.waitForSelector("#document p");
    await idle(page);

    await page.click("#document");
    await page.keyboard.type("Files report");
    await page.keyboard.press("Enter");
    await page.keyboard.type("Listed here");
    await page.waitForFunction(() => document.querySelector("#document").innerText.includes("Listed here"));
    assert.match(await documentText(page), /^Files report\nListed here/);
    // The arrow keys and a click place the insertion point where the engine has it.
    await page.keyboard.press("Home");
    await page.keyboard.press("Backspace");
    await page.waitForFunction(() => document.querySelector("#document p").textContent === "Files reportListed here");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.querySelectorAll("#document p").length === 2);
    assert.equal(await documentText(page), "Files report\nListed here");

    // The add-in's menu with its items greyed as its update pass says.
    await openMenu(page, "Kivo");
    const items = await page.$$eval(".menu.open li", (all) =>
      all.map((li) => ({ text: li.textContent, disabled: li.classList.contains("disabled") })));
    assert.ok(items.some((item) => item.text === "Add Command..." && !item.disabled));
    assert.ok(items.some((item) => item.text.startsWith("Help Topics \u25b8 Introduction")));
    await world.screenshot("menu");

    // Add Command opens its dialog as a modal window over the page; Escape cancels it.
    const [add] = await page.$$("xpath/.//li[text()='Add Command...']");
    await add.click();
    await page.waitForFunction(() => document.body.dataset.state === "dialog");
    const caption = await page.$eval(".window h2", (title) => title.textContent);
    assert.ok(caption.length > 0);
    await world.screenshot("add-command");
    await page.keyboard.press("Escape");
    await idle(page);

    // Save As names a file below the start folder; the tab loses its mark of changes.
    await fileMenu(page, "Save As...");
    await page.waitForSelector(".window input");
    await page.$eval(".window input", (input) => { input.value = ""; });
    await page.type(".window input", "Files.docx");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.querySelector("#notice").textContent.startsWith("Saved"));
    assert.ok(fs.existsSync(path.join(world.work, "Files.docx")));
    assert.equal(await page.$eval("#documents button.active", (tab) => tab.textContent), "Files.docx");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("generating shows the report in the page and keeps it on disk", async () => {
  const world = new StudioWorld();
  try {
    const page = await openCopy(world, path.join(source, "examples", "templates", "projects.docx"),
                                "projects.docx");
    // The template's commands are marks with their keywords, their stored forms on hover.
    const marks = await page.$$eval("#document .mark", (all) => all.map((mark) => [mark.textContent, mark.title]));
    assert.ok(marks.some(([keyword, stored]) => keyword === "OPEN" && stored.length > 0));
    assert.ok(marks.some(([keyword]) => keyword === "REPEAT"));
    assert.ok(await page.$("#document .region"));

    await chooseMenuItem(page, "Generate Report");
    await answerBoxesUntilIdle(page, ["No", "OK"]);
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent.startsWith("projectsRpt"));
    const text = await documentText(page);
    for (const line of ["Projects report", "Entry notes.", "Entry plan.txt.", "Entry team.csv.", "End of the report."])
      assert.ok(text.includes(line), line);
    assert.ok(fs.existsSync(path.join(world.work, "projectsRpt.docx")));
    // The report's links to its objects are link marks, the object's text on hover: no REPEAT
    // marks, no shaded regions.
    assert.deepEqual(await page.$$eval("#document .mark", (all) => all.map((mark) => mark.textContent)), ["OPEN"]);
    assert.equal(await page.$$eval("#document .region", (all) => all.length), 0);
    const objects = await page.$$eval("#document .object-link", (all) => all.map((link) => link.dataset.object));
    const examples = path.join(source, "examples", "data", "projects");
    assert.deepEqual(objects, [`FileSys:Directory:Filename=${examples}/notes`,
                               `FileSys:File:Filename=${examples}/plan.txt`,
                               `FileSys:File:Filename=${examples}/team.csv`]);
    await world.screenshot("report");
    await page.hover("#document p:nth-child(4) .object-link");
    await world.screenshot("report-link-marks");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// Generate Report again while the report is open with changes not saved: the question says
// those changes will be lost; No leaves the open report as it is and its file as it was, and the
// template as it was before the run, Yes replaces both with the new report.
test("generating over a report open with unsaved changes asks about those changes first", async () => {
  const world = new StudioWorld();
  try {
    const page = await openCopy(world, path.join(source, "examples", "templates", "projects.docx"),
                                "projects.docx");
    await chooseMenuItem(page, "Generate Report");
    await answerBoxesUntilIdle(page, ["No", "OK"]);
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent === "projectsRpt.docx");
    const report = path.join(world.work, "projectsRpt.docx");
    const before = fs.readFileSync(report);
    await page.click("#document");
    await page.keyboard.press("Home");
    await page.keyboard.type("Edited ");
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent === "projectsRpt.docx *");
    const tabs = () => page.$$eval("#documents button", (all) => all.map((tab) => tab.textContent));
    // A tab is looked for when it is clicked: the studio's answer to the step before may draw the
    // tabs anew.
    const clickTab = (wanted) => answered(page, () => page.evaluate((prefix) =>
      [...document.querySelectorAll("#documents button")]
        .find((tab) => tab.textContent.startsWith(prefix)).click(), wanted));
    const generateFromTemplate = async () => {
      await clickTab("projects.docx");
      await chooseMenuItem(page, "Generate Report");
      await page.waitForFunction(() => document.body.dataset.state === "box");
      return page.$eval(".window .box-text", (text) => text.textContent);
    };
    const pressInBox = (name) => answered(page, () => page.evaluate((wanted) =>
      [...document.querySelectorAll("#modals .backdrop:not(.under) .window .buttons button")]
        .find((button) => button.textContent === wanted).click(), name));

    assert.match(await generateFromTemplate(),
                 /^The document .*\/projectsRpt\.docx is open with changes that were not saved, and generating the report replaces it: those changes will be lost\./);
    await world.screenshot("generate-over-changed-report");
    const templateBefore = fs.readFileSync(path.join(world.work, "projects.docx"));
    await pressInBox("No");
    await answerBoxesUntilIdle(page, ["No", "OK"]);
    // The run stopped before the report gives the template back as its file holds it, unmarked;
    // the report keeps its mark of changes.
    assert.deepEqual((await tabs()).sort(), ["projects.docx", "projectsRpt.docx *"]);
    assert.ok(fs.readFileSync(report).equals(before), "the report's file changed");
    assert.ok(fs.readFileSync(path.join(world.work, "projects.docx")).equals(templateBefore),
              "the template's file changed");
    await clickTab("projectsRpt.docx *");
    assert.match(await documentText(page), /Edited /);

    // The template has nothing to save: the report's question comes first.
    assert.match(await generateFromTemplate(), /open with changes/);
    await pressInBox("Yes");
    await answerBoxesUntilIdle(page, ["No", "OK"]);
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent === "projectsRpt.docx");
    assert.doesNotMatch(await documentText(page), /Edited/);
    assert.deepEqual((await tabs()).sort(), ["projects.docx", "projectsRpt.docx"]);
    assert.equal(world.run(["open", report, "--text"]).stdout.includes("Edited"), false);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("a failing template's log links to the error in the template", async () => {
  const world = new StudioWorld();
  try {
    const page = await openCopy(world, path.join(source, "tests", "host", "app", "fixtures",
                                                 "broken_command.docx"), "broken.docx");
    await chooseMenuItem(page, "Generate Report");
    await answerBoxesUntilIdle(page, ["Yes", "OK"]);
    await page.waitForSelector("#document .link");
    assert.notEqual(await page.$eval("#documents button.active", (tab) => tab.textContent), "broken.docx");
    await page.click("#document .link");
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent.startsWith("broken.docx"));
    // The insertion point stands at the error's place: in the paragraph of the faulty REPEAT.
    await page.waitForFunction(() => {
      const at = document.querySelector("#document .caret");
      return at && at.closest("p").querySelector('.mark[title="R:this is no command"]');
    });
    await world.screenshot("log-link");

    // Closed, the template is opened again by the link, the insertion point at the line's own
    // position: a template's error bookmarks are not saved with it.
    await answered(page, () => fileMenu(page, "Close"));
    await answerBoxesUntilIdle(page, ["No"]);
    await page.waitForFunction(() => ![...document.querySelectorAll("#documents button")].some((tab) => tab.textContent.startsWith("broken.docx")));
    await answered(page, () => page.click("#document .link"));
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent.startsWith("broken.docx"));
    await page.waitForFunction(() => {
      const at = document.querySelector("#document .caret");
      return at && !document.querySelector("#document .chosen") &&
        at.closest("p").querySelector('.mark[title="R:this is no command"]');
    });
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("a log line about a place the run copied into the report shows the template with the place selected", async () => {
  const world = new StudioWorld();
  try {
    fs.copyFileSync(path.join(source, "examples", "csv-report", "people.csv"), path.join(world.work, "people.csv"));
    const page = await openCopy(world, path.join(__dirname, "fixtures", "people_display_without_format.docx"),
                                "people.docx");
    await page.setViewport({ width: 1280, height: 800 });
    await chooseMenuItem(page, "Generate Report");
    await answerBoxesUntilIdle(page, ["Yes", "OK"]);
    await page.waitForSelector("#document .link");
    assert.ok(!(await page.$eval("#documents button.active", (tab) => tab.textContent)).startsWith("people"));
    // The line links to the report's copy of the place, which any program finds; the studio
    // shows the template, the insertion point where the DISPLAY is.
    const link = await page.$eval("#document .link", (shown) => JSON.parse(shown.dataset.link));
    assert.equal(link.address, path.join(world.work, "peopleRpt.docx"));
    await answered(page, () => page.click("#document .link"));
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent.startsWith("people.docx"));
    assert.equal(await page.$$eval("#document .chosen", (all) => all.length), 0);
    assert.ok(await page.$('#document p:has(.caret) .mark[title="F:Person:FileSys:FileRecord::Field02"]'));
    await world.screenshot("log-link-template");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("a name no file has yet starts a new document saved under it; other commands still refuse it", async () => {
  const world = new StudioWorld();
  try {
    const page = await world.startWithPage(["Plan.docx"]);
    assert.ok(fs.existsSync(path.join(world.work, "Plan.docx")));
    assert.equal(await page.$eval("#documents button.active", (tab) => tab.textContent), "Plan.docx");
    await page.click("#document");
    await page.keyboard.type("Our plans");
    await page.waitForFunction(() => document.querySelector("#document").innerText.includes("Our plans"));
    // File > Save keeps it under that name, without asking for one.
    await fileMenu(page, "Save");
    await page.waitForFunction(() => document.querySelector("#notice").textContent.startsWith("Saved"));
    const saved = world.run(["open", "Plan.docx", "--text"]);
    assert.equal(saved.status, 0, saved.stderr);
    assert.equal(saved.stdout, "Our plans\n");

    const nowhere = world.run(["studio", path.join("no", "such.docx")]);
    assert.equal(nowhere.status, 1);
    assert.equal(nowhere.stderr, "kivo: no/such.docx: no such folder\n");
    for (const command of ["generate", "open"]) {
      const refused = world.run([command, "Missing.docx"]);
      assert.equal(refused.status, 1, command);
      assert.equal(refused.stderr, "kivo: Missing.docx: no such file\n", command);
    }
    const ran = world.run(["run", "Generate", "Missing.docx"]);
    assert.equal(ran.status, 1);
    assert.equal(ran.stderr, "kivo: Missing.docx: no such file\n");
    assert.ok(!fs.existsSync(path.join(world.work, "Missing.docx")));
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// The names the page's own scripts declare at their top level.
function pageScriptNames() {
  const folder = path.join(source, "home", "studio");
  const declared = /^(?:export )?(?:async )?(?:function\*?|const|let|var|class) (\w+)/gm;
  return fs.readdirSync(folder).filter((name) => name.endsWith(".js")).flatMap((name) =>
    [...fs.readFileSync(path.join(folder, name), "utf8").matchAll(declared)].map((found) => found[1]));
}

test("the page's scripts leave no global: none of their names, nothing more on the window", async () => {
  const world = new StudioWorld();
  try {
    const page = await world.startWithPage();
    const names = pageScriptNames();
    // Each name as the page's global scope sees it (a classic script's let and const included),
    // beside a page of the same origin that runs no script, which has the browser's own names. A
    // name that reaches only the element of that id is none of ours, nor is a frame's index.
    const kindOf = (name) => `(typeof ${name} !== "undefined" && ${name} === document.getElementById("${name}")` +
      ` ? "undefined" : typeof ${name})`;
    const seen = `({ kinds: [${names.map(kindOf).join(", ")}], own: Object.getOwnPropertyNames(window) })`;
    const blank = await world.browser.newPage();
    await blank.goto(world.origin + "/studio/none");
    const [studio, plain] = [await page.evaluate(seen), await blank.evaluate(seen)];
    await blank.close();
    assert.deepEqual(names.filter((name, index) => studio.kinds[index] !== plain.kinds[index]), []);
    // The driver's bindings for its queries by accessible name are none of ours either.
    const ours = (name) => !plain.own.includes(name) && !/^\d+$/.test(name) &&
      !/ariaQuerySelector/.test(name);
    assert.deepEqual(studio.own.filter(ours), []);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// A document's picture reaches the page at its own address, fetched with the page's token, and
// shows at its size in points; the page draws the document anew at each edit without fetching the
// picture again.
test("a document's picture shows at its size and is fetched once", async () => {
  const world = new StudioWorld();
  try {
    fs.copyFileSync(path.join(source, "tests", "kivo", "domains", "word", "fixtures", "figures_libreoffice.docx"),
                    path.join(world.work, "figures.docx"));
    await world.start(["figures.docx"]);
    const page = await world.launchBrowser();
    const fetched = [];
    page.on("request", (request) => { if (request.url().includes("/api/pictures/")) fetched.push(request.url()); });
    await page.goto(world.address);
    const shown = () => page.waitForFunction(() => {
      const image = document.querySelector("#document img.picture");
      return image && image.complete && image.naturalWidth > 0;
    });
    await shown();
    const picture = () => page.$eval("#document img.picture", (image) => {
      const box = image.getBoundingClientRect();
      return { src: image.src, natural: [image.naturalWidth, image.naturalHeight], box: [box.width, box.height] };
    });
    const first = await picture();
    assert.match(first.src, /^blob:/);
    // The file's own 8 by 8 pixels, drawn over its 360045 EMU (28.35 points) a side.
    assert.deepEqual(first.natural, [8, 8]);
    for (const side of first.box) assert.ok(Math.abs(side - 28.35 * 4 / 3) < 0.5, `drawn ${side} pixels a side`);
    await world.screenshot("picture");

    await page.click("#document");
    await page.keyboard.type("New ");
    await page.waitForFunction(() => document.querySelector("#document").innerText.includes("New "));
    await idle(page);
    await shown();
    assert.deepEqual(await picture(), first);
    assert.equal(fetched.length, 1, fetched.join(", "));
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
