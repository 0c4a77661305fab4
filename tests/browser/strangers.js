// Local strangers against the studio's door, for its browser tests and benchmarks: programs of
// the same machine that hold connections to the studio's port without its token or address.
"use strict";

const net = require("node:net");

// Local strangers, each on a connection of its own: half say nothing, half fetch the page's
// stylesheet by its old address every 4 s as a browser would keep it, connecting again when the
// studio closes their connection. Resolves, once each has connected, with a function that ends
// them all.
function strangers(port, count) {
  const sockets = new Set();
  let ended = false;
  let connected = 0;
  let allConnected;
  const connecting = new Promise((resolve) => { allConnected = resolve; });
  const fetch = `GET /studio/studio.css HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`;
  function connect(fetching) {
    if (ended) return;
    const socket = net.connect(port, "127.0.0.1");
    sockets.add(socket);
    let every;
    socket.on("connect", () => {
      if (++connected === count) allConnected();
      if (!fetching) return;
      socket.write(fetch);
      every = setInterval(() => socket.write(fetch), 4000);
    });
    socket.on("data", () => {});
    socket.on("error", () => {});
    socket.on("close", () => {
      clearInterval(every);
      sockets.delete(socket);
      if (fetching) setTimeout(() => connect(true), 4000);
    });
  }
  for (let i = 0; i < count; i++) connect(i % 2 === 1);
  return connecting.then(() => () => {
    ended = true;
    for (const socket of sockets) socket.destroy();
  });
}

module.exports = { strangers };
