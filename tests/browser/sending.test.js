// What the page sends for a person reaches the document, or the person is told: a keystroke whose
// request gets no answer (its connection reset first) is named in the page until the person
// dismisses it, while the keys after it go on; pasted text that holds half of a character pair
// arrives with U+FFFD in its place; and an object character or a NUL given to a dialog's box is
// refused at the box with a reason, the dialog open with its text as it was.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

test("a keystroke that got no answer is named in the page until dismissed", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await page.click("#document");
    // The connection of the request that types "r" is reset before any answer, as a crowd at the
    // studio's door once did to the page's requests.
    await page.setRequestInterception(true);
    const resetTheR = (request) => {
      if (request.url().endsWith("/api/do") && JSON.parse(request.postData()).text === "r")
        request.abort("connectionreset");
      else
        request.continue();
    };
    page.on("request", resetTheR);
    await page.keyboard.type("York");
    await steps.settled(page);
    page.off("request", resetTheR);
    await page.setRequestInterception(false);
    assert.equal(await steps.documentText(page), "Yok");
    const told = "The studio gave no answer to typing \"r\": it may not have been done. "
      + "Look at the document and do again what is missing.";
    assert.equal(await page.$eval("#unanswered", (shown) => shown.hidden), false);
    assert.equal(await page.$eval("#unanswered-text", (shown) => shown.textContent), told);
    await world.screenshot("sending-unanswered");

    // The views that came after it keep it; the person dismisses it, and types on.
    await page.keyboard.type("s");
    await steps.settled(page);
    assert.equal(await page.$eval("#unanswered-text", (shown) => shown.textContent), told);
    await page.click("#unanswered-close");
    assert.equal(await page.$eval("#unanswered", (shown) => shown.hidden), true);
    await page.keyboard.type("!");
    await steps.settled(page);
    assert.equal(await steps.documentText(page), "Yoks!");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("pasted text with half of a pair arrives whole, the half as U+FFFD", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await page.click("#document");
    await steps.answered(page, () => page.evaluate(() => {
      const data = new DataTransfer();
      data.setData("text/plain", "Yo\ud800rk \ud83d\ude00");
      document.getElementById("document").dispatchEvent(
        new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    }));
    assert.equal(await steps.documentText(page), "Yo\ufffdrk \ud83d\ude00");
    assert.equal(await page.$eval("#notice", (notice) => notice.textContent), "");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("an object character or a NUL given to a dialog's box is refused there", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await steps.addCommand(page, "OPEN", "OPEN Command");
    await steps.clickInWindow(page, steps.treeRow("FileSys") + "/span[contains(@class,'toggle')]");
    await steps.clickInWindow(page, steps.treeRow("Directory"));
    const name = ".window input[aria-label='Name:']";
    assert.equal(await page.$eval(name, (box) => box.value), "FileSys_Directory");
    // Pasted into the box, as a person may paste a piece of a document.
    await steps.answered(page, () => page.$eval(name, (box) => {
      box.value = "Folder\u0002";
      box.dispatchEvent(new Event("change"));
    }));
    assert.equal(await page.$eval("#notice", (notice) => notice.textContent), "object characters cannot be typed");
    assert.equal(await page.$eval(name, (box) => box.value), "FileSys_Directory");
    // A NUL would cut the command's text short where it is read, its class and file lost.
    await steps.answered(page, () => page.$eval(name, (box) => {
      box.value = "A\u0000B";
      box.dispatchEvent(new Event("change"));
    }));
    assert.equal(await page.$eval("#notice", (notice) => notice.textContent),
      "a NUL character (U+0000) cannot be typed");
    assert.equal(await page.$eval(name, (box) => box.value), "FileSys_Directory");

    await steps.clickInWindow(page, "//div[contains(@class,'grid-row')][1]/span[3]");
    await page.waitForSelector(".window .cell-editor:focus");
    await page.keyboard.type(world.work);
    await steps.answered(page, () => page.keyboard.press("Enter"));
    await steps.clickInWindow(page, "//button[text()='OK']");
    // The OPEN is written, under the name the box kept.
    await steps.idle(page);
    assert.match(await steps.documentText(page), /OPEN/);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// A NUL put into the OPEN dialog's Name box by the keyboard, and Tab: the box takes its name back,
// and the reason stays in the page, over the views that answer the focus and the key the Tab sent
// after the box's text, until the person acts again.
test("the reason a dialog's box refused a NUL stays until the person acts again", async () => {
  const world = new StudioWorld();
  try {
    const page = await steps.startWithPage(world);
    await steps.addCommand(page, "OPEN", "OPEN Command");
    await steps.clickInWindow(page, steps.treeRow("FileSys") + "/span[contains(@class,'toggle')]");
    await steps.clickInWindow(page, steps.treeRow("Directory"));
    const name = ".window input[aria-label='Name:']";
    await page.click(name, { count: 3 });
    await page.keyboard.sendCharacter("A\u0000B");
    assert.equal(await page.$eval(name, (box) => box.value), "A\u0000B");
    await steps.answered(page, () => page.keyboard.press("Tab"));
    await steps.settled(page);
    const reason = "a NUL character (U+0000) cannot be typed";
    assert.equal(await page.$eval("#notice", (notice) => notice.textContent), reason);
    assert.equal(await page.$eval(name, (box) => box.value), "FileSys_Directory");

    await steps.answered(page, () => page.keyboard.press("Tab"));
    assert.equal(await page.$eval("#notice", (notice) => notice.textContent), "");
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
