#!/usr/bin/env node
// The browser station end to end: the real paragon-rigd against the real paragon-sim, its panel
// in Debian's chromium driven by playwright-core. The screenshots of the panel at 1280 and 360 px
// wide are kept in PARAGON_BROWSER_OUTPUT (default: the current folder).
"use strict";

const { spawnSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { freePort, station, login, panel, text, cookieOf, looked, tabTo, focused, test, run } = require("./harness");

// What a page's own script could do behind its controls: a socket of its own that takes control
// and sends a set; the station's answer to the set.
function setBehindThePage(page, fields) {
  return page.evaluate((f) => new Promise((resolve) => {
    const ws = new WebSocket("ws://" + location.host + "/ws");
    ws.onopen = () => {
      ws.send(JSON.stringify({ type: "take" }));
      ws.send(JSON.stringify(Object.assign({ type: "set", id: 9 }, f)));
    };
    ws.onmessage = (e) => { const m = JSON.parse(e.data); if (m.type === "result") resolve(m); };
  }), fields);
}

// A WebSocket asked for by hand: the status of the answer to the upgrade.
function upgradeStatus(url, headers) {
  return new Promise((resolve, reject) => {
    const u = new URL(url + "/ws");
    const req = http.request({
      host: u.hostname, port: u.port, path: "/ws",
      headers: Object.assign({ Connection: "Upgrade", Upgrade: "websocket", "Sec-WebSocket-Version": "13",
        "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ==" }, headers),
    });
    req.on("upgrade", (res, socket) => { socket.destroy(); resolve(res.statusCode); });
    req.on("response", (res) => { res.resume(); resolve(res.statusCode); });
    req.on("error", reject);
    req.end();
  });
}



test("the panel follows the simulator's dial within two seconds, and a tune from the page moves it", async (browser, s) => {
  const page = await login(browser, s, "alice");
  await panel(page);
  if ((await text(page, "#frequency")) !== "14.250.00") throw new Error("the panel shows " + (await text(page, "#frequency")));
  if (!(await text(page, "#radio-state")).includes("answers")) throw new Error("no word that the radio answers");
  s.control("dial +1000");
  const turned = Date.now();
  await page.waitForFunction(() => document.querySelector("#frequency").textContent === "14.251.00", null, { timeout: 2000 });
  const took = Date.now() - turned;
  if (took > 2000) throw new Error("the dial showed after " + took + " ms");
  await page.click("#take-control");
  await page.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control.");
  await page.fill("#tune-frequency", "21.074");
  await page.click("#tune");
  await page.waitForFunction(() => document.querySelector("#frequency").textContent === "21.074.00", null, { timeout: 8000 });
  if (!s.log().includes("frequency 21.074.00")) throw new Error("the simulator was not tuned:\n" + s.log());
  // Refused with the reason outside the radio's range; nothing is keyed.
  await page.fill("#tune-frequency", "31");
  await page.click("#tune");
  await page.waitForFunction(() => document.querySelector("#outcome").textContent.startsWith("Refused"));
  const refusal = await text(page, "#outcome");
  if (refusal !== "Refused: frequencies are 0.1 to 29.999 MHz") throw new Error(refusal);
  await page.click('button[data-mode="CW"]');
  await page.waitForFunction(() => document.querySelector("#mode").textContent === "CW", null, { timeout: 8000 });
  await page.focus("#frequency");
  await page.keyboard.press("ArrowUp");
  await page.waitForFunction(() => document.querySelector("#frequency").textContent === "21.074.01", null, { timeout: 8000 });
  await looked(page, "station");
  await page.setViewportSize({ width: 360, height: 740 });
  const wide = await page.evaluate(() => document.documentElement.scrollWidth);
  if (wide > 360) throw new Error("the panel is " + wide + " px wide on a 360 px screen");
  // The phone's first screen holds the frequency, the tune field, the mode buttons and the answer.
  const below = await page.evaluate(() => ["#frequency", "#tune-frequency", "#tune", "#modes", "#outcome"]
    .map((q) => [q, document.querySelector(q).getBoundingClientRect().bottom]).filter(([, bottom]) => bottom > 740));
  if (below.length) throw new Error("below the first screen at 360x740: " + JSON.stringify(below));
});

const shows = (page, text) =>
  page.waitForFunction((t) => document.querySelector("#frequency").textContent === t, text, { timeout: 8000 });

test("by keys alone: log in, take control, tune, a mode, the arrows by the step, and the bands", async (browser, s) => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(s.url + "/");
  await page.waitForSelector("#user:focus");
  await page.keyboard.type("alice");
  await page.keyboard.press("Tab");
  await page.keyboard.type("alice-password");
  await page.keyboard.press("Enter");
  await panel(page);
  await tabTo(page, "#take-control");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control.");
  if (!(await focused(page, "#take-control"))) throw new Error("the focus left Take control once it was taken");
  await tabTo(page, "#tune-frequency");
  await page.keyboard.type("7.074");
  await page.keyboard.press("Enter");
  await shows(page, "07.074.00");
  if (!(await focused(page, "#tune-frequency"))) throw new Error("the focus left the tune field");
  await tabTo(page, '[data-mode="LSB"]');
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.querySelector("#mode").textContent === "LSB", null, { timeout: 8000 });
  if (!(await focused(page, '[data-mode="LSB"]'))) throw new Error("the focus left the mode button after its set");
  // The arrows on a button are no tuning keys.
  await page.keyboard.press("ArrowUp");
  await page.waitForTimeout(1500);
  if ((await text(page, "#frequency")) !== "07.074.00") throw new Error("an arrow on a mode button tuned the radio");
  await tabTo(page, "#tune-step");
  await page.selectOption("#tune-step", "1000");
  await tabTo(page, "#frequency");
  await page.keyboard.press("ArrowUp");
  await shows(page, "07.075.00");
  await page.keyboard.press("PageDown");
  await shows(page, "07.065.00");
  await page.hover("#frequency");
  await page.mouse.wheel(0, -120);
  await shows(page, "07.066.00");
  // The step is kept by the browser; a band goes back to where the browser was in it last.
  await page.reload();
  await panel(page);
  if ((await page.inputValue("#tune-step")) !== "1000") throw new Error("the step was not kept");
  await page.click("#take-control");
  await page.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control.");
  await page.click('[data-band="amateur:20"]');
  await shows(page, "14.250.00");
  await page.waitForFunction(() => document.querySelector("#mode").textContent === "USB", null, { timeout: 8000 });
  await page.click('[data-band="amateur:40"]');
  await shows(page, "07.066.00");
  await page.waitForFunction(() => document.querySelector("#mode").textContent === "LSB", null, { timeout: 8000 });
  await page.click('[data-band="amateur:15"]');
  await shows(page, "21.000.00");
  await context.close();
});

test("the scheme the browser prefers, or the one chosen and kept; the login page legible in both", async (browser, s) => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, colorScheme: "dark" });
  const page = await context.newPage();
  await page.goto(s.url + "/");
  await looked(page, "login");
  // Back to the browser's dark: the page follows the change (told it a moment later).
  await page.emulateMedia({ colorScheme: "dark" });
  const scheme = () => page.evaluate(() => document.documentElement.dataset.scheme);
  try {
    await page.waitForFunction(() => document.documentElement.dataset.scheme === "dark", null, { timeout: 3000 });
  } catch (e) {
    throw new Error("the login page ignores the browser's dark scheme");
  }
  await page.fill("#user", "alice");
  await page.fill("#password", "alice-password");
  await page.click("button[type=submit]");
  await panel(page);
  if ((await scheme()) !== "dark" || (await text(page, "#scheme")) !== "Light") throw new Error("the panel is not dark");
  await page.click("#scheme");
  if ((await scheme()) !== "light") throw new Error("the toggle did not change the scheme");
  await page.reload();
  await panel(page);
  if ((await scheme()) !== "light") throw new Error("the chosen scheme was not kept");
  await context.close();
});

test("a channel stored (asked first) and recalled, A=B and the radio's time from the page", async (browser, s) => {
  const page = await login(browser, s, "alice");
  await panel(page);
  await page.click("#take-control");
  await page.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control.");
  let asked = "";
  page.on("dialog", (d) => { asked = d.message(); d.accept(); });
  await page.fill("#memory-channel", "7");
  await page.click("#store");
  await page.waitForFunction(() => document.querySelector("#outcome").textContent.startsWith("Done"), null, { timeout: 8000 });
  if (asked !== "Store 14.250.00 in channel 07?") throw new Error("the store asked: " + asked);
  await page.fill("#tune-frequency", "7.1");
  await page.click("#tune");
  await page.waitForFunction(() => document.querySelector("#frequency").textContent === "07.100.00", null, { timeout: 8000 });
  await page.click("#recall");
  await page.waitForFunction(() => document.querySelector("#frequency").textContent === "14.250.00", null, { timeout: 8000 });
  if ((await text(page, "#channel")) !== "07") throw new Error("the channel shows " + (await text(page, "#channel")));
  await page.click("#equalize");
  await page.waitForFunction(() => document.querySelector("#outcome").textContent.startsWith("Done: sent"), null, { timeout: 8000 });
  // The radio's time, right to the second: the page waits for the minute's start and says so.
  while (new Date().getUTCSeconds() < 50 || new Date().getUTCSeconds() > 55) await page.waitForTimeout(200);
  await page.click("#set-clock");
  const waits = await text(page, "#outcome");
  if (!/^Waiting for the minute's start: the radio's time is set at \d\d:\d\d:00 UTC, in \d+ s\.$/.test(waits)) throw new Error(waits);
  await page.waitForFunction(() => /^(Done|Refused)/.test(document.querySelector("#outcome").textContent), null, { timeout: 20000 });
  if (!(await text(page, "#outcome")).startsWith("Done")) throw new Error(await text(page, "#outcome"));
  // The next dump's time against this computer's (the simulator's clock is the computer's).
  const before = await text(page, "#clock");
  await page.waitForFunction((b) => document.querySelector("#clock").textContent !== b, before, { timeout: 5000 });
  const now = new Date();
  const [h, m, sec] = (await text(page, "#clock")).split(":").map(Number);
  const behind = ((now.getUTCHours() * 3600 + now.getUTCMinutes() * 60 + now.getUTCSeconds()) - (h * 3600 + m * 60 + sec) +
    86400 + 43200) % 86400 - 43200;
  if (Math.abs(behind) > 2) throw new Error("the radio's time is " + behind + " s behind UTC");
});

test("a watcher sees the panel and cannot tune, in the page and at the server", async (browser, s) => {
  const page = await login(browser, s, "bob");
  await panel(page);
  if (!(await page.isDisabled("#take-control"))) throw new Error("a watcher may take control");
  if (!(await page.isDisabled("#tune"))) throw new Error("a watcher's tune button works");
  if ((await text(page, "#watch-note")) !== "You watch: control needs an account with the control role" ||
      !(await page.isVisible("#watch-note"))) throw new Error("the watcher is not told why the controls are off");
  await looked(page, "station-watcher");
  // The page's script asked around: the server refuses the set all the same.
  const answer = await setBehindThePage(page, { what: "frequency", mhz: "7.074" });
  if (answer.ok || answer.error !== "a watcher cannot tune the radio") throw new Error(JSON.stringify(answer));
  if (s.log().includes("frequency 07.074.00")) throw new Error("the watcher's set reached the radio");
});

test("two control users: one holds control, the other sees who, and takes it when the first leaves", async (browser, s) => {
  const alice = await login(browser, s, "alice");
  const carol = await login(browser, s, "carol");
  await panel(alice);
  await panel(carol);
  await alice.click("#take-control");
  await alice.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control.");
  await carol.waitForFunction(() => document.querySelector("#controller").textContent === "alice holds control.");
  if (!(await carol.isDisabled("#tune"))) throw new Error("carol may tune while alice holds control");
  const answer = await setBehindThePage(carol, { what: "mode", mode: "AM" });
  if (answer.ok || answer.error !== "take control first") throw new Error(JSON.stringify(answer));
  await alice.context().close();  // the page closes: its control goes
  await carol.waitForFunction(() => document.querySelector("#controller").textContent === "Nobody holds control.");
  await carol.click("#take-control");
  await carol.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control.");
});

test("a second page of the holder says so, and its Take control moves control to it", async (browser, s) => {
  const first = await login(browser, s, "alice");
  await panel(first);
  await first.click("#take-control");
  await first.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control.");
  const second = await first.context().newPage();
  await second.goto(s.url + "/");
  await panel(second);
  await second.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control in another page.");
  await second.click("#take-control");
  await second.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control.");
  await first.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control in another page.");
  if (!(await first.isDisabled("#tune"))) throw new Error("the page that gave control away may still tune");
});

test("a WebSocket without a session, or from another site's page, is refused", async (browser, s) => {
  const page = await login(browser, s, "alice");
  await panel(page);
  const cookie = await cookieOf(page);
  const own = s.url;
  const cases = [
    [{ Origin: own }, 401],
    [{ Origin: "http://evil.example", Cookie: cookie }, 403],
    [{ Cookie: cookie }, 403],
    [{ Origin: own, Cookie: cookie }, 101],
  ];
  for (const [headers, expected] of cases) {
    const status = await upgradeStatus(s.url, headers);
    if (status !== expected) throw new Error(JSON.stringify(headers) + " answered " + status);
  }
  const csp = (await page.context().request.get(s.url + "/login")).headers()["content-security-policy"];
  if (!csp || !csp.startsWith("default-src 'self'")) throw new Error("no own-origin policy: " + csp);
});

test("a wrong password is refused, and five hold the user", async (browser, s) => {
  for (let i = 0; i < 5; ++i) {
    const page = await login(browser, s, "alice", "wrong");
    const message = await text(page, "#message");
    if (message !== "Wrong user or password.") throw new Error("attempt " + (i + 1) + ": " + message);
    await page.context().close();
  }
  const page = await login(browser, s, "alice");
  const message = await text(page, "#message");
  if (!message.startsWith("Too many failed logins")) throw new Error("the sixth: " + message);
  if (!s.errors().includes("login refused from 127.0.0.1 (user alice)")) throw new Error("not logged:\n" + s.errors());
});

test("off loopback only with TLS: refused without a certificate, served over https with one", async (browser) => {
  const bare = await station({ web: "0.0.0.0:" + (await freePort()) });
  const code = await bare.exited;
  bare.stop();
  if (code !== 1 || !bare.errors().includes("only with TLS")) throw new Error("served without TLS: " + bare.errors());
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "paragon-tls-"));
  const cert = path.join(dir, "cert.pem"), key = path.join(dir, "key.pem");
  const made = spawnSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
    "-days", "1", "-subj", "/CN=127.0.0.1"], { encoding: "utf8" });
  if (made.status !== 0) throw new Error("openssl: " + made.stderr);
  const s = await station({ web: "0.0.0.0:" + (await freePort()), extra: ["--web-cert", cert, "--web-key", key] });
  try {
    if (!s.url.startsWith("https://")) throw new Error("not https: " + s.errors());
    const page = await login(browser, s, "alice");
    await panel(page);
    const cookies = await page.context().cookies();
    if (!cookies.find((c) => c.name === "paragon_session" && c.secure && c.httpOnly && c.sameSite === "Strict"))
      throw new Error("the cookie is not Secure, HttpOnly and SameSite=Strict: " + JSON.stringify(cookies));
  } finally {
    s.stop();
  }
});

test("with no user the station does not start, and says how to add one", async () => {
  const s = await station({ users: false });
  const code = await s.exited;
  s.stop();
  if (code !== 1 || !s.errors().includes("--add-user NAME")) throw new Error(s.errors());
});

run();
