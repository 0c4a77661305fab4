// The studio's server refuses what is not its own person's page: no token, a wrong token, a token
// anywhere but its header (a cookie, the query), a foreign Host or Origin, a path outside its
// start folder (by "..", by a link), and a request of a page that is not the session's.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");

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

    const refused = [
      ["no token", "/api/page", {}],
      ["the token in a cookie", "/api/page", { Cookie: "kivo_studio=" + world.token }],
      ["the token in the query", "/api/page?token=" + world.token, {}],
      ["a wrong token", "/api/page", { "X-Kivo-Token": "0".repeat(32) }],
      ["a foreign Host", "/api/page", { ...token, Host: "evil.example:" + port }],
      ["a foreign Origin", "/api/page", { ...token, Origin: "http://evil.example" }],
      ["a foreign Host for the page", "/", { Host: "evil.example:" + port }],
      ["a help page without the run's secret", "/run/" + "a".repeat(32) + "/help/contents.html", {}],
      ["a picture without the run's secret", "/run/" + "a".repeat(32) + "/images/bitmap131.png", {}],
    ];
    for (const [why, target, headers] of refused) {
      const answer = await request(world, target, { method: "POST", headers });
      assert.notEqual(answer.status, 200, why);
      assert.doesNotMatch(answer.text, /"page"/, why);
      const read = await request(world, target, { headers });
      assert.notEqual(read.status, 200, why);
      assert.doesNotMatch(read.text, /Kivo Help/, why);
    }

    // The page's own files need no token; nothing of them sets a cookie.
    const shell = await request(world, "/");
    assert.equal(shell.status, 200);
    assert.equal(shell.headers["set-cookie"], undefined);
    assert.equal((await request(world, "/studio/studio.js")).status, 200);
    // With the token the page takes the session and learns where its help and pictures are.
    const session = await request(world, "/api/page", { method: "POST", headers: token });
    assert.equal(session.status, 200);
    const { page: pageId, files } = JSON.parse(session.text);
    assert.match(files, /^\/run\/[0-9a-f]{32}$/);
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
    for (const target of ["/studio/../kivo.ini", "/studio/%2e%2e/kivo.ini",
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
