#!/usr/bin/env node
// The browser station's figures, against the real paragon-rigd and paragon-sim in Debian's
// chromium: from a dump read (paragon-rigd's trace) to the page's #frequency changed, median and
// 99th (goal: median at most 50 ms); from the simulator's dial turned to the page's change (goal:
// median at most 0.6 s) and the CPU while one page watches (goal at most 1 % of a core), the
// station asking for the status a tenth of a second after each read; 50 watching pages (WebSocket clients) for 30 s: the CPU of
// paragon-rigd (goal at most 1 % of a core) and its RSS (goal at most 16 MB); a frequency typed
// in the page to its answer, against its pauses x 1.05 + one exchange. The memories page: an
// update of 62 records of which 3 differ in the radio (paragon-sim at 1200 baud), started from
// the page, against the same update by the engine alone (goal: at most 1.02 of it); the grid of
// 62 rows drawn from the click on its file (goal: at most 100 ms). Under attack: a real user's
// GET /login and a panel push (a dump read to a watcher's state message) while 160 slow
// connections are held (goal: medians within 2 of idle); a push while 8 logins are checked at
// a time (goal: within 1.5 of idle); paragon-rigd's RSS after 1000 pages opened and closed, every
// way, against after 10 (goal: within 1.1).
"use strict";

const { chromium } = require("../tests/browser/node_modules/playwright-core");
const { spawn, spawnSync } = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");

const bin = process.env.PARAGON_BIN_DIR || path.join(__dirname, "../build/bin");
const fastDelay = 0.05;
const { serving, panelPage, freePort, sleep, mean, spread, cpuSeconds, rssKb, dumpTimes, watcher, loginCookie, pushLatencies } = require("./web_clients");

// Milliseconds from the request to the whole answer of a GET /login on a new connection.
function timedLoginPage(port) {
  return new Promise((resolve) => {
    const t = process.hrtime.bigint();
    const socket = net.connect(port, "127.0.0.1", () => socket.write(
      `GET /login HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nConnection: close\r\n\r\n`));
    let got = "";
    socket.on("data", (d) => { got += d; });
    socket.on("close", () => resolve(got.startsWith("HTTP/1.1 200") ? Number(process.hrtime.bigint() - t) / 1e6 : NaN));
    socket.on("error", () => resolve(NaN));
  });
}

// 160 connections that never finish a request, opened again as the station closes them.
function slowConnections(port, count) {
  const sockets = new Set();
  let stopped = false;
  const open = () => {
    if (stopped) return;
    const s = net.connect(port, "127.0.0.1", () => s.write("GET /login HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
    sockets.add(s);
    s.on("error", () => {});
    s.on("close", () => { sockets.delete(s); setTimeout(open, 50); });
  };
  for (let i = 0; i < count; ++i) open();
  return () => { stopped = true; for (const s of sockets) s.destroy(); };
}

async function attackFigures(web, trace, rigd) {
  const cookie = await loginCookie(web, "w1", "bench-password");
  const loginPages = async (n) => { const v = []; for (let i = 0; i < n; ++i) v.push(await timedLoginPage(web)); return v.filter((x) => !isNaN(x)); };
  const idleGet = spread(await loginPages(50)), idlePush = mean(await pushLatencies(web, cookie, trace, 10000));
  const stop = slowConnections(web, 160);
  await sleep(1000);
  const slowGet = await loginPages(50), slowPush = await pushLatencies(web, cookie, trace, 10000);
  stop();
  const sg = spread(slowGet), sp = mean(slowPush);
  console.log(`browser station: GET /login idle median ${idleGet.median.toFixed(2)} ms; with 160 slow connections held ${sg.median.toFixed(2)} ms (${slowGet.length} of 50 answered), ratio ${(sg.median / idleGet.median).toFixed(2)} (goal: at most 2)`);
  console.log(`browser station: a panel push (dump read to a watcher's message) idle mean ${idlePush.toFixed(2)} ms; with 160 slow connections held ${sp.toFixed(2)} ms (${slowPush.length}), ratio ${(sp / idlePush).toFixed(2)} (goal: at most 2)`);
  // Eight logins checked at a time, over and over, while a watcher is pushed the panel.
  let flooding = true, logins = 0, checked = 0;
  const flood = async () => {
    while (flooding) { if (await loginCookie(web, "alice", "bench-password")) checked += 1; logins += 1; }
  };
  const floods = Array.from({ length: 8 }, flood);
  const floodPush = await pushLatencies(web, cookie, trace, 10000);
  flooding = false;
  await Promise.all(floods);
  const fp = mean(floodPush);
  console.log(`browser station: a panel push during 8 logins at a time (${logins} asked, ${checked} checked and let in, the rest told to come again) mean ${fp.toFixed(2)} ms, ratio ${(fp / idlePush).toFixed(2)} to idle (goal: at most 1.5)`);
  // Pages opened and closed: closed by the page, the close sent and the tab gone at once, the
  // tab gone without a word.
  const cycle = async (n) => {
    for (let i = 0; i < n; ++i) {
      let w;
      while (!w) w = await watcher(web, cookie).catch(() => sleep(50));  // 429: pages still closing
      if (i % 3 === 0) { w.close(); await new Promise((r) => w.socket.on("close", r)); }
      else if (i % 3 === 1) { w.close(); w.socket.destroy(); }
      else w.socket.destroy();
    }
  };
  await cycle(10);
  await sleep(7000);
  const after10 = rssKb(rigd.pid);
  await cycle(1000);
  await sleep(7000);
  const after1000 = rssKb(rigd.pid);
  console.log(`browser station: RSS after 10 pages opened and closed ${after10} kB, after 1000 more ${after1000} kB, ratio ${(after1000 / after10).toFixed(3)} (goal: at most 1.1)`);
}

// 62 records as the transfer benchmarks' radio holds them, and that radio with three tags
// changed at the radio.
function sixtyTwo() {
  const records = [], radio = [];
  for (let ch = 0; ch < 62; ++ch) {
    const c = String(ch).padStart(2, "0"), mhz = String(1 + ch % 29).padStart(2, "0");
    const khz = String((ch * 37) % 1000).padStart(3, "0"), tag = "CH " + c + "  ";
    const b = Buffer.alloc(24);
    b.writeInt16LE(ch + 1, 0);
    b.write(c + mhz + khz + "0" + "USB " + "2.4" + tag, 2, "latin1");
    records.push(b);
    radio.push(`${c} ${mhz}.${khz}.00 USB  2.4 free "${ch % 20 === 10 ? "OFF " + c + " " : tag}"`);
  }
  return { pmf: Buffer.concat(records), radio: radio.join("\n") + "\n" };
}

async function startSim(dir, link) {
  const sim = spawn(path.join(bin, "paragon-sim"), ["--link", link, "--line-rate", "1200", "--memories", path.join(dir, "radio.txt")], { stdio: "ignore" });
  while (!fs.existsSync(link)) await sleep(20);
  return sim;
}

async function memoriesFigures(browser) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "paragon-bench-memories-"));
  const { pmf, radio } = sixtyTwo();
  fs.writeFileSync(path.join(dir, "PARAGON.USR"), `"W1AW      ","${fastDelay}","8.1 ",0\r\n`);
  fs.writeFileSync(path.join(dir, "SIXTY.PMF"), pmf);
  const link = path.join(dir, "link");
  // The engine alone, on a radio with its three channels off.
  fs.writeFileSync(path.join(dir, "radio.txt"), radio);
  let sim = await startSim(dir, link);
  const alone = spawnSync(path.join(bin, "bench_update_alone"), [dir, "SIXTY.PMF"], { encoding: "utf8" });
  sim.kill("SIGTERM");
  await new Promise((r) => sim.on("exit", r));
  const [aloneSeconds, aloneSent] = alone.stdout.trim().split(" ").map(Number);
  // The same from the page.
  fs.writeFileSync(path.join(dir, "radio.txt"), radio);
  sim = await startSim(dir, link);
  const env = Object.assign({}, process.env, { PARAGON_USERS: path.join(dir, "users"), PARAGON_PORT: link, PARAGON_POLL: "0.5" });
  spawnSync(path.join(bin, "paragon-rigd"), ["--add-user", "alice", "--role", "control"], { env, input: "bench-password\n" });
  const web = await freePort();
  const rigd = spawn(path.join(bin, "paragon-rigd"), ["--listen", String(await freePort()), "--web", String(web)], { env, cwd: dir, stdio: ["ignore", "ignore", "pipe"] });
  let said = "";
  rigd.stderr.on("data", (d) => { said += d; });
  try {
    while (!/serving the radio.*\n/.test(said)) await sleep(20);
    const page = await (await browser.newContext()).newPage();
    await page.goto(`http://127.0.0.1:${web}/`);
    await page.fill("#user", "alice");
    await page.fill("#password", "bench-password");
    await page.click("button[type=submit]");
    await page.waitForSelector("#frequency");
    await page.goto(`http://127.0.0.1:${web}/memories`);
    const draws = [];
    for (let i = 0; i < 20; ++i) {
      await page.waitForSelector('[data-file="SIXTY.PMF"]');
      const ms = await page.evaluate(() => new Promise((resolve) => {
        const body = document.querySelector("#memories tbody");
        body.replaceChildren();
        const start = performance.now();
        new MutationObserver((_, o) => {
          if (body.querySelectorAll("tr").length === 62) { o.disconnect(); requestAnimationFrame(() => resolve(performance.now() - start)); }
        }).observe(body, { childList: true });
        document.querySelector('[data-file="SIXTY.PMF"]').click();
      }));
      draws.push(ms);
    }
    const d = spread(draws);
    console.log(`memories page: the grid of 62 rows drawn from the click on its file: median ${d.median.toFixed(1)} ms, worst ${Math.max(...draws).toFixed(1)} ms (20) (goal: at most 100 ms)`);
    await page.click("#take-control");
    await page.waitForFunction(() => document.querySelector("#control-state").textContent === "You hold control of the radio.");
    page.on("dialog", (dialog) => dialog.accept());
    const t = Date.now();
    await page.click("#update");
    await page.waitForFunction(() => document.querySelector("#job-progress").textContent === "" &&
      document.querySelector("#job-report").textContent !== "", null, { timeout: 300000 });
    const pageSeconds = (Date.now() - t) / 1000;
    const words = await page.textContent("#job-report");
    console.log(`memories page: an update of 62 records, 3 differing, from the page: ${pageSeconds.toFixed(2)} s; by the engine alone: ${aloneSeconds.toFixed(2)} s (${aloneSent} sent); ratio ${(pageSeconds / aloneSeconds).toFixed(4)} (goal: at most 1.02)`);
    console.log(`  the page said: ${words}`);
  } finally {
    rigd.kill("SIGTERM");
    sim.kill("SIGTERM");
  }
}

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "paragon-bench-web-"));
  const env = Object.assign({}, process.env, {
    PARAGON_USERS: path.join(dir, "users"), PARAGON_PORT: path.join(dir, "radio-link"),
    PARAGON_POLL: "0.5", PARAGON_TRACE: path.join(dir, "trace"),
  });
  fs.writeFileSync(path.join(dir, "PARAGON.USR"), `"W1AW      ","${fastDelay}","8.1 ",0\r\n`);
  spawnSync(path.join(bin, "paragon-rigd"), ["--add-user", "alice", "--role", "control"], { env, input: "bench-password\n" });
  // The watchers' own accounts: a user opens eight pages at most.
  for (let i = 1; i <= 7; ++i)
    spawnSync(path.join(bin, "paragon-rigd"), ["--add-user", "w" + i], { env, input: "bench-password\n" });
  const sim = spawn(path.join(bin, "paragon-sim"), ["--link", env.PARAGON_PORT, "--control", path.join(dir, "radio-control")], { stdio: "ignore" });
  while (!fs.existsSync(env.PARAGON_PORT)) await sleep(20);
  const port = await freePort(), web = await freePort();
  const rigd = spawn(path.join(bin, "paragon-rigd"), ["--listen", String(port), "--web", String(web)], { env, cwd: dir, stdio: ["ignore", "ignore", "pipe"] });
  await serving(rigd);
  const browser = await chromium.launch({ executablePath: process.env.PARAGON_CHROMIUM || "/usr/bin/chromium", args: ["--no-sandbox"] });
  try {
    await memoriesFigures(browser);
    const page = await panelPage(browser, web, "alice", "bench-password");
    await page.evaluate(() => {
      window.changes = [];
      new MutationObserver(() => window.changes.push(performance.timeOrigin + performance.now()))
        .observe(document.querySelector("#frequency"), { childList: true, characterData: true, subtree: true });
    });
    // The dial turned by hand: the first dump after it shows it; the page changes after that.
    const latencies = [], dialToPage = [];
    for (let i = 0; i < 40; ++i) {
      const before = await page.evaluate(() => window.changes.length);
      const turned = Date.now();
      fs.writeFileSync(path.join(dir, "radio-control"), "dial +10\n");
      await page.waitForFunction((n) => window.changes.length > n, before, { timeout: 5000 });
      // Seen here: this program's clock on both ends (the page's own is not the same clock).
      dialToPage.push((Date.now() - turned) / 1000);
      const shown = await page.evaluate((n) => window.changes[n], before);
      // The dump that showed it: the last one read before the page changed.
      const dump = dumpTimes(env.PARAGON_TRACE).filter((t) => t >= turned - 1 && t <= shown).pop();
      if (dump !== undefined) latencies.push(shown - dump);
      await sleep(100 + Math.random() * 400);
    }
    const l = spread(latencies);
    console.log(`browser station: dump read to #frequency changed: median ${l.median.toFixed(1)} ms, 99th ${l.p99.toFixed(1)} ms (${latencies.length}) (goal: median at most 50 ms)`);
    const d = spread(dialToPage);
    console.log(`browser station: the simulator's dial turned to #frequency changed, a page watching: median ${d.median.toFixed(3)} s, 99th ${d.p99.toFixed(3)} s (40) (goal: median at most 0.6 s)`);
    const watchedCpu0 = cpuSeconds(rigd.pid), watchedT0 = Date.now();
    await sleep(20000);
    const watchedCpu = cpuSeconds(rigd.pid) - watchedCpu0, watchedWall = (Date.now() - watchedT0) / 1000;
    console.log(`browser station: one page watching (a status request 0.1 s after each read), ${watchedWall.toFixed(1)} s: paragon-rigd ${(100 * watchedCpu / watchedWall).toFixed(2)} % of a core (goal at most 1 %)`);

    await page.click("#take-control");
    await page.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control.");
    // "07W074", the empty line and "@": eight fast delays, then one status exchange at 1200 baud.
    const bound = 8 * fastDelay * 1.05 + (31 * 10) / 1200;
    const tunes = [];
    for (let i = 0; i < 20; ++i) {
      const mhz = i % 2 ? "7.074" : "7.075";
      await page.fill("#tune-frequency", mhz);
      const t = Date.now();
      await page.click("#tune");
      await page.waitForFunction(() => document.querySelector("#outcome").textContent.startsWith("Done"), null, { timeout: 10000 });
      tunes.push((Date.now() - t) / 1000);
      await page.evaluate(() => { document.querySelector("#outcome").textContent = ""; });
    }
    const tn = spread(tunes);
    console.log(`browser station: a frequency typed to its answer: median ${tn.median.toFixed(3)} s, worst ${Math.max(...tunes).toFixed(3)} s against ${bound.toFixed(3)} s (pauses x 1.05 + one exchange) (20)`);

    const cookies = [];
    for (let i = 1; i <= 7; ++i) cookies.push(await loginCookie(web, "w" + i, "bench-password"));
    const watchers = [];
    for (let i = 0; i < 50; ++i) watchers.push(await watcher(web, cookies[i % 7]));
    await sleep(2000);
    const cpu0 = cpuSeconds(rigd.pid), t0 = Date.now();
    await sleep(30000);
    const cpu = cpuSeconds(rigd.pid) - cpu0, wall = (Date.now() - t0) / 1000;
    const got = watchers.reduce((n, w) => n + w.count(), 0);
    console.log(`browser station: 50 watching pages, ${wall.toFixed(1)} s: paragon-rigd ${cpu.toFixed(2)} s CPU = ${(100 * cpu / wall).toFixed(2)} % of a core (goal at most 1 %), RSS ${rssKb(rigd.pid)} kB (goal at most 16384), ${got} messages delivered`);
    for (const w of watchers) w.socket.destroy();
    await sleep(500);
    await attackFigures(web, env.PARAGON_TRACE, rigd);
  } finally {
    await browser.close();
    rigd.kill("SIGTERM");
    sim.kill("SIGTERM");
  }
})().catch((e) => { console.error(e); process.exit(1); });
