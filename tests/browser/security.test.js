// The studio's server refuses what is not its own person's page: no token, a wrong token, a
// foreign Host or Origin, a path outside its start folder (by "..", by a link), and a second
// page while the first one lives.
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
    const cookie = { Cookie: "kivo_studio=" + world.token };

    const refused = [
      ["no token", "/", {}],
      ["no token for a file", "/studio/studio.js", {}],
      ["no token for a help page", "/help/contents.html", {}],
      ["a wrong token", "/?token=" + "0".repeat(32), {}],
      ["a wrong cookie", "/studio/studio.js", { Cookie: "kivo_studio=" + "f".repeat(32) }],
      ["a foreign Host", "/?token=" + world.token, { Host: "evil.example:" + new URL(world.origin).port }],
      ["a foreign Origin", "/studio/studio.js", { ...cookie, Origin: "http://evil.example" }],
      ["no token for a picture", "/images/bitmap131.png", {}],
    ];
    for (const [why, target, headers] of refused) {
      const answer = await request(world, target, { headers });
      assert.equal(answer.status, 403, why);
      assert.doesNotMatch(answer.text, /kivo-page/, why);
    }

    // The token moves into a cookie; with it the page and its files are served.
    const first = await request(world, "/?token=" + world.token);
    assert.equal(first.status, 303);
    assert.match(first.headers["set-cookie"][0], /^kivo_studio=[0-9a-f]{32}; Path=\/; HttpOnly; SameSite=Strict/);
    assert.equal((await request(world, "/studio/studio.js", { headers: cookie })).status, 200);
    assert.match((await request(world, "/help/contents.html", { headers: cookie })).text, /Kivo Help/);
    // Documents of the start folder are opened through the page's actions, never served.
    assert.equal((await request(world, "/documents/reports/mine.docx", { headers: cookie })).status, 404);

    // The resource library's pictures, and nothing else of its folder.
    const picture = await request(world, "/images/bitmap131.png", { headers: cookie });
    assert.equal(picture.status, 200);
    assert.equal(picture.headers["content-type"], "image/png");

    // Outside the start folder: by "..", encoded or not, by a link, by the static folder; the
    // pictures' folder's other files.
    for (const target of ["/documents/../secret.docx", "/documents/%2e%2e/secret.docx",
                          "/documents/reports/..%2f..%2fsecret.docx", "/documents/out/secret.docx",
                          "/studio/../kivo.ini", "/studio/%2e%2e/kivo.ini",
                          "/help/../kivo.ini", "/help/%2e%2e/kivo.ini", "/images/kivo.rsc",
                          "/images/bitmap131.png/../kivo.rsc", "/images/../kivo.ini",
                          "/images/%2e%2e/kivo.ini"]) {
      const answer = await request(world, target, { headers: cookie });
      assert.notEqual(answer.status, 200, target);
      assert.doesNotMatch(answer.text, /secret|Kivo/, target);
    }

    // One page: a second one is told the studio is in use while the first polls.
    const page = await request(world, "/", { headers: cookie });
    assert.equal(page.status, 200);
    const pageId = /name="kivo-page" content="([0-9a-f]+)"/.exec(page.text)[1];
    const polling = request(world, "/api/view?seen=0", { headers: { ...cookie, "X-Kivo-Page": pageId } });
    const second = await request(world, "/", { headers: cookie });
    assert.equal(second.status, 409);
    assert.match(second.text, /The studio is in use/);
    assert.equal((await polling).status, 200);
    // A request of the page without the page's own mark (a form of another site) is refused.
    const forged = await request(world, "/api/do", { method: "POST", headers: cookie,
                                                      body: JSON.stringify({ kind: "save" }) });
    assert.equal(forged.status, 409);
    // A request the page may not make with a foreign Origin, even with its mark.
    const foreign = await request(world, "/api/do", {
      method: "POST", body: JSON.stringify({ kind: "save" }),
      headers: { ...cookie, "X-Kivo-Page": pageId, Origin: "http://evil.example" } });
    assert.equal(foreign.status, 403);
    // Opening a document outside the start folder is refused by the studio itself.
    const outside = await request(world, "/api/do", {
      method: "POST", body: JSON.stringify({ kind: "open", path: "../secret.docx" }),
      headers: { ...cookie, "X-Kivo-Page": pageId, "Content-Type": "application/json" } });
    assert.equal(outside.status, 200);
    const view = JSON.parse((await request(world, "/api/view?seen=1", {
      headers: { ...cookie, "X-Kivo-Page": pageId } })).text);
    assert.equal(view.notice, "Choose a document below the folder the studio was started in.");
    assert.equal(view.documents.length, 1);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
