// What the page's modules share and only studio.js changes: the view last taken from the studio,
// and the places its session gave. The others read these bindings; an import cannot assign them.
export let view = { version: 0 };
// Where this session's help pages and pictures are (a path with a secret of this run's, since
// the browser loads them without our headers).
export let files = "";
// The person's own Kivo folder, the choosers' second place (by its full name); empty for none.
export let ownFolder = "";

export function setView(next) {
  view = next;
}

export function setPlaces(session) {
  files = session.files;
  ownFolder = session.ownFolder || "";
}
