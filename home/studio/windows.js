// The add-in's windows over the page: each dialog drawn from its window tree as its layout places
// the controls, message boxes, pickers and pop-up menus. Every click, choice and edit is sent as
// the action a script would write ("click 1", "choose 1682 #3", "set-cell 1666 1 3 \"x\""); the
// dialog itself answers with its new view. Only the top window takes input; those under it wait.
import { view, files } from "./state.js";
import { dialogScale, dialogSurface, pageRect, pageGrid, across, down } from "./dialog_units.js";
import { element, send, action } from "./transport.js";
import { withoutMarks, quoted, editBox, showStudioSelection, controlKey, windowPanel, button } from "./window_parts.js";
import { comboBox, gridScrollBar } from "./controls.js";
import { imageBox, drawToolbar, startTreeDrag } from "./frame_controls.js";
import { pickerPanel } from "./pickers.js";
import { keyedRows, keyedGrid } from "./control_keys.js";

export { drawModals, drawControl };

function placeAt(shown, rect) {
  shown.style.left = rect[0] + "px";
  shown.style.top = rect[1] + "px";
  shown.style.width = rect[2] + "px";
  shown.style.height = rect[3] + "px";
}

// ---- Controls ----

// The rows a tree shows, in order: the index a script gives them.
function shownTreeRows(items, depth = 0, into = []) {
  for (const item of items || []) {
    into.push({ item, depth });
    if (item.open) shownTreeRows(item.children, depth + 1, into);
  }
  return into;
}

// The rest of a double-click whose first press the row's click has sent: once the studio has
// shown its answer, a double-click on the row when it is still chosen (a list whose double-click
// is its OK), and nothing when the first press changed the list (the Section Wizard's schema
// list, filled anew behind the command it inserted). One gesture is one action.
async function doubleClickIfStillChosen(control, context, index) {
  while (document.body.dataset.settled !== "true") await new Promise((next) => setTimeout(next, 10));
  const holder = document.querySelector(`[data-key="${CSS.escape(controlKey(control))}"]`);
  const row = holder && holder.querySelector(`[data-row="${index}"]`);
  if (row && row.classList.contains("selected")) context.act("double-click " + control.id + " #" + index);
}

// A row of a tree or list: a click chooses it, a double-click opens it. The second press of a
// double-click is the double-click's own.
function chooseOnClick(row, item, control, context, index) {
  row.dataset.row = index;
  row.addEventListener("click", (event) => {
    if (item.selected || event.detail > 1) return;
    item.selected = true;
    context.act(chooseLine(control, context, index));
  });
  row.addEventListener("dblclick", () => doubleClickIfStillChosen(control, context, index));
}

function drawTree(control, into, context) {
  const rows = shownTreeRows(control.items);
  rows.forEach(({ item, depth }, index) => {
    const row = element("div", "tree-row" + (item.selected ? " selected" : "") + (item.dropTarget ? " drop" : ""));
    row.style.paddingLeft = (4 + depth * 16) + "px";
    const toggle = element("span", "toggle", item.branch ? (item.open ? "\u2212" : "+") : "");
    if (item.branch) {
      toggle.classList.add("branch");
      toggle.addEventListener("click", (event) => {
        event.stopPropagation();
        context.act((item.open ? "collapse " : "expand ") + control.id + " #" + index);
      });
    }
    const label = element("span", "label", item.text);
    row.append(toggle);
    if (control.imageList) row.append(imageBox(control.imageList, item.image));
    row.append(label);
    row.dataset.text = item.text;
    chooseOnClick(row, item, control, context, index);
    // In a frame the rows are dragged within the tree and right-clicked for its context menu.
    if (context.frame) {
      row.addEventListener("mousedown", (event) => startTreeDrag(row, item, control, context, event));
      row.addEventListener("contextmenu", (event) => {
        event.preventDefault();
        context.act(`context ${control.id} #${index}`);
      });
    }
    into.append(row);
  });
}

function drawList(control, into, context) {
  (control.items || []).forEach((item, index) => {
    const row = element("div", "list-row" + (item.selected ? " selected" : ""), item.text);
    chooseOnClick(row, item, control, context, index);
    into.append(row);
  });
}

// The cell a person last clicked in each grid: the one its editor edits.
const clickedCells = new Map();

// The cell (1-based row and column) under a point of a grid's client area.
function gridCellAt(grid, x, y) {
  const row = grid.top + Math.floor((y - grid.headerHeight) / grid.rowHeight) + 1;
  let left = -grid.scroll;
  for (let column = 0; column < grid.columns.length; column++) {
    left += grid.columns[column].width;
    if (x < left) return { row, column: column + 1 };
  }
  return { row, column: Math.max(grid.columns.length, 1) };
}

// A column of no width is hidden, padding and all.
function sizeCell(cell, width) {
  cell.style.width = width + "px";
  if (width === 0) cell.style.display = "none";
}

// A grid drawn with the control's own metrics, so that the editors it lays over a cell (a text
// box, a drop-down list or tree, a Browse button) fall on that cell.
function drawGrid(control, holder, context) {
  const shown = pageGrid(control, context.scale);
  const inner = element("div", "grid-inner");
  inner.style.left = -shown.scroll + "px";
  const widths = shown.columns.map((column) => column.width);
  if (control.headerHeight > 0) {
    const header = element("div", "grid-header");
    header.style.height = shown.headerHeight + "px";
    for (const column of shown.columns) {
      const title = element("span", "grid-cell", column.title);
      sizeCell(title, column.width);
      header.append(title);
    }
    inner.append(header);
  }
  const rows = control.items || [];
  for (let index = control.top || 0; index < rows.length; index++) {
    const item = rows[index];
    const line = element("div", "grid-row" + (item.selected ? " selected" : ""));
    line.dataset.row = index;
    line.style.height = shown.rowHeight + "px";
    const cells = item.cells || [item.text];
    cells.forEach((text, column) => {
      const cell = element("span", "grid-cell", text);
      if (column === 0 && control.imageList) cell.prepend(imageBox(control.imageList, item.image));
      sizeCell(cell, widths[column] ?? 80);
      cell.addEventListener("click", (event) => {
        if (event.detail > 1) return;
        clickedCells.set(control.id, { row: index + 1, column: column + 1 });
        context.act(`click-cell ${control.id} ${index + 1} ${column + 1}`);
      });
      cell.addEventListener("dblclick", () => doubleClickIfStillChosen(control, context, index));
      line.append(cell);
    });
    inner.append(line);
  }
  holder.append(inner);
  gridScrollBar(shown, holder, context);
  // The editors over the cells; the header is drawn above.
  for (const child of control.children || []) {
    if (child.hidden || child.className === "SysHeader32") continue;
    const [left, top, width, height] = child.rect;
    const cell = clickedCells.get(control.id) ||
      gridCellAt(control, left + width / 2, top + Math.min(height, control.rowHeight) / 2);
    drawControl(child, holder, { ...context, grid: control, cell });
  }
}

function drawTabStrip(control, into, context) {
  const strip = element("div", "tab-strip");
  (control.items || []).forEach((item, index) => {
    const tab = element("button", "tab" + (item.selected ? " selected" : ""), withoutMarks(item.text));
    tab.type = "button";
    tab.addEventListener("click", () => context.act("choose " + control.id + " #" + index));
    strip.append(tab);
  });
  into.append(strip);
}

function drawBars(control, into, context) {
  if (control.kind === "toolbar") drawToolbar(control, into, context);
  if (control.kind === "status-bar") {
    for (const pane of control.panes || []) {
      const shown = element("span", "pane", pane.text);
      shown.style.width = across(pane.width, context.scale) + "px";
      into.append(shown);
    }
  }
}

// A grid's editor without an id of its own is reached through its cell.
function cellLine(context) {
  return `${context.grid.id} ${context.cell.row} ${context.cell.column}`;
}
function byCell(control, context) {
  return context.grid && !(control.id > 0);
}
function clickLine(control, context) {
  return byCell(control, context) ? "click-cell " + cellLine(context) : "click " + control.id;
}
function chooseLine(control, context, index) {
  return (byCell(control, context) ? "choose-cell " + cellLine(context) : "choose " + control.id) + " #" + index;
}

// The actions the keys send on a tree's or list's rows, as the mouse sends them.
function rowLines(control, context) {
  return {
    choose: (index) => chooseLine(control, context, index),
    doubleClick: (index) => `double-click ${control.id} #${index}`,
    expand: (index) => `expand ${control.id} #${index}`,
    collapse: (index) => `collapse ${control.id} #${index}`,
  };
}

function drawControl(control, into, context) {
  if (control.hidden) return;
  const kind = control.kind;
  let shown;
  if (kind === "button") {
    shown = element("button", "control push" + (control.default ? " default" : ""), withoutMarks(control.text));
    shown.type = "button";
    if (control.picture) {
      shown.classList.add("pictured");
      shown.style.backgroundImage = `url("${files}/images/${control.picture}")`;
    }
    shown.addEventListener("click", () => context.act(clickLine(control, context)));
  } else if (kind === "check" || kind === "radio") {
    shown = element("label", "control " + kind);
    const box = element("input");
    box.type = kind === "check" ? "checkbox" : "radio";
    box.checked = control.check === 1;
    box.indeterminate = control.check === 2;
    box.addEventListener("click", (event) => { event.preventDefault(); context.act("click " + control.id); });
    shown.append(box, element("span", "", withoutMarks(control.text)));
  } else if (kind === "group") {
    shown = element("fieldset", "control group");
    if (control.text) shown.append(element("legend", "", withoutMarks(control.text)));
  } else if (kind === "static") {
    shown = element("div", "control static", withoutMarks(control.text));
  } else if (kind === "frame") {
    shown = element("div", "control etched");
  } else if (kind === "picture") {
    shown = element("div", "control picture");
    if (control.picture) shown.style.backgroundImage = `url("${files}/images/${control.picture}")`;
  } else if (kind === "edit") {
    const inGrid = !!context.grid;
    shown = editBox(control, (text) => context.act(inGrid ? `set-cell ${cellLine(context)} ${quoted(text)}`
                                                     : `set ${control.id} ${quoted(text)}`));
    if (inGrid) shown.classList.add("cell-editor");
    shown.classList.add("control");
  } else if (kind === "combo") {
    shown = comboBox(control, context, {
      choose: (index) => chooseLine(control, context, index),
      set: (text) => `set ${control.id} ${quoted(text)}`,
    });
  } else if (kind === "list") {
    shown = element("div", "control list");
    drawList(control, shown, context);
    keyedRows(shown, (control.items || []).map((item) => ({ item })), context, rowLines(control, context));
  } else if (kind === "tree") {
    shown = element("div", "control tree");
    drawTree(control, shown, context);
    keyedRows(shown, shownTreeRows(control.items), context, rowLines(control, context));
  } else if (kind === "grid") {
    shown = element("div", "control grid");
    drawGrid(control, shown, context);
    keyedGrid(shown, control, context);
  } else if (kind === "tabs") {
    shown = element("div", "control tabs");
    drawTabStrip(control, shown, context);
  } else if (kind === "progress") {
    shown = element("progress", "control");
    shown.max = Math.max(1, control.high - control.low);
    shown.value = Math.max(0, control.position - control.low);
  } else if (kind === "toolbar" || kind === "status-bar") {
    shown = element("div", "control " + kind);
    drawBars(control, shown, context);
  } else {
    // Windows that hold others: a tab's page, a frame's splitter and views.
    shown = element("div", "control holder " + kind);
  }
  const rect = pageRect(control.rect, context.scale);
  placeAt(shown, rect);
  // A combo box's place holds its dropped list as well; closed, it is one line high.
  if (kind === "combo") shown.style.height = Math.min(rect[3], down(22, context.scale)) + "px";
  shown.dataset.key = controlKey(control);
  if (control.id !== undefined) shown.dataset.id = control.id;
  if (control.label) shown.setAttribute("aria-label", withoutMarks(control.label));
  if (control.tip) shown.title = control.tip;
  if (control.disabled) {
    shown.classList.add("disabled");
    shown.disabled = true;
    for (const inner of shown.querySelectorAll("input, button, select")) inner.disabled = true;
  }
  if (control.focus) shown.dataset.focus = "";
  into.append(shown);
  if (kind !== "grid")
    for (const child of control.children || []) drawControl(child, shown, context);
}

// ---- Windows ----

const boxIcons = { error: "\u26d4", warning: "\u26a0", question: "?", information: "i" };

function boxPanel(prompt) {
  const shown = windowPanel(prompt.caption || "Kivo");
  shown.panel.classList.add("box");
  const line = element("div", "box-line");
  if (prompt.icon) line.append(element("span", "box-icon " + prompt.icon, boxIcons[prompt.icon]));
  line.append(element("p", "box-text", prompt.text));
  shown.body.append(line);
  for (const name of prompt.buttons) {
    const made = button(name === "TryAgain" ? "Try Again" : name, () => action("answer " + name));
    if (name === prompt.default) { made.classList.add("default"); made.dataset.focus = ""; }
    shown.buttons.append(made);
  }
  // Escape answers Cancel, or the one button of a box that has only one.
  const escape = prompt.buttons.includes("Cancel") ? "Cancel" : prompt.buttons.length === 1 ? prompt.buttons[0] : null;
  shown.keys = (event) => event.key === "Escape" && escape !== null && (action("answer " + escape), true);
  return shown;
}

function menuPanel(prompt) {
  const shown = windowPanel("Menu");
  const list = element("ul", "choices");
  for (const item of prompt.items) {
    const entry = element("li", item.disabled ? "disabled" : "", withoutMarks(item.text));
    if (item.disabled) entry.setAttribute("aria-disabled", "true");
    else entry.addEventListener("click", () => action("menu " + item.id));
    list.append(entry);
  }
  shown.body.append(list);
  shown.buttons.append(button("Cancel", () => action("menu cancel")));
  shown.keys = (event) => event.key === "Escape" && (action("menu cancel"), true);
  // A frame's context menu opens where it was asked for; a click beside it closes it.
  const client = prompt.owner !== undefined &&
    document.querySelector(`#frames [data-handle="${prompt.owner}"] .frame-client`);
  if (client) {
    const origin = client.getBoundingClientRect();
    shown.backdrop.classList.add("popup");
    shown.panel.classList.add("popup-menu");
    shown.panel.style.left = origin.left + across(prompt.at[0], client.dialogScale) + "px";
    shown.panel.style.top = origin.top + down(prompt.at[1], client.dialogScale) + "px";
    shown.backdrop.addEventListener("click", (event) => {
      if (event.target === shown.backdrop) action("menu cancel");
    });
  }
  return shown;
}

// The focused control's id, for the keys that act from where the focus is.
function focusedControl(panel) {
  const at = document.activeElement;
  if (!at || !panel.contains(at)) return null;
  return at.closest("[data-id]");
}

// Keys as a dialog takes them: what the person typed is sent first, then the focus is where the
// person put it, then Tab, Enter or Escape.
function dialogKeys(shown, act) {
  return (event) => {
    const keys = { Tab: event.shiftKey ? "shift-tab" : "tab", Enter: "enter", Escape: "escape" };
    const line = keys[event.key];
    if (!line) return false;
    const at = document.activeElement;
    if (event.key === "Enter" && at && at.tagName === "TEXTAREA") return false;
    if (event.key === "Enter" && at && at.takesEnter) return false;
    // In a grid's cell editor Enter writes the cell and Escape leaves it, as the editor takes
    // those keys itself.
    if (at && at.classList.contains("cell-editor") && event.key !== "Tab") {
      if (event.key === "Enter") at.commit();
      else at.value = at.dataset.sent;
      return true;
    }
    if (at && at.commit) at.commit();
    const control = focusedControl(shown.panel);
    if (control && event.key !== "Escape" && !control.hasAttribute("data-focus") && Number(control.dataset.id) > 0)
      act("focus " + control.dataset.id);
    act(line);
    return true;
  };
}

// A window of another thread (a run's progress window) is acted on through that thread at once,
// while the studio's own thread is busy with the run.
function dialogPanel(prompt) {
  const shown = windowPanel(prompt.caption || "Dialog");
  const window = prompt.window;
  const act = prompt.handle === undefined ? action
    : (line) => send("progress-action", { window: prompt.handle, action: line });
  const scale = dialogScale(prompt.baseUnits);
  const surface = dialogSurface("surface " + window.kind, window.rect, scale);
  for (const child of window.children || []) drawControl(child, surface, { act, scale });
  shown.body.append(surface);
  shown.buttons.remove();
  shown.keys = dialogKeys(shown, act);
  return shown;
}

function promptPanel(prompt) {
  if (prompt.kind === "box") return boxPanel(prompt);
  if (prompt.kind === "picker") return pickerPanel(prompt);
  if (prompt.kind === "menu") return menuPanel(prompt);
  return dialogPanel(prompt);
}

// What a person typed into the top window and has not sent: kept over a new view when the
// window still shows that control with the same text, and the studio left its focus where it
// was. A focus the studio moved (Tab, a control that takes it) goes where the studio put it, and
// the text goes to the studio then.
function keptTyping(modals) {
  const at = document.activeElement;
  if (!at || !modals.contains(at) || !at.commit) return null;
  const holder = at.closest("[data-key]");
  return holder ? { box: at, key: holder.dataset.key, sent: at.dataset.sent, value: at.value,
                    start: at.selectionStart, end: at.selectionEnd, focus: studioFocus(modals) } : null;
}

// The key of the control the studio's view gives the focus in the top window.
function studioFocus(within) {
  const tops = within.querySelectorAll(".backdrop:not(.under) [data-focus]");
  const focus = tops[tops.length - 1];
  return focus ? focus.closest("[data-key]")?.dataset.key ?? "" : "";
}

// How far the top window was scrolled, by its caption: a window taller than the page keeps its
// place when the studio answers an action in its lower part.
function keptScroll(modals) {
  const tops = modals.querySelectorAll(".backdrop:not(.under) .window");
  const top = tops[tops.length - 1];
  return top ? { caption: top.getAttribute("aria-label"), top: top.scrollTop, left: top.scrollLeft,
                 focus: studioFocus(modals) } : null;
}

// Scrolls a window (or a list) the least that shows the whole control (or row) in its client
// area, and nothing else: the browser's own scrolling moves every box around it as well.
function bringIntoSight(panel, control) {
  const box = control.getBoundingClientRect();
  const place = panel.getBoundingClientRect();
  const top = place.top + panel.clientTop;
  const left = place.left + panel.clientLeft;
  if (box.bottom > top + panel.clientHeight) panel.scrollTop += box.bottom - (top + panel.clientHeight);
  if (box.top < top) panel.scrollTop -= top - box.top;
  if (box.right > left + panel.clientWidth) panel.scrollLeft += box.right - (left + panel.clientWidth);
  if (box.left < left) panel.scrollLeft -= left - box.left;
}

let topKeys = null;

function drawModals() {
  const modals = document.getElementById("modals");
  const typing = keptTyping(modals);
  const scrolled = keptScroll(modals);
  // The box does not send its typing as the new view removes it (the browser tells a focused
  // box's change as it leaves the page): a grid's cell editor that sent its text would close
  // under the keys still being typed into it. It is sent below when the new view does not keep it.
  if (typing) typing.box.removeEventListener("change", typing.box.commit);
  modals.replaceChildren();
  topKeys = null;
  const prompts = [...(view.prompts || (view.prompt ? [view.prompt] : [])),
                   ...((view.progress && view.progress.windows) || [])];
  if (!prompts.length) clickedCells.clear();
  let typingKept = false;
  prompts.forEach((prompt, index) => {
    const shown = promptPanel(prompt);
    const top = index === prompts.length - 1;
    shown.backdrop.classList.toggle("under", !top);
    shown.panel.style.transform = `translate(${index * 24}px, ${index * 24}px)`;
    if (!top) shown.backdrop.inert = true;
    modals.append(shown.backdrop);
    if (!top) return;
    topKeys = shown.keys;
    const same = scrolled && scrolled.caption === shown.panel.getAttribute("aria-label");
    if (same) {
      shown.panel.scrollTop = scrolled.top;
      shown.panel.scrollLeft = scrolled.left;
    }
    const again = typing && shown.panel.querySelector(`[data-key="${CSS.escape(typing.key)}"]`);
    if (again && again.commit && again.dataset.sent === typing.sent && studioFocus(modals) === typing.focus) {
      again.value = typing.value;
      again.focus({ preventScroll: true });
      again.setSelectionRange(typing.start, typing.end);
      typingKept = true;
      return;
    }
    // A list's chosen row in sight within its list, the window left where it is.
    for (const row of shown.panel.querySelectorAll(".tree-row.selected, .list-row.selected"))
      bringIntoSight(row.closest(".tree, .list"), row);
    const focus = shown.panel.querySelector("[data-focus]");
    const target = focus && (focus.matches("input, select, textarea, button") ? focus
      : focus.querySelector("input, select, textarea, button") || focus);
    if (target) {
      if (!target.hasAttribute("tabindex") && !target.matches("input, select, textarea, button")) target.tabIndex = -1;
      target.focus({ preventScroll: true });
      showStudioSelection(target);
      // A control the focus moved to comes into sight, as a window that scrolls brings it there.
      if (!same || scrolled.focus !== studioFocus(modals))
        bringIntoSight(shown.panel, target.closest(".control") || target);
    } else {
      shown.panel.tabIndex = -1;
      shown.panel.focus({ preventScroll: true });
    }
  });
  if (typing && !typingKept) typing.box.commit();
}

document.addEventListener("keydown", (event) => {
  if (!topKeys || event.ctrlKey || event.metaKey || event.altKey) return;
  if (topKeys(event)) { event.preventDefault(); event.stopPropagation(); }
}, true);
