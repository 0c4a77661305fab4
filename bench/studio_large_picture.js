// What a large picture costs the studio. First, with a real picture of M MiB (default 60; a PNG
// whose pixels do not deflate), the resident memory at its peak of `kivo open` of the document
// and of the studio once its page in headless Chromium shows the picture, and how long the page
// took to show it from its start. Then, with a picture of G MiB (default 1023, just under what
// the reader takes), how long the studio takes to end at SIGTERM with the picture open and
// idle, and with the page's fetch of the picture under way and no longer read (the driver speaks
// the page's protocol; no browser), with the studio's peak and `kivo open`'s; G 0 leaves them
// out. Run it by hand from the source tree, after a build:
//   KIVO_BINARY_DIR=build KIVO_SOURCE_DIR=. node bench/studio_large_picture.js [M] [G]
"use strict";

const { spawnSync } = require("node:child_process");
const crypto = require("node:crypto");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
for (const name of ["KIVO_BINARY_DIR", "KIVO_SOURCE_DIR"])
  if (process.env[name]) process.env[name] = path.resolve(process.env[name]);
const { StudioWorld } = require("../tests/browser/studio_world");
const steps = require("../tests/browser/page_steps");

const shownMiB = Number(process.argv[2] || 60);
const endedMiB = Number(process.argv[3] ?? 1023);
const program = path.join(process.env.KIVO_BINARY_DIR, "bin", "kivo");

// A PNG of `bytes` bytes or a little more: RGB rows of random pixels, stored without deflating.
function randomPng(bytes) {
  const width = 4096;
  const height = Math.ceil(bytes / (3 * width));
  const rows = Buffer.alloc(height * (1 + 3 * width));
  crypto.randomFillSync(rows);
  for (let row = 0; row < height; row++) rows[row * (1 + 3 * width)] = 0; // no filter
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32(data, zlib.crc32(type)), 0);
    return [head, data, crc];
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return { width, height, parts: [Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    ...chunk("IHDR", header), ...chunk("IDAT", zlib.deflateSync(rows, { level: 0 })), ...chunk("IEND", Buffer.alloc(0))] };
}

// Bytes that are no picture, as the studio never decodes them: for the end's figure.
function randomBytes(bytes) {
  const data = Buffer.alloc(bytes);
  crypto.randomFillSync(data);
  data.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return { width: 4096, height: 4096, parts: [data] };
}

// A zip record of `length` bytes: its little-endian fields, each [offset, bytes, value], the rest 0.
function fieldsOf(length, fields) {
  const record = Buffer.alloc(length);
  for (const [at, bytes, value] of fields) record.writeUIntLE(value, at, bytes);
  return record;
}

// A document of one paragraph that shows the picture 300 by 200 points, written as a package of
// stored entries.
function writeDocument(file, picture) {
  const emu = (points) => Math.round(points * 12700);
  const main = "http://schemas.openxmlformats.org/";
  const entries = [
    ["[Content_Types].xml", `<?xml version="1.0" encoding="UTF-8"?><Types xmlns="${main}package/2006/content-types">` +
      `<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>` +
      `<Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/>` +
      `<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>`],
    ["_rels/.rels", `<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="${main}package/2006/relationships">` +
      `<Relationship Id="rId1" Type="${main}officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>`],
    ["word/_rels/document.xml.rels", `<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="${main}package/2006/relationships">` +
      `<Relationship Id="rId9" Type="${main}officeDocument/2006/relationships/image" Target="media/image1.png"/></Relationships>`],
    ["word/document.xml", `<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="${main}wordprocessingml/2006/main" ` +
      `xmlns:r="${main}officeDocument/2006/relationships" xmlns:wp="${main}drawingml/2006/wordprocessingDrawing"><w:body>` +
      `<w:p><w:r><w:t xml:space="preserve">A large picture: </w:t></w:r><w:r><w:drawing><wp:inline>` +
      `<wp:extent cx="${emu(300)}" cy="${emu(200)}"/><wp:docPr id="1" name="Picture 1"/>` +
      `<a:graphic xmlns:a="${main}drawingml/2006/main"><a:graphicData><pic:pic xmlns:pic="${main}drawingml/2006/picture">` +
      `<pic:blipFill><a:blip r:embed="rId9"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>` +
      `</wp:inline></w:drawing></w:r></w:p></w:body></w:document>`],
  ].map(([name, text]) => ({ name, parts: [Buffer.from(text)] }));
  entries.push({ name: "word/media/image1.png", parts: picture.parts });
  const out = fs.openSync(file, "w");
  const central = [];
  let offset = 0;
  const write = (data) => { fs.writeSync(out, data); offset += data.length; };
  for (const entry of entries) {
    const name = Buffer.from(entry.name);
    const size = entry.parts.reduce((sum, part) => sum + part.length, 0);
    const crc = entry.parts.reduce((sum, part) => zlib.crc32(part, sum), 0);
    const local = fieldsOf(30, [[0, 4, 0x04034b50], [4, 2, 20], [12, 2, 0x21], [14, 4, crc], [18, 4, size],
                                [22, 4, size], [26, 2, name.length]]);
    const record = fieldsOf(46, [[0, 4, 0x02014b50], [4, 2, 20], [6, 2, 20], [14, 2, 0x21], [16, 4, crc],
                                 [20, 4, size], [24, 4, size], [28, 2, name.length], [42, 4, offset]]);
    central.push(record, name);
    write(local);
    write(name);
    for (const part of entry.parts) write(part);
  }
  const centralAt = offset;
  for (const part of central) write(part);
  const end = fieldsOf(22, [[0, 4, 0x06054b50], [8, 2, entries.length], [10, 2, entries.length],
                            [12, 4, offset - centralAt], [16, 4, centralAt]]);
  write(end);
  fs.closeSync(out);
}

// The studio's peak resident memory, in MiB.
function studioPeak(world) {
  const status = fs.readFileSync(`/proc/${world.child.pid}/status`, "utf8");
  return Number(/VmHWM:\s+(\d+) kB/.exec(status)[1]) / 1024;
}

// `kivo open` of the document: its peak resident memory, in MiB.
function openPeak(world, name) {
  const ran = spawnSync("/usr/bin/time", ["-f", "peak %M", program, "open", name],
                        { cwd: world.work, env: world.environment, encoding: "utf8" });
  if (ran.status !== 0) throw new Error("kivo open failed: " + ran.stderr);
  return Number(/peak (\d+)/.exec(ran.stderr)[1]) / 1024;
}

async function shownInPage() {
  const world = new StudioWorld();
  try {
    writeDocument(path.join(world.work, "large.docx"), randomPng(shownMiB << 20));
    const opened = openPeak(world, "large.docx");
    const begun = process.hrtime.bigint();
    await world.start(["large.docx"]);
    const page = await world.launchBrowser();
    await page.goto(world.address);
    await page.waitForFunction(() => {
      const image = document.querySelector("#document img.picture");
      return image && image.complete && image.naturalWidth > 0;
    }, { polling: 50 });
    const seconds = Number(process.hrtime.bigint() - begun) / 1e9;
    await steps.idle(page);
    return { opened, studio: studioPeak(world), seconds };
  } finally {
    await world.finish();
  }
}

// The page's protocol, as a client of the studio speaks it.
class PageClient {
  constructor(world) {
    this.world = world;
    this.headers = { "X-Kivo-Token": world.token };
  }
  async begin() {
    const session = await this.world.request("/api/page", { method: "POST", headers: this.headers });
    this.headers["X-Kivo-Page"] = JSON.parse(session.text).page;
  }
  // The address of the picture the view shows, once it shows one.
  async pictureAddress() {
    for (;;) {
      const view = JSON.parse((await this.world.request("/api/view?seen=0", { headers: this.headers })).text);
      for (const block of view.document?.blocks || [])
        for (const item of block.items || []) if (item.t === "picture" && item.src) return item.src;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  // Starts fetching the picture; resolves once its answer has begun, and reads no more of it.
  fetchUnread(address) {
    const url = new URL(this.world.origin);
    return new Promise((resolve, reject) => {
      const asked = http.get({ host: "127.0.0.1", port: url.port, path: address,
                               headers: { Host: url.host, ...this.headers } }, (response) => {
        response.pause();
        resolve(asked);
      });
      asked.on("error", reject);
    });
  }
}

// Seconds from SIGTERM to the studio's end, with the picture open; with `fetching`, while the
// page's fetch of it is under way and unread.
async function endedAfterSigterm(name, fetching) {
  const world = new StudioWorld();
  fs.linkSync(name, path.join(world.work, "huge.docx"));
  let asked = null;
  try {
    await world.start(["huge.docx"]);
    const client = new PageClient(world);
    await client.begin();
    const address = await client.pictureAddress();
    if (fetching) asked = await client.fetchUnread(address);
    const peak = studioPeak(world);
    const begun = process.hrtime.bigint();
    world.child.kill("SIGTERM");
    const code = await world.exited;
    return { seconds: Number(process.hrtime.bigint() - begun) / 1e9, code, peak };
  } finally {
    if (asked) asked.destroy();
    await world.finish();
  }
}

(async () => {
  const shown = await shownInPage();
  console.log(`load average ${os.loadavg().map((load) => load.toFixed(2)).join(" ")}`);
  console.log(`a picture of ${shownMiB} MiB: kivo open's peak ${shown.opened.toFixed(1)} MiB, the studio's ` +
              `${shown.studio.toFixed(1)} MiB (${(shown.studio / shown.opened).toFixed(2)}x), ` +
              `shown in the page ${shown.seconds.toFixed(2)} s after the studio's start`);
  if (!endedMiB) return;
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "kivo-huge-"));
  try {
    const huge = path.join(scratch, "huge.docx");
    writeDocument(huge, randomBytes(endedMiB << 20));
    const world = new StudioWorld();
    fs.linkSync(huge, path.join(world.work, "huge.docx"));
    console.log(`a picture of ${endedMiB} MiB: kivo open's peak ${openPeak(world, "huge.docx").toFixed(1)} MiB`);
    fs.rmSync(world.base, { recursive: true, force: true });
    for (const fetching of [false, true]) {
      const ended = await endedAfterSigterm(huge, fetching);
      console.log(`a picture of ${endedMiB} MiB ${fetching ? "being fetched, unread" : "open, idle"}: ` +
                  `the studio (peak ${ended.peak.toFixed(1)} MiB) ended ${ended.seconds.toFixed(3)} s ` +
                  `after SIGTERM, status ${ended.code}`);
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  // The browser the tests' world shares stays open until the process ends.
})().then(() => process.exit(0), (error) => { console.error(error); process.exit(1); });
