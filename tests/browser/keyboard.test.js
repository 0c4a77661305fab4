// The studio by the keyboard alone, as a person who uses no mouse works it: the menu bar (F10 or
// Alt, the arrows, Enter, Escape and the underlined letters), the trees, lists and grids of the
// add-in's dialogs, File > New's list, Tab kept within a message box and the studio's choosers,
// and Getting Started from an empty document to its report with no mouse event at all.
"use strict";

const test = require("./file_part");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

// A test in a world of its own; a failing step tells the page's state.
function keyboardTest(name, body) {
  test(name, async () => {
    const world = new StudioWorld();
    try {
      await body(world);
    } catch (error) {
      if (!error.message.includes("--- waited at:")) error.message += "\n" + await world.describe();
      throw error;
    } finally {
      assert.equal(await world.finish(), 0, world.err);
    }
  });
}

async function press(page, key, shift = false) {
  if (shift) await page.keyboard.down("Shift");
  await page.keyboard.press(key);
  if (shift) await page.keyboard.up("Shift");
}

// A key the studio answers with a new view (an action of the open dialog, a menu's command).
async function pressAnswered(page, key, shift = false) {
  await steps.answered(page, () => press(page, key, shift));
}

// What has the keys: the focused element as a short description.
async function focusedThing(page) {
  return page.evaluate(() => {
    const at = document.activeElement;
    if (!at || at === document.body) return "body";
    if (at.id) return "#" + at.id;
    const menu = at.closest(".menu");
    if (menu) return (at.tagName === "LI" ? "item " : "menu ") + at.textContent;
    if (at.dataset.id) return `control ${at.dataset.id}`;
    return at.tagName.toLowerCase() + " " + (at.textContent || at.name || "");
  });
}

// The open menu of the page's bar and its item the keys stand on.
async function openMenuState(page) {
  return page.evaluate(() => {
    const open = document.querySelector("#menubar .menu.open");
    const hot = open && open.querySelector("li.hot");
    return open ? `${open.querySelector("button").textContent}: ${hot ? hot.textContent : "-"}` : null;
  });
}

// Keys pressed in turn on the menu bar, each with where the keys stand then: what has the focus,
// and the open menu with the item the keys are on (null while no menu is open); a screenshot's name
// where one is kept.
const menuRoad = [
  ["F10", "menu File", null],
  // Left goes round to the last menu, Right back.
  ["ArrowLeft", "menu Kivo", null],
  ["ArrowRight", "menu File", null],
  ["ArrowRight", "menu Edit", null],
  // Down opens the menu on its first item; Right goes on to the next menu, open.
  ["ArrowDown", "item Can't Undo", "Edit: Can't Undo"],
  ["ArrowRight", "item Getting Started...", "Kivo: Getting Started..."],
  ["ArrowDown", "item Generate Web Page...", "Kivo: Generate Web Page..."],
  ["ArrowDown", "item Generate...", "Kivo: Generate...", "keyboard-kivo-menu"],
  // Up from the first item goes round to the last; Home and End go to the ends.
  ["Home", "item Getting Started...", "Kivo: Getting Started..."],
  ["ArrowUp", "item About Kivo...", "Kivo: About Kivo..."],
  ["Home", "item Getting Started...", "Kivo: Getting Started..."],
  ["End", "item About Kivo...", "Kivo: About Kivo..."],
  // Escape closes the menu, the bar keeping the keys; Escape again gives them to the document.
  ["Escape", "menu Kivo", null],
  ["Escape", "#document", null],
  // Alt alone takes the bar and gives it back.
  ["Alt", "menu File", null],
  ["Alt", "#document", null],
  // A menu's letter opens it; a letter two items share goes from one to the other.
  ["Alt", "menu File", null],
  ["k", "item Getting Started...", "Kivo: Getting Started..."],
  ["g", "item Generate...", "Kivo: Generate..."],
  ["g", "item Getting Started...", "Kivo: Getting Started..."],
  ["Escape", "menu Kivo", null],
  ["Escape", "#document", null],
];

// With the Kivo menu open, B chooses About Kivo..., whose box Escape closes.
async function aboutKivoByItsLetter(page) {
  await pressAnswered(page, "b");
  await steps.dialogShown(page, "About Kivo");
  await pressAnswered(page, "Escape");
  await steps.idle(page);
}

keyboardTest("the menu bar: F10 or Alt, the arrows, Enter, Escape and each item's letter", async (world) => {
  const page = await steps.startWithPage(world);
  assert.equal(await focusedThing(page), "#document");
  for (const [index, [key, focus, open, shot]] of menuRoad.entries()) {
    await press(page, key);
    assert.deepEqual([await focusedThing(page), await openMenuState(page)], [focus, open], `step ${index}: ${key}`);
    if (shot) await world.screenshot(shot);
  }

  // A letter only one item has chooses it: B, About Kivo...
  await press(page, "F10");
  await press(page, "k");
  await aboutKivoByItsLetter(page);

  // Enter chooses the item the arrows reach: Kivo > Add Command...
  await press(page, "F10");
  await press(page, "k");
  for (let i = 0; i < 7; i++) await press(page, "ArrowDown");
  assert.equal(await openMenuState(page), "Kivo: Add Command...");
  await pressAnswered(page, "Enter");
  await steps.dialogShown(page, "Add Command");
  // F10 does not take the bar from an open dialog.
  await press(page, "F10");
  assert.equal(await openMenuState(page), null);
  assert.notEqual(await focusedThing(page), "menu File");
  await pressAnswered(page, "Escape");
  await steps.idle(page);
});

// A key pressed while Alt is held, as a person presses Alt+K together.
async function pressWithAlt(page, key) {
  await page.keyboard.down("Alt");
  await page.keyboard.press(key);
  await page.keyboard.up("Alt");
}

// The menus of a bar, each with the letter its caption underlines and its first item; and the
// open menu of that bar with the item the keys stand on.
async function barMenus(page, bar) {
  return page.$$eval(`${bar} > .menu`, (menus) => menus.map((menu) => {
    const button = menu.querySelector("button");
    return { caption: button.textContent, letter: button.textContent[Number(button.dataset.access)],
             first: menu.querySelector("li[role=menuitem]").textContent };
  }));
}
async function openMenuOf(page, bar) {
  return page.$$eval(`${bar} > .menu.open`, (open) => open.map((menu) => {
    const hot = menu.querySelector("li.hot");
    return `${menu.querySelector("button").textContent}: ${hot ? hot.textContent : "-"}`;
  }).join() || null);
}

keyboardTest("a menu's letter pressed with Alt held opens that menu, on the page's bar and on a frame's own", async (world) => {
  const page = await steps.startWithPage(world);
  const pageMenus = await barMenus(page, "#menubar");
  assert.ok(pageMenus.some(({ caption, letter }) => caption === "Kivo" && letter === "K"), JSON.stringify(pageMenus));
  for (const { caption, letter, first } of pageMenus) {
    await pressWithAlt(page, letter.toLowerCase());
    // Letting Alt go keeps the menu open, the keys on its first item.
    assert.deepEqual([await focusedThing(page), await openMenuOf(page, "#menubar")],
                     [`item ${first}`, `${caption}: ${first}`], `Alt+${letter}`);
    await press(page, "Escape");
    await press(page, "Escape");
    assert.equal(await focusedThing(page), "#document", `Alt+${letter}`);
  }
  // The menu's own letters go on from there: Alt+K, then B chooses About Kivo.
  await pressWithAlt(page, "k");
  await aboutKivoByItsLetter(page);
  // A letter no menu has leaves the bar alone.
  await pressWithAlt(page, "q");
  assert.deepEqual([await focusedThing(page), await openMenuOf(page, "#menubar")], ["#document", null]);

  // With the keys in the Section Wizard, its letters open its own bar's menus, not the page's.
  await steps.chooseMenuItem(page, "Section Wizard...");
  await page.waitForSelector("#frames .frame-window");
  await page.click("#frames .tree");
  await steps.settled(page);
  const frameBar = "#frames .frame-menubar";
  const frameMenus = await barMenus(page, frameBar);
  assert.deepEqual(frameMenus.map(({ caption, letter }) => caption + " " + letter),
                   ["Command C", "View V", "Template T", "Help H"]);
  const keysInFrame = () => page.evaluate(() => !!document.activeElement.closest("#frames .frame-window"));
  for (const { caption, letter, first } of frameMenus) {
    assert.ok(await keysInFrame(), `before Alt+${letter}`);
    await pressWithAlt(page, letter.toLowerCase());
    assert.deepEqual([await focusedThing(page), await openMenuOf(page, frameBar), await openMenuOf(page, "#menubar")],
                     [`item ${first}`, `${caption}: ${first}`, null], `Alt+${letter} in the wizard`);
    await press(page, "Escape");
    await press(page, "Escape");
  }
  assert.ok(await keysInFrame());
});

// Tab (or Shift+Tab) until the element the test names has the keys; each Tab answered by the
// studio when `viaStudio` (an add-in's dialog moves its own focus).
async function tabTo(page, wanted, { viaStudio = false, shift = false } = {}) {
  for (let i = 0; i < 30; i++) {
    if (await page.evaluate(wanted)) return;
    if (viaStudio) await pressAnswered(page, "Tab", shift);
    else await press(page, "Tab", shift);
  }
  assert.fail("Tab never reached " + wanted);
}

const focusIn = (selector) => `!!document.activeElement && document.activeElement.matches(${JSON.stringify(selector)})`;
const topControl = (selector) =>
  focusIn(`#modals .backdrop:not(.under) ${selector}`);
function buttonFocused(text) {
  return `!!document.activeElement && document.activeElement.tagName === "BUTTON" &&
          document.activeElement.textContent === ${JSON.stringify(text)} &&
          !!document.activeElement.closest("#modals .backdrop:not(.under)")`;
}

// The text of the chosen row of the top window's focused tree or list.
async function chosenRow(page) {
  return page.evaluate(() => {
    const chosen = document.activeElement.querySelector(".tree-row.selected, .list-row.selected, .grid-row.selected");
    return chosen ? (chosen.dataset.text || chosen.textContent) : null;
  });
}

// The rows a focused tree shows, by their text.
async function treeRows(page) {
  return page.evaluate(() => [...document.activeElement.querySelectorAll(".tree-row")].map((row) => row.dataset.text));
}

// Moves the focused tree's or list's choice to the row with the text by Down (or Up).
async function downTo(page, text) {
  for (let i = 0; i < 40; i++) {
    const rows = await page.evaluate(() => [...document.activeElement.querySelectorAll(".tree-row, .list-row")]
      .map((row) => ({ text: row.dataset.text || row.textContent, chosen: row.classList.contains("selected") })));
    const at = rows.findIndex((row) => row.chosen);
    const wanted = rows.findIndex((row) => row.text === text);
    assert.ok(wanted >= 0, `no row ${text} among ${rows.map((row) => row.text)}`);
    if (at === wanted) return;
    await pressAnswered(page, wanted > at ? "ArrowDown" : "ArrowUp");
  }
  assert.fail("the keys never reached " + text);
}

// Moves the focused grid's key cell to the cell in the row with `rowText`, under the column
// whose cell shows `cellText` (or the column numbered `column`, from 1).
async function gridCellTo(page, rowText, column) {
  const where = await page.evaluate((rowText) => {
    const grid = document.activeElement;
    const rows = [...grid.querySelectorAll(".grid-row")];
    const row = rows.findIndex((line) => [...line.children].some((cell) => cell.textContent === rowText));
    const chosen = rows.findIndex((line) => line.classList.contains("selected"));
    const key = grid.querySelector(".key-cell");
    return { row, chosen, key: key ? [...key.parentElement.children].indexOf(key) + 1 : 0 };
  }, rowText);
  assert.ok(where.row >= 0, "the grid shows no row " + rowText);
  let chosen = where.chosen;
  if (chosen < 0) { await pressAnswered(page, "Home"); chosen = 0; }
  for (; chosen < where.row; chosen++) await pressAnswered(page, "ArrowDown");
  for (; chosen > where.row; chosen--) await pressAnswered(page, "ArrowUp");
  // Left and Right pass over the hidden columns.
  const keyColumn = () => page.evaluate(() => {
    const key = document.activeElement.querySelector(".key-cell");
    return [...key.parentElement.children].indexOf(key) + 1;
  });
  for (let i = 0, at = await keyColumn(); at !== column && i < 20; i++, at = await keyColumn())
    await press(page, at < column ? "ArrowRight" : "ArrowLeft");
  assert.equal(await keyColumn(), column);
}

keyboardTest("a dialog's tree takes the arrows, Home, End and Enter", async (world) => {
  const page = await steps.startWithPage(world);
  await steps.addCommand(page, "OPEN", "OPEN Command");
  await tabTo(page, topControl(".tree"), { viaStudio: true });

  // Home and Down choose rows; Right opens a branch, then goes to its first child; Left goes to
  // the parent, then closes it.
  const domains = await treeRows(page);
  await downTo(page, "FileSys");
  await pressAnswered(page, "ArrowRight");
  const opened = await treeRows(page);
  assert.ok(opened.length > domains.length, `FileSys opened no branch: ${opened}`);
  await pressAnswered(page, "ArrowRight");
  const first = opened[opened.indexOf("FileSys") + 1];
  assert.equal(await chosenRow(page), first);
  await pressAnswered(page, "ArrowLeft");
  assert.equal(await chosenRow(page), "FileSys");
  await pressAnswered(page, "ArrowLeft");
  assert.deepEqual(await treeRows(page), domains);
  // Enter does what a double-click does on a branch: it opens it.
  await pressAnswered(page, "Enter");
  assert.deepEqual(await treeRows(page), opened);
  await steps.dialogShown(page, "OPEN Command");
  // End and Home go to the last and the first row.
  await pressAnswered(page, "End");
  assert.equal(await chosenRow(page), opened[opened.length - 1]);
  await pressAnswered(page, "Home");
  assert.equal(await chosenRow(page), opened[0]);
  await downTo(page, "Directory");
  await pressAnswered(page, "Escape");
  await steps.idle(page);
});

keyboardTest("a dialog's grid takes the arrows, typing and F2", async (world) => {
  const page = await steps.startWithPage(world);
  await steps.addCommand(page, "OPEN", "OPEN Command");
  await steps.clickInWindow(page, steps.treeRow("FileSys") + "/span[contains(@class,'toggle')]");
  await steps.clickInWindow(page, steps.treeRow("Directory"));

  // The grid of the class's parameters: the Filename's value typed into its cell.
  await tabTo(page, topControl(".grid"), { viaStudio: true });
  await gridCellTo(page, "Filename", 3);
  await steps.answered(page, () => page.keyboard.type(world.work));
  await page.waitForSelector(".window .cell-editor:focus");
  assert.equal(await page.$eval(".window .cell-editor", (box) => box.value), world.work);
  await pressAnswered(page, "Enter");
  const cell = "//div[contains(@class,'grid-row')][span[text()='Filename']]/span[3]";
  assert.equal(await (await steps.inWindow(page, cell)).evaluate((shown) => shown.textContent), world.work);
  // F2 opens the cell's editor on its text.
  await tabTo(page, topControl(".grid"), { viaStudio: true });
  await gridCellTo(page, "Filename", 3);
  await pressAnswered(page, "F2");
  await page.waitForSelector(".window .cell-editor:focus");
  assert.equal(await page.$eval(".window .cell-editor", (box) => box.value), world.work);
  // Escape leaves the editor's text as it was, without a word to the studio.
  await press(page, "Escape");
  await tabTo(page, buttonFocused("OK"), { viaStudio: true });
  await pressAnswered(page, "Enter");
  await steps.idle(page);
  assert.match(await steps.documentText(page), /OPEN/);
});

keyboardTest("File > New's list takes the keys and Escape closes it", async (world) => {
  const page = await steps.startWithPage(world);
  await steps.fileMenu(page, "New...");
  await page.waitForSelector("#modals .window ul.choices");
  assert.ok(await page.evaluate(focusIn("#modals ul.choices")), "the list has not the keys: " + await focusedThing(page));
  const templates = await page.$$eval("#modals ul.choices li", (all) => all.map((row) => row.textContent));
  const chosen = () => page.$eval("#modals ul.choices li.selected", (row) => row.textContent);
  assert.equal(await chosen(), templates[0]);
  await press(page, "End");
  assert.equal(await chosen(), templates[templates.length - 1]);
  await press(page, "ArrowUp");
  assert.equal(await chosen(), templates[templates.length - 2]);
  await press(page, "Home");
  await press(page, "ArrowDown");
  assert.equal(await chosen(), templates[1]);
  await press(page, "Escape");
  assert.equal(await page.$("#modals .window"), null);
  assert.equal(await focusedThing(page), "#document");
  // Enter makes the document on the template chosen.
  await steps.fileMenu(page, "New...");
  await page.waitForSelector("#modals .window ul.choices");
  const before = await page.$$eval("#documents button", (all) => all.length);
  await pressAnswered(page, "Enter");
  await steps.idle(page);
  assert.equal(await page.$$eval("#documents button", (all) => all.length), before + 1);
});

// The top window's elements Tab reaches, one after another from where the focus is, `count` times.
async function tabRound(page, count, shift) {
  const seen = [];
  for (let i = 0; i < count; i++) {
    await press(page, "Tab", shift);
    seen.push(await page.evaluate(() => {
      const at = document.activeElement;
      const top = [...document.querySelectorAll("#modals .backdrop")].pop();
      return top && top.contains(at) ? (at.textContent || at.name || at.className) : "outside: " + at.tagName;
    }));
  }
  return seen;
}

keyboardTest("Tab and Shift+Tab stay within the Save As chooser, whose list takes the arrows", async (world) => {
  fs.mkdirSync(path.join(world.work, "sub"));
  fs.writeFileSync(path.join(world.work, "old.docx"), "");
  const page = await steps.startWithPage(world);
  await page.click("#document");
  await page.keyboard.type("x");
  await steps.settled(page);

  // Save As: round and round its controls, never the page behind.
  await steps.fileMenu(page, "Save As...");
  await steps.chooserShows(page, "");
  const stops = await page.evaluate(() => [...document.querySelectorAll("#modals .window button, #modals .window input, #modals .window select, #modals .window [tabindex='0']")]
    .filter((stop) => !stop.disabled && stop.getClientRects().length).length);
  const forth = await tabRound(page, stops, false);
  assert.ok(forth.every((seen) => !seen.startsWith("outside")), forth.join(" | "));
  assert.equal(forth[forth.length - 1], "name", forth.join(" | "));
  const back = await tabRound(page, stops, true);
  assert.ok(back.every((seen) => !seen.startsWith("outside")), back.join(" | "));
  assert.deepEqual(back, [...forth.slice(0, -1).reverse(), "name"]);
  // The list of places: Down chooses the folder, then the file (whose name the box takes), Enter
  // opens the folder chosen.
  await tabTo(page, focusIn("#modals .places"), { shift: true });
  const chosen = () => page.$eval("#modals .place.selected", (row) => row.textContent);
  await press(page, "ArrowDown");
  assert.equal(await chosen(), "sub");
  await press(page, "ArrowDown");
  assert.equal(await chosen(), "old.docx");
  assert.equal(await page.$eval("#modals input[name='name']", (box) => box.value), "old.docx");
  await press(page, "Home");
  await press(page, "Enter");
  await steps.chooserShows(page, "sub");
  await press(page, "Escape");
  assert.equal(await page.$("#modals .window"), null);
  assert.equal(await focusedThing(page), "#document");
});

keyboardTest("Tab and Shift+Tab stay within a message box", async (world) => {
  const page = await steps.startWithPage(world);
  await page.click("#document");
  await page.keyboard.type("x");
  await steps.settled(page);
  await steps.fileMenu(page, "Close");
  await page.waitForFunction(() => document.body.dataset.state === "box");
  const buttons = await page.$$eval("#modals .window .buttons button", (all) => all.map((b) => b.textContent));
  const round = await tabRound(page, buttons.length * 2, false);
  assert.ok(round.every((seen) => buttons.includes(seen)), round.join(" | "));
  assert.deepEqual(new Set(round), new Set(buttons));
  const backRound = await tabRound(page, buttons.length, true);
  assert.ok(backRound.every((seen) => buttons.includes(seen)), backRound.join(" | "));
  await tabTo(page, buttonFocused("Cancel"));
  await pressAnswered(page, "Enter");
  await steps.idle(page);
});

// Moves the chosen place of the top chooser to the one named, by Down: the chooser's own list,
// which asks nothing of the studio.
async function chooserDownTo(page, name) {
  const places = await steps.chooserPlaces(page);
  const wanted = places.findIndex((place) => place.endsWith(" " + name));
  assert.ok(wanted >= 0, `the chooser lists no ${name}: ${places}`);
  await press(page, "Home");
  for (let i = 0; i < wanted; i++) await press(page, "ArrowDown");
  assert.equal(await page.$eval("#modals .place.selected", (row) => row.textContent), name);
}

// Answers each message box with the first of the buttons that it shows, by Tab and Enter.
async function answerBoxesByKeys(page, buttons) {
  for (;;) {
    await page.waitForFunction(() => ["idle", "box"].includes(document.body.dataset.state) &&
                               document.body.dataset.settled === "true");
    if (await page.evaluate(() => document.body.dataset.state) === "idle") return;
    const shown = await page.$$eval("#modals .backdrop:not(.under) .window .buttons button", (all) => all.map((b) => b.textContent));
    const choice = buttons.find((name) => shown.includes(name)) || shown[0];
    await tabTo(page, buttonFocused(choice));
    await pressAnswered(page, "Enter");
  }
}

keyboardTest("Getting Started by the keyboard alone, from an empty document to its report", async (world) => {
  const notes = path.join(world.work, "notes");
  fs.mkdirSync(path.join(notes, "old"), { recursive: true });
  for (const name of ["car.txt", "ideas.md"]) fs.writeFileSync(path.join(notes, name), name + "\n");
  const page = await steps.startWithPage(world);
  await page.evaluate(() => {
    window.mouseEvents = 0;
    // A button Enter presses hears a click too: the mouse's own events are counted.
    for (const kind of ["mousedown", "mouseup", "dblclick", "pointerdown", "pointerup", "mousemove", "wheel", "contextmenu"])
      window.addEventListener(kind, (event) => { if (event.isTrusted) window.mouseEvents++; }, true);
  });

  await press(page, "F10");
  await press(page, "k");
  assert.equal(await openMenuState(page), "Kivo: Getting Started...");
  await pressAnswered(page, "Enter");
  await steps.dialogShown(page, "Getting Started: Welcome");
  await pressAnswered(page, "Enter");
  await steps.dialogShown(page, "Getting Started: Choose a Template");
  // The shipped folder template from the list, then Next.
  await tabTo(page, topControl(".list"), { viaStudio: true });
  if (await chosenRow(page) === null) await pressAnswered(page, "Home");
  await downTo(page, "FileSys/folder.docx");
  await tabTo(page, buttonFocused("Next >"), { viaStudio: true });
  await pressAnswered(page, "Enter");
  await steps.dialogShown(page, "Getting Started: Save a Copy");
  await pressAnswered(page, "Enter");
  await steps.dialogShown(page, "Getting Started: Your First Report");
  await tabTo(page, buttonFocused("Finish"), { viaStudio: true });
  await pressAnswered(page, "Enter");

  // The OPEN asks for its folder: its Browse cell by the arrows and F2, then the studio's folder
  // and notes in the chooser.
  await steps.dialogShown(page, "OPEN Folder: FileSys Directory");
  await tabTo(page, topControl(".grid"), { viaStudio: true });
  const browse = await page.evaluate(() => {
    const row = [...document.activeElement.querySelectorAll(".grid-row")]
      .find((line) => [...line.children].some((cell) => cell.textContent === "Filename"));
    return [...row.children].findIndex((cell) => cell.textContent === "Browse ...") + 1;
  });
  await gridCellTo(page, "Filename", browse);
  await pressAnswered(page, "F2");
  await page.waitForFunction(() => {
    const top = [...document.querySelectorAll("#modals .backdrop:not(.under) .window")].pop();
    return top && top.classList.contains("chooser") && !["loading", undefined].includes(top.dataset.listing);
  });
  await tabTo(page, buttonFocused("Studio folder"));
  await press(page, "Enter");
  await steps.chooserShows(page, "");
  await tabTo(page, focusIn("#modals .places"));
  await chooserDownTo(page, "notes");
  await tabTo(page, buttonFocused("OK"));
  await pressAnswered(page, "Enter");
  await steps.dialogShown(page, "OPEN Folder: FileSys Directory");
  await tabTo(page, buttonFocused("OK"), { viaStudio: true });
  await pressAnswered(page, "Enter");
  await answerBoxesByKeys(page, ["No", "OK"]);
  await page.waitForFunction(() => document.querySelector("#documents button.active").textContent === "folderRpt.docx");
  await world.screenshot("keyboard-getting-started-report");

  assert.equal(await page.evaluate(() => window.mouseEvents), 0);
  const own = fs.realpathSync(world.environment.USER_DATA);
  const report = world.run(["open", path.join(own, "temp", "folderRpt.docx"), "--text"]);
  assert.equal(report.status, 0, report.stderr);
  assert.equal(report.stdout,
               "Files of a folder\nThe folder notes holds these files:\nFile car.txt.\nFile ideas.md.\nIts folders:\n" +
               "Folder old.\nEnd of the list.\n");
});
