// The keys a dialog's trees, lists and grids take while they have the focus. Each key is sent as
// the action the mouse sends for the same change, so the dialog hears what it hears from a
// click: Up, Down, Home and End choose a row; in a tree Right opens a branch (or goes to its first
// child) and Left closes it (or goes to its parent); Enter double-clicks the chosen row. In a grid
// Up, Down, Home and End move its selection, Left and Right the cell a key edits, and F2 or a
// typed character opens that cell's editor, the character typed into it; so do pasted text and
// the text an input method gives. A frame's controls are left to the frame, which sends its keys
// to the window itself.
export { keyedRows, keyedGrid };

const moves = ["ArrowUp", "ArrowDown", "Home", "End"];

function plainKey(event) {
  return !event.ctrlKey && !event.altKey && !event.metaKey;
}

// The row a move lands on among `count` rows, from the chosen one (-1 for none).
function movedRow(key, chosen, count) {
  if (key === "Home" || (chosen < 0 && key !== "End")) return 0;
  if (key === "End") return count - 1;
  return Math.max(0, Math.min(count - 1, chosen + (key === "ArrowUp" ? -1 : 1)));
}

// A tree's or list's rows by the keys. `rows` are the rows shown, each with its item and, in a
// tree, its depth; `lines` make the actions: choose, double-click, expand and collapse a row.
function keyedRows(shown, rows, context, lines) {
  if (context.frame) return;
  shown.tabIndex = -1;
  // Enter is the rows' own: the dialog's default button does not take it here.
  shown.takesEnter = true;
  const chosen = rows.findIndex((row) => row.item.selected);
  shown.addEventListener("keydown", (event) => {
    if (!plainKey(event) || event.shiftKey || !rows.length) return;
    const row = rows[chosen];
    let line = null;
    if (moves.includes(event.key)) {
      const target = movedRow(event.key, chosen, rows.length);
      if (target !== chosen) line = lines.choose(target);
    } else if (event.key === "Enter") {
      if (row) line = lines.doubleClick(chosen);
    } else if (event.key === "ArrowRight" && row && row.depth !== undefined) {
      if (row.item.branch && !row.item.open) line = lines.expand(chosen);
      else if (row.item.open && rows[chosen + 1]?.depth > row.depth) line = lines.choose(chosen + 1);
    } else if (event.key === "ArrowLeft" && row && row.depth !== undefined) {
      const parent = rows.slice(0, chosen).findLastIndex((above) => above.depth < row.depth);
      if (row.item.open) line = lines.collapse(chosen);
      else if (parent >= 0) line = lines.choose(parent);
    } else {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    if (line) context.act(line);
  });
}

// What a person typed on a grid to open a cell's editor, for the editor once the studio shows it:
// { grid: the grid's id, text }.
let typedForEditor = null;
// The column of each grid a key edits, by the grid's id (its row is the grid's selected row).
const keyColumns = new Map();

function shownColumns(control) {
  return (control.columns || []).map((column, index) => ({ index, width: column.width }))
    .filter((column) => column.width > 0).map((column) => column.index);
}

// The first view drawn after a typed character asked for an editor gives it the character: the
// editor's text is replaced by what was typed, as a cell's editor opened by typing is, and the
// caret stands after it, where the next key types (not over the text the studio's edit holds
// selected). A cell that opens no text box (a list, a tree, a check) drops it.
function giveTyped(shown, control) {
  if (!typedForEditor || typedForEditor.grid !== control.id) return;
  const box = shown.querySelector("input.cell-editor, textarea.cell-editor");
  if (box && !box.readOnly) {
    box.value = typedForEditor.text;
    const end = Array.from(box.value).length;
    box.studioSelection = [end, end];
  }
  typedForEditor = null;
}

// The browser gives an input method's text only to an editable element: the grid's focus is held
// by one of its own, out of sight in the grid's shadow tree, so that the page still sees the grid
// as the focused element and hears its events as the grid's. Nothing is left in it.
function textSink(grid) {
  const root = grid.attachShadow({ mode: "open", delegatesFocus: true });
  const sink = document.createElement("div");
  sink.contentEditable = "true";
  sink.spellcheck = false;
  sink.tabIndex = -1;
  sink.style.cssText = "position: absolute; left: 0; top: 0; width: 1px; height: 1px; overflow: hidden;" +
    " opacity: 0; outline: none; caret-color: transparent; pointer-events: none;";
  root.append(sink, document.createElement("slot"));
  return sink;
}

function keyedGrid(shown, control, context) {
  if (context.frame) return;
  giveTyped(shown, control);
  shown.tabIndex = -1;
  shown.takesEnter = true;
  const sink = textSink(shown);
  const rows = control.items || [];
  const chosen = rows.findIndex((row) => row.selected);
  const columns = shownColumns(control);
  if (!columns.includes(keyColumns.get(control.id))) keyColumns.set(control.id, columns[0]);
  const cellAt = (row) => shown.querySelector(`.grid-row[data-row="${row}"]`)
    ?.children[keyColumns.get(control.id)];
  const cell = cellAt(chosen);
  if (cell) cell.classList.add("key-cell");
  const edit = (row) => `click-cell ${control.id} ${row + 1} ${keyColumns.get(control.id) + 1}`;
  // Text given before the editor shows all goes into it.
  const giveToEditor = (text) => {
    if (typedForEditor && typedForEditor.grid === control.id) typedForEditor.text += text;
    else {
      typedForEditor = { grid: control.id, text };
      context.act(edit(Math.max(chosen, 0)));
    }
  };
  // Pasted on the grid, text opens the key cell's editor as a typed character does.
  shown.addEventListener("paste", (event) => {
    const text = event.clipboardData?.getData("text/plain") ?? "";
    if (!rows.length || event.target !== shown || !text) return;
    giveToEditor(text);
    event.preventDefault();
    event.stopPropagation();
  });
  // An input method's text, committed at once or at the end of a composition, opens the editor
  // as a typed character does; the sink keeps none of it, nor anything else given to it.
  shown.addEventListener("beforeinput", (event) => {
    if (event.target !== shown || event.isComposing || event.inputType.includes("Composition")) return;
    event.preventDefault();
    if (rows.length && event.inputType === "insertText" && event.data) giveToEditor(event.data);
  });
  shown.addEventListener("compositionend", (event) => {
    if (event.target !== shown) return;
    sink.replaceChildren();
    if (rows.length && event.data) giveToEditor(event.data);
  });
  shown.addEventListener("keydown", (event) => {
    // The keys of a composition are the input method's.
    if (event.isComposing || event.keyCode === 229) return;
    if (!plainKey(event) || !rows.length || event.target !== shown) return;
    const key = event.key;
    const row = Math.max(chosen, 0);
    if (moves.includes(key)) {
      const target = movedRow(key, chosen, rows.length);
      if (target === chosen) return;
      // The grid moves its own selection: the studio's focus must be on it.
      if (!control.focus) context.act("focus " + control.id);
      context.act(`key "${key.replace("Arrow", "")}"`);
    } else if (key === "ArrowLeft" || key === "ArrowRight") {
      const at = columns.indexOf(keyColumns.get(control.id)) + (key === "ArrowLeft" ? -1 : 1);
      if (at < 0 || at >= columns.length) return;
      cellAt(chosen)?.classList.remove("key-cell");
      keyColumns.set(control.id, columns[at]);
      cellAt(chosen)?.classList.add("key-cell");
    } else if (key === "Enter" && !event.shiftKey) {
      if (chosen >= 0) context.act(`double-click ${control.id} #${chosen}`);
    } else if (key === "F2" && !event.shiftKey) {
      context.act(edit(row));
    } else if ([...key].length === 1) {
      giveToEditor(key);
    } else {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
  });
}
