// The studio page's modules import one another in no cycle: in a cycle, a module's top-level
// code may run before a module it imports has defined what it uses, which works only while every
// use sits inside a function. Every module imported exists beside its importer.
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");

const studio = path.join(process.env.KIVO_SOURCE_DIR || path.join(__dirname, "..", ".."), "home", "studio");

// The modules each module imports by a relative path, static imports and re-exports alike.
function importsOf(text) {
  const found = [];
  for (const match of text.matchAll(/^\s*(?:import|export)\s[^;]*?\sfrom\s+["'](\.[^"']+)["']|^\s*import\s+["'](\.[^"']+)["']/gm))
    found.push(path.basename(match[1] || match[2]));
  return found;
}

function moduleGraph(folder) {
  const graph = new Map();
  for (const name of fs.readdirSync(folder).filter((file) => file.endsWith(".js")).sort())
    graph.set(name, importsOf(fs.readFileSync(path.join(folder, name), "utf8")));
  return graph;
}

// The first cycle found, as the modules along it ("a.js -> b.js -> a.js"); null when none.
function firstCycle(graph) {
  const done = new Set();
  const walking = [];
  function walk(name) {
    const at = walking.indexOf(name);
    if (at >= 0) return [...walking.slice(at), name].join(" -> ");
    if (done.has(name)) return null;
    walking.push(name);
    for (const next of graph.get(name) || []) {
      const cycle = walk(next);
      if (cycle) return cycle;
    }
    walking.pop();
    done.add(name);
    return null;
  }
  for (const name of graph.keys()) {
    const cycle = walk(name);
    if (cycle) return cycle;
  }
  return null;
}

test("the reader finds every kind of relative import and nothing else", () => {
  const text = [
    'import { a } from "./one.js";',
    "import {",
    "  b,",
    "  c,",
    '} from "./two.js";',
    'import "./three.js";',
    'export { d } from "./four.js";',
    'import { e } from "https://elsewhere/five.js";',
    '// import { f } from "./commented.js"',
    'const s = "import { g } from ./quoted.js";',
  ].join("\n");
  assert.deepStrictEqual(importsOf(text), ["one.js", "two.js", "three.js", "four.js"]);
});

test("a cycle is found and named, however long", () => {
  const cases = [
    { graph: [["a.js", ["b.js"]], ["b.js", ["a.js"]]], cycle: "a.js -> b.js -> a.js" },
    { graph: [["a.js", ["b.js"]], ["b.js", ["c.js"]], ["c.js", ["b.js"]]], cycle: "b.js -> c.js -> b.js" },
    { graph: [["a.js", ["a.js"]]], cycle: "a.js -> a.js" },
    { graph: [["a.js", ["b.js", "c.js"]], ["b.js", ["c.js"]], ["c.js", []]], cycle: null },
  ];
  for (const { graph, cycle } of cases) assert.strictEqual(firstCycle(new Map(graph)), cycle);
});

test("the studio's modules import one another in no cycle", () => {
  const graph = moduleGraph(studio);
  assert.ok(graph.has("studio.js"), `no studio page in ${studio}`);
  for (const [name, imported] of graph)
    for (const target of imported)
      assert.ok(graph.has(target), `${name} imports ${target}, which is not in ${studio}`);
  assert.strictEqual(firstCycle(graph), null);
});
