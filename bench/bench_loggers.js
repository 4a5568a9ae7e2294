#!/usr/bin/env node
// The spots' and the loggers' figures, against the real paragon-rigd and paragon-sim: a cluster
// node of the benchmark's own, a Wavelog site over HTTPS (a CA of its own in the store that
// SSL_CERT_FILE names) and an N1MM receiver on UDP, all on loopback:
// - a spot line written by the node to its message at a watching page: median and 99th (goal:
//   median at most 50 ms);
// - 10 000 spots an hour for a minute: paragon-rigd's CPU (goal: at most 0.5 % of a core);
// - a change of the radio (its dial turned) from the dump that showed it (paragon-rigd's trace)
//   to the site's post and to N1MM's packet (goal: at most 1.1 s and 100 ms).
"use strict";

const { spawn, spawnSync } = require("child_process");
const dgram = require("dgram");
const fs = require("fs");
const https = require("https");
const net = require("net");
const os = require("os");
const path = require("path");
const { serving, freePort, sleep, spread, cpuSeconds, dumpTimes, watcher, loginCookie } = require("./web_clients");

const bin = process.env.PARAGON_BIN_DIR || path.join(__dirname, "../build/bin");

function certificates(dir) {
  const run = (args) => spawnSync("openssl", args, { cwd: dir, stdio: "ignore" }).status === 0;
  fs.writeFileSync(path.join(dir, "ext"), "subjectAltName=DNS:localhost");
  const made = run(["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "1", "-subj", "/CN=Bench-CA"]) &&
    run(["req", "-newkey", "rsa:2048", "-nodes", "-keyout", "key.pem", "-out", "req.csr", "-subj", "/CN=localhost"]) &&
    run(["x509", "-req", "-in", "req.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out", "cert.pem", "-days", "1", "-extfile", "ext"]);
  if (!made) throw new Error("openssl could not make the certificates");
}

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "paragon-bench-loggers-"));
  certificates(dir);
  // The site: each post's time and frequency.
  const posts = [];
  const site = https.createServer({ key: fs.readFileSync(path.join(dir, "key.pem")), cert: fs.readFileSync(path.join(dir, "cert.pem")) },
    (q, r) => {
      let body = "";
      q.on("data", (d) => { body += d; });
      q.on("end", () => {
        try { posts.push({ at: Date.now(), hz: JSON.parse(body).frequency }); } catch (e) { /* no JSON */ }
        r.setHeader("content-type", "application/json");
        r.end('{"status":"success"}');
      });
    });
  await new Promise((r) => site.listen(0, "127.0.0.1", r));
  // N1MM's receiver: each packet's time and Freq.
  const packets = [];
  const udp = dgram.createSocket("udp4");
  udp.on("message", (m) => { const f = /<Freq>(\d+)<\/Freq>/.exec(m.toString()); if (f) packets.push({ at: Date.now(), hz: Number(f[1]) * 10 }); });
  await new Promise((r) => udp.bind(0, "127.0.0.1", r));
  // The node: its prompt, then whatever the benchmark writes.
  const sockets = [];
  const node = net.createServer((s) => { sockets.push(s); s.on("error", () => {}); s.write("login: "); });
  await new Promise((r) => node.listen(0, "127.0.0.1", r));
  const spot = (call, khz) => { for (const s of sockets) s.write(`DX de K1TTT:    ${khz.toFixed(1)}  ${call}   CW 599       1200Z\r\n`); };

  fs.writeFileSync(path.join(dir, "PARAGON.USR"), '"W1AW      ",".05","8.1 ",0\r\n');
  fs.writeFileSync(path.join(dir, "wavelog.key"), "BENCH-KEY\n", { mode: 0o600 });
  const env = Object.assign({}, process.env, {
    PARAGON_USERS: path.join(dir, "users"), PARAGON_PORT: path.join(dir, "radio-link"), PARAGON_POLL: "0.5",
    PARAGON_TRACE: path.join(dir, "trace"), PARAGON_WAVELOG_KEY_FILE: path.join(dir, "wavelog.key"),
    SSL_CERT_FILE: path.join(dir, "ca.pem"),
  });
  spawnSync(path.join(bin, "paragon-rigd"), ["--add-user", "alice", "--role", "control"], { env, input: "bench-password\n" });
  const sim = spawn(path.join(bin, "paragon-sim"), ["--link", env.PARAGON_PORT, "--control", path.join(dir, "radio-control")], { stdio: "ignore" });
  while (!fs.existsSync(env.PARAGON_PORT)) await sleep(20);
  const web = await freePort();
  const rigd = spawn(path.join(bin, "paragon-rigd"), ["--listen", String(await freePort()), "--web", String(web),
    "--cluster", "127.0.0.1:" + node.address().port, "--wavelog", "https://localhost:" + site.address().port + "/",
    "--n1mm", "127.0.0.1:" + udp.address().port], { env, cwd: dir, stdio: ["ignore", "ignore", "pipe"] });
  await serving(rigd);
  try {
    while (sockets.length === 0) await sleep(20);
    await sleep(500);
    // Spot lines to a watching page.
    const arrivals = new Map();
    const w = await watcher(web, await loginCookie(web, "alice", "bench-password"), false, true, (text, ms) => {
      const m = /"type":"spot".*"call":"([A-Z0-9]+)"/.exec(text) || /"call":"([A-Z0-9]+)".*"type":"spot"/.exec(text);
      if (m && !arrivals.has(m[1])) arrivals.set(m[1], ms);
    });
    const written = new Map(), toPage = [];
    for (let i = 0; i < 100; ++i) {
      const call = "K" + i + "ABC";
      written.set(call, Date.now());
      spot(call, 14000 + i);
      await sleep(50 + Math.random() * 50);
    }
    await sleep(500);
    for (const [call, at] of written) if (arrivals.has(call)) toPage.push(arrivals.get(call) - at);
    const sp = spread(toPage);
    console.log(`spots: a node's line to a watching page: median ${sp.median} ms, 99th ${sp.p99} ms (${toPage.length} of 100) (goal: median at most 50 ms)`);
    // The page alone first: while it watches, the status is asked for a tenth of a second after
    // each read, which costs what the spots are measured against.
    const idle0 = cpuSeconds(rigd.pid), i0 = Date.now();
    await sleep(30000);
    const idle = (100 * (cpuSeconds(rigd.pid) - idle0)) / ((Date.now() - i0) / 1000);
    // 10 000 an hour is one every 0.36 s.
    const cpu0 = cpuSeconds(rigd.pid), t0 = Date.now();
    for (let i = 0; Date.now() - t0 < 60000; ++i) {
      spot("F" + (i % 1000) + "XY", 7000 + (i % 100));
      await sleep(360);
    }
    const cpu = (100 * (cpuSeconds(rigd.pid) - cpu0)) / ((Date.now() - t0) / 1000);
    console.log(`spots: 10 000 an hour for a minute, a page watching: paragon-rigd ${cpu.toFixed(2)} % of a core, ${(cpu - idle).toFixed(2)} above the ${idle.toFixed(2)} % of the page watching alone (goal: at most 0.5 %)`);
    w.socket.destroy();
    // The dial turned: the dump that showed it, to the post and to the packet.
    const toPost = [], toPacket = [];
    for (let i = 1; i <= 15; ++i) {
      const before = Date.now();
      fs.writeFileSync(path.join(dir, "radio-control"), "dial +1000\n");
      const hz = 14250000 + i * 1000;
      const seen = () => posts.find((p) => p.hz === hz && p.at >= before) && packets.find((p) => p.hz === hz && p.at >= before);
      for (let t = 0; t < 60 && !seen(); ++t) await sleep(50);
      const dump = dumpTimes(env.PARAGON_TRACE).filter((t) => t >= before).shift();
      const post = posts.find((p) => p.hz === hz && p.at >= before), packet = packets.find((p) => p.hz === hz && p.at >= before);
      if (dump !== undefined && post) toPost.push(post.at - dump);
      if (dump !== undefined && packet) toPacket.push(packet.at - dump);
      await sleep(1200);
    }
    const po = spread(toPost), pa = spread(toPacket);
    console.log(`loggers: a change to the site's post: median ${po.median} ms, worst ${Math.max(...toPost)} ms (${toPost.length} of 15) (goal: at most 1100 ms)`);
    console.log(`loggers: a change to N1MM's packet: median ${pa.median} ms, worst ${Math.max(...toPacket)} ms (${toPacket.length} of 15) (goal: at most 100 ms)`);
  } finally {
    rigd.kill("SIGTERM");
    sim.kill("SIGTERM");
    for (const s of sockets) s.destroy();
    node.close();
    site.close();
    udp.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
