// A long report in the page: drawn a piece at a time, the piece with the selection at once and
// every other piece, asked of the studio, once it comes near the screen, so a report of
// thousands of paragraphs shows at once; a paragraph drawn late is clicked and typed in as any
// other.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

const records = 3000;

// The work folder's long report template over `count` records.
function prepareLongReport(world, count) {
  fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "bench", "generate_report", "records_report.docx"),
                  path.join(world.work, "records_report.docx"));
  const lines = ["#FIELD_DELIMITER ,"];
  for (let i = 1; i <= count; i++) lines.push(`${i},name${i},${i}.50`);
  fs.writeFileSync(path.join(world.work, "records.csv"), lines.join("\n") + "\n");
}

async function generateLongReport(page) {
  await steps.chooseMenuItem(page, "Generate Report");
  await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
  await page.waitForFunction(() => document.querySelector("#documents button.active").textContent
    .startsWith("records_reportRpt"));
}

test("a long report is drawn where it is seen, and its last line takes a click and a key", async () => {
  const world = new StudioWorld();
  try {
    prepareLongReport(world, records);
    const page = await steps.startWithPage(world, ["records_report.docx"]);
    await generateLongReport(page);

    // The report's start is drawn (each record's line after its region's mark); most of its
    // paragraphs wait for the screen.
    const drawn = await page.$$eval("#document p", (all) => all.map((p) => p.textContent));
    assert.ok(drawn.some((text) => text.endsWith("1 | name1 | 1.50")), drawn.slice(0, 5).join("\n"));
    assert.ok(drawn.length < records / 2, `${drawn.length} paragraphs drawn at once`);
    assert.ok(!drawn.some((text) => text.endsWith(`${records} | name${records} | ${records}.50`)));

    // Scrolled to its end, the last record is drawn from the piece the page asks the studio for
    // (the view holds only the piece at the selection), and a click at its end places the caret
    // there.
    const asked = [];
    page.on("request", (request) => {
      const url = new URL(request.url());
      if (url.pathname === "/api/blocks") asked.push(Number(url.searchParams.get("to")));
    });
    await page.evaluate(() => document.querySelector("#document").lastElementChild.scrollIntoView({ block: "end" }));
    const last = `xpath/.//p[contains(., '${records} | name${records} | ')]`;
    const line = await page.waitForSelector(last);
    assert.ok(Math.max(...asked) >= records, `pieces asked up to ${asked.join(", ")}`);
    await line.evaluate((shown) => shown.scrollIntoView({ block: "center" }));
    await world.screenshot("long-report-end");
    const box = await line.boundingBox();
    await steps.answered(page, () => page.mouse.click(box.x + box.width - 2, box.y + box.height / 2));
    await steps.answered(page, () => page.keyboard.type("Z"));
    await page.evaluate(() => document.querySelector("#document .caret").scrollIntoView());
    await page.waitForSelector(`xpath/.//p[contains(., '${records} | name${records} | ${records}.50Z')]`);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// The studio's resident memory and its peak, in KiB.
function residentMemory(world) {
  const status = fs.readFileSync(`/proc/${world.child.pid}/status`, "utf8");
  const kib = (name) => Number(new RegExp(`${name}:\\s+(\\d+) kB`).exec(status)[1]);
  return { now: kib("VmRSS"), peak: kib("VmHWM") };
}

test("a long run's memory goes back to the system once its report is closed", async () => {
  const world = new StudioWorld();
  try {
    prepareLongReport(world, 10000);
    const page = await steps.startWithPage(world, ["records_report.docx"]);
    const before = residentMemory(world);
    await generateLongReport(page);
    // Every document closed: the report, then the template (the page keeps the view before the
    // last one, so the report's view goes with the template's close).
    const documents = () => page.$$eval("#documents button", (all) => all.length);
    while ((await documents()) > 0) {
      await steps.answered(page, () => steps.fileMenu(page, "Close"));
      await steps.answerBoxesUntilIdle(page, ["No"]);
    }
    const after = residentMemory(world);
    // Memory the allocator kept would leave the studio near its peak: most of what the run
    // added is given back.
    const added = after.peak - before.now;
    assert.ok(added > 0);
    assert.ok(after.now - before.now < added / 2,
              `${before.now} KiB before the run, its peak ${after.peak} KiB, ${after.now} KiB after`);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
