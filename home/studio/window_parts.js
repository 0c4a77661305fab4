// The pieces every window the page draws is made of: its panel with caption and buttons, its
// edits, and the texts of the actions it sends. Dialogs, frames and pickers share them.
import { element } from "./transport.js";
import { keepTabWithin } from "./window_keys.js";

export { withoutMarks, quoted, editBox, showStudioSelection, controlKey, windowPanel, button };

// A text with its '&' marks taken out, "&&" kept as one '&'.
function withoutMarks(text) {
  return (text || "").replace(/&(&?)/g, "$1");
}

function quoted(text) {
  return '"' + text.replace(/\\/g, "\\\\").replace(/"/g, '\\"').replace(/\n/g, "\\n").replace(/\t/g, "\\t") + '"';
}

// ---- Edits keep what a person types until it is sent ----

// An edit sends its text when the person leaves it, presses Enter or Tab; `send` makes the action.
function editBox(control, send) {
  if (control.password) return passwordBox(control, send);
  const box = element(control.multiline ? "textarea" : "input", "edit");
  if (!control.multiline) box.type = "text";
  const shown = control.text || "";
  box.value = shown;
  box.dataset.sent = shown;
  box.readOnly = !!control.readOnly;
  if (control.selection) box.studioSelection = control.selection;
  box.commit = () => {
    if (box.readOnly || box.value === box.dataset.sent) return;
    box.dataset.sent = box.value;
    send(box.value);
  };
  box.addEventListener("change", box.commit);
  return box;
}

// The selection the studio's edit holds, shown once the box has the focus, so that typing
// replaces it there as it does in the edit. The studio counts characters, the box UTF-16 units.
function showStudioSelection(box) {
  if (!box.studioSelection) return;
  const characters = Array.from(box.value);
  const [start, end] = box.studioSelection.map((at) => characters.slice(0, at).join("").length);
  box.setSelectionRange(start, end);
}

// A password goes to the studio once, in the action that fills the edit, and is kept nowhere in
// the page: the box empties as it is sent, and shows the edit's masked text as its placeholder.
function passwordBox(control, send) {
  const box = element("input", "edit");
  box.type = "password";
  box.autocomplete = "off";
  box.placeholder = control.text || "";
  box.dataset.sent = "";
  box.readOnly = !!control.readOnly;
  box.commit = () => {
    if (box.readOnly || box.value === "") return;
    const typed = box.value;
    box.value = "";
    send(typed);
  };
  box.addEventListener("change", box.commit);
  return box;
}

function controlKey(control) {
  return control.kind + ":" + (control.id === undefined ? "" : control.id) + ":" + control.rect.join(",");
}

function windowPanel(caption) {
  const backdrop = element("div", "backdrop");
  const panel = element("div", "window");
  panel.setAttribute("role", "dialog");
  panel.setAttribute("aria-modal", "true");
  panel.setAttribute("aria-label", caption);
  panel.append(element("h2", "", caption));
  const body = element("div", "body");
  const buttons = element("div", "buttons");
  panel.append(body, buttons);
  keepTabWithin(panel);
  backdrop.append(panel);
  return { backdrop, panel, body, buttons };
}

function button(text, run) {
  const made = element("button", "", text);
  made.type = "button";
  made.addEventListener("click", run);
  return made;
}
