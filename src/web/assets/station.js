// The browser station's panel: the radio's state as each dump brings it, and the controls of
// the page that holds control. Everything goes over one WebSocket to the station.
import { connectStation } from "/socket.js";
import { bandKey, bandOf, bandStart, bands } from "/bands.js";
import { createAudio } from "/audio.js";
import { drawBandMap } from "/band_map.js";
import { createSpots } from "/spots.js";
import { able, onClick, usable } from "/controls.js";
import { frequencyText, monthName, offsetText, twoDigits } from "/radio_texts.js";

const $ = (id) => document.getElementById(id);
let station = null;
let me = { user: "", role: "watch" };
let holding = false;
let known = false;
let shownHz = null; // the frequency the last dump showed
let tunedHz = null; // where the keys of the arrows and the wheel tune to while their set waits
let shownMode = null;
let stationAhead = 0; // how far the station's clock is ahead of this browser's, in ms
let audio = null;
let spots = null;
let lastState = null;
const waiting = new Map(); // request id -> the button that waits for it (null: the arrows' tune)

function setText(id, text) {
  const e = $(id);
  if (e && e.textContent !== text) e.textContent = text;
}

// What this browser keeps: the step the arrows tune by, and the last place used in each band.
function kept(key, fallback) {
  try { return JSON.parse(localStorage.getItem("paragon." + key)) ?? fallback; } catch (e) { return fallback; }
}
function keep(key, value) {
  try { localStorage.setItem("paragon." + key, JSON.stringify(value)); } catch (e) { /* this page keeps it */ }
}
const bandsUsed = kept("bands", {});

function controls() {
  return document.querySelectorAll(".tuning button:not(.control *), .tuning input, .tuning select:not(#tune-step)");
}

const mayTune = () => holding && known && me.role === "control";

function refreshControls() {
  const may = mayTune();
  for (const c of controls()) able(c, may && !c.classList.contains("waiting"));
  able($("take-control"), me.role === "control" && !holding);
  able($("release-control"), holding);
  $("watch-note").hidden = me.role === "control";
}

// The mode and filter buttons, from the radio's values the station names.
function makeButtons(group, values, key) {
  const box = $(group);
  if (!box || box.children.length === values.length) return;
  box.replaceChildren();
  for (const v of values) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = v;
    b.dataset[key] = v;
    b.addEventListener("click", () => set(b, key === "mode" ? { what: "mode", mode: v } : { what: "filter", filter: v }));
    box.append(b);
  }
}

// The band buttons: each goes back to where this browser last was in the band (frequency and
// mode), or to the band's start in its usual mode.
function makeBands() {
  for (const b of bands) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = b.name;
    button.setAttribute("aria-label", b.label);
    button.dataset.band = bandKey(b);
    onClick(button, () => {
      if (!mayTune()) return;
      const last = bandsUsed[bandKey(b)];
      const hz = last ? last.hz : bandStart(b);
      const mode = last ? last.mode : me.modes && me.modes.includes(b.mode) ? b.mode : "";
      if (mode && mode !== shownMode) set(null, { what: "mode", mode });
      set(button, { what: "frequency", mhz: mhzText(hz) });
    });
    $("bands-" + b.group).append(button);
  }
}

function rememberBand(hz, mode) {
  const b = bandOf(hz);
  if (!b || !mode) return;
  const last = bandsUsed[bandKey(b)];
  if (last && last.hz === hz && last.mode === mode) return;
  bandsUsed[bandKey(b)] = { hz, mode };
  keep("bands", bandsUsed);
}

// Hertz as the tune field takes them, to the radio's 10 Hz: 14074010 is "14.07401".
const mhzText = (hz) => (Math.round(hz / 10) / 1e5).toFixed(5);

// The arrows, PageUp/PageDown and the wheel tune from where the last of their sets goes.
function tuneBy(steps) {
  if (!mayTune() || shownHz === null) return;
  const step = Number($("tune-step").value);
  const from = tunedHz ?? shownHz;
  tunedHz = Math.round(from / step) * step + steps * step;
  set(null, { what: "frequency", mhz: mhzText(tunedHz) });
}

function tuningKey(e) {
  const steps = { ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10 }[e.key];
  if (!steps || e.altKey || e.ctrlKey || e.metaKey) return;
  e.preventDefault();
  tuneBy(steps);
}

function showState(s) {
  known = s.known;
  setText("call", s.call || "");
  const banner = $("radio-state");
  banner.classList.toggle("silent", !s.known);
  setText("radio-state", s.known ? "The radio answers." : "The radio is not answering: the panel shows its last state.");
  if (s.hz !== undefined) {
    shownHz = s.hz;
    shownMode = s.tuning ? null : s.mode;
    // Not while a set waits: a band's mode may have landed before its frequency.
    if (!s.tuning && waiting.size === 0) rememberBand(s.hz, s.mode);
    setText("frequency", frequencyText(s.hz));
    $("frequency").setAttribute("aria-valuenow", String(s.hz));
    $("frequency").setAttribute("aria-valuetext", frequencyText(s.hz) + " MHz");
    setText("vfo", s.vfo);
    setText("vfo-a", s.vfoAHz === null ? "" : frequencyText(s.vfoAHz));
    setText("vfo-b", s.vfoBHz === null ? "" : frequencyText(s.vfoBHz));
    setText("mode", s.tuning ? "TUNE" : s.mode || "");
    // No filter's bit in the dump: the radio shows 2.5.
    setText("filter", s.filter || "2.5");
    setText("step", s.stepHz + " Hz");
    setText("split", s.split ? "SPLIT" : "off");
    setText("offset", s.offsetHz === null ? "none" : offsetText(s.offsetHz) + " " + (s.offsetUse || "NUL"));
    setText("channel", s.scratchPad ? "scratch pad" : s.channel === null ? "none" : twoDigits(s.channel));
    setText("tag", s.tag);
    setText("clock", s.time[0] + ":" + twoDigits(s.time[1]) + ":" + twoDigits(s.time[2]));
    setText("date", twoDigits(s.date[1]) + " " + monthName(s.date[0]));
    for (const b of document.querySelectorAll("[data-mode]")) b.classList.toggle("active", b.dataset.mode === s.mode);
    for (const b of document.querySelectorAll("[data-filter]")) b.classList.toggle("active", b.dataset.filter === s.filter);
    for (const b of document.querySelectorAll("[data-vfo]")) b.classList.toggle("active", b.dataset.vfo === s.vfo);
    audio.tuned(s.tuning ? null : s.mode, s.filter);
    showBand(s);
  }
  refreshControls();
}

// Where the band plan puts the radio, its advice (never a lock), and the band map.
function showBand(s) {
  lastState = s;
  setText("band-segment", s.band ? s.band + (s.segment ? ", " + ({ cw: "CW", digital: "narrow digital",
    voice: "voice", beacon: "beacon" }[s.segment]) + " segment" : "") :
    s.broadcast ? "The " + s.broadcast + " broadcast band" : "Outside the amateur bands");
  setText("band-warning", s.warning || "");
  $("band-warning").classList.toggle("refused", Boolean(s.warning));
  drawMap();
}

function drawMap() {
  if (!lastState || lastState.hz === undefined) return;
  drawBandMap($("band-map"), me.plan, lastState.hz, spots.current(), tuneToSpot);
}

// A spot tunes the radio for the page that holds control: its mode, then its frequency.
function tuneToSpot(spot) {
  if (me.role !== "control") return outcome("Tuning to a spot needs control: you watch", false);
  if (!holding) return outcome("Take control first to tune to a spot", false);
  if (!known) return outcome("The radio is not answering", false);
  if (spot.mode && spot.mode !== shownMode) set(null, { what: "mode", mode: spot.mode });
  set(null, { what: "frequency", mhz: mhzText(spot.hz) });
}

function showControl(c) {
  holding = c.you;
  setText("controller", c.you ? "You hold control." : c.holder === me.user ? "You hold control in another page." :
    c.holder ? c.holder + " holds control." : "Nobody holds control.");
  refreshControls();
}

function outcome(text, ok) {
  const o = $("outcome");
  o.textContent = text;
  o.className = ok ? "done" : "refused";
}

const send = (message) => station && station.send(message);

// A control's keys go to the radio: it shows that it waits until the station answers.
function set(button, fields) {
  if (!holding || (button && !usable(button))) return;
  if (button) button.classList.add("waiting");
  outcome("Sending to the radio…", true);
  refreshControls();
  waiting.set(station.ask(Object.assign({ type: "set" }, fields)), button);
}

function answered(r) {
  const button = waiting.get(r.id);
  waiting.delete(r.id);
  if (button) button.classList.remove("waiting");
  if (button === null && ![...waiting.values()].includes(null)) tunedHz = null;
  if (r.replaced) return refreshControls();  // a newer set of the same kind says the outcome
  outcome(r.ok ? (r.note ? "Done: " + r.note + "." : "Done.") : "Refused: " + r.error, r.ok);
  refreshControls();
}

// The radio starts its minute at :00 as the time's last key lands: the page waits for the last
// seconds before a minute's start (by the station's clock) and sends it then, for that minute.
function setClockAtMinute(button) {
  if (!holding || !usable(button)) return;
  const now = Date.now() + stationAhead;
  let left = 60000 - (now % 60000);
  if (left < 2500) left += 60000;
  const start = new Date(now + left);
  const at = twoDigits(start.getUTCHours()) + ":" + twoDigits(start.getUTCMinutes()) + ":00 UTC";
  button.classList.add("waiting");
  refreshControls();
  const end = Date.now() + left - 2000;
  const tell = () => outcome("Waiting for the minute's start: the radio's time is set at " + at + ", in " +
    Math.max(1, Math.round((end + 2000 - Date.now()) / 1000)) + " s.", true);
  tell();
  const ticking = setInterval(tell, 1000);
  setTimeout(() => {
    clearInterval(ticking);
    button.classList.remove("waiting");
    refreshControls();
    if (holding) set(button, { what: "clock" }); else outcome("Not sent: this page no longer holds control.", false);
  }, left - 2000);
}

// A transfer of the memories page runs: the radio is busy for the controls meanwhile.
function showTransfer(m) {
  const running = m.state === "running";
  const what = { read: "reading the radio into ", verify: "verifying ", update: "updating the radio from ",
    load: "loading ", erase: "erasing every channel", restore: "loading the snapshot " }[m.kind] || "";
  $("transfer-state").hidden = !running;
  setText("transfer-state", running ? "A transfer runs (" + m.by + "): " + what + (m.file || "") +
    (m.text ? ", " + m.text : "") + ". The radio takes no set until it ends." : "");
}

function onMessage(m) {
  if (m.type === "hello") {
    me = m;
    if (typeof m.utcMs === "number") stationAhead = m.utcMs - Date.now();
    setText("user-name", m.user + " (" + m.role + ")");
    makeButtons("modes", m.modes, "mode");
    makeButtons("filters", m.filters, "filter");
    spots.planKnown();
    refreshControls();
  }
  else if (m.type === "state") showState(m);
  else if (m.type === "control") showControl(m);
  else if (m.type === "result") answered(m);
  else if (m.type === "job") showTransfer(m);
  else if (m.type === "audio") audio.said(m);
  else if (m.type === "spot") { spots.add(m); drawMap(); }
  else if (m.type === "spots") { spots.all(m.spots); drawMap(); }
  else if (m.type === "cluster") spots.state(m);
}

function onClose() {
  holding = false;
  known = false;
  $("radio-state").classList.add("silent");
  setText("radio-state", "The station closed the connection: log in again, or reload the page.");
  audio.closed();
  refreshControls();
}

document.addEventListener("DOMContentLoaded", () => {
  onClick($("take-control"), () => send({ type: "take" }));
  onClick($("release-control"), () => send({ type: "release" }));
  $("tune-form").addEventListener("submit", (e) => {
    e.preventDefault();
    set($("tune"), { what: "frequency", mhz: $("tune-frequency").value.trim() });
  });
  $("step-up").addEventListener("click", (e) => set(e.currentTarget, { what: "step", up: true }));
  $("step-down").addEventListener("click", (e) => set(e.currentTarget, { what: "step", up: false }));
  $("split-on").addEventListener("click", (e) => set(e.currentTarget, { what: "split", on: true }));
  $("split-off").addEventListener("click", (e) => set(e.currentTarget, { what: "split", on: false }));
  $("equalize").addEventListener("click", (e) => set(e.currentTarget, { what: "equalize" }));
  $("set-clock").addEventListener("click", (e) => setClockAtMinute(e.currentTarget));
  const channel = () => $("memory-channel").value.trim().padStart(2, "0");
  $("recall").addEventListener("click", (e) => set(e.currentTarget, { what: "recall", channel: channel() }));
  // A store overwrites the channel's memory: asked first.
  $("store").addEventListener("click", (e) => {
    const button = e.currentTarget;
    if (window.confirm("Store " + $("frequency").textContent + " in channel " + channel() + "?"))
      set(button, { what: "store", channel: channel() });
  });
  $("memory-form").addEventListener("submit", (e) => { e.preventDefault(); });
  for (const b of document.querySelectorAll("[data-vfo]"))
    b.addEventListener("click", () => set(b, { what: "vfo", vfo: b.dataset.vfo }));
  // The arrow keys tune by the step chosen while the frequency or the tune field has the focus;
  // the wheel over the frequency does.
  $("frequency").addEventListener("keydown", tuningKey);
  $("tune-frequency").addEventListener("keydown", tuningKey);
  $("frequency").addEventListener("wheel", (e) => {
    if (!mayTune() || e.deltaY === 0) return;
    e.preventDefault();
    tuneBy(e.deltaY < 0 ? 1 : -1);
  }, { passive: false });
  $("tune-step").value = String(kept("step", 10));
  if (!$("tune-step").value) $("tune-step").value = "10";
  $("tune-step").addEventListener("change", (e) => keep("step", Number(e.target.value)));
  makeBands();
  refreshControls();
  audio = createAudio({ $, setText, send });
  spots = createSpots({ $, setText, tune: tuneToSpot, clock: () => Date.now() + stationAhead, plan: () => me.plan });
  station = connectStation({ onMessage, onClose, onBinary: (data) => audio.frame(data) });
});
