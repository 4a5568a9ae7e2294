#!/usr/bin/env node
// The memories page end to end: the real paragon-rigd's memory files in Debian's chromium,
// edited, checked and saved as the programs save them. The screenshots of the grid at 1280 and
// 360 px wide are kept in PARAGON_BROWSER_OUTPUT (default: the current folder).
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const path = require("path");
const { bin, children, station, login, panel, pmf, sleep, until, looked, tabTo, focused, test, run } = require("./harness");

const mine = [
  ["15", "14", "0740", "USB ", "2.4", "FT8 20 "],
  ["03", "07", "0300", "CW  ", ".50", "CW 40  "],
];

// The page of a control user with MINE.PMF open in the grid.
async function openMine(browser, s, user = "alice") {
  fs.writeFileSync(path.join(s.dir, "MINE.PMF"), pmf(mine));
  const page = await login(browser, s, user);
  await panel(page);
  await page.goto(s.url + "/memories");
  await page.click('[data-file="MINE.PMF"]');
  await page.waitForSelector('tr[data-channel="15"] td[data-field="tag"]');
  return page;
}

const cellOf = (channel, field) => 'tr[data-channel="' + channel + '"] td[data-field="' + field + '"]';

async function type(page, channel, field, text) {
  await page.click(cellOf(channel, field));
  await page.fill(cellOf(channel, field) + " input", text);
  await page.press(cellOf(channel, field) + " input", "Enter");
  await page.waitForFunction((sel) => !document.querySelector(sel + " input"), cellOf(channel, field));
}

async function shows(page, channel, field, expected) {
  try {
    await page.waitForFunction(([sel, want]) => document.querySelector(sel).textContent === want,
      [cellOf(channel, field), expected], { timeout: 5000 });
  } catch (e) {
    throw new Error("channel " + channel + " " + field + " shows '" + (await page.textContent(cellOf(channel, field))) +
      "', not '" + expected + "'");
  }
}

async function saved(page) {
  await page.click("#save-file");
  await page.waitForFunction(() => /^(Saved|Not saved)/.test(document.querySelector("#memory-state").textContent));
  const said = await page.textContent("#memory-state");
  if (!said.startsWith("Saved")) throw new Error(said);
  return said;
}


test("the memories page lists the folder's files and shows one's 62 channels, sorted by any column", async (browser, s) => {
  fs.writeFileSync(path.join(s.dir, "MINE.PMF"), pmf(mine));
  const page = await login(browser, s, "bob");
  await panel(page);
  await page.click("#memories-link");
  if (await page.isVisible("#editing")) throw new Error("the edit toolbar shows with no file open");
  await looked(page, "memories-watcher");
  const folder = await page.textContent("#files-state");
  if (folder !== "In " + fs.realpathSync(s.dir) + " (PARAGON_MEMORIES sets the station's folder).") throw new Error(folder);
  await page.click('[data-file="MINE.PMF"]');
  await page.waitForSelector('tr[data-channel="15"] td[data-field="tag"]');
  // A watcher reads the files and changes none, in the page and at the station.
  if ((await page.textContent("#read-only")) !== "Read-only: a watcher cannot change the memory files.")
    throw new Error("read-only: " + (await page.textContent("#read-only")));
  await page.click(cellOf("15", "tag"));
  if (await page.$(cellOf("15", "tag") + " input")) throw new Error("a watcher's cell opened for editing");
  const refused = await page.context().request.post(s.url + "/memories/save",
    { data: { name: "MINE.PMF", version: "", rows: [] }, headers: { Origin: s.url } });
  if (refused.status() !== 403) throw new Error("a watcher's save: " + refused.status());
  const rows = await page.$$eval("table#memories tbody tr", (trs) => trs.map((t) => t.dataset.channel));
  if (rows.length !== 62 || rows[0] !== "00" || rows[61] !== "61") throw new Error("rows: " + rows.join(","));
  const fifteen = await page.$$eval('tr[data-channel="15"] td[data-field]', (tds) => tds.map((t) => t.dataset.field + "=" + t.textContent));
  if (fifteen.join(" ") !== "channel=15 frequency=14.0740 mode=USB filter=2.4 tag=FT8 20")
    throw new Error("channel 15: " + fifteen.join(" "));
  await page.click('[data-sort="frequency"]');
  const first = await page.$$eval("table#memories tbody tr", (trs) => trs.slice(0, 2).map((t) => t.dataset.channel));
  if (first.join() !== "03,15") throw new Error("sorted by frequency: " + first.join());
  const csv = await page.context().request.get(s.url + "/memories/download?as=csv&name=MINE.PMF");
  if (!csv.ok() || !(await csv.text()).includes("14.074")) throw new Error("CSV: " + csv.status());
  const bytes = await (await page.context().request.get(s.url + "/memories/download?name=MINE.PMF")).body();
  if (!bytes.equals(fs.readFileSync(path.join(s.dir, "MINE.PMF")))) throw new Error("the PMF download differs");
  const escape = await page.context().request.get(s.url + "/memories/file?name=../users");
  if (escape.status() !== 400) throw new Error("a path was taken: " + escape.status());
});


test("a tag and a frequency edited, one undone, saved: the file holds the programs' bytes, the old one its .BAK", async (browser, s) => {
  const page = await openMine(browser, s);
  await type(page, "15", "tag", "ft8 17");
  await shows(page, "15", "tag", "FT8 17");
  await type(page, "03", "frequency", "7.0305");
  await shows(page, "03", "frequency", "07.0305");
  if (!/^Unsaved changes/.test(await page.textContent("#unsaved"))) throw new Error("no unsaved state shown");
  await page.keyboard.press("Control+z");
  await shows(page, "03", "frequency", "07.0300");
  await page.click("#redo");
  await shows(page, "03", "frequency", "07.0305");
  await page.click("#undo");
  await shows(page, "03", "frequency", "07.0300");
  const said = await saved(page);
  if (!said.includes("the file it replaced is kept as MINE.BAK")) throw new Error(said);
  const expected = pmf([["03", "07", "0300", "CW  ", ".50", "CW 40  "], ["15", "14", "0740", "USB ", "2.4", "FT8 17 "]]);
  if (!fs.readFileSync(path.join(s.dir, "MINE.PMF")).equals(expected)) throw new Error("MINE.PMF is not the programs' bytes");
  if (!fs.readFileSync(path.join(s.dir, "MINE.BAK")).equals(pmf(mine))) throw new Error("MINE.BAK is not the old file");
  if ((await page.textContent("#unsaved")) !== "") throw new Error("still unsaved after the save");
});

test("a refused frequency is marked with its reason and cannot be saved until it is undone", async (browser, s) => {
  const page = await openMine(browser, s);
  await type(page, "15", "frequency", "31");
  await looked(page, "memories");
  const reason = await page.getAttribute(cellOf("15", "frequency"), "data-refused");
  if (reason !== "frequencies are 0.1 to 29.999 MHz, to the 100 Hz") throw new Error("refused as: " + reason);
  await shows(page, "15", "frequency", "31");
  if (!(await page.isDisabled("#save-file"))) throw new Error("a refused cell can be saved");
  await type(page, "20", "frequency", "21.074");
  await shows(page, "20", "mode", "USB");
  await page.click("#undo");
  await page.click("#undo");
  if (await page.getAttribute(cellOf("15", "frequency"), "data-refused")) throw new Error("the undo left the mark");
  if ((await page.textContent("#memory-state")) !== "") throw new Error("the refusal's words outlived the undo");
  await shows(page, "15", "frequency", "14.0740");
  if (!(await page.isDisabled("#save-file"))) throw new Error("nothing changed, and save is offered");
  if (!fs.readFileSync(path.join(s.dir, "MINE.PMF")).equals(pmf(mine))) throw new Error("the file changed");
});

const cursorAt = (page) => page.evaluate(() => {
  const td = document.activeElement.closest("td[data-col]");
  return td ? td.parentElement.dataset.channel + ":" + td.dataset.col : document.activeElement.tagName;
});
async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) await page.keyboard.press(key);
}

test("by keys alone: a cell edited and moved down from, an edit begun by typing and cancelled, undo, a tick, a bulk mode on Enter only, saved", async (browser, s) => {
  const page = await openMine(browser, s);
  await tabTo(page, '#memories tbody td[tabindex="0"]');
  if ((await cursorAt(page)) !== "00:1") throw new Error("the grid's stop is " + (await cursorAt(page)));
  await press(page, "ArrowDown", 15);
  await press(page, "ArrowRight", 4);
  await page.keyboard.press("Enter");
  await page.keyboard.type("ft8 17");
  await page.keyboard.press("Enter");
  await shows(page, "15", "tag", "FT8 17");
  if ((await cursorAt(page)) !== "16:5") throw new Error("after Enter the keys are on " + (await cursorAt(page)));
  await page.keyboard.type("x");
  if ((await page.inputValue(cellOf("16", "tag") + " input")) !== "x") throw new Error("typing began no edit");
  await page.keyboard.press("Escape");
  await shows(page, "16", "tag", "");
  if ((await cursorAt(page)) !== "16:5") throw new Error("after Esc the keys are on " + (await cursorAt(page)));
  await page.keyboard.press("Control+z");
  await shows(page, "15", "tag", "FT8 20");
  if ((await cursorAt(page)) !== "16:5") throw new Error("after the undo the keys are on " + (await cursorAt(page)));
  await page.keyboard.press("Control+y");
  await shows(page, "15", "tag", "FT8 17");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("Space");
  if (!(await page.isChecked('tr[data-channel="15"] input.pick'))) throw new Error("Space ticked no row");
  await page.keyboard.press("Control+End");
  if ((await cursorAt(page)) !== "61:6") throw new Error("Ctrl-End went to " + (await cursorAt(page)));
  await page.keyboard.press("Control+Home");
  if ((await cursorAt(page)) !== "00:0") throw new Error("Ctrl-Home went to " + (await cursorAt(page)));
  // An arrow on the closed menu only moves its choice; Enter applies it.
  await tabTo(page, "#set-mode");
  await press(page, "ArrowDown", 2);
  await shows(page, "15", "mode", "USB");
  const chosen = await page.inputValue("#set-mode");
  await page.keyboard.press("Enter");
  await shows(page, "15", "mode", chosen);
  if (chosen === "USB") throw new Error("two arrows chose USB");
  await tabTo(page, "#save-file");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.querySelector("#memory-state").textContent.startsWith("Saved"));
  if (!(await focused(page, "#save-file"))) throw new Error("the focus left Save once it saved");
  const bytes = fs.readFileSync(path.join(s.dir, "MINE.PMF"));
  if (!bytes.toString("latin1").includes("15140740" + chosen.padEnd(4) + "2.4FT8 17 ")) throw new Error("saved: " + bytes.toString("latin1"));
});

test("channels picked: a mode set on both, one moved onto the other (a swap), one cleared, saved", async (browser, s) => {
  const page = await openMine(browser, s);
  await page.check('tr[data-channel="03"] input.pick');
  await page.check('tr[data-channel="15"] input.pick');
  await page.selectOption("#set-mode", "AM");
  await shows(page, "03", "mode", "AM");
  await shows(page, "15", "mode", "AM");
  await page.uncheck('tr[data-channel="15"] input.pick');
  await page.fill("#target-channel", "15");
  await page.click("#move-picked");
  await shows(page, "15", "tag", "CW 40");
  await shows(page, "03", "tag", "FT8 20");
  await page.fill("#target-channel", "40");
  await page.click("#copy-picked");
  await shows(page, "40", "tag", "CW 40");
  await page.click("#clear-picked");
  await shows(page, "40", "frequency", "");
  await saved(page);
  const expected = pmf([["03", "14", "0740", "AM  ", "2.4", "FT8 20 "], ["15", "07", "0300", "AM  ", ".50", "CW 40  "]]);
  if (!fs.readFileSync(path.join(s.dir, "MINE.PMF")).equals(expected)) throw new Error("MINE.PMF: " +
    fs.readFileSync(path.join(s.dir, "MINE.PMF")).toString("latin1"));
});

test("a file another program holds open is read-only in the page, with the reason", async (browser, s) => {
  fs.writeFileSync(path.join(s.dir, "MINE.PMF"), pmf(mine));
  // The lock the programs take on the file they have open.
  const holder = spawn("flock", [path.join(s.dir, "MINE.PMF"), "sleep", "60"], { stdio: "ignore" });
  children.push(holder);
  try {
    await until("the lock", () => {
      const r = require("child_process").spawnSync("flock", ["-n", path.join(s.dir, "MINE.PMF"), "true"]);
      return r.status !== 0;
    });
    const page = await login(browser, s, "alice");
    await panel(page);
    await page.goto(s.url + "/memories");
    await page.click('[data-file="MINE.PMF"]');
    await page.waitForSelector("#read-only:not([hidden])");
    const said = await page.textContent("#read-only");
    if (said !== "Read-only: MINE.PMF is open in another program.") throw new Error(said);
    await page.click(cellOf("15", "tag"));
    if (await page.$(cellOf("15", "tag") + " input")) throw new Error("a held file's cell opened for editing");
  } finally {
    holder.kill("SIGTERM");
  }
});

test("a file open in one page is read-only in another, which cannot save it, until the first page closes", async (browser, s) => {
  const alice = await openMine(browser, s);
  await alice.waitForFunction(() => document.querySelector("#read-only").hidden);
  // The page holds the file as the programs hold theirs: TORVEK and VELTRAN find it open.
  await until("the page's lock", () =>
    require("child_process").spawnSync("flock", ["-n", path.join(s.dir, "MINE.PMF"), "true"]).status !== 0);
  const carol = await openMine(browser, s, "carol");
  await carol.waitForSelector("#read-only:not([hidden])");
  const said = await carol.textContent("#read-only");
  if (said !== "Read-only: MINE.PMF is open in a page of alice.") throw new Error(said);
  const grid = await (await carol.context().request.get(s.url + "/memories/file?name=MINE.PMF")).json();
  const refused = await carol.context().request.post(s.url + "/memories/save",
    { data: { name: "MINE.PMF", version: grid.version, rows: [] }, headers: { Origin: s.url } });
  if (refused.status() !== 409) throw new Error("carol's save: " + refused.status());
  if (!fs.readFileSync(path.join(s.dir, "MINE.PMF")).equals(pmf(mine))) throw new Error("the file changed");
  await alice.close();
  await carol.reload();
  await carol.click('[data-file="MINE.PMF"]');
  await carol.waitForSelector('tr[data-channel="15"] td[data-field="tag"]');
  await type(carol, "15", "tag", "mine");
  await shows(carol, "15", "tag", "MINE");
  await saved(carol);  // through the lock the page holds, which it goes on holding
  if (require("child_process").spawnSync("flock", ["-n", path.join(s.dir, "MINE.PMF"), "true"]).status === 0)
    throw new Error("the saved file is not held by the page");
});

test("a new file made in the page is written when saved, and the name of one that exists is refused", async (browser, s) => {
  const page = await openMine(browser, s);
  page.once("dialog", (d) => d.accept("mine"));
  await page.click("#new-file");
  await page.waitForFunction(() => document.querySelector("#memory-state").textContent.includes("exists already"));
  page.once("dialog", (d) => d.accept("qrp"));
  await page.click("#new-file");
  await page.waitForFunction(() => document.querySelector("#file-name").textContent === "QRP.PMF");
  await type(page, "00", "frequency", "3.560");
  await type(page, "00", "mode", "cw");
  await saved(page);
  const expected = pmf([["00", "03", "5600", "CW  ", "2.4", "       "]]);
  if (!fs.readFileSync(path.join(s.dir, "QRP.PMF")).equals(expected)) throw new Error("QRP.PMF differs");
  await page.waitForSelector('[data-file="QRP.PMF"]');
});

test("a CSV imported as paragon-pmf imports it: its notices beside the rows, its refusals named, saved as the same bytes", async (browser, s) => {
  const csv = path.join(s.dir, "club.csv");
  fs.writeFileSync(csv, "Location,Name,Frequency,Mode\r\n5,dx net,14.250000,USB\r\n" +
    "6,Caf\u00e9,7.100000,LSB\r\n7,bad,31.000000,USB\r\n");
  const page = await openMine(browser, s);
  page.once("dialog", (d) => d.accept("CLUB"));
  await page.setInputFiles("#csv-file", csv);
  await page.waitForFunction(() => document.querySelector("#file-name").textContent === "CLUB.PMF");
  await shows(page, "05", "tag", "DX NET");
  const note = await page.textContent('tr[data-channel="06"] td.note');
  if (!note.startsWith("line 3: ")) throw new Error("the note of channel 06: " + note);
  const problems = await page.textContent("#file-problems");
  if (!problems.startsWith("line 4 refused: ")) throw new Error("refusals: " + problems);
  await looked(page, "memories-import");
  await saved(page);
  const made = require("child_process").spawnSync(path.join(bin, "paragon-pmf"), ["import", csv, path.join(s.dir, "REF.PMF"), "--skip-bad"]);
  if (!fs.existsSync(path.join(s.dir, "REF.PMF"))) throw new Error("paragon-pmf: " + made.stderr);
  if (!fs.readFileSync(path.join(s.dir, "CLUB.PMF")).equals(fs.readFileSync(path.join(s.dir, "REF.PMF"))))
    throw new Error("CLUB.PMF is not what paragon-pmf import writes");
});

// The radio holds MINE.PMF's channels, two of them changed at the radio: 03's frequency, 15's tag.
const radioChanged = [
  '03 07.031.00 CW   .50 free   "CW 40  "',
  '15 14.074.00 USB  2.4 free   "FT8 17 "',
];

async function takeControl(page) {
  await page.click("#take-control");
  await page.waitForFunction(() => document.querySelector("#control-state").textContent === "You hold control of the radio.");
}

// Starts a transfer, answering its questions yes, and waits for its report.
async function transfer(page, button, seconds = 60) {
  const accept = (d) => d.accept();
  page.on("dialog", accept);
  await page.click(button);
  try {
    await page.waitForFunction(() => document.querySelector("#job-progress").textContent === "" &&
      document.querySelector("#job-report").textContent !== "", null, { timeout: seconds * 1000 });
  } finally {
    page.off("dialog", accept);
  }
  return page.textContent("#job-report");
}

// The channels the simulator's log shows stored into ("<" and the channel's two digits).
const storesIn = (log) => [...log.matchAll(/^ *[\d.]+ < (\d) (\d) /gm)].map((m) => m[1] + m[2]);

const differing = (page) => page.$$eval("tr[data-differs]", (trs) => trs.map((t) => t.dataset.channel).sort().join(","));

test("verify marks the two channels changed in the radio and names the one the file leaves empty, update sends only the two, a verify then marks that one, and the snapshot puts the radio back", async (browser, s) => {
  const page = await openMine(browser, s);
  await takeControl(page);
  const verified = await transfer(page, "#verify");
  if (!verified.startsWith("Verify of MINE.PMF (alice): ")) throw new Error(verified);
  if ((await differing(page)) !== "03,15,40") throw new Error("marked: " + (await differing(page)) + "; " + verified);
  if (!verified.endsWith("; and 1 channel in the radio that the file leaves empty: 40")) throw new Error(verified);
  if ((await page.getAttribute(cellOf("40", "channel"), "data-radio")) !== "in use in the radio" ||
      (await page.getAttribute(cellOf("40", "frequency"), "data-radio")) !== "21.0740" ||
      (await page.getAttribute(cellOf("40", "tag"), "data-radio")) !== "NET") throw new Error("40 is not shown as the radio holds it");
  if ((await page.getAttribute(cellOf("03", "frequency"), "data-radio")) !== "07.0310") throw new Error("03's radio value");
  if ((await page.getAttribute(cellOf("15", "tag"), "data-radio")) !== "FT8 17") throw new Error("15's radio value");
  await looked(page, "memories-verify");
  // On a phone the grid shows whole tags, and the channel column stays when it scrolls sideways.
  await page.setViewportSize({ width: 360, height: 740 });
  const phone = await page.evaluate(() => {
    const box = document.querySelector(".grid");
    const tag = document.querySelector('tr[data-channel="15"] td[data-field="tag"]').getBoundingClientRect();
    const whole = tag.right <= box.getBoundingClientRect().right + 0.5;
    box.scrollLeft = box.scrollWidth;
    const channel = document.querySelector('tr[data-channel="15"] td[data-field="channel"]').getBoundingClientRect();
    return { whole, stays: Math.abs(channel.left - box.getBoundingClientRect().left) < 2, scrolled: box.scrollLeft };
  });
  await page.setViewportSize({ width: 1280, height: 800 });
  if (!phone.whole || !phone.stays) throw new Error("the phone's grid: " + JSON.stringify(phone));
  const logBefore = s.log().length;
  const updated = await transfer(page, "#update");
  if (!updated.startsWith("Update of the radio from MINE.PMF") ||
      !updated.includes("empty: 40: nothing sent for it (an update never erases)")) throw new Error(updated);
  // Only the two channels were stored into ("<" and the channel), nothing else.
  const stores = storesIn(s.log().slice(logBefore));
  if ([...new Set(stores)].sort().join(",") !== "03,15") throw new Error("stored: " + stores.join(",") + "\n" + s.log().slice(logBefore));
  const again = await transfer(page, "#verify");
  if ((await differing(page)) !== "40") throw new Error("marked after the update: " + (await differing(page)) + "; " + again);
  await page.waitForSelector("#snapshots [data-snapshot]");
  // Listed apart from the files, with the transfer it was taken before.
  const snapshot = await page.textContent("#snapshots li");
  if (!/^B\d{6}A\.PMF: before the update from MINE\.PMF, \d{4}-\d\d-\d\d \d\d:\d\d \(2 channels\)$/.test(snapshot.trim()))
    throw new Error("the snapshot is listed as: " + snapshot);
  if (await page.$('#files [data-file^="B"]')) throw new Error("the snapshot is listed among the files");
  await page.check("#snapshots [data-snapshot]");
  const restored = await transfer(page, "#restore");
  if (!restored.startsWith("Load of the snapshot B") || /\bV verifies/.test(restored)) throw new Error(restored);
  await transfer(page, "#verify");
  if ((await differing(page)) !== "03,15,40") throw new Error("after the restore: " + (await differing(page)));
}, { radio: [...radioChanged, '40 21.074.00 USB  2.4 free   "NET    "'] });

// The simulator's memories by channel, without the lock: "14.011.00 USB  2.4 \"CH 11  \"".
function radioHolds(s) {
  const holds = {};
  for (const line of fs.readFileSync(path.join(s.dir, "radio-memories.txt"), "utf8").split("\n")) {
    if (!/^\d\d /.test(line)) continue;
    holds[line.slice(0, 2)] = line.slice(3).replace(/ (free|locked) +/, " ");
  }
  return holds;
}

// Twenty channels in use, 22 locked: the radio the lossy line is tried on.
const twentyChannels = Array.from({ length: 20 }, (_, i) => {
  const ch = String(1 + i * 3).padStart(2, "0");
  return ch + " 14.0" + String(11 + i * 3).padStart(2, "0") + ".00 USB  2.4 " +
    (ch === "22" ? "locked" : "free  ") + ' "CH ' + ch + '  "';
});

test("over a line that loses one key in 13, the radio read into a file holds what the radio holds and the rest is named; an erase names every channel it left", async (browser, s) => {
  const page = await openMine(browser, s);
  await takeControl(page);
  const before = radioHolds(s);
  s.control("lose every 13");
  page.once("dialog", (d) => d.accept("LOSSY"));
  await page.click("#read-radio");
  await page.waitForFunction(() => document.querySelector("#job-progress").textContent === "" &&
    document.querySelector("#job-report").textContent !== "", null, { timeout: 120000 });
  const read = await page.textContent("#job-report");
  const file = fs.readFileSync(path.join(s.dir, "LOSSY.PMF"));
  const inFile = new Set();
  for (let at = 0; at + 24 <= file.length; at += 24) {
    const r = file.toString("latin1", at + 2, at + 24);
    const ch = r.slice(0, 2);
    if (inFile.has(ch)) throw new Error("channel " + ch + " twice: " + read);
    inFile.add(ch);
    const t = before[ch];
    if (!t) throw new Error("channel " + ch + " is empty in the radio");
    if (r.slice(2, 8) !== t.slice(0, 2) + t.slice(3, 6) + t.slice(7, 8) || r.slice(15) !== t.slice(t.indexOf('"') + 1, t.indexOf('"') + 8))
      throw new Error("channel " + ch + " saved as " + r + ", the radio holds " + t);
  }
  for (const ch of Object.keys(before))
    if (!inFile.has(ch) && !(read.includes("could not be read") && read.includes(ch)))
      throw new Error("channel " + ch + " left out without a word: " + read);
  s.control("lose every 29");
  const erased = await transfer(page, "#erase", 120);
  s.control("normal");
  await sleep(300);  // the simulator writes its memories when they change
  for (const [ch, holds] of Object.entries(radioHolds(s))) {
    if (holds !== before[ch]) throw new Error("channel " + ch + " changed, not erased: " + holds);
    if (!erased.includes(ch)) throw new Error("channel " + ch + " left without a word: " + erased);
  }
}, { radio: twentyChannels });

test("a load stopped after the second record says so, and sends nothing more", async (browser, s) => {
  const page = await openMine(browser, s);
  fs.writeFileSync(path.join(s.dir, "FIVE.PMF"), pmf([
    ["10", "03", "5000", "CW  ", ".50", "ONE    "], ["11", "03", "5100", "CW  ", ".50", "TWO    "],
    ["12", "03", "5200", "CW  ", ".50", "THREE  "], ["13", "03", "5300", "CW  ", ".50", "FOUR   "],
    ["14", "03", "5400", "CW  ", ".50", "FIVE   "],
  ]));
  await page.reload();
  await page.click('[data-file="FIVE.PMF"]');
  await page.waitForSelector('tr[data-channel="10"] td[data-field="tag"]');
  await takeControl(page);
  page.once("dialog", (d) => d.accept());
  await page.click("#load");
  await page.waitForFunction(() => /record 2 of 5/.test(document.querySelector("#job-progress").textContent), null, { timeout: 60000 });
  await page.click("#stop");
  await page.waitForFunction(() => document.querySelector("#job-progress").textContent === "" &&
    document.querySelector("#job-report").textContent !== "", null, { timeout: 60000 });
  const said = await page.textContent("#job-report");
  if (!said.includes("stopped after record 2")) throw new Error(said);
  const stores = storesIn(s.log());
  if ([...new Set(stores)].sort().join(",") !== "10,11") throw new Error("stored: " + stores.join(","));
});

test("a watcher sees a transfer's progress and report, and cannot start one", async (browser, s) => {
  const alice = await openMine(browser, s);
  // On the panel too: while the transfer runs, the panel says so.
  const panelPage = await login(browser, s, "bob");
  await panel(panelPage);
  await panelPage.evaluate(() => {
    window.said = [];
    const p = document.querySelector("#transfer-state");
    new MutationObserver(() => window.said.push(p.textContent)).observe(p, { childList: true, characterData: true, subtree: true });
  });
  const bob = await login(browser, s, "bob");
  await panel(bob);
  await bob.goto(s.url + "/memories");
  await bob.waitForFunction(() => /holds control|No one/.test(document.querySelector("#control-state").textContent));
  if (!(await bob.isDisabled("#verify")) || !(await bob.isDisabled("#take-control"))) throw new Error("a watcher is offered a transfer");
  await takeControl(alice);
  await transfer(alice, "#verify");
  await bob.waitForFunction(() => document.querySelector("#job-report").textContent.startsWith("Verify of MINE.PMF (alice)"));
  await panelPage.waitForSelector("#transfer-state", { state: "hidden" });
  const panelSaid = await panelPage.evaluate(() => window.said);
  if (!panelSaid.some((t) => t.startsWith("A transfer runs (alice): verifying MINE.PMF")))
    throw new Error("the panel said: " + JSON.stringify(panelSaid));
  const refused = await bob.evaluate(() => new Promise((resolve) => {
    const ws = new WebSocket("ws://" + location.host + "/ws");
    ws.onopen = () => ws.send(JSON.stringify({ type: "job", id: 5, kind: "erase" }));
    ws.onmessage = (e) => { const m = JSON.parse(e.data); if (m.type === "result") resolve(m.error); };
  }));
  if (refused !== "a watcher cannot change the radio's memories") throw new Error("the station took it: " + refused);
}, { radio: radioChanged });

run();
