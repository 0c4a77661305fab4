// Help in the studio's page, where no desktop viewer exists: a topic of the Kivo menu and a
// dialog's Help button open their page in the side panel, served by the studio, and a link
// inside a page leads on in the panel. The terminal road keeps telling the page's path.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

// Waits until the panel shows the help page of that name, loaded; answers its heading.
async function helpShown(page, name) {
  await page.waitForFunction((wanted) => {
    const panel = document.getElementById("help");
    const shown = document.getElementById("help-page").contentDocument;
    return !panel.hidden && shown && shown.readyState === "complete" &&
      shown.location.pathname.endsWith("/help/" + wanted);
  }, {}, name);
  return page.evaluate(() => document.getElementById("help-page").contentDocument.querySelector("h1").textContent);
}

// Clicks the link of that text inside the panel with the mouse, as a person does.
async function clickHelpLink(page, text) {
  const point = await page.evaluate((wanted) => {
    const frame = document.getElementById("help-page");
    const link = [...frame.contentDocument.querySelectorAll("a")].find((a) => a.textContent === wanted);
    if (!link) return null;
    link.scrollIntoView();
    const outer = frame.getBoundingClientRect();
    // A link broken over two lines is clicked on its first.
    const inner = link.getClientRects()[0];
    return { x: outer.left + inner.left + inner.width / 2, y: outer.top + inner.top + inner.height / 2 };
  }, text);
  assert.ok(point, "the help page has no link " + text);
  await page.mouse.click(point.x, point.y);
}

test("help topics open in the page's side panel, from the menu and from a dialog", async () => {
  const world = new StudioWorld();
  try {
    const page = await world.startWithPage();
    assert.equal(await page.$eval("#help", (panel) => panel.hidden), true);

    // A topic of the Help Topics pop-up, then the Help item: the contents, whose links lead on.
    await steps.chooseMenuItem(page, "Help Topics \u25b8 Glossary");
    assert.equal(await helpShown(page, "glossary.html"), "Glossary");
    assert.equal(await page.$eval("#help-title", (title) => title.textContent), "Glossary");
    await steps.chooseMenuItem(page, "Help");
    assert.equal(await helpShown(page, "contents.html"), "Kivo Help");
    await clickHelpLink(page, "Writing a template");
    assert.equal(await helpShown(page, "template-guide.html"), "Writing a template");

    // A dialog's Help button: the panel shows its topic beside the dialog, which stays open.
    await steps.chooseMenuItem(page, "Add Command...");
    await steps.dialogShown(page, "Add Command");
    await steps.clickInWindow(page, "//button[text()='Help']");
    assert.equal(await helpShown(page, "add-command.html"), "Adding a command");
    assert.equal(await page.evaluate(() => document.body.dataset.state), "dialog");
    await world.screenshot("help-panel");
    await clickHelpLink(page, "Making commands");
    assert.equal(await helpShown(page, "template-guide.html"), "Writing a template");
    assert.equal(await page.evaluate(() => document.getElementById("help-page").contentDocument.location.hash),
                 "#making");
    await steps.clickInWindow(page, "//button[text()='Cancel']");
    await steps.idle(page);

    // Closed, the panel stays closed until help is asked for again.
    await page.click("#help-close");
    assert.equal(await page.$eval("#help", (panel) => panel.hidden), true);
    await steps.chooseMenuItem(page, "Help");
    assert.equal(await helpShown(page, "contents.html"), "Kivo Help");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("on the terminal road a help page without a desktop viewer is told by its path", async () => {
  const world = new StudioWorld();
  try {
    const shown = world.run(["menu", "17"]);
    assert.equal(shown.status, 1, shown.stderr);
    const page = path.join(world.home, "help", "introduction.html");
    assert.equal(shown.stdout, page + "\n");
    assert.match(shown.stderr, new RegExp("no desktop viewer can show " + page.replace(/[.\\/]/g, "\\$&")));
  } finally {
    await world.finish();
  }
});
