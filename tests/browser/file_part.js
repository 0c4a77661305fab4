// The tests of a file that ctest runs in parts, side by side: with KIVO_BROWSER_PART set to
// "i/n" the file declares only every n-th of its tests, from its i-th; unset, all of them. A part
// starts its own browser, so a file is split only where its tests take long together.
"use strict";

const test = require("node:test");

const [part, parts] = (process.env.KIVO_BROWSER_PART ?? "1/1").split("/").map(Number);
let declared = 0;

module.exports = function partTest(...args) {
  if (declared++ % parts === part - 1) return test(...args);
  return undefined;
};
