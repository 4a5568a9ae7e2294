#!/usr/bin/env node
// The receive audio's figures, against paragon-sim's audio through the tests' sound card (an
// ALSA plugin beside the programs) into the real paragon-rigd, in Debian's chromium:
// - latency: from a sample's capture (the time its frame carries) to the worklet playing it out
//   of the browser's output (its output clock, mapped to this machine's), median and 99th
//   (goal: median at most 100 ms, 99th at most 150 ms);
// - drift: the audio the page holds, averaged over the ten seconds before minute 1 and before
//   the last minute (PARAGON_BENCH_AUDIO_MINUTES, default 10) (goal: within 20 ms);
// - a listener's bytes on the wire, WebSocket headers included (goal: at most 32 kbit/s);
// - 20 listening pages: paragon-rigd's CPU above idle with the audio captured and nobody
//   listening (goal: at most 3 % of a core) and its RSS (goal: at most 24 MB); a panel push (dump
//   read to a watcher's message) and a set's answer (rigctld's F) while they listen, against idle.
"use strict";

const { chromium } = require("../tests/browser/node_modules/playwright-core");
const { spawn, spawnSync } = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");
const { serving, panelPage, freePort, sleep, mean, spread, cpuSeconds, rssKb, watcher, loginCookie, pushLatencies } = require("./web_clients");

const bin = process.env.PARAGON_BIN_DIR || path.join(__dirname, "../build/bin");
const minutes = Number(process.env.PARAGON_BENCH_AUDIO_MINUTES || 10);
const fastDelay = 0.05;

// rigctld's F, `n` times: the seconds from the line sent to its RPRT.
async function setTimes(port, n) {
  const socket = net.connect(port, "127.0.0.1");
  await new Promise((r) => socket.on("connect", r));
  let got = "";
  socket.on("data", (d) => { got += d; });
  const times = [];
  for (let i = 0; i < n; ++i) {
    got = "";
    const t = process.hrtime.bigint();
    socket.write(`F ${14070000 + (i % 2) * 10}\n`);
    while (!got.includes("RPRT")) await sleep(2);
    times.push(Number(process.hrtime.bigint() - t) / 1e9);
  }
  socket.destroy();
  return times;
}

async function cpuShare(pid, ms) {
  const c0 = cpuSeconds(pid), t0 = Date.now();
  await sleep(ms);
  return (100 * (cpuSeconds(pid) - c0)) / ((Date.now() - t0) / 1000);
}

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "paragon-bench-audio-"));
  const fifo = path.join(dir, "radio-audio"), conf = path.join(dir, "asound.conf");
  spawnSync("mkfifo", [fifo]);
  fs.writeFileSync(conf, `pcm_type.paragon_fifo { lib "${path.join(bin, "libasound_module_pcm_paragon_fifo.so")}" }\n` +
    `pcm.radio { type paragon_fifo path "${fifo}" }\n`);
  const env = Object.assign({}, process.env, {
    PARAGON_USERS: path.join(dir, "users"), PARAGON_PORT: path.join(dir, "radio-link"),
    PARAGON_POLL: "0.5", PARAGON_TRACE: path.join(dir, "trace"), ALSA_CONFIG_PATH: conf,
  });
  fs.writeFileSync(path.join(dir, "PARAGON.USR"), `"W1AW      ","${fastDelay}","8.1 ",0\r\n`);
  spawnSync(path.join(bin, "paragon-rigd"), ["--add-user", "alice", "--role", "control"], { env, input: "bench-password\n" });
  // The listeners' own accounts: a user opens eight pages at most.
  for (let i = 1; i <= 3; ++i)
    spawnSync(path.join(bin, "paragon-rigd"), ["--add-user", "w" + i], { env, input: "bench-password\n" });
  const sim = spawn(path.join(bin, "paragon-sim"), ["--link", env.PARAGON_PORT, "--audio", fifo, "--carrier", "14.2507"], { stdio: "ignore" });
  while (!fs.existsSync(env.PARAGON_PORT)) await sleep(20);
  const port = await freePort(), web = await freePort();
  const rigd = spawn(path.join(bin, "paragon-rigd"), ["--listen", String(port), "--web", String(web), "--audio", "radio"],
    { env, cwd: dir, stdio: ["ignore", "ignore", "pipe"] });
  await serving(rigd);
  const browser = await chromium.launch({ executablePath: process.env.PARAGON_CHROMIUM || "/usr/bin/chromium", args: ["--no-sandbox"] });
  try {
    const page = await panelPage(browser, web, "alice", "bench-password");
    await page.click("#listen");
    await page.waitForFunction(() => window.paragonAudio.latencies.length > 0, null, { timeout: 10000 });
    const started = Date.now();
    const held = []; // [seconds since the start, ms held]
    const heldNear = (from, to) => mean(held.filter(([t]) => t >= from && t < to).map(([, h]) => h));
    while (Date.now() - started < minutes * 60000) {
      held.push([(Date.now() - started) / 1000, await page.evaluate(() => window.paragonAudio.heldMs)]);
      await sleep(100);
    }
    const latencies = await page.evaluate(() => window.paragonAudio.latencies.slice(50));
    const stats = await page.evaluate(() => window.paragonAudio.stats);
    const l = spread(latencies);
    console.log(`receive audio: capture to the browser's output, median ${l.median.toFixed(1)} ms, 99th ${l.p99.toFixed(1)} ms (${latencies.length} readings over ${minutes} min) (goal: median at most 100 ms, 99th at most 150 ms)`);
    const first = heldNear(50, 60), last = heldNear(minutes * 60 - 10, minutes * 60);
    console.log(`receive audio: held by the page after 1 min ${first.toFixed(1)} ms, after ${minutes} min ${last.toFixed(1)} ms, ${Math.abs(last - first).toFixed(1)} ms apart (goal: within 20 ms); the jitter buffer's counts ${JSON.stringify(stats)}`);
    await page.click("#listen");
    await page.close();

    // Idle: the audio captured and encoded, nobody listening, nobody watching.
    await sleep(2000);
    const idleCpu = await cpuShare(rigd.pid, 20000);
    const watchCookie = await loginCookie(web, "alice", "bench-password");
    const idlePush = mean(await pushLatencies(web, watchCookie, env.PARAGON_TRACE, 10000));
    const idleSet = spread(await setTimes(port, 20)).median;

    const listeners = [];
    for (let i = 0; i < 20; ++i) {
      const cookie = await loginCookie(web, "w" + (1 + (i % 3)), "bench-password");
      const w = await watcher(web, cookie);
      w.send(JSON.stringify({ type: "listen", on: true }));
      listeners.push(w);
    }
    await sleep(2000);
    const before = listeners[0].frames(), t0 = Date.now();
    const busyCpu = await cpuShare(rigd.pid, 20000);
    const after = listeners[0].frames();
    const kbits = (8 * (after.bytes - before.bytes)) / (Date.now() - t0);
    const rss = rssKb(rigd.pid);
    const busyPush = mean(await pushLatencies(web, watchCookie, env.PARAGON_TRACE, 10000));
    const busySet = spread(await setTimes(port, 20)).median;
    const lost = listeners.filter((w) => w.frames().count < after.count * 0.95).length;
    console.log(`receive audio: one listener's frames on the wire ${kbits.toFixed(1)} kbit/s (${after.count - before.count} frames) (goal: at most 32 kbit/s)`);
    console.log(`receive audio: 20 listening pages: paragon-rigd ${busyCpu.toFixed(2)} % of a core against ${idleCpu.toFixed(2)} % with nobody listening, ${(busyCpu - idleCpu).toFixed(2)} above (goal: at most 3), RSS ${rss} kB (goal: at most 24576); ${lost} of them behind the first by more than 5 %`);
    console.log(`receive audio: while 20 listen, a panel push ${busyPush.toFixed(2)} ms against ${idlePush.toFixed(2)} ms idle, a set's answer ${(1000 * busySet).toFixed(1)} ms against ${(1000 * idleSet).toFixed(1)} ms idle`);
    for (const w of listeners) w.socket.destroy();
  } finally {
    await browser.close();
    rigd.kill("SIGTERM");
    sim.kill("SIGTERM");
  }
})().catch((e) => { console.error(e); process.exit(1); });
