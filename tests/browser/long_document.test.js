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

test("a long report is drawn where it is seen, and its last line takes a click and a key", async () => {
  const world = new StudioWorld();
  try {
    fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "bench", "generate_report", "records_report.docx"),
                    path.join(world.work, "records_report.docx"));
    const lines = ["#FIELD_DELIMITER ,"];
    for (let i = 1; i <= records; i++) lines.push(`${i},name${i},${i}.50`);
    fs.writeFileSync(path.join(world.work, "records.csv"), lines.join("\n") + "\n");
    const page = await steps.startWithPage(world, ["records_report.docx"]);
    await steps.chooseMenuItem(page, "Generate Report");
    await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent
      .startsWith("records_reportRpt"));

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
    await page.evaluate(() => document.querySelector("#document .piece:last-child").scrollIntoView());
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
