// Ctrl-C and SIGTERM while the real `kivo studio` runs a generation. The run is held at its first
// step (or at its save, KIVO_PROGRESS_HOLD_AT), its progress window shown, where it reads a line
// from a pipe (KIVO_PROGRESS_HOLD); the test is sure of the hold once its open of the pipe
// returns, and lets the run go on only after the studio has ordered its end, so the run's next
// cancel check comes after the signal. A data
// file made a pipe does not hold a run soundly: the delimited source opens its file three times
// (its header, its index, its records by their place), and a pipe gives its text once, so the
// second open waits for a writer that never comes, before any cancel check. The page is played
// by this test over HTTP: it takes the session, polls and sends its requests.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { spawnSync } = require("node:child_process");
const { StudioWorld } = require("./studio_world");

const files = 40;

// The page, played over HTTP: it takes the session, polls the view as the page keeps it (whole,
// or the top-level entries that changed) and sends its requests; `act` waits until the studio has
// served the request.
async function pageSession(world) {
  const token = { "X-Kivo-Token": world.token };
  const session = await world.request("/api/page", { method: "POST", headers: token });
  assert.equal(session.status, 200, session.text);
  const headers = { ...token, "X-Kivo-Page": JSON.parse(session.text).page };
  let shown = { version: 0 };
  const view = async (wait) => {
    const answer = JSON.parse((await world.request(`/api/view?seen=${wait ? shown.version : 0}`, { headers })).text);
    if (answer.closed) return answer;
    if (answer.since === undefined) shown = answer;
    else {
      Object.assign(shown, answer.changed);
      for (const name of answer.removed || []) delete shown[name];
      shown.version = answer.version;
    }
    return shown;
  };
  let sent = 0;
  const post = async (request) => {
    const answer = await world.request("/api/do", { method: "POST", headers, body: JSON.stringify(request) });
    assert.equal(answer.status, 200, answer.text);
    ++sent;
  };
  const act = async (request) => {
    await post(request);
    while ((await view(true)).taken < sent);
  };
  // Resolves once the studio has ended its page: every poll is then answered with the end, or,
  // once the ending studio has shut its door, cut or refused.
  const ended = async () => {
    for (;;) {
      try {
        if ((await view(true)).closed) return;
      } catch (error) {
        if (["ECONNRESET", "ECONNREFUSED"].includes(error.code)) return;
        throw error;
      }
    }
  };
  const first = await view(false);
  const generate = (function find(items) {
    for (const item of items) {
      if (item.caption.replace("&", "") === "Generate Report") return item;
      const inner = item.items && find(item.items);
      if (inner) return inner;
    }
    return null;
  })(first.menu);
  assert.ok(generate, "no Generate Report in the menu");
  return { first, view, post, act, ended, generate };
}

// A studio on projects.docx over a folder of `files` files, with Document1 new, typed in and never
// saved, whose Generate Report is held at its first step; `release` is the hold's writing end.
async function studioHeldInRun() {
  const world = new StudioWorld();
  const hold = world.heldProjectsRun(files);
  await world.start(["projects.docx"]);
  world.signalled = new Promise((resolve) => world.child.on("exit", (code, signal) => resolve(signal)));
  const { first, act, post, ended, generate } = await pageSession(world);
  const template = first.templates.find((name) => name.endsWith(".dot"));
  assert.ok(template, "no template for a plain document");
  await act({ kind: "new", template });
  await act({ kind: "type", text: "words nobody saved" });
  await act({ kind: "activate", index: 0 });
  await post({ kind: "menu", tag: generate.tag });
  // Opening the pipe returns once the run, at its hold, opened it to read.
  const release = await fs.promises.open(hold, "w");
  return { world, release, ended };
}

for (const signals of [["SIGTERM"], ["SIGINT", "SIGINT"]]) {
  test(`${signals.join(" then ")} during a run cancels it at its next cancel check and ends the studio, ` +
       "naming what was not saved", async () => {
    const { world, release, ended } = await studioHeldInRun();
    try {
      for (const [i, signal] of signals.entries()) {
        // The page polls, so a first Ctrl-C is handed to it to ask about unsaved documents.
        if (i > 0) await world.printed(/asks about unsaved documents/);
        world.child.kill(signal);
      }
      await ended();
      await release.write("go\n");
      assert.equal(await world.exited, 0, world.err);
      assert.match(world.err, /the changes to Document1 were not saved/);
      assert.doesNotMatch(world.err, /projects\.docx were not saved/);
      // The run stopped at its cancel check: a run let go without a signal writes this report.
      assert.ok(!fs.existsSync(path.join(world.work, "projectsRpt.docx")), world.err);
      assert.equal(world.err.match(/were not saved/g).length, 1, world.err);
    } finally {
      await release.close();
      await world.finish();
    }
  });
}

test("after the end is ordered a further signal ends a run that never reaches a cancel check", async () => {
  const { world, release, ended } = await studioHeldInRun();
  try {
    world.child.kill("SIGTERM");
    await ended();
    // The run is still held: only the signal's own default action ends the process now.
    world.child.kill("SIGTERM");
    assert.equal(await world.signalled, "SIGTERM");
  } finally {
    await release.close();
    await world.finish();
  }
});

// A studio on projects.docx over a report written before, with a file more in the folder since,
// so that a new report shows; its Generate Report, over the report, is held at its save.
// `release` is the hold's writing end; `before`, the report's bytes.
async function studioHeldAtSave() {
  const world = new StudioWorld();
  const hold = world.heldProjectsRun(files);
  delete world.environment.KIVO_PROGRESS_HOLD;
  const first = world.run(["generate", "projects.docx"]);
  assert.equal(first.status, 0, first.stderr);
  const report = path.join(world.work, "projectsRpt.docx");
  const before = fs.readFileSync(report);
  fs.writeFileSync(path.join(world.base, "data", "projects", "added.txt"), "x\n");
  world.environment.KIVO_PROGRESS_HOLD = hold;
  world.environment.KIVO_PROGRESS_HOLD_AT = "Saving the report\\.\\.\\. 100%";
  await world.start(["projects.docx"]);
  world.signalled = new Promise((resolve) => world.child.on("exit", (code, signal) => resolve(signal)));
  const { view, post, generate } = await pageSession(world);
  await post({ kind: "menu", tag: generate.tag });
  let shown;
  while (!((shown = await view(true)).prompt && shown.prompt.kind === "box"));
  assert.match(shown.prompt.text, /already exists/);
  await post({ kind: "action", action: "answer Yes" });
  const release = await world.openHold(hold);
  return { world, release, report, before };
}

// The save cannot be cancelled: Ctrl-C says so, and the studio ends once the report is written.
// A signal after that ends kivo at once, and the file keeps the previous report, whole.
for (const further of [false, true]) {
  test(`Ctrl-C during the save says the report is being saved; ${further ? "a further signal ends kivo at once, " +
       "the file as it was" : "the studio ends once the report is written"}`, async () => {
    const { world, release, report, before } = await studioHeldAtSave();
    try {
      world.child.kill("SIGINT");
      await world.printed(/asks about unsaved documents/);
      world.child.kill("SIGINT");
      await world.printed(/kivo: Ctrl-C: the report is being saved and can no longer be cancelled; Ctrl-C again ends kivo at once/,
                          { stream: "stderr" });
      if (further) {
        world.child.kill("SIGINT");
        assert.equal(await world.signalled, "SIGINT");
        assert.ok(fs.readFileSync(report).equals(before), "the report's file changed");
        return;
      }
      await release.write("go\n");
      assert.equal(await world.exited, 0, world.err);
      assert.ok(!fs.readFileSync(report).equals(before), "the report was not written");
      assert.doesNotMatch(world.err, /projectsRpt\.docx were not saved/);
    } finally {
      await release.close();
      await world.finish();
    }
  });
}

// A signal while a box asks whether to save: the studio is ending and nobody is left to confirm,
// so the box takes its Cancel (else its No), never its default Yes; the edit is not saved, no
// report is written, and standard error names the document. SIGHUP (the terminal closed) is
// taken as SIGTERM.
for (const signal of ["SIGTERM", "SIGHUP"]) {
  test(`${signal} while "Save it and generate the report?" is open saves nothing and names the document`, async () => {
    const world = new StudioWorld();
    const templatePath = path.join(world.work, "projects.docx");
    fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "examples", "templates", "projects.docx"), templatePath);
    const before = fs.readFileSync(templatePath);
    try {
      await world.start(["projects.docx"]);
      const { view, act, post, ended, generate } = await pageSession(world);
      await act({ kind: "type", text: "an edit nobody confirmed" });
      await post({ kind: "menu", tag: generate.tag });
      let shown;
      while (!((shown = await view(true)).prompt && shown.prompt.kind === "box"));
      assert.match(shown.prompt.text, /unsaved changes\. Save it and generate the report\?/);
      assert.equal(shown.prompt.default, "Yes");
      world.child.kill(signal);
      await ended();
      assert.equal(await world.exited, 0, world.err);
      assert.ok(fs.readFileSync(templatePath).equals(before), "the template was saved");
      assert.ok(!fs.existsSync(path.join(world.work, "projectsRpt.docx")), world.err);
      assert.match(world.err, /the changes to projects\.docx were not saved/);
    } finally {
      await world.finish();
    }
  });
}

// A studio killed, or ended with its terminal, leaves its forwarding page in the temporary
// folder; the next studio removes it, and only it: a page of a studio still running, a folder of
// another mode or another name stay.
test("a studio removes the stale forwarding pages of studios that no longer run, and nothing else", async () => {
  const world = new StudioWorld();
  const temporary = path.join(world.base, "tmp");
  fs.mkdirSync(temporary);
  world.environment.TMPDIR = temporary;
  const page = (name, folderMode, fileMode) => {
    const folder = path.join(temporary, name);
    fs.mkdirSync(folder, { mode: folderMode });
    fs.chmodSync(folder, folderMode);
    const file = path.join(folder, "studio.html");
    fs.writeFileSync(file, "<!DOCTYPE html>\n", { mode: fileMode });
    fs.chmodSync(file, fileMode);
    return folder;
  };
  // A process id that no process has: a child that has ended and been waited for.
  const gone = spawnSync("true").pid;
  const stale = page(`kivo-studio-${gone}-AbC123`, 0o700, 0o600);
  const running = page(`kivo-studio-${process.pid}-AbC123`, 0o700, 0o600);
  const otherMode = page(`kivo-studio-${gone}-XyZ789`, 0o755, 0o600);
  const otherFileMode = page(`kivo-studio-${gone}-QrS456`, 0o700, 0o644);
  const otherName = page(`kivo-studio-${gone}`, 0o700, 0o600);
  try {
    await world.start([]);
    assert.ok(!fs.existsSync(stale), "the stale page stayed");
    for (const kept of [running, otherMode, otherFileMode, otherName])
      assert.ok(fs.existsSync(path.join(kept, "studio.html")), kept + " went");
  } finally {
    await world.finish();
  }
});
