// Typing into a grid's cell keeps every letter typed, on every road into the cell's editor (a
// letter typed, text pasted or an input method's text on the focused grid, F2, a click) and
// whatever the studio answers between the keys: before the editor shows, just after it shows, or
// not until the last key. The Values grid of Generate Report takes the value a REPEAT asks for at
// each run, and the report holds the people of that value.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

// The people, one to a line of the file: an id, the name, the city, the job.
const people = "#FIELD_DELIMITER ,\nP1, Ann Archer, Leeds, Engineer\nP2, Bob Brown, York, Carpenter\n" +
  "P3, Cleo Clark, Leeds, Teacher\n";

// A template over the people whose REPEAT asks for the city at each run, a line for each person.
function peopleScript(file) {
  return 'click "OPEN"\nclick "OK"\nexpand "Classes" "FileSys"\nchoose "Classes" "File"\n' +
    `set "Name" "People"\nset-cell 1030 1 3 ${JSON.stringify(file)}\nclick "OK"\n` +
    'menu 8\nclick "REPEAT"\nclick "OK"\nset "Name" "Person"\n' +
    'tick "Conditions, sort order, recursion"\nchoose-cell 1666 1 1 "Self > Field03"\n' +
    'choose-cell 1666 1 3 "Literal"\nset-cell 1666 1 3 "Leeds"\nclick-cell 1666 1 4\nclick "OK"\n' +
    'type "PERSON"\nsave-as "people.docx"\n';
}

const valueCell = "//div[contains(@class,'grid-row')][1]/span[3]";

// The top window's grid has the keys, the cell they edit in the Value column: Tab until the grid
// has them, then Right twice (its first row is the one they edit while none is chosen).
async function keysOnValueCell(page) {
  for (let i = 0; i < 20 && !await page.evaluate(() => document.activeElement.matches(".backdrop:not(.under) .grid"));
       i++)
    await steps.answered(page, () => page.keyboard.press("Tab"));
  for (let i = 0; i < 2; i++) await page.keyboard.press("ArrowRight");
}

// How the keys after the first one meet the studio's answers: all before any answer, each once
// the page has settled (the editor shown after the first), or with a wait between keys.
const pacings = {
  "at once": (page, rest) => page.keyboard.type(rest),
  "each after the answer": async (page, rest) => {
    await page.waitForSelector(".window .cell-editor:focus");
    for (const key of rest) {
      await steps.settled(page);
      await page.keyboard.type(key);
    }
  },
  "120 ms apart": async (page, rest) => {
    await new Promise((done) => setTimeout(done, 120));
    await page.keyboard.type(rest, { delay: 120 });
  },
};

// The roads into the Value cell's editor, each with the word typed and the pace of its keys.
const roads = [
  { road: "a letter on the grid", word: "Leeds", pacing: "each after the answer" },
  { road: "a letter on the grid", word: "York", pacing: "at once" },
  { road: "a letter on the grid", word: "Leeds", pacing: "120 ms apart" },
  { road: "F2", word: "York", pacing: "each after the answer" },
  { road: "F2", word: "Leeds", pacing: "at once" },
  { road: "a click", word: "York", pacing: "at once" },
  { road: "a click", word: "Leeds", pacing: "each after the answer" },
  { road: "a paste on the grid", word: "Hull", pacing: "at once" },
  { road: "input-method text on the grid", word: "Leeds", pacing: "at once" },
  { road: "an input-method composition on the grid", word: "Hull", pacing: "each after the answer" },
  { road: "a letter on the grid", word: "York", pacing: "120 ms apart" },
];

// The template over the people made, the studio started on it and Generate Report's Values
// window shown.
async function valuesWindow(world) {
  const file = path.join(world.work, "people.csv");
  fs.writeFileSync(file, people);
  const script = path.join(world.base, "people.txt");
  fs.writeFileSync(script, peopleScript(file));
  const made = world.run(["menu", "8", "--script", script]);
  assert.equal(made.status, 0, made.stderr);
  const page = await steps.startWithPage(world, ["people.docx"]);
  await steps.chooseMenuItem(page, "Generate Report");
  await steps.dialogShown(page, "Values for REPEAT Person");
  return page;
}

test("every letter typed into a Values cell reaches the cell and the report, on every road and at every pace", async () => {
  const world = new StudioWorld();
  try {
    const page = await valuesWindow(world);

    for (const { road, word, pacing } of roads) {
      const [first, ...rest] = [...word];
      if (road === "a click") {
        const cell = await steps.inWindow(page, valueCell);
        await steps.settled(page);
        await cell.click();
        await page.keyboard.type(first);
      } else {
        await keysOnValueCell(page);
        if (road === "a paste on the grid") {
          // Pasted on the focused grid, as Ctrl+V does: its first letter, then the rest.
          await page.evaluate((text) => {
            const data = new DataTransfer();
            data.setData("text/plain", text);
            document.activeElement.dispatchEvent(
              new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
          }, first);
        } else if (road === "input-method text on the grid") {
          // Committed by an input method at once, with no key of its own.
          await page.keyboard.sendCharacter(first);
        } else if (road === "an input-method composition on the grid") {
          // Composed first, then committed.
          const session = await page.createCDPSession();
          await session.send("Input.imeSetComposition", { text: first.toLowerCase(), selectionStart: 1, selectionEnd: 1 });
          await session.send("Input.insertText", { text: first });
          await session.detach();
        } else if (road === "F2") {
          await page.keyboard.press("F2");
          await page.keyboard.type(first);
        } else {
          await page.keyboard.type(first);
        }
      }
      await pacings[pacing](page, rest.join(""));
      await page.waitForSelector(".window .cell-editor:focus");
      await steps.settled(page);
      assert.equal(await page.$eval(".window .cell-editor", (box) => box.value), word, `${road}, ${pacing}`);
      await steps.answered(page, () => page.keyboard.press("Enter"));
      assert.equal(await (await steps.inWindow(page, valueCell)).evaluate((shown) => shown.textContent), word,
                   `${road}, ${pacing}`);
    }

    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
    const report = world.run(["open", path.join(world.work, "peopleRpt.docx"), "--text"]);
    assert.equal(report.status, 0, report.stderr);
    // One person lives in York: one copy of the REPEAT's line.
    assert.equal(report.stdout, "\nPERSON\n\n");
  } catch (error) {
    if (!error.message.includes("--- waited at:")) error.message += "\n" + await world.describe();
    throw error;
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// The page's actions held at the page, each until the test lets it go, in the order sent: what
// the studio answers is then known at each step, whatever the machine's pace. `next` gives the
// next action's release; after `stop` the actions go at once.
async function holdActions(page) {
  const held = [];
  const waiting = [];
  let holding = true;
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    if (!holding || request.method() !== "POST" || !request.url().endsWith("/api/do")) return request.continue();
    const release = () => request.continue();
    const taker = waiting.shift();
    if (taker) taker(release);
    else held.push(release);
  });
  return {
    next: () => held.length ? Promise.resolve(held.shift()) : new Promise((take) => waiting.push(take)),
    stop: () => {
      holding = false;
      for (const release of held.splice(0)) release();
    },
  };
}

test("a view drawn while the cell's editor holds unsent letters leaves them there, the editor open", async () => {
  const world = new StudioWorld();
  try {
    const page = await valuesWindow(world);
    await keysOnValueCell(page);
    const actions = await holdActions(page);
    // F2 asks for the editor; the letters typed before it shows ask for it again, and go into it.
    await page.keyboard.press("F2");
    const firstAsk = await actions.next();
    await page.keyboard.type("Lee");
    firstAsk();
    await page.waitForFunction(() => document.querySelector(".window .cell-editor:focus")?.value === "Lee");
    // The second ask is answered while the editor holds letters the studio has not heard.
    const secondAsk = await actions.next();
    await page.keyboard.type("ds");
    secondAsk();
    actions.stop();
    await steps.settled(page);
    assert.equal(await page.$eval(".window .cell-editor:focus", (box) => box.value), "Leeds");
    await steps.answered(page, () => page.keyboard.press("Enter"));
    assert.equal(await (await steps.inWindow(page, valueCell)).evaluate((shown) => shown.textContent), "Leeds");
  } catch (error) {
    if (!error.message.includes("--- waited at:")) error.message += "\n" + await world.describe();
    throw error;
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
