// The menu bars by the keyboard, as a word processor's: F10, or Alt pressed alone, takes the
// page's bar (a frame's own bar when the keys are in that frame); Left and Right go from menu to
// menu, Down, Up and Enter open one, Up, Down, Home and End go from item to item, Enter chooses,
// Escape closes the menu and then leaves the bar, and the letter a caption underlines opens its
// menu or chooses its item (a menu's letter pressed with Alt held opens it too, as Alt and then
// the letter do). The bars are drawn anew with each view: where the keys stand is kept here and
// shown again on the new bar.
import { closeMenus } from "./menus.js";

export { keepMenuKeys };

// The bar the keys are in ({ frame: its handle, or null for the page's bar }), its menu, whether
// that menu is open and its item the keys stand on; null while the keys are elsewhere.
let held = null;
// Where the keys were before the bar took them: they go back there when it leaves.
let cameFrom = null;
// An Alt pressed with no other key before it is let go takes the bar.
let altAlone = false;

function barOf(frame) {
  return frame === null ? document.getElementById("menubar")
    : document.querySelector(`#frames [data-handle="${CSS.escape(frame)}"] .frame-menubar`);
}

function menusOf(bar) {
  return bar ? [...bar.querySelectorAll(":scope > .menu")] : [];
}

function itemsOf(menu) {
  return [...menu.querySelectorAll("li[role=menuitem]")];
}

// A window over the page (a dialog, a message box, a chooser) keeps the keys to itself.
function windowOpen() {
  return document.getElementById("modals").childElementCount > 0;
}

// The letters captions underline, shown while the keys are in a bar.
function underlineAccess(bar) {
  if (!window.CSS || !CSS.highlights) return;
  const ranges = [];
  for (const shown of bar ? bar.querySelectorAll("[data-access]") : []) {
    const walker = document.createTreeWalker(shown, NodeFilter.SHOW_TEXT);
    const text = walker.nextNode();
    const at = Number(shown.dataset.access);
    if (!text || at >= text.length) continue;
    const range = new Range();
    range.setStart(text, at);
    range.setEnd(text, at + 1);
    ranges.push(range);
  }
  if (ranges.length) CSS.highlights.set("access", new Highlight(...ranges));
  else CSS.highlights.delete("access");
}

function accessLetter(shown) {
  const at = shown.dataset.access;
  if (at === undefined) return "";
  const caption = shown.matches("li") ? (shown.querySelector(".caption") || shown).textContent : shown.textContent;
  return (caption[Number(at)] || "").toLowerCase();
}

// Shows where the keys stand on the bar as it is drawn now; the keys leave a bar that is gone.
function show() {
  const bar = held && barOf(held.frame);
  const menus = menusOf(bar);
  for (const hot of document.querySelectorAll(".menu li.hot")) hot.classList.remove("hot");
  if (!menus.length || windowOpen()) { leave(false); return; }
  held.menu = Math.min(held.menu, menus.length - 1);
  const menu = menus[held.menu];
  closeMenus();
  bar.classList.add("keys");
  underlineAccess(bar);
  let target = menu.querySelector("button");
  if (held.open) {
    menu.classList.add("open");
    const items = itemsOf(menu);
    const item = items[Math.min(held.item, items.length - 1)];
    if (item) {
      item.classList.add("hot");
      item.tabIndex = -1;
      target = item;
    }
  }
  target.focus({ preventScroll: true });
}

// A menu the mouse opened has no item the keys stand on yet (-1).
function enter(frame, menu, open) {
  if (!held) cameFrom = document.activeElement;
  held = { frame, menu, open, item: open ? -1 : 0 };
  show();
}

// The keys leave the bar, back to where they were (unless a chosen item takes them elsewhere);
// the menus close unless the mouse takes them on.
function leave(giveBack, close = true) {
  const bar = held && barOf(held.frame);
  held = null;
  altAlone = false;
  if (bar) bar.classList.remove("keys");
  if (window.CSS && CSS.highlights) CSS.highlights.delete("access");
  for (const hot of document.querySelectorAll(".menu li.hot")) hot.classList.remove("hot");
  if (close) closeMenus();
  const back = cameFrom;
  cameFrom = null;
  if (!giveBack) return;
  if (back && back.isConnected && back !== document.body) back.focus({ preventScroll: true });
  else document.getElementById("document").focus({ preventScroll: true });
}

// The menu a person opened with the mouse, or whose button has the focus, is where the keys
// start when they come to the bar without F10.
function startedAt(event) {
  const menu = event.target.closest && event.target.closest(".menu");
  const bar = menu && menu.parentElement;
  if (!bar || !(bar.id === "menubar" || bar.classList.contains("frame-menubar"))) return null;
  const frame = bar.closest("[data-handle]");
  return { frame: frame ? frame.dataset.handle : null, menu: menusOf(bar).indexOf(menu),
           open: menu.classList.contains("open") };
}

function frameOf(target) {
  const frame = target.closest && target.closest("#frames [data-handle]");
  return frame && frame.querySelector(".frame-menubar .menu") ? frame.dataset.handle : null;
}

function chooseItem(item) {
  if (item.classList.contains("disabled")) return;
  leave(true);
  item.click();
}

// A letter opens the menu it marks, or chooses the item; of several items with one letter, each
// press goes on to the next.
function byLetter(letter) {
  const menus = menusOf(barOf(held.frame));
  if (!held.open) {
    const menu = menus.findIndex((shown) => accessLetter(shown.querySelector("button")) === letter);
    if (menu >= 0) Object.assign(held, { menu, open: true, item: 0 });
    return;
  }
  const items = itemsOf(menus[held.menu]);
  const marked = items.map((item, index) => index).filter((index) => accessLetter(items[index]) === letter);
  if (marked.length === 1) { chooseItem(items[marked[0]]); return; }
  if (marked.length) held.item = marked.find((index) => index > held.item) ?? marked[0];
}

// The menu whose letter a key pressed with Alt held is, on the bar of the place the key was
// pressed in: -1 when the key is no such letter there.
function menuOfAltLetter(event) {
  if (!event.altKey || event.ctrlKey || event.metaKey || [...event.key].length !== 1) return -1;
  const letter = event.key.toLowerCase();
  return menusOf(barOf(frameOf(event.target)))
    .findIndex((shown) => accessLetter(shown.querySelector("button")) === letter);
}

function step(event) {
  const menus = menusOf(barOf(held.frame));
  const count = (held.open ? itemsOf(menus[held.menu]) : []).length;
  const key = event.key;
  if (key === "ArrowLeft" || key === "ArrowRight") {
    held.menu = (held.menu + (key === "ArrowLeft" ? menus.length - 1 : 1)) % menus.length;
    held.item = 0;
  } else if ((key === "ArrowDown" || key === "ArrowUp") && held.open && count) {
    const up = key === "ArrowUp";
    held.item = held.item < 0 ? (up ? count - 1 : 0) : (held.item + (up ? count - 1 : 1)) % count;
  } else if ((key === "Home" || key === "End") && held.open && count) {
    held.item = key === "Home" ? 0 : count - 1;
  } else if (key === "ArrowDown" || key === "ArrowUp" || ((key === "Enter" || key === " ") && !held.open)) {
    held.open = true;
    held.item = key === "ArrowUp" ? itemsOf(menus[held.menu]).length - 1 : 0;
  } else if (key === "Enter" || key === " ") {
    const item = itemsOf(menus[held.menu])[held.item];
    if (item) chooseItem(item);
    return;
  } else if (key === "Escape" && held.open) {
    held.open = false;
  } else if (key === "Escape" || key === "F10" || key === "Tab") {
    leave(true);
    return;
  } else if ([...key].length === 1 && !event.ctrlKey && !event.metaKey) {
    byLetter(key.toLowerCase());
    if (!held) return;
  } else {
    return;
  }
  show();
}

function onKeyDown(event) {
  if (event.key !== "Alt") altAlone = false;
  if (event.defaultPrevented || windowOpen()) return;
  if (event.key === "Alt" && !event.ctrlKey && !event.shiftKey && !event.metaKey) altAlone = true;
  const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
  if (!held) {
    const started = plain && ["ArrowDown", "ArrowUp", "ArrowLeft", "ArrowRight", "Enter", " "].includes(event.key)
      ? startedAt(event) : null;
    if (event.key === "F10" && plain && !event.shiftKey) enter(frameOf(event.target), 0, false);
    else if (started) { enter(started.frame, started.menu, started.open); step(event); }
    else if (menuOfAltLetter(event) >= 0) { enter(frameOf(event.target), 0, false); step(event); }
    else return;
  } else if (event.key !== "Alt") {
    step(event);
  } else {
    return;
  }
  event.preventDefault();
  event.stopPropagation();
}

function onKeyUp(event) {
  if (event.key !== "Alt" || !altAlone) return;
  altAlone = false;
  if (windowOpen()) return;
  event.preventDefault();
  if (held) leave(true);
  else enter(frameOf(event.target), 0, false);
}

document.addEventListener("keydown", onKeyDown, true);
document.addEventListener("keyup", onKeyUp, true);
// The mouse takes over from the keys: a press elsewhere leaves the bar where the press puts the
// focus, one in the bar leaves the menu open for the click.
document.addEventListener("pointerdown", (event) => {
  if (held) leave(false, !barOf(held.frame)?.contains(event.target));
}, true);

// Called once the page has drawn a view: the keys stand where they stood on the new bars.
function keepMenuKeys() {
  if (held) show();
}
