#!/usr/bin/env node
// DX-cluster spots and the band plan on the panel, end to end: a cluster node of the test's own
// on loopback (its login prompt, a banner with BEL and ANSI, spots of both forms, junk and a
// spot whose comment is markup) feeding the real paragon-rigd, the panel in Chromium against
// paragon-sim: the spots listed and filtered, a click tuning the simulator (its log), a watcher's
// click refused, the band map's dial following the radio, the band plan's warnings.
"use strict";

const net = require("net");
const { station, login, panel, text, looked, until, test, run } = require("./harness");

// A node on loopback: the prompt, then after the call the banner and `lines`; `more(line)` sends
// another spot later. What the client sent is kept.
async function clusterNode(lines) {
  const node = { sent: "", sockets: [] };
  const server = net.createServer((socket) => {
    node.sockets.push(socket);
    socket.on("data", (d) => { node.sent += d.toString("latin1"); });
    socket.on("error", () => {});
    socket.write(Buffer.from([255, 253, 1])); // telnet: DO ECHO
    socket.write("Welcome to the \x1b[1;32mtest\x1b[0m node\x07\r\nPlease enter your call: ");
    const waitCall = setInterval(() => {
      if (!node.sent.includes("\r\n")) return;
      clearInterval(waitCall);
      socket.write("Hello W1AW, this is DXC\r\n" + lines.join("\r\n") + "\r\n");
    }, 20);
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  node.port = server.address().port;
  node.more = (line) => { for (const s of node.sockets) s.write(line + "\r\n"); };
  node.close = () => { for (const s of node.sockets) s.destroy(); server.close(); };
  return node;
}

const kLines = [
  "DX de W3OA-#:    14029.0  VU2TMP       CW 8 dB 27 WPM CQ              1658Z",
  "DX de DL1ABC:    14074.0  K1ABC        FT8 -12 dB                     1659Z",
  "   7010.0  JA1XYZ       5-Jan-2027 1655Z  up 2                    <G4XYZ>",
  "junk that is no spot",
  "DX de G4XYZ:     21200.0  PY2ABC       <img src=x onerror=alert(1)>   1700Z",
  "DX de W3OA-#:    50313.0  VU2TMP       FT8 6 m is not this radio's    1701Z",
];

let node = null;
async function withNode(options = {}) {
  node = await clusterNode(kLines);
  return Object.assign({ extra: ["--cluster", "127.0.0.1:" + node.port] }, options);
}

const rows = (page) => page.$$eval("#spots tbody tr", (trs) => trs.map((tr) => tr.dataset.call + "@" + tr.dataset.hz));

test("the node's spots are listed newest first, filtered, and as text; a new one shows at once", async (browser) => {
  const s = await station(await withNode());
  try {
    const page = await login(browser, s, "bob");
    await panel(page);
    await page.waitForFunction(() => document.querySelectorAll("#spots tbody tr").length === 4, null, { timeout: 8000 });
    const listed = await rows(page);
    if (listed.join(" ") !== "PY2ABC@21200000 JA1XYZ@7010000 K1ABC@14074000 VU2TMP@14029000")
      throw new Error("the spots listed: " + listed.join(" "));
    if (!node.sent.includes("W1AW\r\n")) throw new Error("the node was not given the call: " + JSON.stringify(node.sent));
    if (!(await text(page, "#cluster-state")).startsWith("Spots from 127.0.0.1:"))
      throw new Error("the cluster's state: " + (await text(page, "#cluster-state")));
    // The comment that is markup is its text, and nothing of it ran.
    const comment = await page.textContent("#spots tr[data-call=PY2ABC] td:nth-child(4)");
    if (comment !== "<img src=x onerror=alert(1)>" || (await page.$("#spots img")))
      throw new Error("the node's markup reached the page: " + comment);
    await page.selectOption("#spot-mode", "cw");
    // JA1XYZ: no mode named, in 40 m's CW segment.
    if ((await rows(page)).join(" ") !== "JA1XYZ@7010000 VU2TMP@14029000") throw new Error("CW: " + (await rows(page)).join(" "));
    await page.selectOption("#spot-mode", "");
    await page.selectOption("#spot-band", "20 m");
    if ((await rows(page)).join(" ") !== "K1ABC@14074000 VU2TMP@14029000") throw new Error("20 m: " + (await rows(page)).join(" "));
    await page.selectOption("#spot-band", "");
    const sent = Date.now();
    node.more("DX de K1TTT:     3525.0  ZL1ABC       CW                             1702Z");
    await page.waitForSelector("#spots tr[data-call=ZL1ABC]", { timeout: 2000 });
    console.log("# a spot line to the page: " + (Date.now() - sent) + " ms");
    if ((await rows(page))[0] !== "ZL1ABC@3525000") throw new Error("the newest is not first");
    // A watcher sees the spots; its click says control is needed, and nothing is sent.
    await page.click("#spots tr[data-call=VU2TMP]");
    if ((await text(page, "#outcome")) !== "Tuning to a spot needs control: you watch")
      throw new Error("the watcher's click: " + (await text(page, "#outcome")));
    await looked(page, "spots");
  } finally {
    node.close();
    s.stop();
  }
});

test("a click on a spot tunes the radio in the spot's mode; the band map and the warnings follow", async (browser) => {
  const s = await station(await withNode());
  try {
    const page = await login(browser, s, "alice");
    await panel(page);
    await page.waitForSelector("#spots tr[data-call=VU2TMP]", { timeout: 8000 });
    // Not yet holding control: told to take it.
    await page.click("#spots tr[data-call=VU2TMP]");
    if ((await text(page, "#outcome")) !== "Take control first to tune to a spot") throw new Error(await text(page, "#outcome"));
    await page.click("#take-control");
    await page.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control.");
    await page.click("#spots tr[data-call=VU2TMP]");
    await page.waitForFunction(() => document.querySelector("#frequency").textContent === "14.029.00" &&
      document.querySelector("#mode").textContent === "CW", null, { timeout: 8000 });
    if (!s.log().includes("frequency 14.029.00")) throw new Error("the simulator was not tuned:\n" + s.log());
    await until("the segment", async () => (await text(page, "#band-segment")) === "20 m, CW segment");
    // The band map: 20 m, its dial where the radio is, the spots on it.
    const map = () => page.evaluate(() => {
      const svg = document.querySelector("#band-map svg");
      const dial = svg.querySelector(".dial");
      return { label: svg.getAttribute("aria-label"), dial: Number(dial.getAttribute("x")), spots: svg.querySelectorAll(".spot").length };
    });
    const at = await map();
    if (!at.label.startsWith("The 20 m band, 14.000 to 14.350 MHz") || at.spots !== 2)
      throw new Error("the band map: " + JSON.stringify(at));
    // From the keyboard: Enter on a row tunes to it (FT8: USB).
    await page.focus("#spots tr[data-call=K1ABC]");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.querySelector("#frequency").textContent === "14.074.00" &&
      document.querySelector("#mode").textContent === "USB", null, { timeout: 8000 });
    const moved = await map();
    if (!(moved.dial > at.dial)) throw new Error("the dial did not move on the map: " + JSON.stringify([at, moved]));
    if ((await text(page, "#band-warning")) !== "") throw new Error("FT8 on USB warned: " + (await text(page, "#band-warning")));
    // Advice, never a lock: USB in the CW segment, and outside the band.
    await page.fill("#tune-frequency", "14.030");
    await page.click("#tune");
    await until("the CW segment's warning", async () => (await text(page, "#band-warning")) === "14.030 USB: in the CW segment", 8);
    await page.click("[data-mode=LSB]");
    await page.fill("#tune-frequency", "7.250");
    await page.click("#tune");
    await until("the band's edge warning", async () => (await text(page, "#band-warning")) ===
      "7.250 MHz LSB: outside Region 1's 40 m band (7.000 to 7.200)", 8);
    if (!(await page.evaluate(() => document.querySelector("#band-map").hidden))) throw new Error("a band map outside the bands");
    if ((await text(page, "#band-segment")) !== "The 41 m broadcast band") throw new Error("the segment: " + (await text(page, "#band-segment")));
    await looked(page, "band-warning");
  } finally {
    node.close();
    s.stop();
  }
});

test("without --cluster the page says there are no spots", async (browser, s) => {
  const page = await login(browser, s, "bob");
  await panel(page);
  await until("the cluster's state", async () => (await text(page, "#cluster-state")) ===
    "No spots: paragon-rigd runs without --cluster HOST:PORT");
});

run();
