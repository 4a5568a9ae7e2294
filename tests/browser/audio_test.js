#!/usr/bin/env node
// The radio's receive audio in the browser, end to end: paragon-sim's audio through the tests'
// sound card (an ALSA plugin: libasound's own path, as a USB card's) into the real paragon-rigd,
// its Opus frames decoded by Chromium's WebCodecs and played by the page's AudioWorklet. The
// carriers' beat tones are read back from the page's peak, as an operator zero-beats by it.
"use strict";

const { station, login, panel, text, looked, tabTo, until, test, run } = require("./harness");

const kCarriers = ["14.0707", "7.0295"];

// The radio tuned from the page that holds control: the mode, then the frequency.
async function tune(page, mhz, mode) {
  await page.click("[data-mode=" + mode + "]");
  await page.waitForFunction((m) => document.querySelector("#mode").textContent === m, mode, { timeout: 8000 });
  await page.fill("#tune-frequency", mhz);
  await page.click("#tune");
  const shown = mhz.replace(/^(\d+)\.(\d{3})(\d*)$/, (all, m, k, rest) => m.padStart(2, "0") + "." + k + "." + (rest + "00").slice(0, 2));
  try {
    await page.waitForFunction((f) => document.querySelector("#frequency").textContent === f, shown, { timeout: 8000 });
  } catch (e) {
    throw new Error("the radio should show " + shown + "; it shows " + (await text(page, "#frequency")) +
      " and the page says '" + (await text(page, "#outcome")) + "'");
  }
}

async function control(page) {
  await panel(page);
  await page.click("#take-control");
  await page.waitForFunction(() => document.querySelector("#controller").textContent === "You hold control.");
}

// The page's peak reads `hz` (+- 20) within `seconds`; "none" for no tone.
async function peakReads(page, hz, seconds = 2) {
  const wanted = hz === null ? "none" : hz + " Hz";
  try {
    await page.waitForFunction((want) => {
      const t = document.querySelector("#audio-peak").textContent;
      if (want === null) return t === "none";
      const m = /^(\d+) Hz$/.exec(t);
      return m && Math.abs(Number(m[1]) - want) <= 20;
    }, hz, { timeout: seconds * 1000, polling: 50 });
  } catch (e) {
    throw new Error("the peak should read " + wanted + " within " + seconds + " s; it reads '" +
      (await text(page, "#audio-peak")) + "', the state '" + (await text(page, "#audio-state")) + "'");
  }
}

// The binary messages a page's WebSocket receives, counted from now.
function binaryFrames(page) {
  const count = { n: 0 };
  page.on("websocket", (ws) => ws.on("framereceived", (f) => { if (typeof f.payload !== "string") count.n += 1; }));
  return count;
}

test("a listener hears each carrier's beat tone as the mode and the dial give it", async (browser, s) => {
  const page = await login(browser, s, "alice");
  const frames = binaryFrames(page);
  await control(page);
  await tune(page, "14.0700", "USB");
  await page.waitForFunction(() => document.querySelector("#audio-state").textContent === "Stopped");
  const quiet = frames.n;
  if (quiet !== 0) throw new Error(quiet + " audio frames came before the page listened");
  await page.click("#listen");
  await peakReads(page, 700);
  if ((await text(page, "#audio-state")) !== "Listening") throw new Error("the state says " + (await text(page, "#audio-state")));
  if (!/^-\d+ dBFS$/.test(await text(page, "#audio-level-text"))) throw new Error("no level: " + (await text(page, "#audio-level-text")));
  const held = Number((await text(page, "#audio-buffer")).replace(" ms", ""));
  if (!(held > 0 && held <= 130)) throw new Error("the page holds " + held + " ms of audio");
  await tune(page, "14.0705", "USB");
  await peakReads(page, 200);
  await tune(page, "7.0300", "LSB");
  await peakReads(page, 500);
  // 14.0707 is 5.7 kHz above the dial: outside the filter, and nothing else is on the band.
  await tune(page, "14.0650", "USB");
  await peakReads(page, null);
  // Pressed again it stops, and the station sends no more.
  await page.click("#listen");
  await page.waitForFunction(() => document.querySelector("#audio-state").textContent === "Stopped");
  await page.waitForTimeout(300);
  const stopped = frames.n;
  await page.waitForTimeout(600);
  if (frames.n !== stopped) throw new Error((frames.n - stopped) + " frames came after the page stopped listening");
}, { audio: { carriers: kCarriers } });

test("a watcher hears too; a page that does not listen, and one not logged in, get no frame", async (browser, s) => {
  const alice = await login(browser, s, "alice");
  await control(alice);
  await tune(alice, "14.0700", "USB");
  const bob = await login(browser, s, "bob");
  const bobFrames = binaryFrames(bob);
  await panel(bob);
  // From the keyboard: Tab to Listen, Space presses it.
  await tabTo(bob, "#listen", 120);
  await bob.keyboard.press("Space");
  await peakReads(bob, 700);
  if (bobFrames.n === 0) throw new Error("the watcher's page counted no frame");
  const aliceFrames = binaryFrames(alice);
  await alice.reload();
  await panel(alice);
  await alice.waitForTimeout(800);
  if (aliceFrames.n !== 0) throw new Error("a page that does not listen got " + aliceFrames.n + " frames");
  // A socket without a session is refused before any frame.
  const stranger = await (await browser.newContext()).newPage();
  await stranger.goto(s.url + "/login");
  const got = await stranger.evaluate(() => new Promise((resolve) => {
    const ws = new WebSocket("ws://" + location.host + "/ws");
    ws.binaryType = "arraybuffer";
    let n = 0;
    ws.onopen = () => ws.send(JSON.stringify({ type: "listen", on: true }));
    ws.onmessage = () => { n += 1; };
    ws.onclose = () => resolve({ opened: false, n });
    setTimeout(() => resolve({ opened: ws.readyState === WebSocket.OPEN, n }), 1500);
  }));
  if (got.opened || got.n !== 0) throw new Error("a page not logged in: " + JSON.stringify(got));
  await looked(bob, "audio-listening");
}, { audio: { carriers: kCarriers } });

test("the sound card pulled out and put back: the page says so and the audio resumes", async (browser, s) => {
  const page = await login(browser, s, "alice");
  await control(page);
  await tune(page, "14.0700", "USB");
  await page.click("#listen");
  await peakReads(page, 700);
  s.control("unplug audio");
  await page.waitForFunction(() => document.querySelector("#audio-state").textContent ===
    "No audio from the station: radio went away (no such device); trying it again every 5 s", null, { timeout: 5000 });
  s.control("plug audio");
  await page.waitForFunction(() => document.querySelector("#audio-state").textContent === "Listening", null, { timeout: 9000 });
  await peakReads(page, 700, 3);
  const said = s.errors();
  for (const line of ["audio: radio went away (no such device); trying it again every 5 s", "audio: capturing from radio again"])
    if (!said.includes(line)) throw new Error("the log does not say '" + line + "'");
  if (said.split("went away").length !== 2) throw new Error("the going was said more than once:\n" + said);
}, { audio: { carriers: kCarriers } });

test("a device that is not there: the station serves on, and every page says why", async (browser, s) => {
  const page = await login(browser, s, "bob");
  await panel(page);
  const why = "No audio from the station: hw:7,0: no such device; arecord -L lists the devices";
  await page.waitForFunction((w) => document.querySelector("#audio-state").textContent === w, why, { timeout: 5000 });
  await page.click("#listen");
  await page.waitForTimeout(300);
  if ((await text(page, "#audio-state")) !== why) throw new Error("listening hid the reason: " + (await text(page, "#audio-state")));
  if (!s.errors().includes("audio: no audio from hw:7,0: no such device; trying it again every 5 s"))
    throw new Error("the log does not say why");
}, { audio: { device: "hw:7,0" } });

test("without --audio the page says the station has none; the volume is kept per browser", async (browser, s) => {
  const page = await login(browser, s, "alice");
  await panel(page);
  await until("the audio's state", async () => (await text(page, "#audio-state")) ===
    "No audio from the station: paragon-rigd runs without --audio");
  // The arrow keys move a range, as a person at the keyboard moves it.
  await page.focus("#volume");
  for (let i = 0; i < 5; ++i) await page.keyboard.press("ArrowLeft");
  await page.reload();
  await panel(page);
  if ((await page.inputValue("#volume")) !== "65") throw new Error("the volume came back as " + (await page.inputValue("#volume")));
  // A browser without WebCodecs' AudioDecoder is told so, and Listen is not offered.
  const context = await browser.newContext();
  await context.addInitScript(() => { delete window.AudioDecoder; });
  const old = await context.newPage();
  await old.goto(s.url + "/login");
  await old.fill("#user", "bob");
  await old.fill("#password", "bob-password");
  await old.click("button[type=submit]");
  await panel(old);
  const said = await text(old, "#audio-state");
  if (!said.startsWith("This browser cannot play the station's audio: it has no WebCodecs AudioDecoder"))
    throw new Error("a browser without AudioDecoder reads: " + said);
  if (!(await old.isDisabled("#listen"))) throw new Error("Listen is offered without a decoder");
});

run();
