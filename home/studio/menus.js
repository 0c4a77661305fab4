// A menu bar's menus, as the page's own bar and the frames' bars draw them: a button that opens
// its list, one menu open at a time.
import { element } from "./transport.js";

export { menuHolder, closeMenus };

function closeMenus() {
  for (const open of document.querySelectorAll(".menu.open")) open.classList.remove("open");
}

// A menu of a menu bar: its button, which opens and closes it, and the list for its items.
function menuHolder(caption) {
  const holder = element("div", "menu");
  const opener = element("button", "", caption);
  opener.type = "button";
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
