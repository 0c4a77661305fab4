// The add-in's modeless windows (the Section Wizard's frame) beside the document: each drawn from
// its window tree with its menu bar, toolbar pictures and tooltips, panes and status bar. The
// document stays usable beside them; a modal dialog a frame opens is drawn over everything by
// windows.js. Every click, key and drag is sent as the action a script would write, for that
// frame ("menu 4013", "choose 59392 #3", "key \"Ctrl+E\"", "drag 1663 \"a\" \"b\" above").
import { view } from "./state.js";
import { dialogScale, dialogSurface, pageRect, across, studioSize } from "./dialog_units.js";
import { element, send } from "./transport.js";
import { menuHolder, closeMenus, markAccess } from "./menus.js";
import { withoutMarks, quoted } from "./window_parts.js";
import { drawControl } from "./windows.js";

export { drawFrames };

// Where each frame stands on the page, by its handle: a person may move it by its title.
const framePlaces = new Map();
// The frame the person last worked in: it keeps the keys over a new view.
let frameInUse = null;

// The frames fitted beside the document, by handle: each once, when it first shows; after that
// its size is the person's, who drags its corner.
const fittedFrames = new Set();
// A frame is fitted no narrower than this, the document keeping the rest of the page's width; the
// smallest a person may drag it to; what its title and menu bar take above its client area.
const frameNarrowest = 440;
const documentRoom = 680;
const frameSmallest = 200;
const frameBars = 56;

// The size a frame first gets: its own, narrowed to fit beside the document and within the page.
function fittedSize(frame, top) {
  const [, , width, height] = pageRect(frame.window.rect, frame.scale);
  return { width: Math.min(width, Math.max(frameNarrowest, window.innerWidth - documentRoom)),
           height: Math.min(height, Math.max(frameSmallest, window.innerHeight - top - frameBars)) };
}

function fitBesideDocument(frame, top) {
  if (fittedFrames.has(frame.handle)) return;
  fittedFrames.add(frame.handle);
  const size = fittedSize(frame, top);
  const [, , width, height] = pageRect(frame.window.rect, frame.scale);
  if (size.width !== width || size.height !== height)
    send("frame-size", { window: frame.handle, ...studioSize(size, frame.scale) });
}

// The grip at a frame's corner sizes it as a person drags it; the frame's views are laid out for
// the size the drag ends at.
function resizableBy(grip, surface, frame, panel) {
  grip.addEventListener("mousedown", (event) => {
    event.preventDefault();
    // The frame stays where it stands while its corner moves.
    framePlaces.set(frame.handle, { left: panel.offsetLeft, top: panel.offsetTop });
    const [, , width, height] = pageRect(frame.window.rect, frame.scale);
    const sized = (moved) => ({ width: Math.max(frameSmallest, width + moved.clientX - event.clientX),
                                height: Math.max(frameSmallest, height + moved.clientY - event.clientY) });
    const move = (moved) => {
      const size = sized(moved);
      surface.style.width = size.width + "px";
      surface.style.height = size.height + "px";
    };
    const stop = (ended) => {
      document.removeEventListener("mousemove", move);
      document.removeEventListener("mouseup", stop);
      send("frame-size", { window: frame.handle, ...studioSize(sized(ended), frame.scale) });
    };
    document.addEventListener("mousemove", move);
    document.addEventListener("mouseup", stop);
  });
}

function frameAct(frame, line) {
  return send("frame-action", { window: frame.handle, action: line });
}

// ---- The menu bar ----

function frameMenuBar(frame, context) {
  const bar = element("nav", "frame-menubar");
  bar.setAttribute("aria-label", "Menu of " + frame.caption);
  for (const popup of frame.menu || []) {
    const { holder, list } = menuHolder(popup.text);
    for (const item of popup.items || []) {
      if (item.separator) { list.append(element("li", "separator")); continue; }
      const entry = element("li", item.disabled ? "disabled" : "");
      entry.setAttribute("role", "menuitem");
      markAccess(entry, item.text);
      entry.append(element("span", "caption", withoutMarks(item.text)));
      if (item.key) entry.append(element("span", "key", item.key));
      if (item.disabled) entry.setAttribute("aria-disabled", "true");
      entry.addEventListener("click", (event) => {
        event.stopPropagation();
        if (item.disabled) return;
        closeMenus();
        context.act("menu " + item.id);
      });
      list.append(entry);
    }
    bar.append(holder);
  }
  return bar;
}

// ---- Keys: the frame's accelerators (and the keys its controls take) ----

const namedKeys = { Delete: "Delete", Insert: "Insert", Enter: "Enter", Escape: "Escape",
                    ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right",
                    Home: "Home", End: "End", PageUp: "PageUp", PageDown: "PageDown" };

function keyName(event) {
  let key = namedKeys[event.key] || (/^F([1-9]|1[0-2])$/.test(event.key) ? event.key : null);
  if (!key && event.key.length === 1 && /[a-z0-9]/i.test(event.key) && (event.ctrlKey || event.altKey))
    key = event.key.toUpperCase();
  if (!key) return null;
  return (event.ctrlKey ? "Ctrl+" : "") + (event.shiftKey ? "Shift+" : "") + (event.altKey ? "Alt+" : "") + key;
}

function frameKeys(frame, context) {
  return (event) => {
    // Typing in the frame's edit box stays there; keys with Ctrl or Alt and F-keys go on.
    const typing = event.target.matches && event.target.matches("input, textarea");
    if (typing && !event.ctrlKey && !event.altKey && !/^F\d/.test(event.key)) return;
    const key = keyName(event);
    if (!key) return;
    event.preventDefault();
    event.stopPropagation();
    context.act("key " + quoted(key));
  };
}

// ---- The frame ----

function movableBy(title, panel, frame) {
  title.addEventListener("mousedown", (event) => {
    if (event.target.closest("button")) return;
    const start = { x: event.clientX, y: event.clientY, left: panel.offsetLeft, top: panel.offsetTop };
    const move = (moved) => {
      const place = { left: start.left + moved.clientX - start.x, top: Math.max(0, start.top + moved.clientY - start.y) };
      framePlaces.set(frame.handle, place);
      panel.style.left = place.left + "px";
      panel.style.top = place.top + "px";
    };
    const stop = () => { document.removeEventListener("mousemove", move); document.removeEventListener("mouseup", stop); };
    document.addEventListener("mousemove", move);
    document.addEventListener("mouseup", stop);
  });
}

function framePanel(frame, index, modal) {
  frame.scale = dialogScale(frame.baseUnits);
  const context = { act: (line) => frameAct(frame, line), frame, scale: frame.scale };
  const panel = element("section", "frame-window");
  panel.setAttribute("role", "dialog");
  panel.setAttribute("aria-label", frame.caption);
  panel.dataset.handle = frame.handle;
  panel.tabIndex = -1;
  const place = framePlaces.get(frame.handle) ||
    { left: Math.max(8, window.innerWidth - across(frame.window.rect[2], frame.scale) - 16 - index * 24), top: 44 + index * 24 };
  panel.style.left = place.left + "px";
  panel.style.top = place.top + "px";
  fitBesideDocument(frame, place.top);

  const title = element("div", "frame-title");
  title.append(element("span", "frame-caption", frame.caption));
  const close = element("button", "frame-close", "\u2715");
  close.type = "button";
  close.setAttribute("aria-label", "Close");
  close.addEventListener("click", () => context.act("close"));
  title.append(close);
  movableBy(title, panel, frame);

  const surface = dialogSurface("surface frame-client", frame.window.rect, frame.scale);
  for (const child of frame.window.children || []) drawControl(child, surface, context);
  const grip = element("div", "frame-grip");
  grip.setAttribute("aria-label", "Size");
  resizableBy(grip, surface, frame, panel);
  panel.append(title, frameMenuBar(frame, context), surface, grip);
  panel.addEventListener("keydown", frameKeys(frame, context));
  panel.addEventListener("pointerdown", () => { frameInUse = frame.handle; }, true);
  if (modal) panel.inert = true;
  return panel;
}

function drawFrames() {
  const holder = document.getElementById("frames");
  const hadFocus = holder.contains(document.activeElement);
  holder.replaceChildren(...(view.frames || []).map((frame, index) => framePanel(frame, index, !!view.prompt)));
  // The document keeps to the left of the frames, so that both stay in view.
  const widest = Math.max(0, ...(view.frames || []).map((frame) => across(frame.window.rect[2], frame.scale)));
  document.getElementById("page").style.paddingRight = widest ? widest + 40 + "px" : "";
  if (view.prompt || !(view.frames || []).some((frame) => frame.handle === frameInUse)) return;
  // The frame the person works in keeps the keys over the new view.
  if (hadFocus || document.activeElement === document.body || !document.activeElement) {
    const panel = holder.querySelector(`[data-handle="${frameInUse}"]`);
    const chosen = panel.querySelector(".tree-row.selected") || panel;
    chosen.tabIndex = -1;
    chosen.focus({ preventScroll: true });
  }
}

document.getElementById("document").addEventListener("pointerdown", () => { frameInUse = null; }, true);
