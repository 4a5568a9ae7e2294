// The browser tests' harness: a folder with the real paragon-sim and paragon-rigd serving the
// station, logins in Debian's chromium driven by playwright-core, and the cases run one by one,
// each with a station of its own. Each case prints "ok" or "not ok" with the reason; the exit
// status is the number of cases that failed.
"use strict";

const { chromium } = require("playwright-core");
const { spawn, spawnSync } = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");

const bin = process.env.PARAGON_BIN_DIR || path.join(__dirname, "../../build/bin");
const output = process.env.PARAGON_BROWSER_OUTPUT || process.cwd();
const chromiumPath = process.env.PARAGON_CHROMIUM || "/usr/bin/chromium";
const children = [];

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, "127.0.0.1", () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, condition, seconds = 5) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await condition()) return;
    if (Date.now() > end) throw new Error("timed out waiting for " + what);
    await sleep(50);
  }
}

// The tests' sound card (an ALSA plugin built beside the programs), named "radio" in an ALSA
// configuration of the folder's own: it gives what the simulator writes to the folder's FIFO.
function soundCard(dir, env) {
  const fifo = path.join(dir, "radio-audio");
  const made = spawnSync("mkfifo", [fifo]);
  if (made.status !== 0) throw new Error("mkfifo failed: " + made.stderr);
  const conf = path.join(dir, "asound.conf");
  fs.writeFileSync(conf, 'pcm_type.paragon_fifo { lib "' + path.join(bin, "libasound_module_pcm_paragon_fifo.so") +
    '" }\npcm.radio { type paragon_fifo path "' + fifo + '" }\n');
  env.ALSA_CONFIG_PATH = conf;
  return fifo;
}

// A folder with the simulator and paragon-rigd serving the station, and its users.
// `radio`: the simulator's memories, as lines of its --memories file. `audio`: the simulator's
// receive audio through the tests' sound card, its carriers (MHz) and the device paragon-rigd
// is given ("radio" unless named).
async function station({ web = null, extra = [], users = true, radio = null, audio = null } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "paragon-web-"));
  const env = Object.assign({}, process.env, {
    PARAGON_USERS: path.join(dir, "users"),
    PARAGON_PORT: path.join(dir, "radio-link"),
    PARAGON_POLL: "1",
  });
  fs.writeFileSync(path.join(dir, "PARAGON.USR"), '"W1AW      ",".02","8.1 ",0\r\n');
  if (users)
    for (const [name, role] of [["alice", "control"], ["carol", "control"], ["bob", "watch"]]) {
      const r = spawnSync(path.join(bin, "paragon-rigd"), ["--add-user", name, "--role", role], {
        env, input: name + "-password\n", encoding: "utf8",
      });
      if (r.status !== 0) throw new Error("--add-user failed: " + r.stderr);
    }
  const simArgs = []; // the simulator's options beside its line
  if (radio) {
    fs.writeFileSync(path.join(dir, "radio-memories.txt"), radio.join("\n") + "\n");
    simArgs.push("--memories", path.join(dir, "radio-memories.txt"));
  }
  if (audio) {
    simArgs.push("--audio", soundCard(dir, env), ...(audio.carriers || []).flatMap((c) => ["--carrier", c]));
    extra = [...extra, "--audio", audio.device || "radio"];
  }
  const sim = spawn(path.join(bin, "paragon-sim"),
    ["--link", env.PARAGON_PORT, "--control", path.join(dir, "radio-control"), "--log", path.join(dir, "sim.log"), ...simArgs],
    { stdio: ["ignore", "pipe", "pipe"] });
  children.push(sim);
  await until("the simulator's link", () => fs.existsSync(env.PARAGON_PORT));
  const port = await freePort();
  const listen = web || String(await freePort());
  const rigd = spawn(path.join(bin, "paragon-rigd"), ["--listen", String(port), "--web", listen, ...extra],
    { env, cwd: dir, stdio: ["ignore", "ignore", "pipe"] });
  children.push(rigd);
  let errors = "";
  rigd.stderr.on("data", (d) => { errors += d; });
  const exited = new Promise((r) => rigd.on("exit", (code) => r(code)));
  await until("paragon-rigd to serve", () => /serving the radio.*\n/.test(errors) || rigd.exitCode !== null, 8);
  const webPort = listen.includes(":") ? listen.split(":").pop() : listen;
  return {
    dir, rigd, exited, errors: () => errors,
    url: (errors.includes("https://") ? "https" : "http") + "://127.0.0.1:" + webPort,
    control: (line) => fs.writeFileSync(path.join(dir, "radio-control"), line + "\n"),
    log: () => fs.readFileSync(path.join(dir, "sim.log"), "utf8"),
    stop: () => { rigd.kill("SIGTERM"); sim.kill("SIGTERM"); },
  };
}

async function login(browser, s, user, password = user + "-password", viewport = { width: 1280, height: 800 }) {
  const context = await browser.newContext({ viewport, ignoreHTTPSErrors: true });
  const page = await context.newPage();
  await page.goto(s.url + "/");
  await page.fill("#user", user);
  await page.fill("#password", password);
  await page.click("button[type=submit]");
  return page;
}

async function panel(page) {
  await page.waitForSelector("#frequency");
  try {
    await page.waitForFunction(() => /\d\d\.\d\d\d\.\d\d/.test(document.querySelector("#frequency").textContent),
      null, { timeout: 10000 });
  } catch (e) {
    throw new Error("the panel shows no frequency; it says: " + (await page.textContent("#radio-state")));
  }
}

const text = (page, selector) => page.textContent(selector);

async function cookieOf(page) {
  const cookies = await page.context().cookies();
  const c = cookies.find((k) => k.name === "paragon_session");
  return c ? "paragon_session=" + c.value : "";
}

const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

// The page in both schemes at 1280 and 360 px: axe-core finds no violation of WCAG 2.1 A and AA
// (each named with its elements), and a screenshot of each is kept as NAME-WIDTH-SCHEME.png.
// The page is left as it was found, at 1280 px in the light scheme.
async function looked(page, name) {
  const found = [];
  for (const scheme of ["light", "dark"]) {
    for (const width of [1280, 360]) {
      await page.emulateMedia({ colorScheme: scheme });
      await page.setViewportSize({ width, height: width === 360 ? 740 : 800 });
      // The page follows the browser's scheme a moment later, unless one was chosen in it.
      await page.waitForFunction((want) => document.documentElement.dataset.scheme === want ||
        localStorage.getItem("paragon.scheme") !== null, scheme, { timeout: 3000 });
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      // Through the browser's own evaluation: the station's content policy admits no injected script.
      if (!(await page.evaluate(() => typeof window.axe !== "undefined"))) await page.evaluate(axeSource + "\n;0");
      const result = await page.evaluate(() => window.axe.run(document, {
        runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] },
      }));
      for (const v of result.violations)
        found.push(width + " px " + scheme + ": " + v.id + " (" + v.help + "): " +
          v.nodes.map((n) => n.target.join(" ") + (n.failureSummary ? " [" + n.failureSummary.replace(/\s+/g, " ") + "]" : "")).join("; "));
      await page.screenshot({ path: path.join(output, name + "-" + width + "-" + scheme + ".png"), fullPage: true });
    }
  }
  await page.emulateMedia({ colorScheme: "light" });
  await page.setViewportSize({ width: 1280, height: 800 });
  if (found.length) throw new Error("axe-core found:\n  " + found.join("\n  "));
}

// Tab until the element `selector` names has the focus, as a person at the keyboard would.
async function tabTo(page, selector, most = 60) {
  for (let i = 0; i < most; ++i) {
    if (await page.evaluate((q) => document.activeElement && document.activeElement.matches(q), selector)) return;
    await page.keyboard.press("Tab");
  }
  throw new Error("Tab never reached " + selector);
}
const focused = (page, selector) => page.evaluate((q) => document.activeElement.matches(q), selector);
const cases = [];
// A case; `options` are its station's (see station()).
const test = (name, body, options = {}) => cases.push({ name, body, options });

// A PMF file of records as the programs write them: the number, then channel, MHz, kHz, mode,
// filter and tag, 24 bytes each.
function pmf(records) {
  return Buffer.concat(records.map((r, i) => {
    const b = Buffer.alloc(24);
    b.writeInt16LE(i + 1, 0);
    b.write(r.join(""), 2, "latin1");
    return b;
  }));
}

// Each case that takes a station (two parameters) gets a fresh one of its own.
async function run() {
  let failed = 0;
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ["--no-sandbox"] });
  for (const c of cases) {
    let s = null;
    try {
      if (c.body.length >= 2) s = await station(c.options);
      await c.body(browser, s);
      console.log("ok - " + c.name);
    } catch (e) {
      failed += 1;
      console.log("not ok - " + c.name + "\n  " + String(e.stack || e).split("\n").join("\n  ") +
        (s ? "\n  paragon-rigd said:\n  " + s.errors().split("\n").join("\n  ") : ""));
    } finally {
      if (s) s.stop();
    }
  }
  await browser.close();
  for (const child of children) if (child.exitCode === null) child.kill("SIGTERM");
  console.log(failed === 0 ? "all " + cases.length + " browser cases passed" : failed + " of " + cases.length + " failed");
  process.exit(failed);
}

module.exports = {
  bin, output, children, freePort, sleep, until, station, login, panel, text, cookieOf, pmf, looked, tabTo, focused, test, run,
};
