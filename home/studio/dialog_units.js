// Dialogs in the font the page draws them with. The studio lays its windows out in its toolkit's
// pixels and sends the toolkit's dialog base units with each window: a character's average width
// and a line's height. The page measures the same two base units in its own dialog font and
// converts every place and size through dialog units (4 across a character, 8 down a line), so that
// the controls grow and shrink with the font and each text keeps the room its layout gave it.
export { dialogScale, dialogSurface, pageRect, pageGrid, across, down, studioSize };

const latinLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The base units of the page's dialog font, by the font as the page resolves it.
const measuredBaseUnits = new Map();

// The average width of the 52 Latin letters and the height of a line, in the font and line
// height the page's dialog surfaces take (the `.surface` rule, which a person's or a test's style
// may change).
function pageBaseUnits() {
  const probe = document.createElement("div");
  probe.className = "surface";
  probe.style.cssText = "position: absolute; visibility: hidden; left: 0; top: 0;";
  const line = document.createElement("span");
  line.style.whiteSpace = "pre";
  line.textContent = latinLetters;
  probe.append(line);
  document.body.append(probe);
  const font = getComputedStyle(probe).font;
  let units = measuredBaseUnits.get(font);
  if (!units) {
    // The letters' own width; the height of the line box they stand in.
    units = { x: line.getBoundingClientRect().width / latinLetters.length, y: probe.getBoundingClientRect().height };
    measuredBaseUnits.set(font, units);
  }
  probe.remove();
  return units;
}

// How many of the page's pixels one of the studio's pixels takes across and down (the studio's
// lengths through dialog units into the page's), and the height of a line of text on the page.
function dialogScale(studioUnits) {
  const page = pageBaseUnits();
  return { x: page.x / studioUnits.x, y: page.y / studioUnits.y, line: Math.round(page.y) };
}

// A length of the studio's across (or down) in the page's whole pixels.
function across(length, scale) {
  return Math.round(length * scale.x);
}
function down(length, scale) {
  return Math.round(length * scale.y);
}

// A rectangle [left, top, width, height] of the studio's in the page's pixels. Its edges are
// converted, not its size, so that controls that meet in the studio's layout meet on the page.
function pageRect(rect, scale) {
  const left = across(rect[0], scale);
  const top = down(rect[1], scale);
  return [left, top, across(rect[0] + rect[2], scale) - left, down(rect[1] + rect[3], scale) - top];
}

// A grid with its metrics on the page: its columns' widths, converted by their edges so that they
// add up to the converted whole, its header's and rows' heights and how far it is scrolled.
function pageGrid(grid, scale) {
  let edge = 0;
  const columns = grid.columns.map((column) => {
    const left = across(edge, scale);
    edge += column.width;
    return { ...column, width: across(edge, scale) - left };
  });
  return { ...grid, columns, headerHeight: down(grid.headerHeight, scale), rowHeight: down(grid.rowHeight, scale),
           scroll: across(grid.scroll || 0, scale) };
}

// The surface a window's controls are drawn on, of the window's size on the page: its lists,
// trees and grids take the page's line height for their rows, and its scale stays with it for
// what is drawn over it later (a context menu at a place of the window).
function dialogSurface(className, rect, scale) {
  const surface = document.createElement("div");
  surface.className = className;
  surface.style.width = across(rect[2], scale) + "px";
  surface.style.height = down(rect[3], scale) + "px";
  surface.style.setProperty("--line", scale.line + "px");
  surface.dialogScale = scale;
  return surface;
}

// A size on the page ({ width, height }) in the studio's pixels, for what the page tells the
// studio (a frame's size a person chose).
function studioSize(size, scale) {
  return { width: Math.round(size.width / scale.x), height: Math.round(size.height / scale.y) };
}
