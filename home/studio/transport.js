// The page's requests to the studio: the headers that carry its key and session, and the queue
// that sends the person's actions in order. Every module that draws imports this one, and it
// imports none of them, so the page's modules import one another in no cycle.
export { token, page, pending, sent, setPage, whenRequestsChange, studioHeaders, element, showNotice, send, action };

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

// Told each time a request is queued or done: the page's settling follows the counts.
let requestsChanged = () => {};
function whenRequestsChange(told) { requestsChanged = told; }

// Requests go one after the other, so that keys typed quickly arrive in their order. The page
// counts those the studio took: a view that has served them all shows everything sent. A body
// may still be coming (a press being placed); none at all sends nothing.
let sending = Promise.resolve();
let pending = 0;
let sent = 0;
function send(kind, body = {}) {
  ++pending;
  requestsChanged();
  sending = sending.then(async () => {
    const given = await body;
    if (given === null) return;
    const response = await fetch("/api/do", {
      method: "POST",
      headers: studioHeaders({ "Content-Type": "application/json" }),
      body: JSON.stringify({ kind, ...given }),
    });
    // A run's progress window is served by the server at once, not by the studio's queue.
    if (response.ok && kind !== "progress-action") ++sent;
    else showNotice(await response.text());
  }).catch(() => {}).finally(() => {
    --pending;
    requestsChanged();
  });
  return sending;
}

function action(line) { return send("action", { action: line }); }
