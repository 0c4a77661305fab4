// The controls of the add-in's windows that are drawn alike in a frame's views and in a dialog:
// the pictures of an image list, a toolbar's buttons, and a row dragged within a tree.
import { files } from "./state.js";
import { element } from "./transport.js";
import { quoted } from "./window_parts.js";

export { imageBox, drawToolbar, startTreeDrag };

// An image of an image list, cut from its picture as a sprite.
function imageBox(list, index) {
  const shown = element("span", "image");
  const source = list && list.images && list.images[index];
  if (!source) return shown;
  shown.style.width = list.width + "px";
  shown.style.height = list.height + "px";
  shown.style.backgroundImage = `url("${files}/images/${source[0]}")`;
  shown.style.backgroundPosition = `-${source[1] * list.width}px 0`;
  return shown;
}

// A toolbar's buttons as the control lays them out: a separator 8 pixels, a button its image
// and 7 more. The tooltip is the command's string, shown while the mouse is over the button.
function drawToolbar(control, into, context) {
  const list = control.imageList;
  const width = (list ? list.width : 16) + 7;
  (control.buttons || []).forEach((item, index) => {
    if (item.hidden) return;
    if (item.separator) { into.append(element("span", "tool-separator")); return; }
    const tool = element("button", "tool" + (item.checked ? " checked" : ""));
    tool.type = "button";
    tool.style.width = width + "px";
    tool.dataset.command = item.command;
    if (item.tip) { tool.dataset.tip = item.tip; tool.setAttribute("aria-label", item.tip); }
    tool.append(imageBox(list, item.image));
    if (item.disabled) tool.disabled = true;
    tool.addEventListener("click", () => context.act(`choose ${control.id} #${index}`));
    into.append(tool);
  });
}

// ---- Dragging within a tree: the drop line above or below the row under the mouse ----

let treeDrag = null;

function dropHalf(row, event) {
  const box = row.getBoundingClientRect();
  return event.clientY < box.top + box.height / 2 ? "above" : "below";
}

function clearDropLine() {
  for (const row of document.querySelectorAll(".tree-row.drop-above, .tree-row.drop-below, .tree-row.no-drop"))
    row.classList.remove("drop-above", "drop-below", "no-drop");
}

function startTreeDrag(row, item, control, context, event) {
  if (event.button !== 0) return;
  treeDrag = { item, control, context, x: event.clientX, y: event.clientY, moving: false, row };
}

document.addEventListener("mousemove", (event) => {
  if (!treeDrag) return;
  if (!treeDrag.moving && Math.abs(event.clientY - treeDrag.y) + Math.abs(event.clientX - treeDrag.x) < 5) return;
  treeDrag.moving = true;
  document.body.classList.add("dragging");
  clearDropLine();
  const row = event.target.closest && event.target.closest(".tree-row");
  if (!row || !treeDrag.row.parentElement || row.parentElement !== treeDrag.row.parentElement) return;
  // Onto itself nothing moves: the no-entry cursor.
  row.classList.add(row === treeDrag.row ? "no-drop" : "drop-" + dropHalf(row, event));
});

document.addEventListener("mouseup", (event) => {
  const drag = treeDrag;
  treeDrag = null;
  document.body.classList.remove("dragging");
  clearDropLine();
  if (!drag || !drag.moving) return;
  const row = event.target.closest && event.target.closest(".tree-row");
  if (!row || row === drag.row || row.parentElement !== drag.row.parentElement) return;
  const half = dropHalf(row, event);
  drag.context.act(`drag ${drag.control.id} ${quoted(drag.item.text)} ${quoted(row.dataset.text)}` +
                   (half === "above" ? " above" : ""));
});
