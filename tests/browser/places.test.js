// The places the studio opens and saves, through the real `kivo studio`: a place the page names
// is read and written through the folder that was checked, whatever a local user puts in that
// folder's place meanwhile (the studio holds at KIVO_PLACE_HOLD between the check and the use);
// names that are not UTF-8 are refused with the reason at the start, and shown but not opened in
// File > Open's chooser; Save As gives a name without an extension ".docx", and refuses a name
// with a control character, DEL, U+FFFE or U+FFFF, each with its reason.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { spawnSync } = require("node:child_process");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

const source = process.env.KIVO_SOURCE_DIR;
const program = path.join(process.env.KIVO_BINARY_DIR, "bin", "kivo");
const notUtf8 = /is not UTF-8|not named in UTF-8/;

// The page's session: its headers for every request after.
async function takeSession(world) {
  const session = await world.request("/api/page", { method: "POST", headers: { "X-Kivo-Token": world.token } });
  assert.equal(session.status, 200);
  return { "X-Kivo-Token": world.token, "X-Kivo-Page": JSON.parse(session.text).page };
}

async function send(world, headers, body) {
  const answer = await world.request("/api/do", {
    method: "POST", body: JSON.stringify(body), headers: { ...headers, "Content-Type": "application/json" } });
  assert.equal(answer.status, 200, answer.text);
}

// The first view after `seen` that passes the test, whole (a poll answers the view after the one
// the page has with its changes only).
async function viewWhere(world, headers, seen, passes) {
  for (;;) {
    const changed = await world.request("/api/view?seen=" + seen, { headers });
    assert.equal(changed.status, 200, changed.text);
    const view = JSON.parse((await world.request("/api/view?seen=0", { headers })).text);
    if (passes(view)) return view;
    seen = view.version;
  }
}

// Waits until the studio holds the place (its open of the pipe for reading lets this open for
// writing return), lets `meanwhile` act, then lets the studio go on.
function atTheHold(hold, meanwhile) {
  const pipe = fs.openSync(hold, "w");
  meanwhile();
  fs.writeSync(pipe, "go\n");
  fs.closeSync(pipe);
}

test("a place the page named is read and written in the folder that was checked", async () => {
  const world = new StudioWorld();
  try {
    const sub = path.join(world.work, "sub");
    const elsewhere = path.join(world.base, "elsewhere");
    fs.mkdirSync(sub);
    fs.mkdirSync(elsewhere);
    fs.copyFileSync(path.join(source, "examples", "templates", "projects.docx"), path.join(sub, "plan.docx"));
    fs.copyFileSync(path.join(source, "examples", "templates", "shop.docx"), path.join(elsewhere, "plan.docx"));
    const hold = path.join(world.base, "hold");
    assert.equal(spawnSync("mkfifo", [hold]).status, 0);
    world.environment.KIVO_PLACE_HOLD = hold;
    // A local user who can write in the work folder puts a link out of it in the folder's place.
    const swap = () => {
      fs.renameSync(sub, path.join(world.work, "checked"));
      fs.symlinkSync(elsewhere, sub);
    };
    const unswap = () => {
      fs.unlinkSync(sub);
      fs.renameSync(path.join(world.work, "checked"), sub);
    };
    await world.start();
    const page = await takeSession(world);
    const first = JSON.parse((await world.request("/api/view?seen=0", { headers: page })).text);

    await send(world, page, { kind: "open", path: "sub/plan.docx" });
    atTheHold(hold, swap);
    const opened = await viewWhere(world, page, first.version, (view) => (view.documents || []).length === 2 || view.notice);
    assert.equal(opened.notice, "");
    const shown = JSON.stringify(opened.document);
    assert.match(shown, /Project/);
    assert.doesNotMatch(shown, /Shop|Customer/);
    unswap();

    await send(world, page, { kind: "saveas", path: "sub/copy.docx" });
    atTheHold(hold, swap);
    const saved = await viewWhere(world, page, opened.version, (view) => view.notice);
    assert.match(saved.notice, /^Saved .*\/sub\/copy\.docx\.$/);
    assert.ok(fs.existsSync(path.join(world.work, "checked", "copy.docx")));
    assert.ok(!fs.existsSync(path.join(elsewhere, "copy.docx")), "written outside the work folder");

    // Asked again now, the place is outside the work folder: refused, and nothing holds.
    await send(world, page, { kind: "open", path: "sub/plan.docx" });
    const refused = await viewWhere(world, page, saved.version, (view) => view.notice);
    assert.equal(refused.notice, "Choose a place below the folder the studio was started in or in your Kivo folder.");
    assert.equal(refused.documents.length, 2);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("names that are not UTF-8 are refused at the start and shown but not opened in the chooser", async () => {
  const world = new StudioWorld();
  try {
    // A start document, then a start folder, named in Latin-1 (the shell makes the bytes).
    fs.copyFileSync(path.join(source, "examples", "templates", "projects.docx"),
                    Buffer.from(world.work + "/caf\xe9.docx", "latin1"));
    fs.mkdirSync(Buffer.from(world.work + "/caf\xe9", "latin1"));
    const started = (script) => spawnSync("/bin/sh", ["-c", script, program],
                                          { cwd: world.work, env: world.environment, encoding: "utf8" });
    const onDocument = started("exec \"$0\" studio \"$(printf 'caf\\351.docx')\"");
    assert.equal(onDocument.status, 1);
    assert.match(onDocument.stderr, /^kivo: caf\uFFFD\.docx: the name is not UTF-8, and the studio hands names to the word processor as UTF-16/m);
    const inFolder = started("cd \"$(printf 'caf\\351')\" && exec \"$0\" studio");
    assert.equal(inFolder.status, 1);
    assert.match(inFolder.stderr, /^kivo: the folder \S*\/caf\uFFFD is not named in UTF-8.*start the studio in a folder named in UTF-8$/m);
    assert.doesNotMatch(onDocument.stdout + inFolder.stdout, /The studio is at/);

    fs.mkdirSync(path.join(world.work, "reports"));
    fs.copyFileSync(path.join(source, "examples", "templates", "projects.docx"), path.join(world.work, "reports", "plan.docx"));
    fs.copyFileSync(path.join(source, "examples", "templates", "projects.docx"),
                    Buffer.from(world.work + "/reports/r\xe9sum\xe9.docx", "latin1"));
    await world.start();
    const headers = await takeSession(world);
    const listing = await world.request("/api/folder?path=reports&filter=*.docx&files=1", { headers });
    assert.equal(listing.status, 200, listing.text);
    const listed = JSON.parse(listing.text);
    assert.deepEqual(listed.files, ["plan.docx"]);
    assert.deepEqual(listed.unopenable.map((entry) => entry.name), ["r\uFFFDsum\uFFFD.docx"]);

    // In the page's chooser the file is there, greyed, with the reason on hover, and a
    // double-click opens nothing.
    const page = await world.launchBrowser();
    await page.goto(world.address);
    await page.waitForSelector("#document p");
    await steps.idle(page);
    await steps.fileMenu(page, "Open...");
    await steps.chooserShows(page, "");
    await steps.openPlace(page, "reports");
    await steps.chooserShows(page, "reports");
    assert.deepEqual(await steps.chooserPlaces(page), ["file plan.docx", "file r\uFFFDsum\uFFFD.docx"]);
    const row = await page.$("#modals .window.chooser .place.unopenable");
    assert.equal(await row.evaluate((made) => made.getAttribute("aria-disabled")), "true");
    assert.match(await row.evaluate((made) => made.title), /^This name is not UTF-8: names reach the word processor as UTF-16/);
    await row.click({ count: 2 });
    await steps.chooserShows(page, "reports");
    assert.deepEqual(await page.$$eval("#documents button", (tabs) => tabs.map((tab) => tab.textContent)), ["Document1"]);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("Save As gives a name without an extension .docx, and refuses in words a name with a control character", async () => {
  const world = new StudioWorld();
  try {
    // Through the page's chooser: "plan" is saved as plan.docx, which Open's list of Word
    // documents then shows.
    const page = await steps.startWithPage(world);
    await steps.fileMenu(page, "Save As...");
    await steps.chooserShows(page, "");
    await steps.typeInChooser(page, "plan");
    await steps.clickInWindow(page, "//button[text()='Save']");
    await page.waitForFunction(() => document.querySelector("#notice").textContent.startsWith("Saved"));
    await steps.idle(page);
    assert.ok(fs.existsSync(path.join(world.work, "plan.docx")), fs.readdirSync(world.work).join(" "));
    assert.ok(!fs.existsSync(path.join(world.work, "plan")));
    assert.match(await page.$eval("#notice", (notice) => notice.textContent), /\/plan\.docx\.$/);
    await steps.fileMenu(page, "Open...");
    await steps.chooserShows(page, "");
    assert.deepEqual(await steps.chooserPlaces(page), ["file plan.docx"]);

    // Names the page's box would not take, as the page sends them: each refused with its reason,
    // and no file made.
    const headers = await takeSession(world);
    let seen = JSON.parse((await world.request("/api/view?seen=0", { headers })).text).version;
    const cases = [
      ["a\u0000b.docx", "A file name cannot hold a NUL character (U+0000)."],
      ["a\u0002b.docx", "A file name cannot hold the control character U+0002."],
      ["a\nb.docx", "A file name cannot hold a line break."],
      ["a\u001bb.docx", "A file name cannot hold the control character U+001B."],
      ["a\u007fb.docx", "A file name cannot hold the control character DEL (U+007F)."],
      ["a\ufffeb.docx", "A file name cannot hold U+FFFE, which is no character."],
      ["a\uffffb.docx", "A file name cannot hold U+FFFF, which is no character."],
    ];
    for (const [name, reason] of cases) {
      await send(world, headers, { kind: "saveas", path: name });
      // Each reason differs from the one before: the view that shows it answers this name.
      seen = (await viewWhere(world, headers, seen, (view) => view.notice === reason)).version;
    }
    assert.deepEqual(fs.readdirSync(world.work).sort(), ["plan.docx"]);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
