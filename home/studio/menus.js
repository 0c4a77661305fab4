// A menu bar's menus, as the page's own bar and the frames' bars draw them: a button that opens
// its list, one menu open at a time.
import { element } from "./transport.js";
import { withoutMarks } from "./window_parts.js";

export { menuHolder, closeMenus, markAccess };

function closeMenus() {
  for (const open of document.querySelectorAll(".menu.open")) open.classList.remove("open");
}

// Where the letter a caption's '&' marks stands in the caption shown ("&&" is a plain '&'):
// the keyboard takes the menu or item by that letter. None for a caption without one.
function markAccess(shown, caption) {
  let at = 0;
  for (let i = 0; i < (caption || "").length; i++, at++) {
    if (caption[i] !== "&") continue;
    if (caption[i + 1] === "&") { i++; continue; }
    if (i + 1 < caption.length) shown.dataset.access = at;
    return;
  }
}

// A menu of a menu bar: its button, which opens and closes it, and the list for its items. The
// caption keeps its '&' mark.
function menuHolder(caption) {
  const holder = element("div", "menu");
  const opener = element("button", "", withoutMarks(caption));
  opener.type = "button";
  markAccess(opener, caption);
  opener.addEventListener("click", (event) => {
    event.stopPropagation();
    const wasOpen = holder.classList.contains("open");
    closeMenus();
    if (!wasOpen) holder.classList.add("open");
  });
  const list = element("ul");
  list.setAttribute("role", "menu");
  holder.append(opener, list);
  return { holder, list };
}
