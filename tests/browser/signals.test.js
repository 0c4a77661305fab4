// Ctrl-C and SIGTERM while the studio runs a generation. The run is held where it reads its data:
// the template's CSV file is a named pipe, which the run waits at until the test writes it. A
// SIGTERM cancels the run at its next cancel check and ends the studio, saying on standard error
// what was not saved; after the studio was told to end, a further signal ends it as signals do.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { spawnSync } = require("node:child_process");
const { StudioWorld } = require("./studio_world");

// A studio on people.docx whose people.csv is a pipe, with an unsaved Document1 beside it, and
// the page's headers; `view` polls the studio as the page does.
async function studioAtHeldRun() {
  const world = new StudioWorld();
  fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "examples", "csv-report", "people.docx"),
                  path.join(world.work, "people.docx"));
  const pipe = path.join(world.work, "people.csv");
  assert.equal(spawnSync("mkfifo", [pipe]).status, 0);
  await world.start(["people.docx"]);
  world.signalled = new Promise((resolve) => world.child.on("exit", (code, signal) => resolve(signal)));
  const token = { "X-Kivo-Token": world.token };
  const page = await world.request("/", { headers: token });
  const headers = { ...token, "X-Kivo-Page": /name="kivo-page" content="([0-9a-f]+)"/.exec(page.text)[1] };
  let sent = 0;
  let version = 0;
  const view = async (wait = false) => {
    const answer = await world.request(`/api/view?seen=${wait ? version : 0}`, { headers });
    const shown = JSON.parse(answer.text);
    version = shown.version;
    return shown;
  };
  const act = async (request) => {
    const answer = await world.request("/api/do", { method: "POST", headers, body: JSON.stringify(request) });
    assert.equal(answer.status, 200, answer.text);
    ++sent;
    while ((await view(true)).taken < sent);
  };
  // Document1, new and typed in, is never saved; the run is the template's.
  const first = await view();
  const template = first.templates.find((name) => name.startsWith("kivo"));
  await act({ kind: "new", template });
  await act({ kind: "type", text: "words nobody saved" });
  await act({ kind: "activate", index: 0 });
  const generate = (function find(items) {
    for (const item of items) {
      if (item.caption.replace("&", "") === "Generate Report") return item;
      const inner = item.items && find(item.items);
      if (inner) return inner;
    }
    return null;
  })(first.menu);
  assert.ok(generate, "no Generate Report in the menu");
  await world.request("/api/do", { method: "POST", headers, body: JSON.stringify({ kind: "menu", tag: generate.tag }) });
  // The run has reached its data once it opens the pipe.
  const writer = await fs.promises.open(pipe, "w");
  return { world, writer, view };
}

test("a SIGTERM during a run cancels it and ends the studio, naming what was not saved", async () => {
  const { world, writer } = await studioAtHeldRun();
  try {
    world.child.kill("SIGTERM");
    // Released with more records than a run gets through before its next cancel check.
    const records = ["#FIELD_DELIMITER ,", "#KEY_FIELDS 1"];
    for (let i = 0; i < 20000; i++) records.push(`P${i}, Person ${i}, Leeds, Engineer`);
    await writer.write(records.join("\n") + "\n");
    await writer.close();
    assert.equal(await world.exited, 0, world.err);
    assert.match(world.err, /the changes to Document1 were not saved/);
    assert.match(world.err, /cancel/i);
  } finally {
    await world.finish();
  }
});

test("after Ctrl-C twice a further signal still ends a run that never reaches a cancel check", async () => {
  const { world, writer, view } = await studioAtHeldRun();
  try {
    // The page polls, so the first Ctrl-C is handed to it; its polls go on until the end.
    const ended = (async () => {
      for (;;) if ((await view(true)).closed) return true;
    })();
    world.child.kill("SIGINT");
    while (!/asks about unsaved documents/.test(world.out)) await new Promise((resolve) => setTimeout(resolve, 20));
    world.child.kill("SIGINT");
    // The studio has ended its page: a poll is answered with the end.
    assert.equal(await ended, true);
    world.child.kill("SIGTERM");
    assert.equal(await world.signalled, "SIGTERM");
  } finally {
    await writer.close();
    await world.finish();
  }
});
