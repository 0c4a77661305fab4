// Controls of the add-in's windows that need more than one element of the page: a combo box a
// person types in, and the scroll bar of a grid with more rows than fit. windows.js places them.
import { element } from "./transport.js";
import { editBox, controlKey } from "./window_parts.js";

export { comboBox, gridScrollBar };

// A combo box: a drop-down list chooses, one a person types in is a text box with its items
// offered under it. A typed text that is one of the items is chosen as that item, as picking it
// from the list does; any other text is typed into the combo box's edit.
function comboBox(control, context, lineFor) {
  const items = control.items || [];
  if (!control.editable) {
    const shown = element("select", "control combo");
    items.forEach((item, index) => {
      const option = element("option", "", item.text);
      option.value = index;
      option.selected = !!item.selected;
      shown.append(option);
    });
    if (!items.some((item) => item.selected)) shown.selectedIndex = -1;
    shown.addEventListener("change", () => context.act(lineFor.choose(shown.value)));
    return shown;
  }
  const shown = element("div", "control combo editable");
  const box = editBox(control, (text) => {
    const index = items.findIndex((item) => item.text === text);
    context.act(index >= 0 ? lineFor.choose(index) : lineFor.set(text));
  });
  const choices = element("datalist");
  choices.id = "combo-" + controlKey(control).replace(/[^\w-]/g, "_");
  for (const item of items) choices.append(element("option", "", item.text));
  box.setAttribute("list", choices.id);
  box.classList.add("combo-text");
  shown.append(box, choices);
  return shown;
}

// A grid whose rows do not all fit gets a scroll bar beside them. Its box and the mouse wheel
// over the grid move the grid's own first row in view (the `scroll` action), so that the rows
// and the cell editors the grid lays over them are drawn where the grid has them.
function gridScrollBar(control, holder, context) {
  const rows = (control.items || []).length;
  const inView = control.rowsInView || 0;
  if (inView <= 0 || rows <= inView) return;
  const bar = element("div", "grid-scroll");
  bar.style.top = control.headerHeight + "px";
  bar.style.height = inView * control.rowHeight + "px";
  const length = element("div", "grid-scroll-length");
  length.style.height = rows * control.rowHeight + "px";
  bar.append(length);
  holder.append(bar);
  // Set once the bar is in the page; the scroll that setting fires asks for the row shown.
  requestAnimationFrame(() => { bar.scrollTop = control.top * control.rowHeight; });
  let asked = null;
  bar.addEventListener("scroll", () => {
    const row = Math.round(bar.scrollTop / control.rowHeight);
    if (row === control.top || row === asked) return;
    asked = row;
    context.act(`scroll ${control.id} ${row + 1}`);
  });
  holder.addEventListener("wheel", (event) => {
    if (event.target.closest(".tree, .list")) return;
    event.preventDefault();
    bar.scrollTop += Math.sign(event.deltaY) * 3 * control.rowHeight;
  }, { passive: false });
}
