// The page's requests to the studio: the headers that carry its key and session, and the queue
// that sends the person's actions in order. Every module that draws imports this one, and it
// imports none of them, so the page's modules import one another in no cycle.
export { token, page, pending, sent, setPage, whenRequestsChange, studioHeaders, element, showNotice, showViewNotice,
         send, action };

// The studio's token comes in the printed address's fragment, which no browser sends to a
// server. The page keeps it in this tab's sessionStorage, which another port cannot read and
// which a reload or Back still finds, and sends it in a header: never in a cookie, which a
// browser would send to every other server of 127.0.0.1 too.
const tokenKey = "kivo-studio-token";
function studioToken() {
  const given = new URLSearchParams(location.hash.slice(1)).get("token");
  if (given) {
    sessionStorage.setItem(tokenKey, given);
    history.replaceState(null, "", location.pathname);
  }
  return sessionStorage.getItem(tokenKey);
}
const token = studioToken();
// This page's session, once it has taken it: its name.
let page = "";
function setPage(name) { page = name; }
function studioHeaders(more = {}) {
  return { "X-Kivo-Token": token || "", "X-Kivo-Page": page, ...more };
}

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

function showNotice(text) { document.getElementById("notice").textContent = text || ""; }

// A view's notice (a refusal's reason, a file saved) stays until the person acts after it is
// shown. The views that answer the rest of an act that came before it leave it: a Tab out of a
// box sends the box's text, which is refused, then the focus and the key, whose views say nothing.
let actedSinceNotice = true;
for (const kind of ["keydown", "pointerdown", "click", "paste", "drop"])
  document.addEventListener(kind, () => { actedSinceNotice = true; }, true);
function showViewNotice(text) {
  if (text) {
    showNotice(text);
    actedSinceNotice = false;
  } else if (actedSinceNotice) {
    showNotice("");
  }
}

// Told each time a request is queued or done: the page's settling follows the counts.
let requestsChanged = () => {};
function whenRequestsChange(told) { requestsChanged = told; }

// What the person did, in the words of the page, for a request that got no answer.
const commandKeys = { undo: "Edit > Undo", redo: "Edit > Redo", copy: "Copy", cut: "Cut", paste: "Paste",
                      "select-all": "Select All" };
function actionName(kind, given) {
  const quoted = (text) => JSON.stringify([...text].length > 40 ? [...text].slice(0, 40).join("") + "\u2026" : text);
  switch (kind) {
    case "type": return "typing " + quoted(given.text || "");
    case "paste": return "pasting " + quoted(given.text || "");
    case "key": return commandKeys[given.key] || "the key " + (given.shift ? "Shift+" : "") + given.key;
    case "caret": return "placing the insertion point";
    case "select": return "selecting a " + (given.unit || "word");
    case "follow": return "following a link";
    case "activate": return "switching documents";
    case "new": return "File > New " + quoted(given.template || "");
    case "open": return "File > Open " + quoted(given.path || "");
    case "save": return "File > Save";
    case "saveas": return "File > Save As " + quoted(given.path || "");
    case "close": return "File > Close";
    case "exit": return "File > Exit";
    case "frame-size": return "sizing a window";
    // The actions on the add-in's windows, as the action language writes them, without the text
    // they give (a password's).
    default: return quoted((given.action || kind).split('"')[0].trim()) + " in the open window";
  }
}

// The actions whose requests got no answer (the connection was reset or closed first): the studio
// may or may not have done them, so the person is told which, until they dismiss it. A view's
// notice does not replace it, since the actions that followed may have been answered.
const unanswered = [];
function tellUnanswered(name) {
  unanswered.push(name);
  document.getElementById("unanswered-text").textContent = `The studio gave no answer to ${unanswered.join(", ")}: `
    + `${unanswered.length === 1 ? "it" : "they"} may not have been done. `
    + "Look at the document and do again what is missing.";
  document.getElementById("unanswered").hidden = false;
}
const dismiss = document.getElementById("unanswered-close");
// The click leaves the keys where they were (the document, an open window's box).
dismiss.addEventListener("mousedown", (event) => event.preventDefault());
dismiss.addEventListener("click", () => {
  unanswered.length = 0;
  document.getElementById("unanswered").hidden = true;
});

// Requests go one after the other, so that keys typed quickly arrive in their order. The page
// counts those the studio took: a view that has served them all shows everything sent. A body
// may still be coming (a press being placed); none at all sends nothing. `named` names the
// action where its kind and body do not (a menu's command).
let sending = Promise.resolve();
let pending = 0;
let sent = 0;
function send(kind, body = {}, named = "") {
  ++pending;
  requestsChanged();
  sending = sending.then(async () => {
    let given = {};
    try {
      given = await body;
      if (given === null) return;
      const response = await fetch("/api/do", {
        method: "POST",
        headers: studioHeaders({ "Content-Type": "application/json" }),
        body: JSON.stringify({ kind, ...given }),
      });
      // A run's progress window is served by the server at once, not by the studio's queue.
      if (response.ok && kind !== "progress-action") ++sent;
      else showNotice(await response.text());
    } catch {
      tellUnanswered(named || actionName(kind, given || {}));
    }
  }).finally(() => {
    --pending;
    requestsChanged();
  });
  return sending;
}

function action(line) { return send("action", { action: line }); }
