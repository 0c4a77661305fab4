// Text that crosses between the studio and the rest of the desktop, as a person moves it: a paste
// of another program's text lands at the insertion point, a line a paragraph; a copy or cut gives
// the desktop the selection's text; a copy pasted back in the studio keeps its command comments;
// and what an input method gives (a dead key's composition, an emoji from the picker or sent as a
// key) is typed once, not dropped.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

async function press(page, key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
  await steps.settled(page);
}

async function saveWithKeys(page) {
  await press(page, "s", "Control");
  await page.waitForFunction(() => !document.querySelector("#documents button.active").textContent.endsWith("*"));
}

// The studio on a copy of the shipped projects template, the line with the OPEN selected and
// copied: the desktop gets its text, without the marker.
async function openLineCopied(world) {
  const template = path.join(world.work, "projects.docx");
  fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "examples", "templates", "projects.docx"), template);
  const page = await steps.startWithPage(world, ["projects.docx"]);
  const marks = () => page.$$eval("#document .mark", (all) => all.length);
  const before = await marks();
  const line = await steps.textPoint(page, "folder", 0);
  await page.mouse.click(line.x, line.y);
  await steps.settled(page);
  await press(page, "Home");
  await press(page, "End", "Shift");
  assert.equal(await steps.copyEvent(page, "copy"), "The projects folder holds:");
  return { template, page, marks, before };
}

test("a paste from another program, a copy to it, and the studio's own copy with its commands", async () => {
  const world = new StudioWorld();
  try {
    const { template, page, marks, before } = await openLineCopied(world);

    // Pasted back at the end from the desktop's same text: the studio's copy, command and all.
    await press(page, "ArrowDown");
    await press(page, "ArrowDown");
    await press(page, "End");
    await press(page, "Enter");
    await steps.pasteEvent(page, "The projects folder holds:");
    assert.equal(await marks(), before + 1, "the OPEN came along");

    // Another program's two lines: two paragraphs at the insertion point, no command, and the
    // line ends another program writes ("\r\n") make no empty paragraphs.
    await press(page, "Enter");
    await steps.pasteEvent(page, "Copied elsewhere,\r\nin two lines");
    assert.equal(await marks(), before + 1);
    await world.screenshot("paste-from-desktop");
    const shown = (await steps.documentText(page)).split("\n");
    assert.deepEqual(shown.slice(-2), ["Copied elsewhere,", "in two lines"]);
    assert.match(shown[shown.length - 3], /^The \S*projects folder holds:$/);

    // A cut gives the desktop the words and takes them from the document; a paste of no text
    // (a picture on the desktop's clipboard) changes nothing.
    await press(page, "Home");
    await press(page, "End", "Shift");
    assert.equal(await steps.copyEvent(page, "cut"), "in two lines");
    await steps.pasteEvent(page, "");
    assert.equal((await steps.documentText(page)).split("\n").pop(), "");
    // Control characters from outside would pass for a field's or comment's marks: only tabs stay.
    await steps.pasteEvent(page, "Tab\tand\u0013 \u0005marks\u0007");
    assert.equal((await steps.documentText(page)).split("\n").pop(), "Tab\tand marks");

    await saveWithKeys(page);
    const saved = world.run(["open", template, "--text"]);
    assert.equal(saved.stderr, "");
    assert.equal(saved.stdout, "Projects report\nThe projects folder holds:\nEntry NAME.\nEnd of the report.\n" +
                               "The projects folder holds:\nCopied elsewhere,\nTab\tand marks\n");
    assert.match(world.run(["open", template]).stdout, /: 7 paragraphs, 0 tables, 8 comments;/);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("text from an input method and an emoji are typed once", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await page.click("#document");
    await page.keyboard.type("caf");
    const input = await page.createCDPSession();
    // A dead key's composition: the accent shown first, then the letter it makes.
    await input.send("Input.imeSetComposition", { text: "´", selectionStart: 1, selectionEnd: 1 });
    await input.send("Input.imeSetComposition", { text: "é", selectionStart: 1, selectionEnd: 1 });
    await input.send("Input.insertText", { text: "é" });
    // The emoji picker gives text at once; an on-screen keyboard may send an emoji as a key.
    await page.keyboard.sendCharacter(" 😀");
    await input.send("Input.dispatchKeyEvent", { type: "keyDown", key: "🎉", text: "🎉", unmodifiedText: "🎉" });
    await input.send("Input.dispatchKeyEvent", { type: "keyUp", key: "🎉" });
    await page.keyboard.type("!");
    await steps.settled(page);
    assert.equal(await steps.documentText(page), "café 😀🎉!");

    await steps.saveNewWithKeys(page, "typed.docx");
    assert.equal(world.run(["open", path.join(world.work, "typed.docx"), "--text"]).stdout, "café 😀🎉!\n");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("a copy of a selection that holds only a command's mark is what the next paste brings", async () => {
  const world = new StudioWorld();
  try {
    // First the OPEN's line copied, then the OPEN's mark alone, which gives the desktop no text.
    const { page, marks, before } = await openLineCopied(world);
    const [mark] = await page.$$("xpath/.//span[contains(@class,'mark') and text()='OPEN']");
    await steps.answered(page, () => mark.click());
    await press(page, "ArrowRight", "Shift");
    assert.equal(await steps.copyEvent(page, "copy"), "");

    // Pasted at the end: the mark, not the line copied before.
    await press(page, "ArrowDown");
    await press(page, "ArrowDown");
    await press(page, "End");
    await press(page, "Enter");
    await steps.pasteEvent(page, "");
    assert.equal(await marks(), before + 1);
    const shown = (await steps.documentText(page)).split("\n");
    assert.equal(shown.filter((text) => text.includes("projects folder holds")).length, 1, shown.join("\n"));
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
