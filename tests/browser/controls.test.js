// The windows and controls a person meets besides the command dialogs: the Options dialog with
// the values in force, the About box, and a grid with more rows than fit.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");
const { execFileSync } = require("node:child_process");

async function startWithPage(world, args = []) {
  await world.start(args);
  const page = await world.launchBrowser();
  await page.goto(world.address);
  await page.waitForSelector("#document p");
  await steps.idle(page);
  return page;
}

// The value of the top window's text box with that label.
async function boxValue(page, label) {
  return (await steps.inWindow(page, `//input[@aria-label='${label}']`)).evaluate((box) => box.value);
}

// The version `kivo version` prints: "kivo 0.1" gives "0.1".
function versionNumber() {
  const program = path.join(process.env.KIVO_BINARY_DIR, "bin", "kivo");
  return execFileSync(program, ["version"], { encoding: "utf8" }).trim().replace(/^kivo /, "");
}

async function openOptionsOnGeneral(page) {
  await steps.chooseMenuItem(page, "Options...");
  await steps.dialogShown(page, "Kivo Options");
  await steps.clickInWindow(page, "//button[contains(@class,'tab') and text()='General']");
  await page.waitForSelector(".window input[aria-label='Report suffix:']");
}

test("Options shows what the settings file holds and keeps a change; About lists the components", async () => {
  const world = new StudioWorld();
  try {
    const page = await startWithPage(world);
    await openOptionsOnGeneral(page);
    // A fresh per-user folder: its kivo.ini sets none of them, so the environment still may.
    assert.equal(await boxValue(page, "Report suffix:"), "");
    assert.equal(await boxValue(page, "Maximum recursion level:"), "");
    assert.equal(await boxValue(page, "Generation suffix:"), "");
    await world.screenshot("options");

    const suffix = await steps.inWindow(page, "//input[@aria-label='Report suffix:']");
    await suffix.click({ clickCount: 3 });
    await page.keyboard.type("Out");
    await steps.answered(page, () => page.keyboard.press("Tab"));
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    const settings = fs.readFileSync(path.join(world.environment.USER_DATA, "kivo.ini"), "utf8");
    assert.match(settings, /\nRptSuffix=Out\n/);

    await openOptionsOnGeneral(page);
    assert.equal(await boxValue(page, "Report suffix:"), "Out");
    await steps.clickInWindow(page, "//button[text()='Cancel']");
    await steps.idle(page);

    // The folder list's buttons show their picture once, beside their words: tiled, it hid them.
    await steps.chooseMenuItem(page, "Options...");
    await steps.dialogShown(page, "Kivo Options");
    await steps.clickInWindow(page, "//button[contains(@class,'tab') and text()='Folders']");
    await page.waitForSelector(".window button.pictured");
    const faces = await page.$$eval(".window button.pictured", (all) => all.map((shown) => {
      const words = document.createRange();
      words.selectNodeContents(shown);
      const text = words.getBoundingClientRect();
      const face = shown.getBoundingClientRect();
      const style = getComputedStyle(shown);
      const pictureEnd = face.left + parseFloat(style.backgroundPositionX) + 16;
      return `${shown.textContent}: ${style.backgroundRepeat}` +
        (text.left >= pictureEnd && text.right <= face.right ? "" : ", the words under the picture or cut");
    }));
    await world.screenshot("options-folders");
    assert.deepEqual(faces, ["Add...: no-repeat", "Remove: no-repeat", "Up: no-repeat", "Down: no-repeat"]);
    await steps.clickInWindow(page, "//button[text()='Cancel']");
    await steps.idle(page);

    await steps.chooseMenuItem(page, "About Kivo...");
    await steps.dialogShown(page, "About Kivo");
    const rows = await page.$$eval(".window .grid-row", (all) => all.map((row) => row.textContent));
    assert.ok(rows.some((row) => row.startsWith("kivo.rsc")), rows.join(" / "));
    const texts = await page.$$eval(".window .static", (all) => all.map((text) => text.textContent));
    // The studio's home is a person's own folder, with no add-in beside it: the version and the
    // build are still those of the build that runs.
    assert.ok(texts.includes(`Version ${versionNumber()}`), texts.join(" / "));
    assert.ok(texts.some((text) => /^Build \d+$/.test(text)), texts.join(" / "));
    await world.screenshot("about");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// A REPEAT with six conditions: with the row for a new one, seven rows in a grid that shows five.
function conditionsScript(saveAs) {
  let script = 'click "OPEN"\nclick "OK"\nexpand "Classes" "FileSys"\nchoose "Classes" "Directory"\n' +
    'set "Name" "Projects"\nset-cell 1030 1 3 "${KIVO_EXAMPLES}/projects"\nclick "OK"\n' +
    'menu 8\nclick "REPEAT"\nclick "OK"\nchoose "Class" "File"\nset "Name" "Files"\n' +
    'tick "Conditions, sort order, recursion"\n';
  for (let row = 1; row <= 6; row++)
    script += `choose-cell 1666 ${row} 1 "Self > SimpleName"\nchoose-cell 1666 ${row} 2 "!="\n` +
      `choose-cell 1666 ${row} 3 "Literal"\nset-cell 1666 ${row} 3 "skip${row}.txt"\n`;
  return script + `click "OK"\nsave-as "${saveAs}"\n`;
}

// The grid's view as the studio published it, read from the page's own state.
async function gridView(page, id) {
  return page.evaluate(async (wanted) => {
    const { view } = await import("./studio/state.js");
    const find = (controls) => {
      for (const control of controls || []) {
        if (control.kind === "grid" && control.id === wanted) return control;
        const inner = find(control.children);
        if (inner) return inner;
      }
      return null;
    };
    return find(view.prompt && view.prompt.window && view.prompt.window.children);
  }, id);
}

test("a grid with more rows than fit scrolls to its last row, and its cell editor opens there", async () => {
  const world = new StudioWorld();
  try {
    const template = path.join(world.work, "conditions.docx");
    const script = path.join(world.base, "conditions.txt");
    fs.writeFileSync(script, conditionsScript(template));
    const made = world.run(["menu", "8", "--script", script]);
    assert.equal(made.status, 0, made.stderr);

    const page = await startWithPage(world, ["conditions.docx"]);
    // The insertion point on the REPEAT's mark, then Modify Command.
    const [mark] = await page.$$("xpath/.//span[contains(@class,'mark') and text()='REPEAT']");
    await steps.answered(page, () => mark.click());
    await steps.chooseMenuItem(page, "Modify Command...");
    await steps.dialogShown(page, "REPEAT Command");
    let grid = await gridView(page, 1666);
    assert.equal(grid.items.length, 7, "six conditions and the row for a new one");
    assert.ok(grid.rowsInView < 7, `${grid.rowsInView} rows in view`);
    // The dialog shows the row for a new condition: the grid's last row is in view.
    assert.equal(grid.top, 7 - grid.rowsInView);

    // The scroll bar's box dragged to the top, then to the bottom: the grid's own first row
    // follows it.
    const scrollTo = async (where) => {
      const bar = await steps.inWindow(page, "//div[@data-id='1666']/div[@class='grid-scroll']");
      await steps.answered(page, () => bar.evaluate((shown, to) => {
        shown.scrollTop = to === "top" ? 0 : shown.scrollHeight;
      }, where));
      return gridView(page, 1666);
    };
    grid = await scrollTo("top");
    assert.equal(grid.top, 0);
    assert.equal(await page.$eval(".window [data-id='1666'] .grid-row", (row) => row.children[2].textContent),
                 '"skip1.txt"');
    grid = await scrollTo("bottom");
    const top = 7 - grid.rowsInView;
    assert.equal(grid.top, top);
    const shownRows = await page.$$eval(".window [data-id='1666'] .grid-row",
                                        (all) => all.map((row) => row.children[2].textContent));
    assert.equal(shownRows[0], `"skip${top + 1}.txt"`, "the first row in view is drawn first");

    // The last condition's value: its tree, then Literal opens the text box over that cell.
    const lastValue = `xpath/.//div[@data-id='1666']//div[contains(@class,'grid-row')][${6 - top}]/span[3]`;
    const [cell] = await page.$$(lastValue);
    assert.equal(await cell.evaluate((shown) => shown.textContent), '"skip6.txt"');
    await steps.answered(page, () => cell.click());
    await steps.clickInWindow(page, "//div[@data-id='1666']//div[contains(@class,'tree-row')][span[text()='Literal']]");
    const editor = await page.waitForSelector(".window [data-id='1666'] input.cell-editor");
    const [editorBox, cellBox] = [await editor.boundingBox(), await (await page.$$(lastValue))[0].boundingBox()];
    assert.ok(Math.abs(editorBox.y + editorBox.height / 2 - (cellBox.y + cellBox.height / 2)) <= 3,
              `the editor at ${editorBox.y} lies on its cell at ${cellBox.y}`);
    assert.equal(await editor.evaluate((box) => box.value), "skip6.txt");
    await editor.click({ clickCount: 3 });
    await page.keyboard.type("last.txt");
    await steps.answered(page, () => page.keyboard.press("Enter"));
    grid = await gridView(page, 1666);
    assert.deepEqual(grid.items[5].cells.slice(0, 3), ["Self\\SimpleName", "!=", '"last.txt"']);
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
