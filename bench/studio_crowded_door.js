// How the studio's page fares while local programs crowd its door. Two figures:
// - the page load: the printed address opened in headless Chromium until the page draws the
//   document and waits for the person, among 1,000 strangers (half idle, half fetching a file
//   every 4 s), the studio under `ulimit -n 1024`; R loads (default 5), each in a new tab;
// - the page's requests: under `ulimit -n` 256 and 1,024, with as many idle sockets as that limit
//   allows (a local program under the same limit), N requests of the page (default 50), each on
//   a new connection: the page itself and its view, alternately.
// Each prints the median and the slowest, in milliseconds, with the machine's load average.
// Run it by hand from the source tree, after a build:
//   KIVO_BINARY_DIR=build KIVO_SOURCE_DIR=. node bench/studio_crowded_door.js [R] [N]
"use strict";

const http = require("node:http");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
for (const name of ["KIVO_BINARY_DIR", "KIVO_SOURCE_DIR"])
  if (process.env[name]) process.env[name] = path.resolve(process.env[name]);
const { StudioWorld } = require("../tests/browser/studio_world");
const { strangers } = require("../tests/browser/strangers");
const steps = require("../tests/browser/page_steps");

const loads = Number(process.argv[2] || 5);
const requests = Number(process.argv[3] || 50);

function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `median ${median.toFixed(1)} ms, slowest ${sorted[sorted.length - 1].toFixed(1)} ms` +
         ` (${times.length} runs; load average ${os.loadavg().map((l) => l.toFixed(1)).join(" ")})`;
}

// One request on a new connection; resolves with its status once the answer has come whole.
function ask(world, target, headers = {}) {
  const url = new URL(world.origin);
  return new Promise((resolve, reject) => {
    const sent = http.request({ host: "127.0.0.1", port: url.port, path: target, agent: false,
                                headers: { Host: url.host, ...headers } }, (response) => {
      response.on("data", () => {});
      response.on("end", () => resolve(response.statusCode));
    });
    sent.on("error", reject);
    sent.end();
  });
}

async function pageLoads() {
  const world = new StudioWorld();
  let end = () => {};
  try {
    await world.start([], { openFiles: 1024 });
    end = await strangers(new URL(world.origin).port, 1000);
    await world.launchBrowser();
    const times = [];
    for (let i = 0; i < loads; i++) {
      const page = await world.browser.newPage();
      const start = performance.now();
      await page.goto(world.address);
      await page.waitForSelector("#document p");
      await steps.idle(page);
      times.push(performance.now() - start);
      await page.close();
    }
    console.log(`page load among 1,000 strangers at ulimit -n 1024: ${summary(times)}`);
  } finally {
    end();
    await world.finish();
  }
}

// Idle sockets that never send a byte, as many as the limit lets a program open (a few
// descriptors of its own aside).
function idleSockets(port, count) {
  const sockets = [];
  return new Promise((resolve) => {
    let connected = 0;
    for (let i = 0; i < count; i++) {
      const socket = net.connect(port, "127.0.0.1", () => { if (++connected === count) resolve(sockets); });
      socket.on("error", () => {});
      sockets.push(socket);
    }
  });
}

async function pageRequests(limit) {
  const world = new StudioWorld();
  let sockets = [];
  try {
    await world.start([], { openFiles: limit });
    const token = { "X-Kivo-Token": world.token };
    const session = await world.request("/api/page", { method: "POST", headers: token });
    const page = { ...token, "X-Kivo-Page": JSON.parse(session.text).page };
    const own = new URL(world.address).pathname;
    sockets = await idleSockets(new URL(world.origin).port, limit - 16);
    const times = [];
    for (let i = 0; i < requests; i++) {
      const start = performance.now();
      const status = await (i % 2 ? ask(world, "/api/view?seen=0", page) : ask(world, own));
      if (status !== 200) throw new Error(`the page's request was answered ${status}`);
      times.push(performance.now() - start);
    }
    console.log(`page requests among ${limit - 16} idle sockets at ulimit -n ${limit}: ${summary(times)}`);
  } finally {
    for (const socket of sockets) socket.destroy();
    await world.finish();
  }
}

(async () => {
  await pageLoads();
  await pageRequests(256);
  await pageRequests(1024);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
