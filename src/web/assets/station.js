// The browser station's panel: the radio's state as each dump brings it, and the controls of
// the page that holds control. Everything goes over one WebSocket to the station.
import { connectStation } from "/socket.js";
import { frequencyText, monthName, offsetText, twoDigits } from "/radio_texts.js";

const $ = (id) => document.getElementById(id);
let station = null;
let me = { user: "", role: "watch" };
let holding = false;
let known = false;
const waiting = new Map(); // request id -> the button that waits for it

function setText(id, text) {
  const e = $(id);
  if (e && e.textContent !== text) e.textContent = text;
}

function controls() {
  return document.querySelectorAll(".tuning button, .tuning input");
}

function refreshControls() {
  const may = holding && known && me.role === "control";
  for (const c of controls()) c.disabled = !may || c.classList.contains("waiting");
  $("take-control").disabled = me.role !== "control" || holding;
  $("release-control").disabled = !holding;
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

function showState(s) {
  known = s.known;
  setText("call", s.call || "");
  const banner = $("radio-state");
  banner.classList.toggle("silent", !s.known);
  setText("radio-state", s.known ? "The radio answers." : "The radio is not answering: the panel shows its last state.");
  if (s.hz !== undefined) {
    setText("frequency", frequencyText(s.hz));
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
  }
  refreshControls();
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
  if (!holding || button.disabled) return;
  button.classList.add("waiting");
  outcome("Sending to the radio…", true);
  refreshControls();
  waiting.set(station.ask(Object.assign({ type: "set" }, fields)), button);
}

function answered(r) {
  const button = waiting.get(r.id);
  waiting.delete(r.id);
  if (button) button.classList.remove("waiting");
  if (r.replaced) return refreshControls();  // a newer set of the same kind says the outcome
  outcome(r.ok ? (r.note ? "Done: " + r.note + "." : "Done.") : "Refused: " + r.error, r.ok);
  refreshControls();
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
    setText("user-name", m.user + " (" + m.role + ")");
    makeButtons("modes", m.modes, "mode");
    makeButtons("filters", m.filters, "filter");
    refreshControls();
  }
  else if (m.type === "state") showState(m);
  else if (m.type === "control") showControl(m);
  else if (m.type === "result") answered(m);
  else if (m.type === "job") showTransfer(m);
}

function onClose() {
  holding = false;
  known = false;
  $("radio-state").classList.add("silent");
  setText("radio-state", "The station closed the connection: log in again, or reload the page.");
  refreshControls();
}

document.addEventListener("DOMContentLoaded", () => {
  $("take-control").addEventListener("click", () => send({ type: "take" }));
  $("release-control").addEventListener("click", () => send({ type: "release" }));
  $("tune-form").addEventListener("submit", (e) => {
    e.preventDefault();
    set($("tune"), { what: "frequency", mhz: $("tune-frequency").value.trim() });
  });
  $("step-up").addEventListener("click", (e) => set(e.currentTarget, { what: "step", up: true }));
  $("step-down").addEventListener("click", (e) => set(e.currentTarget, { what: "step", up: false }));
  $("split-on").addEventListener("click", (e) => set(e.currentTarget, { what: "split", on: true }));
  $("split-off").addEventListener("click", (e) => set(e.currentTarget, { what: "split", on: false }));
  $("equalize").addEventListener("click", (e) => set(e.currentTarget, { what: "equalize" }));
  $("set-clock").addEventListener("click", (e) => set(e.currentTarget, { what: "clock" }));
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
  // The arrow keys step, as in the console, unless a field takes them.
  document.addEventListener("keydown", (e) => {
    if (e.target instanceof HTMLInputElement) return;
    if (e.key === "ArrowUp") { e.preventDefault(); set($("step-up"), { what: "step", up: true }); }
    if (e.key === "ArrowDown") { e.preventDefault(); set($("step-down"), { what: "step", up: false }); }
  });
  refreshControls();
  station = connectStation({ onMessage, onClose });
});
