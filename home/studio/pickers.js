// The choosers of places below the folder the studio was started in and in the person's own Kivo
// folder: the add-in's folder browser and file dialogs (a "picker" prompt), and the studio's own
// File > New, Open and Save As. The folders come from the studio (/api/folder), which lists none
// above either place and refuses to; a place typed by hand is asked of it too, so that the studio
// alone decides. A place below the start folder is named relative to it, one in the own folder
// by its full name.
import { view, ownFolder } from "./state.js";
import { element, send, action, studioHeaders } from "./transport.js";
import { windowPanel, button, quoted } from "./window_parts.js";
import { keyedList, closeOwnWindow } from "./window_keys.js";

export { pickerPanel, newChooser, openChooser, saveAsChooser };

// "Word Documents (*.docx)|*.docx|All Files (*.*)|*.*||" as its choices, all files when empty.
function filterChoices(text) {
  const parts = (text || "").split("|");
  const choices = [];
  for (let i = 0; i + 1 < parts.length; i += 2)
    if (parts[i] || parts[i + 1]) choices.push({ name: parts[i] || parts[i + 1], patterns: parts[i + 1] || "*.*" });
  return choices.length ? choices : [{ name: "All Files (*.*)", patterns: "*.*" }];
}

// A place typed in a folder, named as the folder is. ".." above the start folder is kept, for the
// studio to refuse.
function placeFrom(folder, typed) {
  if (typed.startsWith("/")) return typed;
  const parts = folder ? folder.split("/") : [];
  for (const part of typed.split("/")) {
    if (part === "" || part === ".") continue;
    if (part === ".." && parts.length && parts[parts.length - 1] !== "..") parts.pop();
    else parts.push(part);
  }
  return parts.join("/");
}

// The folder a place lies in ("" for the start folder) and the place's own name.
function folderOf(place) {
  const at = place.lastIndexOf("/");
  return at < 0 ? "" : at === 0 ? "/" : place.slice(0, at);
}
function lastPart(place) {
  return place.slice(place.lastIndexOf("/") + 1);
}

// The folder's listing, or why the studio refused it (with the answer's status).
async function askFolder(folder, patterns, withFiles) {
  const query = new URLSearchParams({ path: folder, filter: patterns, files: withFiles ? "1" : "0" });
  const response = await fetch("/api/folder?" + query, { headers: studioHeaders() });
  if (response.ok) return { listing: await response.json() };
  return { status: response.status, refusal: (await response.text()).trim() };
}

// Where each picker the add-in asks stands, so that a new view (a refused answer) draws it in
// the same folder with the same name and filter.
const pickerPlaces = new Map();

// A browser of the folders below the start folder. `kind` is "folder", "open" or "save";
// `choose` takes the place chosen (relative to the start folder, "." for the start folder
// itself), `cancel` closes. Answers the window panel with its keys.
function placeChooser(options) {
  const { kind, caption, text, choose, cancel } = options;
  const place = options.place || { folder: "", name: "", filter: 0 };
  const filters = filterChoices(options.filter);
  const withFiles = kind !== "folder" || !!options.files;
  const shown = windowPanel(caption || (kind === "save" ? "Save As" : kind === "open" ? "Open" : "Browse for Folder"));
  shown.panel.classList.add("chooser");
  if (text) shown.body.append(element("p", "chooser-text", text));

  // The two places, as a dialog's places bar offers them.
  const places = element("div", "chooser-places");
  places.append(element("span", "chooser-label", "Places:"));
  for (const [label, folder] of [["Studio folder", ""], ["Your Kivo folder", ownFolder]]) {
    if (label !== "Studio folder" && !folder) continue;
    const made = button(label, () => go(folder));
    made.className = "place-root";
    places.append(made);
  }

  const where = element("div", "chooser-where");
  const up = button("Up", () => go(placeFrom(place.folder, "..")));
  up.classList.add("up");
  up.title = "Up one folder";
  const trail = element("div", "trail");
  where.append(element("span", "chooser-label", "Look in:"), trail, up);

  const list = element("div", "places");
  list.setAttribute("role", "listbox");
  list.tabIndex = 0;
  keyedList(list, () => [...list.children].filter((row) => row.choose));

  const nameRow = element("label", "chooser-row");
  const name = element("input");
  name.type = "text";
  name.name = "name";
  name.value = place.name;
  name.dataset.focus = "";
  name.addEventListener("input", () => { place.name = name.value; });
  nameRow.append(element("span", "chooser-label", kind === "folder" ? "Folder:" : "File name:"), name);

  const filterRow = element("label", "chooser-row");
  const filter = element("select");
  filter.name = "filter";
  filters.forEach((choice, index) => {
    const option = element("option", "", choice.name);
    option.value = index;
    filter.append(option);
  });
  filter.value = String(Math.min(place.filter, filters.length - 1));
  filter.addEventListener("change", () => { place.filter = Number(filter.value); go(place.folder); });
  filterRow.append(element("span", "chooser-label", kind === "save" ? "Save as type:" : "Files of type:"), filter);

  const refusal = element("p", "refusal");
  refusal.setAttribute("role", "alert");
  shown.body.append(places, where, list, nameRow);
  if (withFiles && kind !== "folder") shown.body.append(filterRow);
  shown.body.append(refusal);

  const patterns = () => filters[Number(filter.value)].patterns;

  function row(entry, isFolder) {
    const made = element("div", "place " + (isFolder ? "folder" : "file"), entry);
    made.setAttribute("role", "option");
    made.choose = () => {
      for (const other of list.querySelectorAll(".place.selected")) other.classList.remove("selected");
      made.classList.add("selected");
      if (!isFolder || kind === "folder") name.value = place.name = entry;
    };
    made.open = () => {
      if (isFolder) go(placeFrom(place.folder, entry));
      else choose(placeFrom(place.folder, entry));
    };
    made.addEventListener("click", made.choose);
    made.addEventListener("dblclick", made.open);
    return made;
  }

  // A name that is not UTF-8, which the page cannot name to the studio: shown, so the person
  // finds it, but not chosen; the reason shows on hover.
  function unopenableRow(entry) {
    const made = element("div", "place unopenable " + (entry.folder ? "folder" : "file"), entry.name);
    made.setAttribute("role", "option");
    made.setAttribute("aria-disabled", "true");
    made.title = entry.why;
    return made;
  }

  function drawTrail(folder, root) {
    const steps = [{ label: root ? "Your Kivo folder" : "Studio folder", folder: root }];
    let walked = root;
    const below = root ? folder.slice(root.length) : folder;
    for (const part of below.split("/").filter((piece) => piece)) {
      walked = walked ? walked + "/" + part : part;
      steps.push({ label: part, folder: walked });
    }
    trail.replaceChildren();
    steps.forEach((step, index) => {
      if (index) trail.append(element("span", "trail-gap", "/"));
      const link = button(step.label, () => go(step.folder));
      link.className = "trail-step";
      trail.append(link);
    });
  }

  // The studio answers listings on threads of its own, in any order: only the folder asked for
  // last is drawn, never one the person has left. Answers true when it drew the folder, false
  // when the studio refused it, nothing when a later folder was asked for meanwhile.
  let asked = 0;
  async function go(folder) {
    const ask = ++asked;
    shown.panel.dataset.listing = "loading";
    const answer = await askFolder(folder, patterns(), withFiles);
    if (ask !== asked) return;
    if (!answer.listing) {
      refusal.textContent = answer.refusal;
      shown.panel.dataset.listing = "refused";
      return false;
    }
    const listing = answer.listing;
    place.folder = listing.folder;
    refusal.textContent = "";
    drawTrail(listing.folder, listing.root || "");
    up.disabled = listing.parent === null;
    list.replaceChildren(...listing.folders.map((entry) => row(entry, true)),
                         ...listing.files.map((entry) => row(entry, false)),
                         ...(listing.unopenable || []).map(unopenableRow));
    if (!list.children.length) list.append(element("div", "place empty", "This folder is empty."));
    shown.panel.dataset.listing = listing.folder;
    return true;
  }

  // OK: a typed folder is opened (a folder chooser takes it), a file is chosen; a place above
  // the start folder is refused by the studio.
  async function confirm() {
    const typed = name.value.trim();
    const target = typed ? placeFrom(place.folder, typed) : place.folder;
    if (kind === "folder" && !typed) { choose(target || "."); return; }
    if (!typed) return;
    if (kind === "folder") {
      const answer = await askFolder(target, patterns(), withFiles);
      if (answer.listing) { choose(target || "."); return; }
      refusal.textContent = answer.refusal;
      if (answer.status === 403) shown.panel.dataset.listing = "refused";
      return;
    }
    // Only folders are asked for. A name that says it is a folder ("..", "sub/") is opened;
    // otherwise the listing of the folder the place lies in says whether the place is one of its
    // folders (opened) or not (chosen as a file, new or not).
    const opened = () => { name.value = place.name = ""; return go(target); };
    if (/(^|\/)\.{0,2}$/.test(typed)) { await opened(); return; }
    const answer = await askFolder(folderOf(target), patterns(), withFiles);
    if (!answer.listing) { refusal.textContent = answer.refusal; shown.panel.dataset.listing = "refused"; return; }
    if (answer.listing.folders.includes(lastPart(target))) { await opened(); return; }
    choose(target);
  }

  shown.buttons.append(button(kind === "save" ? "Save" : kind === "open" ? "Open" : "OK", confirm),
                       button("Cancel", cancel));
  shown.keys = (event) => {
    if (event.key === "Escape") { cancel(); return true; }
    const at = document.activeElement;
    if (event.key !== "Enter" || (at && (at.tagName === "BUTTON" || at.takesEnter))) return false;
    confirm();
    return true;
  };
  // The studio's own choosers are no prompt of the add-in: they take their keys themselves.
  shown.panel.addEventListener("keydown", (event) => {
    if (shown.keys(event)) { event.preventDefault(); event.stopPropagation(); }
  });
  go(place.folder).then((found) => { if (found === false && place.folder) go(""); });
  return shown;
}

// The add-in's folder browser or file dialog: its answer is the action "pick".
function pickerPanel(prompt) {
  const key = JSON.stringify([prompt.picker, prompt.caption, prompt.filter, prompt.start]);
  if (!pickerPlaces.has(key)) {
    pickerPlaces.clear();
    const start = prompt.start || { folder: "", name: "" };
    pickerPlaces.set(key, { folder: start.folder, name: start.name, filter: 0 });
  }
  return placeChooser({
    kind: prompt.picker, caption: prompt.caption, text: prompt.text, filter: prompt.filter,
    files: prompt.files, place: pickerPlaces.get(key),
    choose: (place) => action("pick " + quoted(place)),
    cancel: () => action("pick cancel"),
  });
}

// The studio's own choosers, over the page until one is used.
function ownChooser(options) {
  let shown;
  const close = () => closeOwnWindow(shown.backdrop);
  shown = placeChooser({ ...options, cancel: close, choose: (place) => { close(); options.choose(place); } });
  document.getElementById("modals").append(shown.backdrop);
  shown.panel.querySelector("[data-focus]").focus();
}

const wordDocuments = "Word Documents (*.docx)|*.docx|All Files (*.*)|*.*||";

function openChooser() {
  ownChooser({ kind: "open", filter: wordDocuments, choose: (path) => send("open", { path }) });
}

function saveAsChooser() {
  const current = (view.documents || []).find((doc) => doc.active);
  const name = current ? current.name.replace(/\.(docx?|dot)$/i, "") + ".docx" : "Document.docx";
  ownChooser({ kind: "save", filter: wordDocuments, place: { folder: "", name, filter: 0 },
               choose: (path) => send("saveas", { path }) });
}

// File > New: a document on one of the templates of the home folder, as Word's own dialog offers
// them; a wizard's document starts its wizard.
function newChooser() {
  const shown = windowPanel("New");
  const list = element("ul", "choices");
  const close = () => closeOwnWindow(shown.backdrop);
  for (const name of view.templates || []) {
    const entry = element("li", "", name);
    entry.setAttribute("role", "option");
    entry.open = () => { close(); send("new", { template: name }); };
    entry.choose = () => {
      for (const other of list.querySelectorAll("li.selected")) other.classList.remove("selected");
      entry.classList.add("selected");
    };
    entry.addEventListener("click", entry.open);
    list.append(entry);
  }
  newChooserKeys(shown, list, close);
  shown.body.append(element("p", "", "Make a new document on the template:"), list);
  shown.buttons.append(button("Cancel", close));
  document.getElementById("modals").append(shown.backdrop);
  list.focus();
}

// The list of templates takes the keys, its first template chosen; Escape closes the window.
function newChooserKeys(shown, list, close) {
  list.setAttribute("role", "listbox");
  list.tabIndex = 0;
  keyedList(list, () => [...list.children]);
  if (list.firstElementChild) list.firstElementChild.choose();
  shown.panel.addEventListener("keydown", (event) => {
    if (event.key !== "Escape") return;
    event.preventDefault();
    event.stopPropagation();
    close();
  });
}
