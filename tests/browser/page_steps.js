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

async function openMenu(page, caption) {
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

// The top window's element found by an XPath below it.
async function inWindow(page, xpath) {
  const [found] = await page.$$("xpath/.//div[contains(@class,'backdrop') and not(contains(@class,'under'))]" + xpath);
  assert.ok(found, "the open window shows no " + xpath);
  return found;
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

// The element of the modeless window (the Section Wizard's frame) found by an XPath below it.
async function inFrame(page, xpath) {
  const [found] = await page.$$("xpath/.//section[contains(@class,'frame-window')]" + xpath);
  assert.ok(found, "the frame shows no " + xpath);
  return found;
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

module.exports = {
  settled, idle, answered, documentText, openMenu, chooseMenuItem, fileMenu, inWindow, clickInWindow,
  dialogShown, answerBoxesUntilIdle, inFrame, clickInFrame,
};
