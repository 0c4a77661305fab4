// The studio's server refuses what is not its own person's page: no token, a wrong token, a token
// anywhere but its header (a cookie, the query), a path outside the printed address's secret, a
// foreign Host or Origin, a path outside its start folder (by "..", by a link), and a request of a
// page that is not the session's. With a thousand local strangers holding connections, the
// printed address still draws the page.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const { strangers } = require("./strangers");
const steps = require("./page_steps");

function request(world, target, options) {
  return world.request(target, options);
}

test("the studio refuses every request that is not its own page's", async () => {
  const world = new StudioWorld();
  try {
    fs.mkdirSync(path.join(world.work, "reports"));
    fs.writeFileSync(path.join(world.work, "reports", "mine.docx"), "mine");
    fs.writeFileSync(path.join(world.base, "secret.docx"), "secret");
    fs.symlinkSync(world.base, path.join(world.work, "out"));
    await world.start();
    const token = { "X-Kivo-Token": world.token };
    const port = new URL(world.origin).port;
    const own = new URL(world.address).pathname;
    assert.match(own, /^\/[0-9a-f]{32}\/$/);
    const other = "/" + "a".repeat(32) + "/";

    const refused = [
      ["no token", "/api/page", {}],
      ["the token in a cookie", "/api/page", { Cookie: "kivo_studio=" + world.token }],
      ["the token in the query", "/api/page?token=" + world.token, {}],
      ["a wrong token", "/api/page", { "X-Kivo-Token": "0".repeat(32) }],
      ["a foreign Host", "/api/page", { ...token, Host: "evil.example:" + port }],
      ["a foreign Origin", "/api/page", { ...token, Origin: "http://evil.example" }],
      ["a foreign Host for the page", own, { Host: "evil.example:" + port }],
      ["the page without the run's secret", "/", {}],
      ["the page's files without the run's secret", "/studio/studio.js", {}],
      ["the page under another secret", other, {}],
      ["a help page without the run's secret", other + "help/contents.html", {}],
      ["a picture without the run's secret", other + "images/bitmap131.png", {}],
    ];
    for (const [why, target, headers] of refused) {
      const answer = await request(world, target, { method: "POST", headers });
      assert.notEqual(answer.status, 200, why);
      assert.doesNotMatch(answer.text, /"page"/, why);
      const read = await request(world, target, { headers });
      assert.notEqual(read.status, 200, why);
      assert.doesNotMatch(read.text, /Kivo Help/, why);
    }

    // The page's own files need no token under the printed address; nothing of them sets a
    // cookie, and no answer lets the address travel on in a Referer.
    const shell = await request(world, own);
    assert.equal(shell.status, 200);
    assert.equal(shell.headers["set-cookie"], undefined);
    assert.equal(shell.headers["referrer-policy"], "no-referrer");
    assert.equal((await request(world, own + "studio/studio.js")).status, 200);
    // With the token the page takes the session and learns where its help and pictures are.
    const session = await request(world, "/api/page", { method: "POST", headers: token });
    assert.equal(session.status, 200);
    const { page: pageId, files } = JSON.parse(session.text);
    assert.equal(files + "/", own);
    assert.ok(!files.includes(world.token));
    assert.match((await request(world, files + "/help/contents.html")).text, /Kivo Help/);
    // Documents of the start folder are opened through the page's actions, never served.
    assert.equal((await request(world, "/documents/reports/mine.docx", { headers: token })).status, 404);
    assert.equal((await request(world, files + "/documents/reports/mine.docx")).status, 404);
    const picture = await request(world, files + "/images/bitmap131.png");
    assert.equal(picture.status, 200);
    assert.equal(picture.headers["content-type"], "image/png");

    // Outside their folders: by "..", encoded or not, by a link; the pictures' folder's other
    // files.
    for (const target of [own + "studio/../kivo.ini", own + "studio/%2e%2e/kivo.ini",
                          files + "/help/../kivo.ini", files + "/help/%2e%2e/kivo.ini",
                          files + "/images/kivo.rsc", files + "/images/bitmap131.png/../kivo.rsc",
                          files + "/images/../kivo.ini", files + "/images/%2e%2e/kivo.ini"]) {
      const answer = await request(world, target, { headers: token });
      assert.notEqual(answer.status, 200, target);
      assert.doesNotMatch(answer.text, /secret|Kivo/, target);
    }

    const page = { ...token, "X-Kivo-Page": pageId };
    // A request without the page's own mark, or with it only in the query, is refused.
    for (const target of ["/api/do", "/api/do?page=" + pageId]) {
      const forged = await request(world, target, { method: "POST", headers: token,
                                                    body: JSON.stringify({ kind: "save" }) });
      assert.equal(forged.status, 409, target);
    }
    // A request the page may not make with a foreign Origin, even with its mark.
    const foreign = await request(world, "/api/do", {
      method: "POST", body: JSON.stringify({ kind: "save" }),
      headers: { ...page, Origin: "http://evil.example" } });
    assert.equal(foreign.status, 403);
    // Opening a document outside the start folder is refused by the studio itself.
    const outside = await request(world, "/api/do", {
      method: "POST", body: JSON.stringify({ kind: "open", path: "../secret.docx" }),
      headers: { ...page, "Content-Type": "application/json" } });
    assert.equal(outside.status, 200);
    // The view after the one it was sent with, then that view whole.
    await request(world, "/api/view?seen=1", { headers: page });
    const view = JSON.parse((await request(world, "/api/view?seen=0", { headers: page })).text);
    assert.equal(view.notice, "Choose a place below the folder the studio was started in or in your Kivo folder.");
    assert.equal(view.documents.length, 1);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

test("with a thousand strangers holding connections the printed address draws the page", async () => {
  const world = new StudioWorld();
  let end = () => {};
  try {
    // 1,024 descriptors: far fewer connections than the strangers hold.
    await world.start([], { openFiles: 1024 });
    end = await strangers(new URL(world.origin).port, 1000);
    const page = await world.launchBrowser();
    await page.goto(world.address);
    await page.waitForSelector("#document p");
    await steps.idle(page);
    await page.click("#document");
    await page.keyboard.type("Mine");
    await steps.settled(page);
    assert.equal(await steps.documentText(page), "Mine");
    await page.reload();
    await page.waitForSelector("#document p");
    await steps.idle(page);
    assert.equal(await steps.documentText(page), "Mine");
  } finally {
    end();
    await world.finish();
  }
});
