// What a person does in the studio's page, step by step, each step waiting until the studio has
// answered it: the menus, the open window's controls, the message boxes of a run.
"use strict";

const assert = require("node:assert/strict");

// Waits until the studio has served everything the page sent and the page shows its view.
async function settled(page) {
  await page.waitForFunction(() => document.body.dataset.settled === "true");
}

// Waits until the page shows no window and no run (the studio waits for the person).
async function idle(page) {
  await page.waitForFunction(() => document.body.dataset.state === "idle" && document.body.dataset.settled === "true");
}

// Starts the world's studio (on a new document, or on the documents named) and opens its page;
// answers the page once the studio waits for the person.
async function startWithPage(world, args = []) {
  await world.start(args);
  const page = await world.launchBrowser();
  await page.goto(world.address);
  await page.waitForSelector("#document p");
  await idle(page);
  return page;
}

// Runs a step and waits for the studio's view of it.
async function answered(page, step) {
  await settled(page);
  const before = await page.evaluate(() => document.body.dataset.version);
  await step();
  await page.waitForFunction((v) => document.body.dataset.version !== v && document.body.dataset.settled === "true",
                             {}, before);
}

// The document's paragraphs as the page shows them, one a line.
async function documentText(page) {
  return page.$$eval("#document p", (all) => all.map((p) => p.textContent).join("\n"));
}

// The page's point of the place `offset` characters into the first shown text that holds `text`
// (the middle of the line's height).
async function textPoint(page, text, offset) {
  const point = await page.evaluate((wanted, skip) => {
    for (const span of document.querySelectorAll("#document span.text")) {
      const at = span.textContent.indexOf(wanted);
      if (at < 0) continue;
      const range = document.createRange();
      range.setStart(span.firstChild, at + skip);
      range.collapse(true);
      const box = range.getClientRects()[0] || range.getBoundingClientRect();
      return { x: box.left, y: box.top + box.height / 2 };
    }
    return null;
  }, text, offset);
  assert.ok(point, "the page shows no " + text);
  return point;
}

// The text a person selects by dragging the mouse over it; waits for the studio's answer.
async function dragOver(page, text) {
  const from = await textPoint(page, text, 0);
  const to = await textPoint(page, text, text.length);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 4 });
  await page.mouse.up();
  await settled(page);
}

// The selected text as the page shows it.
async function selectedText(page) {
  return page.$$eval("#document .chosen", (all) => all.map((piece) => piece.textContent).join(""));
}

// The paragraph that shows the text, as the page shows it.
async function lineWith(page, text) {
  return (await documentText(page)).split("\n").find((line) => line.includes(text));
}

async function openMenu(page, caption) {
  // The bar is drawn anew with every answer of the studio: found once the studio has answered.
  await settled(page);
  const [menu] = await page.$$(`xpath/.//div[@class='menu']/button[text()='${caption}']`);
  assert.ok(menu, "no menu " + caption);
  await menu.click();
}

async function menuItem(page, caption) {
  const [item] = await page.$$(`xpath/.//div[contains(@class,'menu')]//li[text()="${caption}"]`);
  assert.ok(item, "no menu item " + caption);
  return item;
}

// Clicks the item of the "&Kivo" menu and waits until the studio has taken the click.
async function chooseMenuItem(page, caption) {
  await openMenu(page, "Kivo");
  const item = await menuItem(page, caption);
  await answered(page, () => item.click());
}

async function fileMenu(page, caption) {
  await openMenu(page, "File");
  await (await menuItem(page, caption)).click();
}

// Where the top window and the modeless window (the Section Wizard's frame) lie in the page.
const topWindow = "xpath/.//div[contains(@class,'backdrop') and not(contains(@class,'under'))]";
const frameWindow = "xpath/.//section[contains(@class,'frame-window')]";

// The element found by an XPath below a window of the page.
async function foundIn(page, window, xpath, whose) {
  const [found] = await page.$$(window + xpath);
  assert.ok(found, whose + " shows no " + xpath);
  return found;
}

// The top window's element found by an XPath below it.
async function inWindow(page, xpath) {
  return foundIn(page, topWindow, xpath, "the open window");
}

// Clicks the element `find` gives with the options, finding it again when a view the studio
// published meanwhile replaced it: the driver refuses a detached element before it sends any
// input, so the click is made once.
async function clickFound(find, options) {
  for (let attempt = 1; ; ++attempt) {
    const found = await find();
    try {
      return await found.click(options);
    } catch (error) {
      if (attempt === 3 || !/detached/.test(error.message)) throw error;
    }
  }
}

// Clicks in the top window and waits for the studio's answer.
async function clickInWindow(page, xpath) {
  const found = await inWindow(page, xpath);
  await answered(page, () => found.click());
}

// Waits for a dialog with the caption on top.
async function dialogShown(page, caption) {
  await page.waitForFunction((title) => {
    const top = [...document.querySelectorAll("#modals .backdrop:not(.under) .window")].pop();
    return top && top.getAttribute("aria-label") === title;
  }, {}, caption);
}

// Kivo > Add Command..., OPEN (Enter presses the chooser's default button), and in the OPEN
// dialog the class of the domain chosen.
async function openCommandOfClass(page, domain, className) {
  await chooseMenuItem(page, "Add Command...");
  await dialogShown(page, "Add Command");
  await clickInWindow(page, "//label[span[text()='OPEN']]");
  await answered(page, () => page.keyboard.press("Enter"));
  await dialogShown(page, "OPEN Command");
  await clickInWindow(page, `//div[contains(@class,'tree-row')][span[text()='${domain}']]/span[contains(@class,'toggle')]`);
  await clickInWindow(page, `//div[contains(@class,'tree-row')][span[text()='${className}']]`);
}

// Kivo > Add Command..., the kind chosen by its keyword and OK: waits for the kind's dialog.
// `seen` runs while the chooser is shown.
async function addCommand(page, keyword, caption, seen = async () => {}) {
  await chooseMenuItem(page, "Add Command...");
  await dialogShown(page, "Add Command");
  await seen();
  await clickInWindow(page, `//label[span[text()='${keyword}']]`);
  await clickInWindow(page, "//button[text()='OK']");
  await dialogShown(page, caption);
}

// Add Command > OPEN of the file-system folder, typed into its Filename cell, and OK: the OPEN
// that later commands take their objects from.
async function addFolderOpen(page, folder) {
  await addCommand(page, "OPEN", "OPEN Command");
  await clickInWindow(page, treeRow("FileSys") + "/span[contains(@class,'toggle')]");
  await clickInWindow(page, treeRow("Directory"));
  await clickInWindow(page, "//div[contains(@class,'grid-row')][1]/span[3]");
  await page.waitForSelector(".window .cell-editor:focus");
  await page.keyboard.type(folder);
  await answered(page, () => page.keyboard.press("Enter"));
  await clickInWindow(page, "//button[text()='OK']");
  await idle(page);
}

// The XPath of a tree's row by the text it shows.
function treeRow(text) {
  return `//div[contains(@class,'tree-row')][span[@class='label' and text()='${text}']]`;
}

// The element of the modeless window (the Section Wizard's frame) found by an XPath below it.
async function inFrame(page, xpath) {
  return foundIn(page, frameWindow, xpath, "the frame");
}

// Clicks in the frame and waits for the studio's answer.
async function clickInFrame(page, xpath) {
  const found = await inFrame(page, xpath);
  await answered(page, () => found.click());
}

// Answers every message box the run asks with the first of the buttons that is there.
async function answerBoxesUntilIdle(page, buttons) {
  for (;;) {
    await page.waitForFunction(() => ["idle", "box"].includes(document.body.dataset.state));
    const state = await page.evaluate(() => document.body.dataset.state);
    if (state === "idle") return;
    const shown = await page.$$eval("#modals .backdrop:not(.under) .window .buttons button",
                                    (all) => all.map((b) => b.textContent));
    const choice = buttons.find((name) => shown.includes(name)) || shown[0];
    // Found and clicked at once: the page may draw its view anew at any time.
    const before = await page.evaluate((name) => {
      const button = [...document.querySelectorAll("#modals .backdrop:not(.under) .window .buttons button")]
        .find((b) => b.textContent === name);
      if (!button) return null;
      button.click();
      return document.body.dataset.version;
    }, choice);
    // Another window came in between: it is looked at afresh.
    if (before === null) continue;
    await page.waitForFunction((v) => document.body.dataset.version !== v, {}, before);
  }
}

// Waits until the top window is a chooser of places that lists the folder ("" for the studio's
// folder), or that shows the studio's refusal ("refused").
async function chooserShows(page, listing) {
  await page.waitForFunction((wanted) => {
    const top = [...document.querySelectorAll("#modals .backdrop:not(.under) .window")].pop();
    return top && top.classList.contains("chooser") && top.dataset.listing === wanted;
  }, {}, listing);
}

// The places the top chooser lists, folders first, each as "folder NAME" or "file NAME".
async function chooserPlaces(page) {
  return page.$$eval("#modals .backdrop:not(.under) .window.chooser .place:not(.empty)",
                     (all) => all.map((row) => (row.classList.contains("folder") ? "folder " : "file ") + row.textContent));
}

// Double-clicks a place of the top chooser once its listing shows it (a chooser drawn anew
// lists its folder when the studio's answer comes): a folder opens, a file is chosen.
async function openPlace(page, name) {
  const found = await page.waitForSelector(topWindow + `//div[contains(@class,'place') and text()="${name}"]`);
  await found.click({ count: 2 });
}

// Types a name into the top chooser's name box, replacing what it held.
async function typeInChooser(page, text) {
  const box = await inWindow(page, "//input[@name='name']");
  await box.click({ count: 3 });
  await page.keyboard.press("Backspace");
  await box.type(text);
}

// Ctrl+S on a document never saved: the Save As chooser takes its name.
async function saveNewWithKeys(page, name) {
  await page.keyboard.down("Control");
  await page.keyboard.press("s");
  await page.keyboard.up("Control");
  await chooserShows(page, "");
  await typeInChooser(page, name);
  await clickInWindow(page, "//button[text()='Save']");
  await page.waitForFunction(() => document.querySelector("#notice").textContent.startsWith("Saved"));
  await idle(page);
}

// Getting Started from the menu, past its welcome to the shipped folder template, and on to the
// page that proposes where its copy goes.
async function gettingStartedWithFolderTemplate(page) {
  await chooseMenuItem(page, "Getting Started...");
  await dialogShown(page, "Getting Started: Welcome");
  await clickInWindow(page, "//button[text()='Next >']");
  await dialogShown(page, "Getting Started: Choose a Template");
  await clickInWindow(page, "//div[contains(@class,'list-row')][text()='FileSys/folder.docx']");
  await clickInWindow(page, "//button[text()='Next >']");
  await dialogShown(page, "Getting Started: Save a Copy");
}

// An item of a popup in a frame's menu bar, clicked as a person does.
async function frameMenu(page, popup, item) {
  // The frame's bar is drawn anew with every answer of the studio, as the top menu bar is.
  await settled(page);
  const [opener] = await page.$$(`xpath/.//nav[contains(@class,'frame-menubar')]//button[text()='${popup}']`);
  assert.ok(opener, "no frame menu " + popup);
  await opener.click();
  const [entry] = await page.$$(`xpath/.//nav[contains(@class,'frame-menubar')]//li[span[text()='${item}']]`);
  assert.ok(entry, "no frame menu item " + item);
  await answered(page, () => entry.click());
}

// Clicks Cancel in the run's progress window, which the studio takes on the window's own thread
// while the run goes on; answers once the studio took the click.
async function cancelProgress(page) {
  const cancelled = page.waitForResponse((response) => response.url().endsWith("/api/do") &&
                                         response.request().postData().includes("progress-action"));
  await page.evaluate(() => [...document.querySelectorAll("#modals .backdrop:not(.under) button")]
    .find((button) => button.textContent === "Cancel").click());
  assert.equal((await cancelled).status(), 200);
}

// A copy or cut as the browser fires it at the focused document, with a clipboard of its own;
// answers the text the page put on it.
async function copyEvent(page, kind) {
  const text = await page.evaluate((type) => {
    const data = new DataTransfer();
    document.activeElement.dispatchEvent(new ClipboardEvent(type, { clipboardData: data, bubbles: true, cancelable: true }));
    return data.getData("text/plain");
  }, kind);
  await settled(page);
  return text;
}

// A paste as the browser fires it when the desktop's clipboard holds `text`.
async function pasteEvent(page, text) {
  await page.evaluate((given) => {
    const data = new DataTransfer();
    data.setData("text/plain", given);
    document.activeElement.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
  await settled(page);
}

// The Edit menu's items as it shows them: caption and whether it can be chosen.
async function editMenu(page) {
  await openMenu(page, "Edit");
  const items = await page.$$eval("xpath/.//div[contains(@class,'menu') and button[text()='Edit']]//li",
                                  (all) => all.map((item) => `${item.textContent}${item.classList.contains("disabled") ? " (grey)" : ""}`));
  // Its button again closes it.
  const [opener] = await page.$$("xpath/.//div[contains(@class,'menu')]/button[text()='Edit']");
  await opener.click();
  // The keys go to the document again, its selection as it was.
  await page.focus("#document");
  return items;
}

// Edit > Undo or Redo ("Undo", "Redo") as the menu offers it, whatever has the focus.
async function editStep(page, which) {
  await openMenu(page, "Edit");
  const [item] = await page.$$(`xpath/.//div[contains(@class,'menu') and button[text()='Edit']]//li[starts-with(text(),'${which} ')]`);
  assert.ok(item, `Edit offers no ${which}`);
  await answered(page, () => item.click());
}

module.exports = {
  settled, idle, startWithPage, answered, documentText, openMenu, menuItem, chooseMenuItem, fileMenu, inWindow,
  clickInWindow, dialogShown, openCommandOfClass, answerBoxesUntilIdle, chooserShows, chooserPlaces,
  openPlace, typeInChooser, inFrame, clickInFrame, addCommand, addFolderOpen, treeRow, textPoint, dragOver,
  selectedText, lineWith, saveNewWithKeys, gettingStartedWithFolderTemplate, frameMenu, cancelProgress,
  editMenu, editStep, clickFound, copyEvent, pasteEvent,
};
