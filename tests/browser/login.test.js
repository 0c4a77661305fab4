// A repository login in the studio's page: a template OPENs a project that admits one user, the
// login dialog asks, a wrong password is refused, the right one is taken and the report is
// generated over the project. Then both passwords are looked for wherever the run could have
// left them: every file it wrote (the packages of documents unpacked), its output, the page's
// DOM and the browser's network traffic, all but the one request that filled the password edit.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");
const { spawnSync } = require("node:child_process");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");
const { zipEntries } = require("./packages");

const binary = process.env.KIVO_BINARY_DIR;
const source = process.env.KIVO_SOURCE_DIR;

// Every file below the folder with the places a text shows in it ("file" or "file!entry").
function filesShowing(folder, texts) {
  const found = [];
  const look = (where, bytes) => {
    for (const text of texts) if (bytes.includes(text)) found.push(`${where} shows ${text}`);
  };
  const visit = (at) => {
    for (const entry of fs.readdirSync(at, { withFileTypes: true })) {
      const full = path.join(at, entry.name);
      if (entry.isDirectory()) { visit(full); continue; }
      if (!entry.isFile()) continue;
      const bytes = fs.readFileSync(full);
      look(full, bytes);
      for (const [name, inner] of zipEntries(bytes)) look(`${full}!${name}`, inner);
    }
  };
  visit(folder);
  return found;
}

// The browser's traffic: each request with its address, headers and body, and each answer's body.
function recordTraffic(page) {
  const traffic = { requests: [], answers: [] };
  page.on("request", (request) => {
    traffic.requests.push({ url: request.url(), headers: JSON.stringify(request.headers()),
                            body: request.postData() || "" });
  });
  page.on("response", (response) => {
    traffic.answers.push(response.text().then((text) => ({ url: response.url(), text }),
                                              () => ({ url: response.url(), text: "" })));
  });
  return traffic;
}

// Types into the login dialog's box of that label: the text goes when Tab or Enter leaves it.
async function typeInto(page, label, text, key) {
  const box = await steps.inWindow(page, `//input[@aria-label='${label}']`);
  await box.click({ clickCount: 3 });
  await page.keyboard.type(text);
  await steps.answered(page, () => page.keyboard.press(key));
}

async function loginShown(page) {
  await page.waitForFunction(() => document.body.dataset.state === "dialog");
  await steps.dialogShown(page, "Holmex login");
  return page.$eval(".window input[type=password]", (box) => box.value);
}

test("a repository login in the page: refused, then taken, and the password is nowhere", async () => {
  const world = new StudioWorld();
  const password = "Pw-" + crypto.randomBytes(9).toString("hex");
  const wrong = "Pw-" + crypto.randomBytes(9).toString("hex");
  try {
    // The project admits ann alone; the password reaches the tool on its standard input.
    const data = path.join(world.base, "talq");
    const made = spawnSync(path.join(binary, "bin", "talq-sample"), [data, "--user", "ann"],
                           { input: password + "\n", encoding: "utf8" });
    assert.equal(made.status, 0, made.stderr);
    world.environment.KIVO_TEST_ROOT = path.join(data, "Holmex");
    fs.copyFileSync(path.join(source, "tests", "host", "app", "fixtures", "talq", "requirements.docx"),
                    path.join(world.work, "requirements.docx"));
    await world.start(["requirements.docx"]);
    const page = await world.launchBrowser();
    const traffic = recordTraffic(page);
    await page.goto(world.address);
    await page.waitForSelector("#document p");
    await steps.idle(page);

    await steps.openMenu(page, "Kivo");
    await (await page.$("xpath/.//li[text()='Generate Report']")).click();
    assert.equal(await loginShown(page), "", "the password box starts empty");
    await world.screenshot("login-dialog");
    await typeInto(page, "User name:", "ann", "Tab");
    await typeInto(page, "Password:", wrong, "Enter");
    await page.waitForFunction(() => document.body.dataset.state === "box");
    assert.match(await page.$eval(".window .box-text", (text) => text.textContent),
                 /The user name or password is not accepted/);
    await steps.clickInWindow(page, "//button[text()='OK']");

    // Asked again: the user name kept, the password asked afresh.
    assert.equal(await loginShown(page), "");
    assert.equal(await page.$eval(".window input[aria-label='User name:']", (box) => box.value), "ann");
    await typeInto(page, "Password:", password, "Enter");
    await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
    const report = await steps.documentText(page);
    assert.match(report, /Status open, priority 1\.000000/);
    assert.match(report, /Status open, priority 3\.000000/);

    // The page keeps neither password: not in its markup, not in a box's value.
    const texts = [password, wrong];
    const dom = await page.content();
    const values = await page.$$eval("input, textarea", (all) => all.map((box) => box.value).join("\n"));
    for (const text of texts) {
      assert.ok(!dom.includes(text), "the page's DOM shows a password");
      assert.ok(!values.includes(text), "a box of the page holds a password");
    }
    await page.close();
    await world.browser.close();
    world.child.kill("SIGINT");
    assert.equal(await world.exited, 0, world.err);

    // Each password went once, in the action that filled the edit, and nowhere else.
    for (const text of texts) {
      const carrying = traffic.requests.filter((request) =>
        request.url.includes(text) || request.headers.includes(text) || request.body.includes(text));
      assert.equal(carrying.length, 1, `${carrying.length} requests carry a password`);
      assert.equal(JSON.parse(carrying[0].body).action, `set 1728 "${text}"`);
    }
    for (const answer of await Promise.all(traffic.answers))
      for (const text of texts) assert.ok(!answer.text.includes(text), `the answer to ${answer.url} shows a password`);
    assert.ok(traffic.answers.length > 10, "the page's traffic was recorded");

    // Every file of the run: the report and its log, the user folder with the add-in's log, the
    // settings; and what the studio wrote to the terminal.
    assert.ok(fs.existsSync(path.join(world.work, "requirementsRpt.docx")), "the report was written");
    assert.ok(fs.readdirSync(path.join(world.base, "user", "logs")).length > 0, "the add-in wrote its log");
    assert.deepEqual(filesShowing(world.base, texts.map((text) => Buffer.from(text))), []);
    for (const text of texts) assert.ok(!(world.out + world.err).includes(text), "the terminal shows a password");
  } finally {
    await world.finish();
  }
});
