// The programs the studio starts: on a desktop, `kivo studio` opens its page through the
// desktop's opener (here a script first on PATH that records what it was given). The opener
// starts with no signal blocked or ignored, though the studio blocks Ctrl-C in its own threads,
// and is handed a page only its user can read, never the address with the token.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");

// Waits for a file that another program writes as its last step.
async function fileWritten(file) {
  while (!fs.existsSync(file)) await new Promise((resolve) => setTimeout(resolve, 50));
  return fs.readFileSync(file, "utf8");
}

test("the studio's page opens through a private file, the opener with the default signals", async () => {
  const world = new StudioWorld();
  try {
    const bin = path.join(world.base, "bin");
    const record = path.join(world.base, "opened");
    fs.mkdirSync(bin);
    fs.writeFileSync(path.join(bin, "xdg-open"), `#!/bin/sh
{
  while read -r key value; do
    case "$key" in SigBlk:|SigIgn:) echo "$key $value" ;; esac
  done < /proc/$$/status
  for argument in "$@"; do echo "argument $argument"; done
} > "${record}.part"
mv "${record}.part" "${record}"
`, { mode: 0o755 });
    world.environment.DISPLAY = ":75";
    world.environment.PATH = bin + ":" + process.env.PATH;
    await world.start();

    const lines = (await fileWritten(record)).trim().split("\n");
    const mask = (name) => BigInt("0x" + lines.find((line) => line.startsWith(name)).split(" ")[1]);
    assert.equal(mask("SigBlk:"), 0n);
    // No standard signal ignored (the C library keeps two real-time ones of its own).
    assert.equal(mask("SigIgn:") & 0x7fffffffn, 0n);
    const given = lines.filter((line) => line.startsWith("argument ")).map((line) => line.slice(9));
    assert.equal(given.length, 1, lines.join("\n"));
    assert.ok(!given[0].includes(world.token), given[0]);
    const page = given[0];
    assert.equal(fs.statSync(page).mode & 0o777, 0o600);
    assert.equal(fs.statSync(path.dirname(page)).mode & 0o777, 0o700);
    assert.ok(fs.readFileSync(page, "utf8").includes(`url=${world.address}"`));

    assert.equal(await world.finish(), 0, world.err);
    // The page goes with the studio.
    assert.equal(fs.existsSync(page), false);
  } finally {
    await world.finish();
  }
});
