// The add-in's help pages in a side panel beside the document and its windows: the studio names
// the page a Help button or a menu item asked for, and links inside it are followed in the panel.
import { files } from "./state.js";

export { drawHelp };

let helpShown = 0;

// Opens the panel on the page of a new asking; the page the person went on to stays otherwise.
function drawHelp(help) {
  if (!help || help.serial === helpShown) return;
  helpShown = help.serial;
  document.getElementById("help-page").src = files + help.page;
  document.getElementById("help").hidden = false;
  document.body.classList.add("with-help");
}

document.getElementById("help-close").addEventListener("click", () => {
  document.getElementById("help").hidden = true;
  document.body.classList.remove("with-help");
});

// The panel is titled as the page it shows.
document.getElementById("help-page").addEventListener("load", (event) => {
  const shown = event.target.contentDocument;
  document.getElementById("help-title").textContent = (shown && shown.title) || "Help";
});
