// Times a generation of the generation benchmark's report over N records (default 20,000) from
// the studio's page in headless Chromium (from the moment the page's Generate Report request
// leaves it until the page shows the report, seen as the page changes, as the terminal's end is
// seen as its process exits) against `kivo generate` of the same template, each the best of R runs
// (default 3). The driver's clicks through the menu before the request are not the page's time:
// the terminal has none of them. The run starts once the browser's own start has settled, as a
// person's first click comes later than that. The run asks nothing on either road (the report's
// name is free and the run writes no log), so no person's time is in the span; the driver still
// answers a box that would come, and its answer would be counted.
// Beside each time it tells the processor time (user and system) the work took, best of the runs
// as well: `kivo generate`'s whole process, and the studio's process (all its threads) over the
// page's span. Other work on the machine stretches a time but hardly the processor time, so on a
// loaded machine the two roads compare by it; the browser's own time is not in it.
// It also tells the studio's resident memory at its peak, a second after the run (the report and
// the page's view of it are alive), and once every document is closed, when the studio has given
// back what the run took. Run it by hand from
// the source tree, after a build:
//   KIVO_BINARY_DIR=build KIVO_SOURCE_DIR=. node bench/studio_generation.js [N] [R]
"use strict";

const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
// The studio runs in a folder of its own: the folders given relative to here are made whole
// before the browser tests' world reads them.
for (const name of ["KIVO_BINARY_DIR", "KIVO_SOURCE_DIR"])
  if (process.env[name]) process.env[name] = path.resolve(process.env[name]);
const { StudioWorld } = require("../tests/browser/studio_world");
const steps = require("../tests/browser/page_steps");

const records = Number(process.argv[2] || 20000);
const runs = Number(process.argv[3] || 3);
const words = ["alder", "birch", "cedar", "elm", "fir", "hazel", "larch", "maple",
               "oak", "pine", "rowan", "spruce", "walnut", "willow", "yew", "ash"];

function prepare(world) {
  fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "bench", "generate_report", "records_report.docx"),
                  path.join(world.work, "records_report.docx"));
  const lines = ["#FIELD_DELIMITER ,"];
  for (let i = 1; i <= records; i++) {
    const cents = (i * 7919) % 100000;
    lines.push(`${i},${words[i % words.length]},${Math.floor(cents / 100)}.${String(cents % 100).padStart(2, "0")}`);
  }
  fs.writeFileSync(path.join(world.work, "records.csv"), lines.join("\n") + "\n");
}

function report(world) { return path.join(world.work, "records_reportRpt.docx"); }

// The fields of /proc's stat of a process after its name, from its state on: field 3 of the
// stat (counted from 1, with the pid) is at 0.
function statFields(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  return stat.slice(stat.lastIndexOf(")") + 2).split(" ");
}

// Processor seconds (user and system) from a process's stat fields: its own, or with `children`
// those of the children it has waited for.
function processorSecondsOf(fields, children = false) {
  // utime and stime are fields 14 and 15, cutime and cstime 16 and 17.
  const first = children ? 13 : 11;
  return (Number(fields[first]) + Number(fields[first + 1])) / ticksPerSecond;
}
function processorSeconds(pid, children = false) {
  return processorSecondsOf(statFields(pid), children);
}
const ticksPerSecond = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }));

// The processor seconds taken so far by the browser's processes: the one puppeteer started and
// every process below it.
function browserProcessorSeconds(world) {
  const stats = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      stats.set(Number(entry), statFields(entry));
    } catch { /* the process has ended meanwhile */ }
  }
  const root = world.browser.process().pid;
  const isBrowsers = (pid) => {
    // The parent is field 4.
    for (let at = pid; at > 1; at = Number(stats.get(at)?.[1])) if (at === root) return true;
    return false;
  };
  let seconds = 0;
  for (const [pid, fields] of stats) if (isBrowsers(pid)) seconds += processorSecondsOf(fields);
  return seconds;
}

// Waits until the browser's own start has settled. Chromium keeps about three cores busy for most
// of a second after the page shows (its toolbar's renderer, not the page: the page's own tasks
// take a few milliseconds then); a person reaches for the menu later than that, and a run timed
// in the middle of it times the browser's start as well.
async function browserQuiet(world) {
  const window = 200;
  for (let waited = 0; waited < 10000; waited += window) {
    const before = browserProcessorSeconds(world);
    await new Promise((resolve) => setTimeout(resolve, window));
    if (browserProcessorSeconds(world) - before < 0.02) return;
  }
}

// The studio's resident and peak resident memory, in MiB.
function residentMemory(world) {
  const status = fs.readFileSync(`/proc/${world.child.pid}/status`, "utf8");
  const mib = (name) => Number(new RegExp(`${name}:\\s+(\\d+) kB`).exec(status)[1]) / 1024;
  return { now: mib("VmRSS"), peak: mib("VmHWM") };
}

async function fromTerminal() {
  const world = new StudioWorld();
  prepare(world);
  const times = [];
  const processor = [];
  for (let run = 0; run < runs; run++) {
    fs.rmSync(report(world), { force: true });
    const start = process.hrtime.bigint();
    const processorBefore = processorSeconds(process.pid, true);
    const result = world.run(["generate", "records_report.docx"]);
    times.push(Number(process.hrtime.bigint() - start) / 1e9);
    processor.push(processorSeconds(process.pid, true) - processorBefore);
    if (result.status !== 0) throw new Error("kivo generate failed: " + result.stderr);
  }
  fs.rmSync(world.base, { recursive: true, force: true });
  return { seconds: Math.min(...times), processor: Math.min(...processor) };
}

async function fromPage() {
  const times = [];
  const processor = [];
  let views = 0;
  let memory = null;
  for (let run = 0; run < runs; run++) {
    const world = new StudioWorld();
    try {
      prepare(world);
      const page = await steps.startWithPage(world, ["records_report.docx"]);
      await browserQuiet(world);
      let polls = 0;
      page.on("response", (response) => { if (response.url().includes("/api/view")) ++polls; });
      let start = null;
      let processorBefore = null;
      page.on("request", (request) => {
        if (start === null && request.url().endsWith("/api/do") &&
            JSON.parse(request.postData() || "{}").kind === "menu") {
          start = process.hrtime.bigint();
          processorBefore = processorSeconds(world.child.pid);
        }
      });
      await steps.chooseMenuItem(page, "Generate Report");
      let shownAt = null;
      let processorAfter = null;
      for (;;) {
        // The page is looked at on each change of it, as the terminal's end is known when its
        // process exits: not at the driver's next frame, with a round trip for each look.
        await page.waitForFunction(() => document.body.dataset.state === "box" ||
          (document.body.dataset.state === "idle" &&
           document.querySelector("#documents button.active")?.textContent.startsWith("records_reportRpt")),
        { polling: "mutation" });
        shownAt = process.hrtime.bigint();
        processorAfter = processorSeconds(world.child.pid);
        if (await page.evaluate(() => document.body.dataset.state) !== "box") break;
        await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
      }
      times.push(Number(shownAt - start) / 1e9);
      processor.push(processorAfter - processorBefore);
      views = polls;
      if (!fs.existsSync(report(world))) throw new Error("no report on disk");
      await steps.idle(page);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      memory = residentMemory(world);
      while (await page.$$eval("#documents button", (all) => all.length) > 0) {
        await steps.answered(page, () => steps.fileMenu(page, "Close"));
        await steps.answerBoxesUntilIdle(page, ["No"]);
      }
      memory.closed = residentMemory(world).now;
    } finally {
      await world.finish();
    }
  }
  return { seconds: Math.min(...times), processor: Math.min(...processor), views, memory };
}

(async () => {
  const terminal = await fromTerminal();
  const page = await fromPage();
  // Other work on the machine stretches the page's road (a browser, a driver, the studio's
  // threads) more than the terminal's: a figure holds only with the load it was taken at.
  console.log(`records ${records}, best of ${runs} runs, load average ` +
              os.loadavg().map((load) => load.toFixed(2)).join(" "));
  const compared = (road, base) => `${road.toFixed(2)} s (${(100 * (road / base - 1)).toFixed(1)}%)`;
  console.log(`kivo generate        ${terminal.seconds.toFixed(2)} s, processor ${terminal.processor.toFixed(2)} s`);
  console.log(`from the studio page ${compared(page.seconds, terminal.seconds)}, ` +
              `processor ${compared(page.processor, terminal.processor)}, ` +
              `${page.views} views polled in the last run`);
  console.log(`the studio's resident memory after the last run ${page.memory.now.toFixed(1)} MiB ` +
              `(its peak ${page.memory.peak.toFixed(1)} MiB), with every document closed ` +
              `${page.memory.closed.toFixed(1)} MiB`);
})().catch((error) => { console.error(error); process.exit(1); });
