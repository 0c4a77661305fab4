// A world for one studio: a temporary home (the build's resource library, settings, kivo.dot and
// the wizards' documents, help and the sample templates), registry, user folder and HOME; the
// add-in registered; then `kivo studio` started in a work folder of its own, and a context of the
// system's Chromium, headless, of its own. A missing browser fails the test: it is never skipped.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const http = require("node:http");
const { spawn, spawnSync } = require("node:child_process");
const { after } = require("node:test");
const { idle } = require("./page_steps");

const binary = process.env.KIVO_BINARY_DIR;
const source = process.env.KIVO_SOURCE_DIR;
const program = path.join(binary, "bin", "kivo");
const chromium = "/usr/bin/chromium";
// Screenshots a person looks at after the run.
const artifacts = path.join(binary, "test-artifacts", "studio");

// A Chromium start-up costs seconds of processor time, more than most tests' own work: the tests
// of a file share one browser (one for each way of showing scroll bars), started with the first
// that asks for it and ended after the last.
const browsers = new Map();
function sharedBrowser(scrollBars) {
  if (!browsers.has(scrollBars)) {
    if (!fs.existsSync(chromium)) throw new Error(`no browser at ${chromium}: run scripts/setup`);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kivo-chromium-"));
    const launched = require("puppeteer-core").launch({
      executablePath: chromium,
      headless: true,
      ignoreDefaultArgs: scrollBars ? ["--hide-scrollbars"] : [],
      userDataDir: profile,
      args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    });
    browsers.set(scrollBars, { launched, profile });
  }
  return browsers.get(scrollBars).launched;
}
after(async () => {
  for (const { launched, profile } of browsers.values()) {
    await (await launched).close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

class StudioWorld {
  constructor() {
    this.base = fs.mkdtempSync(path.join(os.tmpdir(), "kivo-studio-"));
    this.home = path.join(this.base, "home");
    this.work = path.join(this.base, "work");
    fs.mkdirSync(path.join(this.home, "domains"), { recursive: true });
    fs.mkdirSync(this.work);
    const built = path.join(binary, "home");
    for (const name of fs.readdirSync(path.join(built, "domains")))
      if (name === "kivo.rsc" || name.endsWith(".png"))
        fs.copyFileSync(path.join(built, "domains", name), path.join(this.home, "domains", name));
    // The settings, the templates and wizards' documents File > New offers, the sample templates.
    for (const name of fs.readdirSync(built))
      if (name === "kivo.ini" || /\.(dot|wiz)$/.test(name)) fs.copyFileSync(path.join(built, name), path.join(this.home, name));
    for (const folder of ["help", "template"])
      fs.cpSync(path.join(built, folder), path.join(this.home, folder), { recursive: true });
    this.environment = {
      ...process.env,
      HOME: this.base,
      XDG_CONFIG_HOME: path.join(this.base, "config"),
      XDG_DATA_HOME: path.join(this.base, "data"),
      KIVO_REGISTRY: path.join(this.base, "registry.ini"),
      KIVO_WINDIR: path.join(this.base, "config"),
      KIVO_HOME: this.home,
      USER_DATA: path.join(this.base, "user"),
      KIVO_EXAMPLES: path.join(source, "examples", "data"),
    };
    delete this.environment.DISPLAY;
    delete this.environment.WAYLAND_DISPLAY;
    const registered = spawnSync(program, ["register"], { env: this.environment, encoding: "utf8" });
    if (registered.status !== 0) throw new Error("kivo register failed: " + registered.stderr);
  }

  // A value of the world's registry, as an installation or another program writes it.
  writeRegistryText(key, name, value) {
    fs.appendFileSync(this.environment.KIVO_REGISTRY, `\n[${key}]\n${name}=sz:${value}\n`);
  }

  // projects.docx in the work folder, over a folder of `count` files its runs list; each run is
  // held at its first step, its progress window shown, until a line is written to the pipe this
  // answers (KIVO_PROGRESS_HOLD). Its open for writing returns once a run waits there.
  heldProjectsRun(count) {
    const data = path.join(this.base, "data");
    fs.mkdirSync(path.join(data, "projects"), { recursive: true });
    for (let i = 0; i < count; i++) fs.writeFileSync(path.join(data, "projects", `f${i}.txt`), "x\n");
    this.environment.KIVO_EXAMPLES = data;
    const hold = path.join(this.base, "hold");
    if (spawnSync("mkfifo", [hold]).status !== 0) throw new Error("mkfifo failed");
    this.environment.KIVO_PROGRESS_HOLD = hold;
    fs.copyFileSync(path.join(source, "examples", "templates", "projects.docx"), path.join(this.work, "projects.docx"));
    return hold;
  }

  // The writing end of the hold, once a run waits there; fails when the studio's runs went on
  // without reaching it for as long as the page's waits last.
  async openHold(hold) {
    for (const given = Date.now(); Date.now() - given < 120000;) {
      try {
        return await fs.promises.open(hold, fs.constants.O_WRONLY | fs.constants.O_NONBLOCK);
      } catch (error) {
        if (error.code !== "ENXIO") throw error;
      }
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    throw new Error(`no run reached its hold at ${this.environment.KIVO_PROGRESS_HOLD_AT}: ${this.err}`);
  }

  // Runs another command of the host program in the same world, to its end.
  run(args) {
    return spawnSync(program, args, { cwd: this.work, env: this.environment, encoding: "utf8" });
  }

  // Starts `kivo studio` in the work folder; resolves with the address it prints. With
  // `openFiles` the studio runs under that limit of descriptors (`ulimit -n`).
  start(args = [], { openFiles } = {}) {
    const command = openFiles
      ? ["/bin/sh", ["-c", `ulimit -n ${openFiles} && exec "$@"`, "sh", program, "studio", ...args]]
      : [program, ["studio", ...args]];
    this.child = spawn(...command, { cwd: this.work, env: this.environment });
    this.out = "";
    this.err = "";
    this.child.stderr.on("data", (data) => { this.err += data; });
    this.exited = new Promise((resolve) => this.child.on("exit", (code) => resolve(code)));
    return new Promise((resolve, reject) => {
      this.child.stdout.on("data", (data) => {
        this.out += data;
        const found = /The studio is at (\S+)/.exec(this.out);
        if (found) {
          this.address = found[1];
          this.origin = new URL(this.address).origin;
          this.token = new URLSearchParams(new URL(this.address).hash.slice(1)).get("token");
          resolve(this.address);
        }
      });
      this.exited.then((code) => reject(new Error(`kivo studio ended (${code}): ${this.err}`)));
    });
  }

  // A browser of its own for the world: a context of the file's browser, which shares no
  // cookie, storage or cache with the contexts before it. With `scrollBars` the page's scroll
  // bars are drawn and take their room, as a person's browser shows them; the driver hides them
  // otherwise.
  async launchBrowser({ scrollBars = false } = {}) {
    this.browser = await (await sharedBrowser(scrollBars)).createBrowserContext();
    this.page = await this.browser.newPage();
    // What the page's scripts throw and nobody catches (a name a module uses but does not
    // import): the test fails on it when it finishes.
    this.pageErrors = [];
    this.page.on("pageerror", (error) => this.pageErrors.push(error.message));
    this.watchForFailures(this.page);
    await this.page.setViewport({ width: 1100, height: 800 });
    // A loaded machine (a parallel test run) may take its time over a generation.
    this.page.setDefaultTimeout(120000);
    return this.page;
  }

  // Starts the studio and opens its page; resolves with the page once it shows the document and
  // the studio waits for the person.
  async startWithPage(args = []) {
    await this.start(args);
    const page = await this.launchBrowser();
    await page.goto(this.address);
    await page.waitForSelector("#document p");
    await idle(page);
    return page;
  }

  // One request to the studio as any local program may send it: the studio's Host, and what
  // else is given. Resolves with the status, the headers and the text of the answer.
  request(target, { method = "GET", headers = {}, body } = {}) {
    const url = new URL(this.origin);
    return new Promise((resolve, reject) => {
      const sent = http.request({ host: "127.0.0.1", port: url.port, path: target, method,
                                  headers: { Host: url.host, ...headers } }, (response) => {
        let text = "";
        response.on("data", (data) => { text += data; });
        response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, text }));
      });
      sent.on("error", reject);
      if (body) sent.write(body);
      sent.end();
    });
  }

  // What the page said on its console, the requests that failed or were refused (the last
  // few), kept for the account of a failed wait.
  watchForFailures(page) {
    this.pageLines = [];
    const note = (line) => {
      this.pageLines.push(new Date().toISOString().slice(11, 23) + " " + line);
      if (this.pageLines.length > 40) this.pageLines.shift();
    };
    page.on("console", (message) => note(`console ${message.type()}: ${message.text()}`));
    page.on("requestfailed", (request) => note(`failed ${request.url()}: ${request.failure()?.errorText}`));
    page.on("response", (response) => {
      if (response.status() >= 400) note(`answered ${response.status()} ${response.url()}`);
    });
    // A wait that fails says which step waited (the test's own lines of the stack at the call)
    // and what the page showed then, and leaves a screenshot.
    for (const name of ["waitForFunction", "waitForSelector"]) {
      const wait = page[name].bind(page);
      page[name] = async (...args) => {
        const called = new Error().stack.split("\n").filter((line) =>
          line.includes("/browser/") && !line.includes("/node_modules/") && !line.includes("studio_world.js"));
        try {
          return await wait(...args);
        } catch (error) {
          error.message += `\n--- waited at:\n${called.join("\n")}\n${await this.describe()}`;
          throw error;
        }
      };
    }
  }

  // The page's state as the tests wait on it, its top window, what it said and what the studio
  // wrote on standard error; a screenshot named in it.
  async describe() {
    const lines = [];
    if (this.page && !this.page.isClosed()) {
      const shown = await this.page.evaluate(() => {
        const top = [...document.querySelectorAll("#modals .backdrop:not(.under) .window")].pop();
        const tab = document.querySelector("#documents button.active");
        return { ...document.body.dataset, top: top ? top.getAttribute("aria-label") : null,
                 document: tab ? tab.textContent : null, notice: document.querySelector("#notice")?.textContent };
      }).catch((error) => ({ unreadable: error.message }));
      lines.push("--- the page: " + JSON.stringify(shown));
      const shot = `failed-${process.pid}-${Date.now()}`;
      await this.screenshot(shot).then(() => lines.push(`--- screenshot: ${path.join(artifacts, shot)}.png`),
                                       () => {});
    }
    lines.push("--- the page's console and refused requests:", ...(this.pageLines || []));
    lines.push("--- the studio's standard error (its end):", (this.err || "").slice(-2000));
    return lines.join("\n");
  }

  async screenshot(name) {
    fs.mkdirSync(artifacts, { recursive: true });
    await this.page.screenshot({ path: path.join(artifacts, name + ".png") });
  }

  // The studio's exit code once it has ended. A studio that outlives Ctrl-C by five minutes (twice
  // the silence it allows a page) is killed, and the test fails with what it wrote, instead of
  // waiting silently for the test's time limit.
  async endedAfterInterrupt() {
    const late = Symbol("late");
    let timer;
    const code = await Promise.race([this.exited, new Promise((resolve) => { timer = setTimeout(resolve, 300000, late); })]);
    clearTimeout(timer);
    if (code !== late) return code;
    this.child.kill("SIGKILL");
    await this.exited;
    throw new Error(`kivo studio did not end within five minutes of Ctrl-C; it wrote:\n${this.out.slice(-2000)}\n`
                    + `and on its standard error:\n${this.err.slice(-2000)}`);
  }

  // Resolves once the studio's standard output (or its `stream`), from offset `from` on, says
  // what `pattern` matches.
  printed(pattern, { stream = "stdout", from = 0 } = {}) {
    return new Promise((resolve) => {
      const look = () => {
        if (!pattern.test((stream === "stdout" ? this.out : this.err).slice(from))) return;
        this.child[stream].off("data", look);
        resolve();
      };
      this.child[stream].on("data", look);
      look();
    });
  }

  // Ctrl-C after the page has closed. Its goodbye may still be on its way: then the studio hands
  // the Ctrl-C to the page, which will never answer, and says so; a second Ctrl-C ends it.
  async interruptWithoutPage() {
    const from = this.out.length;
    this.child.kill("SIGINT");
    const handed = this.printed(/asks about unsaved documents in its page/, { from });
    if (await Promise.race([this.exited.then(() => false), handed.then(() => true)]))
      this.child.kill("SIGINT");
  }

  // Ends the browser and the studio (as Ctrl-C does when it still runs); answers its exit code.
  async finish() {
    // The page goes as a person closes it, saying goodbye, so that the studio asks nobody.
    if (this.page && !this.page.isClosed()) await this.page.close();
    if (this.browser && !this.browser.closed) await this.browser.close();
    if (this.child && this.child.exitCode === null) await this.interruptWithoutPage();
    let code = 0;
    try {
      if (this.child) code = await this.endedAfterInterrupt();
    } finally {
      fs.rmSync(this.base, { recursive: true, force: true });
    }
    if (this.pageErrors && this.pageErrors.length)
      throw new Error("the page threw: " + this.pageErrors.join("; "));
    return code;
  }
}

module.exports = { StudioWorld, artifacts };
