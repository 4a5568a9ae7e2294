// What the browser station's benchmarks share: free ports, figures of a list, a process's CPU
// and memory, paragon-rigd's trace, and pages without a browser (a WebSocket of our own, and a
// login's cookie).
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const net = require("net");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}

// The mean: the trace's times and the arrivals are to the millisecond, so that a median of
// sub-millisecond latencies is 0 or 1; the mean of the differences is not biased by it.
function mean(values) { return values.reduce((a, b) => a + b, 0) / values.length; }

function spread(values) {
  const v = [...values].sort((a, b) => a - b);
  return { median: v[Math.floor(v.length / 2)], p99: v[Math.floor(v.length * 0.99)] };
}

function cpuSeconds(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
  return (Number(fields[11]) + Number(fields[12])) / 100;  // utime + stime, in ticks of 1/100 s
}

function rssKb(pid) {
  const m = fs.readFileSync(`/proc/${pid}/status`, "utf8").match(/VmRSS:\s+(\d+)/);
  return m ? Number(m[1]) : -1;
}

// The times (ms since the epoch) of the dumps paragon-rigd read, from its trace.
function dumpTimes(trace) {
  return fs.readFileSync(trace, "latin1").split("\n").filter((l) => l.slice(24, 28) === "read")
    .map((l) => Date.parse(l.slice(0, 23).replace(" ", "T") + "Z"));
}

// A watching page without a browser: a WebSocket that reads every message and answers pings
// (and the close, when `answerClose`); `timed`: the arrival time of each state message is kept;
// the binary messages are counted; `onText(text, ms)` is given each text message as it comes.
function watcher(port, cookie, timed = false, answerClose = true, onText = null) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, "127.0.0.1", () => {
      socket.write(`GET /ws HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nOrigin: http://127.0.0.1:${port}\r\n` +
        `Cookie: ${cookie}\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n` +
        `Sec-WebSocket-Key: ${crypto.randomBytes(16).toString("base64")}\r\n\r\n`);
    });
    let buffer = Buffer.alloc(0), open = false, messages = 0, frames = 0, frameBytes = 0;
    const times = [];
    const masked = (opcode, payload) => {
      const mask = crypto.randomBytes(4);
      return Buffer.concat([Buffer.from([0x80 | opcode, 0x80 | payload.length]), mask,
        Buffer.from(payload.map((b, i) => b ^ mask[i % 4]))]);
    };
    socket.on("data", (d) => {
      buffer = Buffer.concat([buffer, d]);
      if (!open) {
        const end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        if (!buffer.slice(0, 12).toString().includes("101")) { socket.destroy(); return reject(new Error(buffer.toString())); }
        open = true;
        buffer = buffer.slice(end + 4);
        resolve({ socket, count: () => messages, times: () => times,
          // The binary messages (the audio's frames) and their bytes on the wire, headers too.
          frames: () => ({ count: frames, bytes: frameBytes }),
          send: (text) => socket.write(masked(0x1, Buffer.from(text))),
          close: () => socket.write(masked(0x8, Buffer.from([0x03, 0xe8]))) });
      }
      while (buffer.length >= 2) {
        let length = buffer[1] & 0x7f, at = 2;
        if (length === 126) { if (buffer.length < 4) return; length = buffer.readUInt16BE(2); at = 4; }
        if (length === 127) { if (buffer.length < 10) return; length = Number(buffer.readBigUInt64BE(2)); at = 10; }
        if (buffer.length < at + length) return;
        const opcode = buffer[0] & 0x0f, payload = buffer.slice(at, at + length);
        buffer = buffer.slice(at + length);
        if (opcode === 0x9) {  // ping: a masked pong with the same payload
          socket.write(masked(0xa, payload));
        } else if (opcode === 0x8) {
          if (answerClose) { socket.write(masked(0x8, payload)); socket.end(); }
        } else if (opcode === 0x2) {
          frames += 1;
          frameBytes += at + length;
        } else if (opcode === 0x1) {
          messages += 1;
          if (timed && payload.includes('"type":"state"')) times.push(Date.now());
          if (onText) onText(payload.toString(), Date.now());
        }
      }
    });
    socket.on("error", reject);
  });
}

// A session cookie for `user`, logged in over plain HTTP; "" when refused.
function loginCookie(port, user, password) {
  return new Promise((resolve) => {
    const body = `user=${user}&password=${password}`;
    const socket = net.connect(port, "127.0.0.1", () => socket.write(
      `POST /login HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nConnection: close\r\n` +
      `Content-Type: application/x-www-form-urlencoded\r\nContent-Length: ${body.length}\r\n\r\n${body}`));
    let got = "";
    socket.on("data", (d) => { got += d; });
    socket.on("close", () => { const m = got.match(/Set-Cookie: (paragon_session=[0-9a-f]+)/); resolve(m ? m[1] : ""); });
    socket.on("error", () => resolve(""));
  });
}

// The pushes a watcher got in `ms`, each from the dump read before it: their latencies.
async function pushLatencies(web, cookie, trace, ms) {
  const w = await watcher(web, cookie, true);
  await sleep(ms);
  w.socket.destroy();
  // The first is the last state, sent as the page opens; a push more than 100 ms after the
  // last dump read is no push of a dump.
  const dumps = dumpTimes(trace), out = [];
  for (const at of w.times().slice(1)) {
    const dump = dumps.filter((t) => t <= at).pop();
    if (dump !== undefined && at - dump < 100) out.push(at - dump);
  }
  return out;
}

// paragon-rigd once it serves: what it has said on stderr, as it goes on.
async function serving(rigd) {
  let said = "";
  rigd.stderr.on("data", (d) => { said += d; });
  while (!/serving the radio.*\n/.test(said)) await sleep(20);
  return () => said;
}

// The panel in a page of its own, logged in, once it shows the radio's frequency.
async function panelPage(browser, web, user, password) {
  const page = await (await browser.newContext()).newPage();
  await page.goto(`http://127.0.0.1:${web}/`);
  await page.fill("#user", user);
  await page.fill("#password", password);
  await page.click("button[type=submit]");
  await page.waitForFunction(() => /\d\d\.\d\d\d\.\d\d/.test(document.querySelector("#frequency").textContent));
  return page;
}

module.exports = { serving, panelPage, freePort, sleep, mean, spread, cpuSeconds, rssKb, dumpTimes, watcher, loginCookie, pushLatencies };
