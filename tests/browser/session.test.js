// The person's session with the studio: a reload, Back then Forward and the printed address opened
// again each take the session over with the work as it stood, and the page before is told it was
// replaced; another local server the same browser visits never receives the token or the
// address's secret; a page that goes leaves the studio running while a document is unsaved, and
// ends it once nothing is. A
// document never saved is saved through the Save As chooser, which asks before it replaces a file;
// so does File > Save As, which never saves over the file of a document open in another tab.
"use strict";

const test = require("./file_part");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

// A stranger's server on another port of 127.0.0.1 that records every request it receives; its
// page loads a picture and fetches with credentials, as a hostile page would.
function strangerServer() {
  const seen = [];
  const server = http.createServer((request, response) => {
    seen.push({ url: request.url, headers: request.headers });
    response.setHeader("Content-Type", "text/html");
    response.end("<!DOCTYPE html><title>stranger</title><img src='/picture.png'>" +
                 "<script>fetch('/probe', { credentials: 'include' })</script>");
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
    resolve({ server, seen, address: `http://127.0.0.1:${server.address().port}/` })));
}

async function until(condition) {
  while (!condition()) await new Promise((resolve) => setTimeout(resolve, 50));
}

async function typeInDocument(page, text) {
  await page.click("#document");
  await page.keyboard.press("End");
  await page.keyboard.type(text);
  await steps.settled(page);
}

// The page loaded anew (by a reload or a navigation) shows the studio and waits for the person.
async function shownAgain(page) {
  await page.waitForSelector("#document p");
  await steps.idle(page);
}

test("a reload, Back then Forward and the address opened again keep the session", async () => {
  const world = new StudioWorld();
  const stranger = await strangerServer();
  try {
    const page = await steps.startWithPage(world);
    // The token leaves the address bar and the history, and no cookie holds it.
    assert.equal(new URL(page.url()).hash, "");
    assert.equal(await page.evaluate(() => document.cookie), "");
    await typeInDocument(page, "One");

    await page.reload();
    await shownAgain(page);
    await typeInDocument(page, " two");

    await page.goBack();
    await page.goForward();
    await shownAgain(page);
    await typeInDocument(page, " three");

    await page.goto(stranger.address);
    await until(() => stranger.seen.some((request) => request.url === "/probe"));
    await page.goBack();
    await shownAgain(page);
    await typeInDocument(page, " four");
    assert.equal(await steps.documentText(page), "One two three four");

    // The printed address in another tab takes the session; the first page is told.
    const second = await world.browser.newPage();
    await second.setViewport({ width: 1100, height: 800 });
    await second.goto(world.address);
    await shownAgain(second);
    assert.equal(await steps.documentText(second), "One two three four");
    await page.waitForSelector("#ended:not([hidden])");
    assert.match(await page.$eval("#ended p", (text) => text.textContent), /replaced by a newer page/);
    await world.screenshot("replaced");
    await typeInDocument(second, " five");
    assert.equal(await steps.documentText(second), "One two three four five");

    // Neither the token nor the secret of the printed address's path, in a Referer or elsewhere.
    const token = world.token;
    const secret = new URL(world.address).pathname.split("/")[1];
    assert.ok(stranger.seen.length >= 3);
    for (const request of stranger.seen) {
      assert.ok(!JSON.stringify(request).includes(token), JSON.stringify(request));
      assert.ok(!JSON.stringify(request).includes(secret), JSON.stringify(request));
    }
    // The last page says goodbye; the studio waits, since Document1 is unsaved, until Ctrl-C.
    await second.close();
    await until(() => /The page has gone/.test(world.out));
    assert.equal(world.child.exitCode, null);
  } finally {
    stranger.server.close();
    assert.equal(await world.finish(), 0, world.err);
    assert.match(world.err, /the changes to Document1 were not saved/);
  }
});

test("a page gone over unsaved work leaves the studio to the next page; with nothing unsaved it ends", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await typeInDocument(page, "Kept");
    await page.close();
    await until(() => /The page has gone/.test(world.out));

    const again = await world.browser.newPage();
    await again.goto(world.address);
    await shownAgain(again);
    assert.equal(await steps.documentText(again), "Kept");
    world.page = again;
    await steps.fileMenu(again, "Close");
    await again.waitForFunction(() => document.body.dataset.state === "box");
    await steps.clickInWindow(again, "//button[text()='No']");
    await steps.idle(again);
    await again.close();
    assert.equal(await world.exited, 0, world.err);
    // The person answered the question in the page: it is not told again.
    assert.doesNotMatch(world.err, /kivo: message:|not saved/);
  } finally {
    await world.finish();
  }
});

test("File > Save of a document never saved goes through the chooser and asks before it replaces a file", async () => {
  const world = new StudioWorld();
  try {
    const earlier = path.join(world.work, "Document1.docx");
    fs.writeFileSync(earlier, "earlier");
    const page = await steps.startWithPage(world);
    await typeInDocument(page, "Mine");

    await steps.fileMenu(page, "Save");
    await steps.chooserShows(page, "");
    assert.equal(await page.$eval(".window.chooser input[name='name']", (name) => name.value), "Document1.docx");
    await steps.clickInWindow(page, "//button[text()='Save']");
    await page.waitForFunction(() => document.body.dataset.state === "box");
    assert.match(await page.$eval(".window .box-text", (text) => text.textContent),
                 /^The document .*Document1\.docx already exists/);
    await world.screenshot("replace-question");
    // No: the chooser again; Cancel there: nothing is saved.
    await steps.clickInWindow(page, "//button[text()='No']");
    await steps.chooserShows(page, "");
    await steps.clickInWindow(page, "//button[text()='Cancel']");
    await steps.idle(page);
    assert.equal(fs.readFileSync(earlier, "utf8"), "earlier");

    // Yes replaces it.
    await steps.fileMenu(page, "Save");
    await steps.chooserShows(page, "");
    await steps.clickInWindow(page, "//button[text()='Save']");
    await page.waitForFunction(() => document.body.dataset.state === "box");
    await steps.clickInWindow(page, "//button[text()='Yes']");
    await steps.idle(page);
    assert.equal(world.run(["open", earlier, "--text"]).stdout, "Mine\n");
    assert.equal(await page.$eval("#documents button.active", (tab) => tab.textContent), "Document1.docx");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// File > Save As onto a file chosen in the list: the question first, as a document never saved
// asks it; No keeps both files and the document unsaved, Yes replaces the file. Onto the file
// of a document open in another tab, it is refused, naming that tab: two tabs on one file would
// each overwrite what the other saved.
test("File > Save As asks before it replaces a file, and never saves over another tab's file", async () => {
  const world = new StudioWorld();
  try {
    const people = path.join(world.work, "people.docx");
    fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "examples", "csv-report", "people.docx"), people);
    fs.copyFileSync(people, path.join(world.work, "other.docx"));
    const template = fs.readFileSync(people);
    const page = await steps.startWithPage(world);
    await typeInDocument(page, "Mine");

    const saveAsOntoPeople = async () => {
      await steps.fileMenu(page, "Save As...");
      await steps.chooserShows(page, "");
      await (await page.waitForSelector("xpath/.//div[contains(@class,'place') and text()='people.docx']")).click();
      await steps.clickInWindow(page, "//button[text()='Save']");
    };
    const tabs = () => page.$$eval("#documents button", (all) => all.map((tab) => tab.textContent));

    await saveAsOntoPeople();
    await page.waitForFunction(() => document.body.dataset.state === "box");
    assert.match(await page.$eval(".window .box-text", (text) => text.textContent),
                 /^The document .*\/people\.docx already exists/);
    await steps.clickInWindow(page, "//button[text()='No']");
    await steps.idle(page);
    assert.ok(fs.readFileSync(people).equals(template), "people.docx changed");
    assert.deepEqual(await tabs(), ["Document1 *"]);

    await saveAsOntoPeople();
    await page.waitForFunction(() => document.body.dataset.state === "box");
    await steps.clickInWindow(page, "//button[text()='Yes']");
    await steps.idle(page);
    assert.equal(world.run(["open", people, "--text"]).stdout, "Mine\n");
    assert.deepEqual(await tabs(), ["people.docx"]);

    // Another document, in a tab of its own, saved as people.docx: refused, with no question.
    await steps.fileMenu(page, "Open...");
    await steps.chooserShows(page, "");
    await steps.answered(page, () => steps.openPlace(page, "other.docx"));
    await typeInDocument(page, "Theirs");
    await saveAsOntoPeople();
    await page.waitForFunction(() => document.querySelector("#notice").textContent.includes("open in the tab"));
    assert.match(await page.$eval("#notice", (notice) => notice.textContent),
                 /^The document .*\/people\.docx is open in the tab people\.docx: close that tab first, or save under another name\.$/);
    await steps.idle(page);
    assert.deepEqual(await tabs(), ["people.docx", "other.docx *"]);
    assert.equal(world.run(["open", people, "--text"]).stdout, "Mine\n");
  } finally {
    // other.docx goes unsaved, as the person left it.
    await world.finish();
  }
});

// Each keystroke in a long document sends the paragraphs it changed; the page moves the others.
test("an edit in a long document is drawn from what changed", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await page.click("#document");
    for (const line of ["first", "second", "third"]) {
      await page.keyboard.type(line);
      await page.keyboard.press("Enter");
    }
    await steps.settled(page);
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("Home");
    await page.keyboard.type("my ");
    await steps.settled(page);
    assert.equal(await steps.documentText(page), "my first\nsecond\nthird\n");
    // The paragraphs after the edit stand where the engine has them.
    assert.deepEqual(await page.$$eval("#document p", (all) => all.map((p) => Number(p.dataset.start))),
                     [0, 9, 16, 22]);
    await page.reload();
    await shownAgain(page);
    assert.deepEqual(await page.$$eval("#document p", (all) => all.map((p) => Number(p.dataset.start))),
                     [0, 9, 16, 22]);
  } finally {
    await world.finish();
  }
});
