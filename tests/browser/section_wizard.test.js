// A person builds a template with the Section Wizard only, in the page: the wizard opens from
// the Kivo menu as a window beside the document (which stays usable), with its menu bar, its
// toolbar's pictures and tooltips, its tree and list images; the OPEN comes from the schema list
// (its prompt filled in the page), the REPEAT over the folder's files and a DISPLAY of the name
// from the list, a second DISPLAY through the menu; a drag in the tree moves a command; Export
// by its key; closed, saved and generated, the report's lines are found in the page and in the
// saved report. It takes every template alike, Getting Started's copy and a template its run
// reopened after Generate Report included. Screenshots of the wizard are kept as artifacts.
"use strict";

const test = require("./file_part");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { StudioWorld } = require("./studio_world");
const steps = require("./page_steps");

const names = ["alpha.txt", "beta.txt"];

function row(kind, text) {
  return `//div[contains(@class,'${kind}')][.//text()[normalize-space()='${text}']]`;
}

// The tree's rows as the page shows them, with the depth and picture of each.
async function treeRows(page) {
  return page.$$eval("#frames .tree .tree-row", (rows) => rows.map((shown) => ({
    text: shown.dataset.text,
    depth: parseInt(shown.style.paddingLeft, 10),
    image: shown.querySelector(".image") ? shown.querySelector(".image").style.backgroundPosition : null,
  })));
}

async function frameButtons(page) {
  return page.$$eval("#frames .toolbar .tool", (tools) => tools.map((tool) => ({
    command: Number(tool.dataset.command), tip: tool.dataset.tip, disabled: tool.disabled,
    picture: tool.querySelector(".image").style.backgroundImage,
    at: tool.querySelector(".image").style.backgroundPosition,
  })));
}

// The folder of files the templates' OPEN names, in the world's work folder.
function filesFolder(world) {
  const folder = path.join(world.work, "files");
  fs.mkdirSync(folder);
  for (const name of names) fs.writeFileSync(path.join(folder, name), "x\n");
  return folder;
}

// The OPEN prompt's first argument filled with the folder, and the prompt confirmed.
async function answerOpenPrompt(page, folder) {
  await steps.clickInWindow(page, "//div[contains(@class,'grid-row')][1]/span[3]");
  await page.waitForSelector(".window .cell-editor:focus");
  await page.keyboard.type(folder);
  await steps.answered(page, () => page.keyboard.press("Enter"));
}

// A picture the page shows came from the studio: loaded, with its real width.
async function pictureWidth(page, file) {
  return page.evaluate(async (name) => {
    const { files } = await import("./studio/state.js");
    const image = new Image();
    image.src = files + "/images/" + name;
    await image.decode();
    return image.naturalWidth;
  }, file);
}

// A studio on a new document beside the folder of files, at a size the wizard fits, the
// document taking the keys.
async function startBesideFiles(world) {
  const folder = filesFolder(world);
  const page = await steps.startWithPage(world);
  await page.setViewport({ width: 1280, height: 800 });
  await page.click("#document");
  return { folder, page };
}

// A studio beside the folder of files, its document a line of text with the insertion point back
// at its start, where the wizard's first command goes; the Section Wizard open.
async function wizardBesideLine(world, line) {
  const { folder, page } = await startBesideFiles(world);
  await page.keyboard.type(line);
  await steps.answered(page, () => page.keyboard.press("Enter"));
  await steps.answered(page, () => page.keyboard.press("ArrowUp"));
  await steps.chooseMenuItem(page, "Section Wizard...");
  await page.waitForSelector("#frames .frame-window");
  await steps.settled(page);
  return { folder, page };
}

// The OPEN of the folder by one click on its source in the wizard's list, its prompt filled.
async function openFromSources(page, folder) {
  await steps.clickInFrame(page, row("grid-row", "FileSys Directory") + "/span[1]");
  await page.waitForSelector("#modals .backdrop .window");
  await answerOpenPrompt(page, folder);
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.idle(page);
}

// The REPEAT over the folder's contents, through the class File of the pick list.
async function repeatOverFiles(page) {
  await steps.clickInFrame(page, row("grid-row", "Contents") + "/span[1]");
  await steps.dialogShown(page, "Choose a Class");
  await steps.clickInWindow(page, row("list-row", "File"));
  await steps.clickInWindow(page, "//button[text()='OK']");
  await steps.idle(page);
}

test("the Section Wizard builds a template beside the document, drawn with its pictures", async () => {
  const world = new StudioWorld();
  try {
    const { folder, page } = await wizardBesideLine(world, "Files");
    // The wizard fits beside the document, within the page.
    const besides = async () => page.evaluate(() => {
      const box = (shown) => { const { left, top, right, bottom } = shown.getBoundingClientRect(); return { left, top, right, bottom }; };
      return { frame: box(document.querySelector("#frames .frame-window")), document: box(document.getElementById("document")),
               list: box(document.querySelector("#frames .control.grid")) };
    });
    let placed = await besides();
    assert.ok(placed.document.right <= placed.frame.left, JSON.stringify(placed));
    assert.ok(placed.frame.right <= 1280 && placed.frame.bottom <= 800, JSON.stringify(placed));
    assert.ok(placed.list.right <= placed.frame.right, JSON.stringify(placed));
    await world.screenshot("section-wizard-beside-document");
    // Its corner's grip sizes it; its panes are laid out anew.
    const grip = await (await steps.inFrame(page, "//div[contains(@class,'frame-grip')]")).boundingBox();
    await page.mouse.move(grip.x + 7, grip.y + 7);
    await page.mouse.down();
    await page.mouse.move(grip.x - 60, grip.y - 40, { steps: 3 });
    await steps.answered(page, () => page.mouse.up());
    const sized = await besides();
    assert.ok(Math.abs(sized.frame.right - sized.frame.left - (placed.frame.right - placed.frame.left - 67)) <= 2,
              JSON.stringify([placed, sized]));
    assert.ok(sized.list.right <= sized.frame.right && sized.list.right < placed.list.right, JSON.stringify([placed, sized]));
    // Modeless: no window waits for an answer, and the document still takes typing.
    assert.equal(await page.evaluate(() => document.body.dataset.state), "idle");
    assert.match(await page.$eval("#frames .frame-caption", (title) => title.textContent), /^Section Wizard - \[/);
    await steps.answered(page, () => page.keyboard.type("!"));
    assert.equal(await steps.documentText(page), "!Files\n");
    await steps.answered(page, () => page.keyboard.press("Backspace"));

    // The toolbar: the strip's images in the buttons' order, each command's tooltip, and with an
    // empty tree only Insert OPEN enabled of the inserts.
    const buttons = await frameButtons(page);
    assert.equal(buttons.length, 12);
    assert.ok(buttons.every((button, index) => button.picture.includes("/images/bitmap131.png") &&
                            button.at === (index ? `-${index * 16}px 0px` : "0px 0px")), JSON.stringify(buttons));
    assert.deepEqual(buttons.slice(0, 3).map(({ command, tip, disabled }) => ({ command, tip, disabled })),
                     [{ command: 32000, tip: "Insert OPEN", disabled: false },
                      { command: 32001, tip: "Insert DISPLAY", disabled: true },
                      { command: 32002, tip: "Insert REPEAT", disabled: true }]);
    assert.equal(await pictureWidth(page, "bitmap131.png"), 192);
    assert.equal(await pictureWidth(page, "bitmap142.png"), 224);
    // The menu bar shows each accelerator beside its item.
    assert.equal(await page.$eval("xpath/.//nav[contains(@class,'frame-menubar')]//li[span[text()='Export...']]/span[@class='key']",
                                  (key) => key.textContent), "Ctrl+E");

    // The OPEN from the list of sources: its prompt is modal over the wizard, filled in the page.
    const sources = await page.$$eval("#frames .grid-row", (rows) => rows.map((shown) => shown.textContent));
    assert.ok(sources.includes("FileSys Directory"), sources.join(", "));
    assert.match(await page.$eval(`xpath/.${row("grid-row", "FileSys Directory")}//span[contains(@class,'image')]`,
                                  (image) => image.style.backgroundPosition), /^-16px /);
    await steps.clickInFrame(page, row("grid-row", "FileSys Directory") + "/span[1]");
    await page.waitForSelector("#modals .backdrop .window");
    assert.equal(await page.$eval("#frames .frame-window", (frame) => frame.inert), true);
    await answerOpenPrompt(page, folder);
    await world.screenshot("section-wizard-open-prompt");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    // The OPEN stands on a line of its own in front of the text, which it does not split.
    assert.deepEqual((await steps.documentText(page)).split("\n").slice(0, 2), ["OPEN", "Files"]);

    await repeatOverFiles(page);
    // The DISPLAY of the name by a double-click in the list, one command for one gesture; a
    // second one, of the name's prefix, through the menu.
    const simpleName = await steps.inFrame(page, row("grid-row", "SimpleName") + "/span[1]");
    await steps.answered(page, () => simpleName.click({ count: 2 }));
    await steps.settled(page);
    await steps.frameMenu(page, "Command", "Insert DISPLAY");
    await steps.dialogShown(page, "DISPLAY Command");
    await steps.clickInWindow(page, row("tree-row", "NamePrefix"));
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);

    let tree = await treeRows(page);
    assert.deepEqual(tree.map((shown) => shown.text.split(" ")[0]), ["OPEN", "REPEAT", "DISPLAY", "DISPLAY"]);
    // Pictures by kind: OPEN image 1, REPEAT 2, DISPLAY 0; the DISPLAYs inside the REPEAT.
    assert.deepEqual(tree.map((shown) => shown.image.split(" ")[0]), ["-16px", "-32px", "0px", "0px"]);
    assert.ok(tree[2].depth > tree[1].depth);
    const nameRow = tree[2].text;
    const prefixRow = tree[3].text;
    assert.match(nameRow, /SimpleName/);

    // A right click opens the tree's menu; Escape closes it.
    const [repeatRow] = await page.$$(`xpath/.//section[contains(@class,'frame-window')]${row("tree-row", tree[1].text)}`);
    await steps.answered(page, () => repeatRow.click({ button: "right" }));
    await page.waitForFunction(() => document.body.dataset.state === "menu");
    const items = await page.$$eval("#modals .window ul.choices li", (all) => all.map((item) => item.textContent));
    assert.ok(items.includes("Insert DISPLAY") && items.includes("Modify..."), items.join(", "));
    await world.screenshot("section-wizard-context-menu");
    await steps.answered(page, () => page.keyboard.press("Escape"));
    await steps.idle(page);

    // The name's DISPLAY dragged below the prefix's: the drop line shows while it is dragged.
    const from = await (await steps.inFrame(page, row("tree-row", nameRow))).boundingBox();
    const to = await (await steps.inFrame(page, row("tree-row", prefixRow))).boundingBox();
    await page.mouse.move(from.x + 30, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(to.x + 30, to.y + to.height * 0.75, { steps: 4 });
    assert.equal(await page.$$eval("#frames .tree-row.drop-below", (rows) => rows.length), 1);
    await world.screenshot("section-wizard-drag");
    await steps.answered(page, () => page.mouse.up());
    await steps.idle(page);
    tree = await treeRows(page);
    assert.deepEqual([tree[2].text, tree[3].text], [prefixRow, nameRow]);

    // The wizard with its pictures, the tooltip of the button under the mouse.
    await page.hover("#frames .tool[data-command='4013']");
    await world.screenshot("section-wizard");

    // Export by its key: the template is saved first, then the outline is a new document.
    const wizardTree = await page.$("#frames .tree");
    await wizardTree.click();
    await steps.answered(page, () => page.keyboard.down("Control").then(() => page.keyboard.press("e")));
    await page.keyboard.up("Control");
    await page.waitForFunction(() => document.body.dataset.state === "box");
    await steps.clickInWindow(page, "//button[text()='Yes']");
    await page.waitForFunction(() => document.body.dataset.state === "picker");
    await page.type(".window input", "files.docx");
    await steps.answered(page, () => page.keyboard.press("Enter"));
    await steps.idle(page);
    await page.waitForFunction(() => document.querySelectorAll("#documents button").length === 2);
    const outline = await steps.documentText(page);
    for (const shown of tree) assert.ok(outline.includes(shown.text), shown.text + " in " + outline);

    // Back to the template, the wizard closed by its close box; saved and generated. The
    // wizard knew the template by its first name: activated after Export saved it under another,
    // it hands over to a wizard of the renamed template, which is closed in turn.
    await steps.answered(page, () => page.click("#documents button:first-child"));
    const closed = [];
    for (let left = 3; left > 0 && (await page.$$("#frames .frame-window")).length > 0; --left) {
      closed.push(await page.$eval("#frames .frame-caption", (title) => title.textContent));
      await steps.clickInFrame(page, "//button[@aria-label='Close']");
      await steps.idle(page);
    }
    assert.equal(await page.$$eval("#frames .frame-window", (frames) => frames.length), 0, closed.join(", "));
    assert.match(closed.at(-1), /files\.docx\]$/);
    await steps.fileMenu(page, "Save");
    await page.waitForFunction(() => document.querySelector("#notice").textContent.startsWith("Saved"));
    await steps.chooseMenuItem(page, "Generate Report");
    await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent.startsWith("filesRpt"));
    const shown = await steps.documentText(page);
    for (const name of names) assert.ok(shown.includes(name), name + " in " + shown);

    const report = world.run(["open", path.join(world.work, "filesRpt.docx"), "--text"]);
    assert.equal(report.status, 0, report.stderr);
    // Each file's prefix comes before its name (each DISPLAY ends its own paragraph), as the
    // drag left them.
    const lines = report.stdout.split("\n");
    for (const name of names) {
      const at = lines.findIndex((shown) => shown.includes(name));
      assert.ok(at > 0, name + " in " + report.stdout);
      assert.ok(lines[at - 1].endsWith(name.split(".")[0]), report.stdout);
    }
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// The wizard's window as the page places it, and its free-text area's view beside its client.
async function frameBox(page) {
  return page.$eval("#frames .frame-window", (frame) => {
    const { left, top, width, height } = frame.getBoundingClientRect();
    return { left, top, width, height };
  });
}

async function textArea(page) {
  return page.evaluate(() => {
    const box = (shown) => { const { top, bottom, height } = shown.getBoundingClientRect(); return { top, bottom, height }; };
    const text = document.querySelector("#frames textarea");
    return { client: box(document.querySelector("#frames .frame-client")), view: box(text.closest(".control.view")),
             text: box(text), lists: box(document.querySelector("#frames .control.grid")) };
  });
}

// The page drags from the middle of an element by the distance given, and waits for the studio.
async function dragBy(page, handle, dx, dy) {
  const box = await handle.boundingBox();
  const from = { x: box.x + Math.min(box.width / 2, 40), y: box.y + box.height / 2 };
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + dx, from.y + dy, { steps: 4 });
  await page.mouse.up();
  await steps.settled(page);
}

test("the Section Wizard keeps to its template and to the place and size its person gave it", async () => {
  const world = new StudioWorld();
  try {
    const { folder, page } = await startBesideFiles(world);
    await page.keyboard.type("Hello world of files");
    await steps.settled(page);
    // The insertion point inside a word: "wo|rld".
    const inside = await steps.textPoint(page, "world", 2);
    await steps.answered(page, () => page.mouse.click(inside.x, inside.y));

    await steps.chooseMenuItem(page, "Section Wizard...");
    await page.waitForSelector("#frames .frame-window");
    await steps.settled(page);
    // The schema list says on hover that one click writes a command.
    assert.match(await page.$eval("#frames .control.grid", (list) => list.title),
                 /^One click on an entry writes its command at once: a class an OPEN/);

    // The first OPEN takes a line of its own in front of the caret's paragraph, which stays whole.
    await steps.clickInFrame(page, row("grid-row", "FileSys Directory") + "/span[1]");
    await page.waitForSelector("#modals .backdrop .window");
    await answerOpenPrompt(page, folder);
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    assert.deepEqual((await steps.documentText(page)).split("\n").slice(0, 2), ["OPEN", "Hello world of files"]);

    // Sized by its grip, smaller and then larger: the free-text area stays in view below the lists.
    const grip = await steps.inFrame(page, "//div[contains(@class,'frame-grip')]");
    await dragBy(page, grip, -80, -60);
    await dragBy(page, await steps.inFrame(page, "//div[contains(@class,'frame-grip')]"), 40, 30);
    const parts = await textArea(page);
    assert.ok(parts.view.height >= 30 && parts.view.top >= parts.lists.bottom && parts.view.bottom <= parts.client.bottom + 1,
              JSON.stringify(parts));
    assert.ok(parts.text.bottom <= parts.view.bottom + 1 && parts.text.height >= 20, JSON.stringify(parts));

    // Moved by its title; its place and size outlast a switch to another document and back.
    await dragBy(page, await steps.inFrame(page, "//div[contains(@class,'frame-title')]"), -120, 40);
    const placed = await frameBox(page);
    await steps.fileMenu(page, "New...");
    const template = await page.waitForSelector("xpath/.//ul[contains(@class,'choices')]/li[substring(text(), string-length(text()) - 3) = '.dot']");
    await steps.answered(page, () => template.click());
    await steps.idle(page);
    await page.waitForFunction(() => document.querySelectorAll("#documents button").length === 2);
    await steps.answered(page, () => page.click("#documents button:first-child"));
    await steps.idle(page);
    await page.waitForSelector("#frames .frame-window");
    const back = await frameBox(page);
    for (const side of ["left", "top", "width", "height"])
      assert.ok(Math.abs(back[side] - placed[side]) <= 2, JSON.stringify({ placed, back }));

    // Saved under another name in a folder typed by its name: the caption names the new file at
    // once, and the page asked the studio for nothing that is not there.
    await steps.fileMenu(page, "Save As...");
    await steps.chooserShows(page, "");
    await steps.typeInChooser(page, "files");
    await page.keyboard.press("Enter");
    await steps.chooserShows(page, "files");
    await steps.typeInChooser(page, "hello.docx");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.querySelector("#notice").textContent.startsWith("Saved"));
    await steps.idle(page);
    assert.ok(fs.existsSync(path.join(folder, "hello.docx")));
    assert.match(await page.$eval("#frames .frame-caption", (title) => title.textContent), /files\/hello\.docx\]$/);
    await world.screenshot("section-wizard-after-save-as");
    // (The page's heartbeat, cut short by the next one, is no failure of the studio's.)
    const failures = world.pageLines.filter((line) => /answered 4|console error|failed (?!\S*\/api\/beat)/.test(line));
    assert.deepEqual(failures, [], failures.join("\n"));
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// The document's paragraphs and every command of the wizard's tree, its branches expanded (the
// wizard collapses the command the insertion point is behind when it reads the document again).
async function documentAndTree(page) {
  if ((await treeRows(page)).length > 0) await steps.frameMenu(page, "View", "Expand All");
  return { text: await steps.documentText(page), tree: (await treeRows(page)).map((shown) => shown.text) };
}

// The last step is named so; Edit > Undo takes the document and the wizard's tree back to
// `before`, Edit > Redo brings both again. Answers what the step left.
async function walkedStep(page, name, before) {
  const after = await documentAndTree(page);
  assert.equal((await steps.editMenu(page))[0], `Undo ${name}`);
  await steps.editStep(page, "Undo");
  assert.deepEqual(await documentAndTree(page), before, `after Undo ${name}`);
  await steps.editStep(page, "Redo");
  assert.deepEqual(await documentAndTree(page), after, `after Redo ${name}`);
  return after;
}

test("each action of the Section Wizard is one step that Undo and Redo walk with its tree; a change outside a step leaves nothing to redo, showing the commands keeps it", async () => {
  const world = new StudioWorld();
  try {
    const { folder, page } = await wizardBesideLine(world, "Files, last first:");
    let state = await documentAndTree(page);

    // The OPEN by one click on a source, with its prompt: one step.
    await openFromSources(page, folder);
    state = await walkedStep(page, "Use entry", state);
    assert.deepEqual(state.tree.map((text) => text.split(" ")[0]), ["OPEN"]);

    // The REPEAT with its class chosen, a DISPLAY by a double-click, one through the menu.
    await repeatOverFiles(page);
    state = await walkedStep(page, "Use entry", state);
    const simpleName = await steps.inFrame(page, row("grid-row", "SimpleName") + "/span[1]");
    await steps.answered(page, () => simpleName.click({ count: 2 }));
    await steps.idle(page);
    state = await walkedStep(page, "Use entry", state);
    await steps.frameMenu(page, "Command", "Insert DISPLAY");
    await steps.dialogShown(page, "DISPLAY Command");
    await steps.clickInWindow(page, row("tree-row", "NamePrefix"));
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    state = await walkedStep(page, "Insert DISPLAY", state);
    assert.deepEqual(state.tree.map((text) => text.split(" ")[0]), ["OPEN", "REPEAT", "DISPLAY", "DISPLAY"]);

    // The REPEAT modified: named.
    await (await steps.inFrame(page, row("tree-row", state.tree[1]))).click();
    await steps.settled(page);
    await steps.frameMenu(page, "Command", "Modify...");
    await steps.dialogShown(page, "REPEAT Command");
    await (await steps.inWindow(page, "//input[@aria-label='Name:']")).click({ count: 3 });
    await page.keyboard.type("Files");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    state = await walkedStep(page, "Modify", state);
    assert.match(state.tree[1], /Files/);

    // A LIMIT inside the REPEAT: its name is the person's to give, which OK asks for first.
    await steps.frameMenu(page, "Command", "Insert LIMIT");
    await steps.dialogShown(page, "LIMIT Command");
    await (await steps.inWindow(page, "//button[text()='OK']")).click();
    await page.waitForFunction(() => document.body.dataset.state === "box");
    assert.equal(await page.$eval(".window .box-text", (text) => text.textContent), "Please give the command a name.");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.dialogShown(page, "LIMIT Command");
    await page.click(".window input[aria-label='Name:']");
    await page.keyboard.type("Some");
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.idle(page);
    state = await walkedStep(page, "Insert LIMIT", state);
    assert.ok(state.tree.some((text) => /Some/.test(text)), state.tree.join(", "));

    // A paste from the desktop into the document is a step too. The wizard reads the document
    // again after Undo and Redo, which leave the insertion point where the paste was: typing goes
    // there, and types over no command the wizard shows.
    await page.click("#document");
    await steps.settled(page);
    await steps.answered(page, () => page.evaluate(() => {
      const data = new DataTransfer();
      data.setData("text/plain", " pasted");
      document.getElementById("document").dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    }));
    const pasted = await steps.documentText(page);
    const beforePaste = state;
    assert.equal((await steps.editMenu(page))[0], "Undo Paste");
    await steps.editStep(page, "Undo");
    assert.equal(await steps.selectedText(page), "");
    assert.deepEqual(await documentAndTree(page), state, "after Undo Paste");
    await page.click("#document");
    await steps.settled(page);
    await steps.editStep(page, "Redo");
    assert.equal(await steps.selectedText(page), "");
    await steps.answered(page, () => page.keyboard.type("!"));
    assert.equal(await steps.documentText(page), pasted.replace(" pasted", " pasted!"));
    await steps.editStep(page, "Undo");
    state = await documentAndTree(page);
    assert.deepEqual(state, { text: pasted, tree: beforePaste.tree });

    // Typing taken back (in the REPEAT's line, where the wizard's list shows what each file
    // has), then a command written by the wizard: Redo has nothing left to bring back over it.
    const inRepeat = await steps.textPoint(page, "SimpleName:", "SimpleName:".length);
    await steps.answered(page, () => page.mouse.click(inRepeat.x, inRepeat.y));
    await steps.answered(page, () => page.keyboard.type(" X"));
    await steps.editStep(page, "Undo");
    assert.equal((await steps.editMenu(page))[1], "Redo Typing");
    await steps.clickInFrame(page, row("grid-row", "Extension") + "/span[1]");
    await steps.idle(page);
    const written = await documentAndTree(page);
    assert.equal(written.tree.length, state.tree.length + 1);
    assert.deepEqual(await steps.editMenu(page), ["Undo Use entry", "Can't Redo (grey)"]);
    await steps.answered(page, () => page.keyboard.down("Control").then(() => page.keyboard.press("y")));
    await page.keyboard.up("Control");
    assert.deepEqual(await documentAndTree(page), written);

    // Showing the commands is a view, no change: Redo still brings the entry back.
    await steps.editStep(page, "Undo");
    assert.deepEqual(await documentAndTree(page), state);
    assert.equal((await steps.editMenu(page))[1], "Redo Use entry");
    await steps.chooseMenuItem(page, "Show Commands");
    assert.equal((await steps.editMenu(page))[1], "Redo Use entry");
    await steps.editStep(page, "Redo");
    assert.deepEqual((await documentAndTree(page)).tree, written.tree);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// The text of the row the wizard's tree selects (null for none) and the document's selection, as
// the page shows them.
async function selections(page) {
  return {
    row: await page.evaluate(() => document.querySelector("#frames .tree-row.selected")?.dataset.text ?? null),
    document: await steps.selectedText(page),
  };
}

test("after Undo and Redo the wizard's tree selects the command the document's selection is in", async () => {
  const world = new StudioWorld();
  try {
    const { folder, page } = await wizardBesideLine(world, "Files");
    await openFromSources(page, folder);
    await repeatOverFiles(page);

    // The DISPLAY of the name by a double-click: the tree and the document select it.
    const simpleName = await steps.inFrame(page, row("grid-row", "SimpleName") + "/span[1]");
    await steps.answered(page, () => simpleName.click({ count: 2 }));
    await steps.idle(page);
    const [, repeat, nameDisplay] = (await treeRows(page)).map((shown) => shown.text);
    const nameChosen = await selections(page);
    assert.equal(nameChosen.row, nameDisplay);
    assert.match(nameChosen.document, /^DISPLAY.*ENDDISP$/);

    // Ctrl+Y in the document with nothing to redo reads the document again: both keep the
    // DISPLAY, and Delete names it.
    await page.focus("#document");
    await steps.answered(page, () => page.keyboard.down("Control").then(() => page.keyboard.press("y")));
    await page.keyboard.up("Control");
    assert.deepEqual(await selections(page), nameChosen, "after Ctrl+Y with nothing to redo");
    await steps.frameMenu(page, "Command", "Delete");
    await steps.dialogShown(page, "Remove the DISPLAY command?");
    await steps.clickInWindow(page, "//button[text()='Cancel']");
    await steps.idle(page);
    assert.deepEqual(await selections(page), nameChosen, "after Delete cancelled");

    // A DISPLAY of the extension by one click; Undo takes the selection back to the name's
    // DISPLAY, Redo brings the extension's again, and the tree selects each.
    await steps.clickInFrame(page, row("grid-row", "Extension") + "/span[1]");
    await steps.idle(page);
    const extensionChosen = await selections(page);
    const extensionDisplay = (await treeRows(page)).map((shown) => shown.text)
      .find((text) => /Extension/.test(text));
    assert.equal(extensionChosen.row, extensionDisplay);
    assert.equal((await steps.editMenu(page))[0], "Undo Use entry");
    await steps.editStep(page, "Undo");
    assert.deepEqual(await selections(page), nameChosen, "after Undo");
    await steps.editStep(page, "Redo");
    assert.deepEqual(await selections(page), extensionChosen, "after Redo");

    // Typing taken back and brought again, at an insertion point within the REPEAT's line but in
    // no DISPLAY, then after the REPEAT, in no command.
    for (const [words, holding] of [["SimpleName:", repeat], ["Files", null]]) {
      const at = await steps.textPoint(page, words, words.length);
      await steps.answered(page, () => page.mouse.click(at.x, at.y));
      await steps.answered(page, () => page.keyboard.type("!"));
      for (const step of ["Undo", "Redo"]) {
        await steps.editStep(page, step);
        assert.deepEqual(await selections(page), { row: holding, document: "" }, `after ${step} of typing after ${words}`);
      }
    }
  } catch (error) {
    if (!error.message.includes("--- waited at:")) error.message += "\n" + await world.describe();
    throw error;
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// Kivo > Section Wizard... on the active document: its frame opens, and no message box refuses it.
async function wizardTakesActiveDocument(page) {
  await steps.chooseMenuItem(page, "Section Wizard...");
  await page.waitForFunction(() => document.querySelector("#frames .frame-window") ||
                                   document.querySelector("#modals .backdrop .window"));
  const boxes = await page.$$eval("#modals .backdrop .window", (all) => all.map((box) => box.textContent));
  assert.deepEqual(boxes, []);
  assert.match(await page.$eval("#frames .frame-caption", (title) => title.textContent), /^Section Wizard - \[/);
}

test("the Section Wizard takes Getting Started's copy, and the template again after Generate Report", async () => {
  const world = new StudioWorld();
  try {
    const notes = path.join(world.work, "notes");
    fs.mkdirSync(notes);
    fs.writeFileSync(path.join(notes, "car.txt"), "x\n");
    const page = await steps.startWithPage(world);
    // The copy the add-in opened, the person leaving Getting Started before its first report.
    await steps.gettingStartedWithFolderTemplate(page);
    await steps.clickInWindow(page, "//button[text()='Next >']");
    await steps.dialogShown(page, "Getting Started: Your First Report");
    await steps.clickInWindow(page, "//button[text()='Cancel']");
    await steps.idle(page);
    assert.equal(await page.$eval("#documents button.active", (tab) => tab.textContent), "folder.docx");
    await wizardTakesActiveDocument(page);

    // The template the run reopened once its report was made.
    await steps.chooseMenuItem(page, "Generate Report");
    await steps.dialogShown(page, "OPEN Folder: FileSys Directory");
    await steps.clickInWindow(page, "//div[contains(@class,'grid-row')][span[text()='Filename']]/span[3]");
    await (await steps.inWindow(page, "//input[contains(@class,'cell-editor')]")).type(notes);
    await steps.answered(page, () => page.keyboard.press("Enter"));
    await steps.clickInWindow(page, "//button[text()='OK']");
    await steps.answerBoxesUntilIdle(page, ["No", "OK"]);
    await page.waitForFunction(() => document.querySelector("#documents button.active").textContent === "folderRpt.docx");
    await steps.answered(page, () => page.evaluate(() =>
      [...document.querySelectorAll("#documents button")].find((tab) => tab.textContent === "folder.docx").click()));
    await wizardTakesActiveDocument(page);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});

// Kivo > Generate... and the dialog's OK, by the mouse; answers the run's boxes: Yes to the
// question before the previous copy is replaced, which a run in place asks once there is one.
// Resolves with the boxes' texts.
async function generateInPlace(page) {
  const shown = [];
  await steps.chooseMenuItem(page, "Generate...");
  await steps.dialogShown(page, "Kivo Generator");
  await steps.clickInWindow(page, "//button[text()='OK']");
  for (;;) {
    await page.waitForFunction(() => ["idle", "box"].includes(document.body.dataset.state));
    if (await page.evaluate(() => document.body.dataset.state) === "idle") return shown;
    const text = await page.$eval("#modals .backdrop:not(.under) .window .box-text", (box) => box.textContent);
    shown.push(text);
    await steps.clickInWindow(page, `//div[contains(@class,'buttons')]/button[text()='${/already exists/.test(text) ? "Yes" : "OK"}']`);
  }
}

// The lines of the document's entries, as the page shows them without the commands' labels and
// the links' marks.
async function entries(page) {
  return (await steps.documentText(page)).split("\n")
    .map((line) => line.replace(/\u2197|MASTER|ENDMAST|REPEAT|ENDREP|DISPLAY|ENDDISP/g, ""))
    .filter((line) => line.startsWith("Entry "));
}

// The Section Wizard beside the document leaves the document's selection to the person: closing
// the Generate... dialog gives the keys back to the document, not to the wizard, which would
// select its command there and so narrow the run to it.
test("Generate... regenerates a document in place with the Section Wizard open beside it", async () => {
  const world = new StudioWorld();
  try {
    const data = path.join(world.base, "data");
    fs.cpSync(path.join(process.env.KIVO_SOURCE_DIR, "examples", "data"), data, { recursive: true });
    world.environment.KIVO_EXAMPLES = data;
    const report = path.join(world.work, "projects.docx");
    fs.copyFileSync(path.join(process.env.KIVO_SOURCE_DIR, "examples", "templates", "projects.docx"), report);
    const page = await steps.startWithPage(world, ["projects.docx"]);
    await page.setViewport({ width: 1280, height: 800 });
    assert.deepEqual(await generateInPlace(page), []);
    const first = ["Entry notes.", "Entry plan.txt.", "Entry team.csv."];
    assert.deepEqual(await entries(page), first);

    fs.writeFileSync(path.join(data, "projects", "added.txt"), "x\n");
    await steps.chooseMenuItem(page, "Section Wizard...");
    await page.waitForSelector("#frames .frame-window");
    await steps.settled(page);
    const boxes = await generateInPlace(page);
    assert.equal(boxes.length, 1, boxes.join("\n"));
    assert.match(boxes[0], /projectsPrev\.docx already exists/);
    assert.deepEqual(await entries(page), ["Entry added.txt.", ...first]);
    const saved = world.run(["open", report, "--text"]);
    assert.match(saved.stdout, /Entry added\.txt\./, saved.stderr);
    // The wizard is there still, and reads the document anew when the person goes back to it.
    await steps.frameMenu(page, "View", "Expand All");
    assert.ok((await treeRows(page)).length > 0);
  } finally {
    assert.equal(await world.finish(), 0, world.err);
  }
});
