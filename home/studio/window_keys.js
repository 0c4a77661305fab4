// The keys in the windows the page draws itself (message boxes, pop-up menus, the choosers of
// places, File > New): Tab and Shift+Tab go round the window's own controls and never to the
// page behind it, and a list of rows takes Up, Down, Home, End and Enter as a dialog's list does.
export { keepTabWithin, keyedList, closeOwnWindow };

const tabStops = "button, input, select, textarea, [tabindex]:not([tabindex='-1'])";

function tabStopsOf(panel) {
  return [...panel.querySelectorAll(tabStops)].filter((stop) =>
    !stop.disabled && stop.getClientRects().length > 0 && getComputedStyle(stop).visibility !== "hidden");
}

function keepTabWithin(panel) {
  panel.addEventListener("keydown", (event) => {
    if (event.key !== "Tab" || event.ctrlKey || event.altKey || event.metaKey) return;
    const stops = tabStopsOf(panel);
    event.preventDefault();
    event.stopPropagation();
    if (!stops.length) return;
    const at = stops.indexOf(document.activeElement);
    const next = at < 0 ? (event.shiftKey ? stops.length - 1 : 0)
      : (at + (event.shiftKey ? stops.length - 1 : 1)) % stops.length;
    stops[next].focus();
  });
}

// `rows()` answers the list's rows as it shows them now; each row has `choose()`, which makes it
// the chosen row as a click does, and `open()`, which does what a double-click does. The chosen
// row is the one with the class "selected".
function keyedList(list, rows) {
  list.takesEnter = true;
  list.addEventListener("keydown", (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
    const shown = rows();
    const chosen = shown.findIndex((row) => row.classList.contains("selected"));
    let target = null;
    if (event.key === "ArrowDown") target = Math.min(chosen + 1, shown.length - 1);
    else if (event.key === "ArrowUp") target = Math.max(chosen - 1, 0);
    else if (event.key === "Home") target = 0;
    else if (event.key === "End") target = shown.length - 1;
    else if (event.key !== "Enter") return;
    event.preventDefault();
    event.stopPropagation();
    if (target === null) {
      if (chosen >= 0) shown[chosen].open();
      return;
    }
    if (target < 0 || target === chosen) return;
    shown[target].choose();
    shown[target].scrollIntoView({ block: "nearest" });
  });
}

// A window the page drew itself (File > New, Open, Save As) closes by leaving the page; the keys
// it had go back to the document.
function closeOwnWindow(backdrop) {
  const hadKeys = backdrop.contains(document.activeElement);
  backdrop.remove();
  if (hadKeys) document.getElementById("document").focus({ preventScroll: true });
}
