// A document's pictures. The view names each by its address, which the page fetches with its
// token (an <img> sends none of the page's headers) and shows through a blob: address of its own.
// What was fetched is kept while the document shows the picture: a view drawn anew, as each edit
// draws it, fetches nothing again.
import { studioHeaders } from "./transport.js";
export { drawPicture, startDrawingPictures };

// The studio's address of each picture fetched, with its blob: address (null when it could not
// be fetched) and the drawing of the document that last showed it.
const fetched = new Map();
let drawing = 0;

async function fetchPicture(address) {
  try {
    const response = await fetch(address, { headers: studioHeaders() });
    if (!response.ok) return null;
    return URL.createObjectURL(await response.blob());
  } catch {
    return null;
  }
}

// The image shows the picture once it is fetched.
function drawPicture(image, address) {
  let known = fetched.get(address);
  if (!known) {
    known = { url: fetchPicture(address) };
    fetched.set(address, known);
  }
  known.drawing = drawing;
  known.url.then((url) => { if (url) image.src = url; });
}

// The document is drawn anew: a picture that neither the drawing before nor this one shows is
// let go (it was deleted, or its document closed), with the memory its bytes hold.
function startDrawingPictures() {
  ++drawing;
  for (const [address, known] of fetched) {
    if (known.drawing >= drawing - 1) continue;
    fetched.delete(address);
    known.url.then((url) => { if (url) URL.revokeObjectURL(url); });
  }
}
