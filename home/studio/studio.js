// The studio's page: draws the view the host publishes (the document, the menus, the open
// window) and sends the person's clicks and keys back as requests. No framework: the view is
// drawn anew each time it changes.
import { view, setView, setPlaces } from "./state.js";
import { drawModals } from "./windows.js";
import { drawHelp } from "./help.js";
import { newChooser, openChooser, saveAsChooser } from "./pickers.js";
import { drawFrames } from "./frame.js";
import { token, page, pending, sent, setPage, whenRequestsChange, studioHeaders, element, showViewNotice, send }
  from "./transport.js";
import { menuHolder, closeMenus, markAccess } from "./menus.js";
import { keepMenuKeys } from "./menu_keys.js";
import { withoutMarks } from "./window_parts.js";
import { drawPicture, startDrawingPictures } from "./pictures.js";

let heartbeat = null;
let ended = false;
let takenBefore = null;

// The browser lays out what the page drew only at its next rendering: the document's paragraphs
// are laid out only where they are seen (content-visibility), and whether a paragraph drawn anew
// is seen is decided then. Until then a point over it lies over the paragraph, not its words.
function laidOut() {
  return new Promise((done) => requestAnimationFrame(() => setTimeout(done)));
}

// The page has settled when the view it shows, laid out, has served every request it sent, and
// no view waits to be drawn. What it still waits for is named, for whoever looks at a page that
// does not settle.
let drawnView = null;
let drawnLaidOut = false;
function markSettled() {
  if (!drawnView) return;
  if (takenBefore === null) takenBefore = drawnView.taken - sent;
  const served = drawnView.taken - takenBefore;
  const awaited = [
    drawnLaidOut ? "" : "the layout",
    waiting ? "a view behind a press" : "",
    pending === 0 ? "" : `${pending} requests sent`,
    served === sent ? "" : `a view that served ${sent} requests (it served ${served})`,
  ].filter(Boolean);
  document.body.dataset.settled = String(awaited.length === 0);
  document.body.dataset.awaits = awaited.join(", ");
}
whenRequestsChange(markSettled);

// A view that says only what changed since the page's own (the studio sends that when the page
// has the view just before): the document's unchanged paragraphs are kept, those after an edit
// with their positions moved.
function moved(value, shift) {
  if (Array.isArray(value)) return value.map((item) => moved(item, shift));
  if (value === null || typeof value !== "object") return value;
  const copy = {};
  for (const [key, item] of Object.entries(value)) {
    if ((key === "start" || key === "end") && typeof item === "number") copy[key] = item + shift;
    else if (key === "scope" && Array.isArray(item)) copy[key] = item.map((at) => at + shift);
    else copy[key] = moved(item, shift);
  }
  return copy;
}

function withChanges(base, changes) {
  const next = { ...base, ...changes.changed };
  for (const key of changes.removed) delete next[key];
  const shown = changes.document;
  const unchanged = shown && Object.keys(shown.changed).length === 0 && shown.middle.length === 0 &&
    shown.tail === 0 && shown.head === base.document.blocks.length;
  if (shown && !unchanged) {
    const blocks = base.document.blocks;
    next.document = { ...base.document, ...shown.changed, blocks: [
      ...blocks.slice(0, shown.head), ...shown.middle,
      ...blocks.slice(blocks.length - shown.tail).map((block) => moved(block, shown.shift))] };
  }
  return next;
}

// What waits for the poll's next answer.
const pollWaiters = [];
function nextPoll() { return new Promise((resolve) => pollWaiters.push(resolve)); }

async function poll() {
  while (!ended) {
    try {
      const response = await fetch("/api/view?seen=" + view.version, { headers: studioHeaders() });
      if (!response.ok) { end(await response.text()); return; }
      const next = await response.json();
      if (next.closed) { end(); return; }
      if (next.since !== undefined) {
        if (next.since === view.version) { setView(withChanges(view, next)); drawWhenFree(); }
        else setView({ version: 0 });
      } else if (next.version !== view.version) { setView(next); drawWhenFree(); }
      for (const resolve of pollWaiters.splice(0)) resolve();
    } catch (error) {
      end();
      return;
    }
  }
}

// The page takes the studio's session (a page before it is told it was replaced), then polls
// and says at each heartbeat that it is still there.
async function begin() {
  if (!token) { end("Open the address the studio printed: it holds the studio's key."); return; }
  try {
    const response = await fetch("/api/page", { method: "POST", headers: studioHeaders() });
    if (!response.ok) { end(await response.text()); return; }
    const session = await response.json();
    setPage(session.page);
    setPlaces(session);
    heartbeat = setInterval(() => {
      fetch("/api/beat", { method: "POST", headers: studioHeaders() }).catch(() => {});
    }, session.heartbeat);
  } catch (error) {
    end();
    return;
  }
  poll();
}

// A view that comes between a press and its click waits for the click, and for the press's
// place: drawn at once, it would take away the button being clicked or the words being dragged.
let pressed = false;
let placing = 0;
let waiting = false;
function drawWhenFree() {
  if (pressed || placing) {
    waiting = true;
    markSettled();
  } else {
    draw();
  }
}
function drawWaitingView() {
  if (!waiting || pressed || placing) return;
  setTimeout(() => {
    if (!waiting || pressed || placing) return;
    waiting = false;
    draw();
  });
}
document.addEventListener("pointerdown", () => { pressed = true; }, true);
document.addEventListener("pointerup", () => {
  pressed = false;
  drawWaitingView();
}, true);

// The ended page shows only that it has ended: no window the studio drew stays over it.
function end(why) {
  ended = true;
  clearInterval(heartbeat);
  for (const id of ["modals", "frames"]) document.getElementById(id).replaceChildren();
  document.body.classList.add("ended");
  document.body.dataset.state = "ended";
  document.getElementById("ended").hidden = false;
  if (why) document.querySelector("#ended p").textContent = why;
}

// ---- Menus ----

function menu(caption, items) {
  const { holder, list } = menuHolder(caption);
  for (const item of items) {
    const entry = element("li", item.enabled === false ? "disabled" : "", item.caption.replace("&", ""));
    entry.setAttribute("role", "menuitem");
    markAccess(entry, item.caption);
    if (item.enabled === false) entry.setAttribute("aria-disabled", "true");
    entry.addEventListener("click", (event) => {
      event.stopPropagation();
      if (item.enabled === false) return;
      closeMenus();
      item.run();
    });
    list.append(entry);
  }
  return holder;
}

function drawMenus() {
  const bar = document.getElementById("menubar");
  bar.replaceChildren(menu("&File", [
    { caption: "&New...", run: newChooser },
    { caption: "&Open...", run: openChooser },
    { caption: "&Save", run: () => send("save"), enabled: !!view.document },
    { caption: "Save &As...", run: saveAsChooser, enabled: !!view.document },
    { caption: "&Close", run: () => send("close"), enabled: !!view.document },
    { caption: "E&xit", run: () => send("exit") },
  ]), menu("&Edit", [
    // Each names the step it takes, as a word processor's does; greyed when there is none.
    { caption: view.undo ? `&Undo ${view.undo}` : "Can't Undo", run: () => send("key", { key: "undo" }),
      enabled: !!view.undo },
    { caption: view.redo ? `&Redo ${view.redo}` : "Can't Redo", run: () => send("key", { key: "redo" }),
      enabled: !!view.redo },
  ]));
  // A pop-up inside a menu shows its items under its own caption.
  const entries = (items, prefix) => items.flatMap((item) => item.items
    ? entries(item.items, prefix + item.caption.replace("&", "") + " \u25b8 ")
    : [{ caption: prefix + item.caption, enabled: item.enabled,
         run: () => send("menu", { tag: item.tag }, `the menu command "${withoutMarks(prefix + item.caption)}"`) }]);
  for (const popup of view.menu || []) bar.append(menu(popup.caption, entries(popup.items || [], "")));
}

document.addEventListener("click", closeMenus);

// ---- Documents ----

function drawTabs() {
  const tabs = document.getElementById("documents");
  tabs.replaceChildren(...(view.documents || []).map((shown, index) => {
    const tab = element("button", shown.active ? "active" : "", shown.name + (shown.saved ? "" : " *"));
    tab.setAttribute("role", "tab");
    tab.addEventListener("click", () => send("activate", { index }));
    return tab;
  }));
}

// A run of text split where the selection begins and ends, the caret drawn where it stands.
function textPieces(item, into, selection) {
  const [from, to] = selection;
  const cuts = new Set([item.start, item.start + item.text.length]);
  for (const at of [from, to]) if (at > item.start && at < item.start + item.text.length) cuts.add(at);
  const points = [...cuts].sort((a, b) => a - b);
  for (let i = 0; i + 1 < points.length; i++) {
    if (from === to && from === points[i]) into.append(element("span", "caret"));
    const span = element("span", "text", item.text.slice(points[i] - item.start, points[i + 1] - item.start));
    span.dataset.start = points[i];
    if (from < to && points[i] >= from && points[i] < to) span.classList.add("chosen");
    if (item.b) span.style.fontWeight = "bold";
    if (item.i) span.style.fontStyle = "italic";
    if (item.u) span.style.textDecoration = "underline";
    if (item.size) span.style.fontSize = (item.size * 4 / 3) + "px";
    // A link looks like one whatever colour its text has.
    if (item.color && !item.link) span.style.color = item.color;
    if (item.depth > 0) span.classList.add("region", ...(item.depth > 1 ? ["deep"] : []));
    if (item.link) {
      span.classList.add("link");
      span.dataset.link = JSON.stringify(item.link);
      if (item.link.screenTip) span.title = item.link.screenTip;
    }
    into.append(span);
  }
}

// The object a report's link mark stands for, shown under the mark while the mouse is on it
// (outside the paragraph, which paints only its own box).
function showObjectTip(mark) {
  let tip = document.getElementById("object-tip");
  if (!tip) {
    tip = element("div", "object-tip");
    tip.id = "object-tip";
    document.body.append(tip);
  }
  const at = mark.getBoundingClientRect();
  tip.textContent = mark.dataset.object;
  tip.style.left = at.left + "px";
  tip.style.top = at.bottom + 4 + "px";
  tip.hidden = false;
}

function drawItem(item, into, selection) {
  if (item.t === "text") { textPieces(item, into, selection); return; }
  if (selection[0] === selection[1] && selection[0] === item.start) into.append(element("span", "caret"));
  let shown;
  if (item.t === "mark") {
    shown = element("span", "mark", item.keyword || "?");
    shown.title = item.text;
    shown.dataset.index = item.index;
  } else if (item.t === "link") {
    // A report's link to the object a copy of a region shows: the object's text on hover.
    shown = element("span", "object-link", "\u2197");
    shown.dataset.object = item.text;
    shown.setAttribute("aria-label", item.text);
    shown.dataset.index = item.index;
    shown.addEventListener("mouseenter", () => showObjectTip(shown));
    shown.addEventListener("mouseleave", () => { document.getElementById("object-tip").hidden = true; });
  } else if (item.t === "picture" && item.src) {
    shown = element("img", "picture");
    drawPicture(shown, item.src);
    if (item.width) shown.style.width = (item.width * 4 / 3) + "px";
    if (item.height) shown.style.height = (item.height * 4 / 3) + "px";
  } else if (item.t === "break") {
    shown = element("br");
  } else {
    shown = element("span", "object", "\u25a1");
  }
  shown.dataset.start = item.start;
  if (item.t !== "text" && selection[0] < selection[1] && item.start >= selection[0] && item.start < selection[1])
    shown.classList.add("chosen");
  into.append(shown);
}

function drawBlocks(blocks, into, selection) {
  for (const block of blocks) {
    if (block.type === "table") {
      const table = element("table");
      for (const row of block.rows) {
        const line = element("tr");
        for (const cell of row.cells) {
          const box = element(row.heading ? "th" : "td");
          box.dataset.end = cell.end;
          drawBlocks(cell.blocks, box, selection);
          line.append(box);
        }
        table.append(line);
      }
      into.append(table);
      continue;
    }
    const paragraph = element("p");
    paragraph.dataset.start = block.start;
    paragraph.dataset.end = block.end;
    if (/^(Heading|Title)/.test(block.style)) paragraph.classList.add("heading");
    if (block.list) paragraph.classList.add("list");
    paragraph.style.textAlign = block.align;
    for (const item of block.items) drawItem(item, paragraph, selection);
    if (selection[0] === selection[1] && selection[0] === block.end) paragraph.append(element("span", "caret"));
    // A selected paragraph mark is drawn as a word processor draws it, the highlight past the
    // line's end: a selection that holds the mark differs from one that stops before it.
    if (selection[0] <= block.end && block.end < selection[1]) paragraph.append(element("span", "paragraph-end chosen"));
    into.append(paragraph);
  }
}

// The document is drawn anew only when it changed: a long report takes its time to draw. So a
// long one is drawn a piece at a time: the piece that holds the selection at once, every other
// piece once it comes near the screen. The pieces not drawn yet are gaps that keep a place about
// their height, one gap for each run of them: a report of thousands of pieces starts as a piece
// and two gaps, where a place for each piece cost more than drawing the piece.
// The view holds only the piece with the selection (its index of blocks "from", of "count"): the
// studio is asked for every other piece as it comes near the screen. The studio's pieces are as
// long as the page's: a piece is about a screen.
const pieceLength = 50;
// The height a gap keeps for each block, in the document's em.
const blockHeight = 1.6;
let drawnDocument;
let pieceWatcher = null;
function drawDocument() {
  if (view.document === drawnDocument) return;
  drawnDocument = view.document;
  startDrawingPictures();
  if (pieceWatcher) pieceWatcher.disconnect();
  pieceWatcher = null;
  const tip = document.getElementById("object-tip");
  if (tip) tip.hidden = true;
  const shown = document.getElementById("document");
  if (!view.document) { shown.replaceChildren(element("p", "", "No document is open.")); return; }
  const drawn = document.createDocumentFragment();
  const { blocks, count, selection } = view.document;
  if (count <= pieceLength) drawBlocks(blocks, drawn, selection);
  else drawPieces(view.document, drawn);
  shown.replaceChildren(drawn);
  const at = shown.querySelector(".caret, .chosen");
  if (at) at.scrollIntoView({ block: "nearest" });
}

function drawPieces(shown, into) {
  pieceWatcher = new IntersectionObserver((entries) => {
    for (const entry of entries) if (entry.isIntersecting && entry.target.isConnected) openGap(entry, shown);
  }, { rootMargin: "100% 0px" });
  const piece = pieceOf(shown.from, Math.min(shown.count, shown.from + pieceLength));
  drawBlocks(shown.blocks, piece, shown.selection);
  into.append(...gapOf(0, shown.from), piece, ...gapOf(piece.to, shown.count));
}

function pieceOf(from, to) {
  const piece = element("div", "piece");
  piece.from = from;
  piece.to = to;
  return piece;
}

// The gap for the blocks [from, to), watched for when it comes near the screen; none when empty.
function gapOf(from, to) {
  if (from >= to) return [];
  const gap = element("div", "gap");
  gap.from = from;
  gap.to = to;
  gap.style.height = ((to - from) * blockHeight) + "em";
  pieceWatcher.observe(gap);
  return [gap];
}

// The pieces of a gap that come in sight are drawn in its place, each as the studio gives it;
// what is left of the gap before and after them stays a gap.
function openGap(entry, shown) {
  const gap = entry.target;
  const seen = entry.intersectionRect;
  const box = entry.boundingClientRect;
  const perBlock = box.height / (gap.to - gap.from);
  const first = gap.from + Math.floor(Math.max(0, seen.top - box.top) / perBlock);
  const last = gap.from + Math.ceil(Math.min(box.height, seen.bottom - box.top) / perBlock);
  const from = Math.max(gap.from, Math.floor(first / pieceLength) * pieceLength);
  const to = Math.min(gap.to, Math.max(from + pieceLength, Math.ceil(last / pieceLength) * pieceLength));
  const pieces = [];
  for (let at = from; at < to; at += pieceLength) {
    const piece = pieceOf(at, Math.min(to, at + pieceLength));
    piece.style.minHeight = ((piece.to - at) * blockHeight) + "em";
    pieces.push(piece);
  }
  pieceWatcher.unobserve(gap);
  gap.replaceWith(...gapOf(gap.from, from), ...pieces, ...gapOf(to, gap.to));
  for (const piece of pieces) askPiece(piece, shown);
}

function drawPiece(piece, blocks, shown) {
  drawBlocks(blocks, piece, shown.selection);
  piece.style.minHeight = "";
}

// A piece of the document drawn from `shown`, asked of the studio as the view of a version that
// shows that document; asked again once the poll brings a later view that still shows it.
async function askPiece(piece, shown) {
  for (let asked = null; drawnDocument === shown;) {
    if (asked === view.version || view.document !== shown) { await nextPoll(); continue; }
    asked = view.version;
    const response = await fetch(`/api/blocks?version=${asked}&from=${piece.from}&to=${piece.to}`,
                                 { headers: studioHeaders() }).catch(() => null);
    if (!response || (!response.ok && response.status !== 409)) return;
    if (response.ok) {
      const blocks = await response.json();
      if (drawnDocument === shown) drawPiece(piece, blocks, shown);
      return;
    }
  }
}

// The Word position under a point: a text's own offset, before or after a mark or picture (by
// the half clicked), or the end of the paragraph when the click lies past its last piece on
// the line. A click at the end of a DISPLAY's value goes after its END marker: nothing typed
// inside the field would be kept.
function positionAt(x, y) {
  const at = pointedPosition(x, y);
  const endOfField = at !== null && [...documentView.querySelectorAll(`.mark[data-start="${at}"]`)]
    .some((mark) => mark.textContent === "ENDDISP");
  return endOfField ? at + 1 : at;
}

function pointedPosition(x, y) {
  const caret = document.caretPositionFromPoint ? document.caretPositionFromPoint(x, y) : null;
  let node = caret ? caret.offsetNode : document.elementFromPoint(x, y);
  let offset = caret ? caret.offset : 0;
  if (node && node.nodeType === Node.TEXT_NODE) {
    const span = node.parentElement;
    if (span.classList.contains("text")) return pastLineEnd(span, x, y) ?? Number(span.dataset.start) + offset;
    node = span;
    offset = 0;
  }
  let holder = node instanceof Element ? node : null;
  // A point on the caret, or on the border of two pieces of a paragraph: the place before the
  // piece after it.
  const after = !holder ? null : holder.tagName === "P" ? holder.childNodes[offset]
    : holder.dataset.start === undefined ? holder.nextElementSibling : null;
  if (after instanceof Element && after.dataset.start !== undefined) return Number(after.dataset.start);
  if (holder && holder.dataset.start !== undefined && holder.tagName !== "P") {
    const box = holder.getBoundingClientRect();
    return pastLineEnd(holder, x, y) ?? Number(holder.dataset.start) + (x > box.left + box.width / 2 ? 1 : 0);
  }
  while (holder && holder.dataset.end === undefined) holder = holder.parentElement;
  return holder ? Number(holder.dataset.end) : null;
}

// The paragraph's end when the piece is its last one shown and the point lies right of the
// piece's last line.
function pastLineEnd(piece, x, y) {
  const paragraph = piece.closest("p");
  const shown = paragraph && [...paragraph.children].filter((child) => child.dataset.start !== undefined);
  if (!shown || shown[shown.length - 1] !== piece) return null;
  const lines = piece.getClientRects();
  const last = lines[lines.length - 1];
  return last && x >= last.right && y >= last.top ? Number(paragraph.dataset.end) : null;
}

// A double-click past a line's end takes the line's last word, not the paragraph mark.
function wordBefore(at, unit) {
  const paragraph = unit === "word" && documentView.querySelector(`p[data-end="${at}"]`);
  return paragraph && Number(paragraph.dataset.start) < at ? at - 1 : at;
}

// A click sets the insertion point; a drag, or a click with Shift from where the selection was
// begun, selects.
let dragFrom = null;
let anchor = null;
// The anchor stays while it is an end of the selection; otherwise the selection's start is.
function keepAnchor() {
  const [start, end] = view.document.selection;
  if (anchor !== start && anchor !== end) anchor = start;
}
// The place under a point of a press or its release, once the page is laid out as it is seen.
function placeAt(x, y) {
  ++placing;
  return laidOut().then(() => positionAt(x, y)).finally(() => {
    --placing;
    drawWaitingView();
  });
}
const documentView = document.getElementById("document");
documentView.addEventListener("mousedown", (event) => {
  if (event.target.classList.contains("link")) return;
  // A double-click selects the word, a triple-click the paragraph with its mark; the studio
  // takes the unit around the place, as Word does.
  if (event.detail >= 2 && !event.shiftKey) {
    event.preventDefault();
    dragFrom = null;
    const unit = event.detail === 2 ? "word" : "paragraph";
    send("select", placeAt(event.clientX, event.clientY).then((at) => at === null ? null : { at: wordBefore(at, unit), unit }));
    return;
  }
  if (event.shiftKey && view.document) {
    event.preventDefault();
    keepAnchor();
    dragFrom = Promise.resolve(anchor);
  } else {
    dragFrom = placeAt(event.clientX, event.clientY).then((at) => (anchor = at));
  }
});
documentView.addEventListener("mouseup", (event) => {
  if (dragFrom === null) return;
  const from = dragFrom;
  dragFrom = null;
  send("caret", Promise.all([from, placeAt(event.clientX, event.clientY)]).then(([start, end]) =>
    start === null || end === null ? null : { start: Math.min(start, end), end: Math.max(start, end) }));
});
documentView.addEventListener("click", (event) => {
  const target = event.target.closest(".link");
  if (target) send("follow", { link: JSON.parse(target.dataset.link) });
});
// The mouse on any piece of a link lights up all of its pieces.
documentView.addEventListener("mouseover", (event) => {
  const piece = event.target.closest(".link");
  if (!piece) return;
  for (const other of documentView.querySelectorAll(`.link[data-link="${CSS.escape(piece.dataset.link)}"]`))
    other.classList.add("hot");
});
documentView.addEventListener("mouseout", (event) => {
  const piece = event.target.closest(".link");
  if (!piece || piece.contains(event.relatedTarget)) return;
  for (const lit of documentView.querySelectorAll(".link.hot")) lit.classList.remove("hot");
});

// The keys a person works a document with: moves (with Shift extending the selection), deletions,
// Enter, and with Ctrl Save, Select All, Undo and Redo (also Shift+Ctrl+Z). Ctrl+C, X and V are
// left to the browser, whose copy, cut and paste events below reach the desktop's clipboard.
const documentKeys = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End", "Backspace", "Delete", "Enter"];
const documentCtrlKeys = { s: "save", a: "select-all", z: "undo", y: "redo" };
documentView.addEventListener("keydown", (event) => {
  if (event.ctrlKey && !event.altKey && !event.metaKey && documentCtrlKeys[event.key.toLowerCase()]) {
    event.preventDefault();
    const key = event.key.toLowerCase();
    const command = key === "z" && event.shiftKey ? "redo" : documentCtrlKeys[key];
    if (command === "save") send("save");
    else send("key", { key: command });
    return;
  }
  if (event.ctrlKey || event.metaKey || event.altKey) return;
  if (documentKeys.includes(event.key)) {
    event.preventDefault();
    if (event.shiftKey && view.document) keepAnchor();
    send("key", { key: event.key, shift: event.shiftKey });
  } else if ([...event.key].length === 1) {
    // One character, an emoji's two halves included.
    event.preventDefault();
    send("type", { text: event.key });
  }
});

// Copy and Cut give the desktop the selection's text (the studio keeps its richer copy); Paste
// takes the desktop's text, which the studio pastes as its own copy when the two agree.
for (const kind of ["copy", "cut"]) {
  documentView.addEventListener(kind, (event) => {
    if (!view.document || view.document.selectedText === null) return;
    event.preventDefault();
    event.clipboardData.setData("text/plain", view.document.selectedText);
    send("key", { key: kind });
  });
}
documentView.addEventListener("paste", (event) => {
  event.preventDefault();
  const text = event.clipboardData.getData("text/plain");
  send("paste", { text });
});

// Text that comes from an input method rather than a key (a dead key's composition, the emoji
// picker, an on-screen keyboard) reaches the document through an edit context: what a
// composition ends in, or each text given at once. Keys the handler above took never reach it.
if (window.EditContext) {
  const input = new EditContext();
  documentView.editContext = input;
  let composing = false;
  const take = () => {
    const text = input.text;
    input.updateText(0, text.length, "");
    input.updateSelection(0, 0);
    if (text) send("type", { text });
  };
  input.addEventListener("compositionstart", () => { composing = true; });
  input.addEventListener("compositionend", () => { composing = false; take(); });
  input.addEventListener("textupdate", () => { if (!composing) take(); });
}

// ---- Windows over the page (windows.js draws the add-in's, pickers.js the choosers) ----

function drawProgress() {
  const holder = document.getElementById("progress");
  holder.hidden = !view.progress;
  if (!view.progress) return;
  document.getElementById("progress-text").textContent = view.progress.text;
  document.getElementById("progress-bar").value = Math.max(0, view.progress.position);
}

function draw() {
  if (ended) return;
  drawMenus();
  drawTabs();
  drawDocument();
  drawFrames();
  drawModals();
  drawProgress();
  drawHelp(view.help);
  showViewNotice(view.notice);
  keepMenuKeys();
  // The document takes the keys again once the last window over it has closed.
  if (!view.prompt && (document.activeElement === document.body || !document.activeElement))
    documentView.focus({ preventScroll: true });
  document.body.dataset.version = view.version;
  const drawn = view;
  drawnView = drawn;
  drawnLaidOut = false;
  markSettled();
  laidOut().then(() => {
    if (drawnView !== drawn) return;
    drawnLaidOut = true;
    markSettled();
  });
  document.body.dataset.state = view.prompt ? view.prompt.kind : view.busy ? "busy" : "idle";
}

// The goodbye carries the page's headers as every other request does. A page that goes loses no
// work: the studio keeps unsaved documents for the next page (a reload, the address opened again).
window.addEventListener("pagehide", () => {
  if (page && !ended) fetch("/api/bye", { method: "POST", keepalive: true, headers: studioHeaders() });
});
// A page brought back from the browser's memory by Back or Forward takes the session anew.
window.addEventListener("pageshow", (event) => { if (event.persisted) location.reload(); });
begin();
