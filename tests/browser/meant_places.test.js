// What a person types, selects and chooses in the page lands where they meant: a cell editor the
// add-in opens with its text selected shows the selection, and typing replaces it; a DISPLAY over
// a double-clicked word leaves the blank after the word outside it; Browse writes a file or folder
// below the template's folder relative to it, however the studio's folder or the template was
// named (with a trailing slash, through a link).
"use strict";

const test = require("./file_part");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld, artifacts } = require("./studio_world");
const steps = require("./page_steps");

// A screenshot kept for the person who looks at the run, under test-artifacts and in /tmp.
async function keepScreenshot(world, name) {
  await world.screenshot(name);
  fs.copyFileSync(path.join(artifacts, name + ".png"), path.join("/tmp", name + ".png"));
}

// A template over the data folder whose REPEAT asks for the file's name when the report is made.
const promptedScript = 'click "OPEN"\nclick "OK"\nexpand "Classes" "FileSys"\nchoose "Classes" "Directory"\n' +
  'set "Name" "Projects"\nset-cell 1030 1 3 "${KIVO_EXAMPLES}/projects"\nclick "OK"\n' +
  'menu 8\nclick "REPEAT"\nclick "OK"\nchoose "Class" "File"\nset "Name" "Files"\n' +
  'tick "Conditions, sort order, recursion"\nchoose-cell 1666 1 1 "Self > SimpleName"\n' +
  'choose-cell 1666 1 3 "Literal"\nset-cell 1666 1 3 "plan.txt"\nclick-cell 1666 1 4\nclick "OK"\n' +
  'type "FILE"\nsave-as "prompted.docx"\n';

test("the Values grid's cell editor shows its selected text, and what is typed replaces it", async () => {
  const world = new StudioWorld();
  try {
    const script = path.join(world.base, "prompted.txt");
    fs.writeFileSync(script, promptedScript);
    const made = world.run(["menu", "8", "--script", script]);
    assert.equal(made.status, 0, made.stderr);
    const page = await steps.startWithPage(world, ["prompted.docx"]);
    await steps.chooseMenuItem(page, "Generate Report");
    await steps.dialogShown(page, "Values for REPEAT Files");
    await steps.clickInWindow(page, "//div[contains(@class,'grid-row')][1]/span[3]");
    const editor = await page.waitForSelector(".window input.cell-editor:focus");
    const shown = await editor.evaluate((box) => ({ value: box.value, start: box.selectionStart, end: box.selectionEnd }));
    assert.deepEqual(shown, { value: "Click here to add", start: 0, end: "Click here to add".length });
    // The columns fit the grid, so opening the editor scrolls nothing sideways: the first header
    // starts inside the grid and reads whole.
    const headers = await page.$eval(".window .grid-inner", (inner) => {
      const titles = [...inner.querySelector(".grid-header").children];
      const gridLeft = inner.parentElement.getBoundingClientRect().left;
      return { left: inner.style.left, titles: titles.map((title) => title.textContent),
               firstInside: titles[0].getBoundingClientRect().left >= gridLeft };
    });
    assert.deepEqual(headers,
                     { left: "0px", titles: ["Attribute", "Operator", "Value"], firstInside: true });
    await keepScreenshot(world, "i101-values-grid");
    await page.keyboard.type("plan.txt");
    await steps.answered(page, () => page.keyboard.press("Enter"));
    assert.deepEqual(await page.$$eval(".window .grid-row", (rows) => rows.map((row) => row.children[2].textContent)),
                     ["plan.txt"]);
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
    const report = world.run(["open", path.join(world.work, "promptedRpt.docx"), "--text"]);
    // One copy of the REPEAT's line: the one file named plan.txt.
    assert.equal(report.stdout, "\nFILE\n\n");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("a DISPLAY over a double-clicked word leaves the blank after the word in the line", async () => {
  const world = new StudioWorld();
  try {
    const folder = path.join(world.work, "zebra.md");
    fs.mkdirSync(folder);
    const page = await steps.startWithPage(world);
    await steps.addFolderOpen(page, folder);
    await page.keyboard.type("NAME has the extension md.");
    await steps.settled(page);
    const at = await steps.textPoint(page, "NAME", 2);
    await page.mouse.click(at.x, at.y, { count: 2 });
    await steps.settled(page);
    assert.equal(await steps.selectedText(page), "NAME ");
    await steps.addCommand(page, "DISPLAY", "DISPLAY Command");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    assert.equal(await steps.lineWith(page, "extension"), "DISPLAY<FileSys_Directory.SimpleName>ENDDISP has the extension md.");
    await keepScreenshot(world, "i101-display-double-click");
    await steps.saveNewWithKeys(page, "zebra.docx");
    const generated = world.run(["generate", "zebra.docx"]);
    assert.equal(generated.status, 0, generated.stderr);
    const report = world.run(["open", path.join(world.work, "zebraRpt.docx"), "--text"]);
    assert.ok(report.stdout.includes("zebra.md has the extension md."), report.stdout);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// The OPEN dialog's Browse of its Filename argument, the place chosen with the chooser's button.
async function browseTo(page, place, button) {
  await steps.clickInWindow(page, "//div[contains(@class,'grid-row')][span[text()='Filename']]/span[text()='Browse ...']");
  await steps.chooserShows(page, "");
  await (await steps.inWindow(page, `//div[contains(@class,'place') and text()='${place}']`)).click();
  await steps.clickInWindow(page, `//button[text()='${button}']`);
  await steps.dialogShown(page, "OPEN Command");
}

// The ways a person names the studio's folder or the template: Browse writes the file (and a
// folder argument's Browse the folder) below the template's folder relative to it.
const namings = [
  { name: "the studio in the template's folder", folder: (world) => world.work, template: () => "people.docx" },
  { name: "the folder given with a trailing slash", folder: (world) => world.work + "/", template: () => "people.docx" },
  { name: "the folder given through a link", folder: (world, link) => link, template: () => "people.docx" },
  { name: "the template named through a link", folder: (world) => world.work,
    template: (world, link) => path.join(link, "people.docx") },
];

for (const naming of namings) {
  test("Browse writes a place below the template's folder relative to it: " + naming.name, async () => {
    const world = new StudioWorld();
    try {
      for (const name of ["people.docx", "people.csv"])
        fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "examples", "csv-report", name), path.join(world.work, name));
      fs.mkdirSync(path.join(world.work, "notes"));
      const link = path.join(world.base, "linked");
      fs.symlinkSync(world.work, link);
      const template = naming.template(world, link);
      world.work = naming.folder(world, link);
      const page = await steps.startWithPage(world, [template]);
      const [mark] = await page.$$("xpath/.//span[contains(@class,'mark') and text()='OPEN']");
      await steps.answered(page, () => mark.click());
      await steps.chooseMenuItem(page, "Modify Command...");
      await steps.dialogShown(page, "OPEN Command");
      const value = () => page.$eval(".window .grid-row", (row) => row.children[2].textContent);
      await browseTo(page, "people.csv", "Open");
      assert.equal(await value(), "people.csv");
      // The folder class's argument chooses a folder.
      await steps.clickInWindow(page, steps.treeRow("Directory"));
      await browseTo(page, "notes", "OK");
      assert.equal(await value(), "notes");
      await steps.clickInWindow(page, "//button[text()='Cancel']");
      await steps.idle(page);
    } finally {
      assert.equal(await world.finish(), 0, world.err);
    }
  });
}
