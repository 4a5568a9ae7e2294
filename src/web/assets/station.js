// The browser station's panel: the radio's state as each dump brings it, and the controls of
// the page that holds control. Everything goes over one WebSocket to the station.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);
  let socket = null;
  let me = { user: "", role: "watch" };
  let holding = false;
  let known = false;
  let nextId = 1;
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

  const twoDigits = (n) => String(n).padStart(2, "0");

  // Hertz as the radio's display shows them: 14250000 is 14.250.00.
  function frequencyText(hz) {
    const d = String(Math.round(hz / 10)).padStart(7, "0");
    return d.slice(0, 2) + "." + d.slice(2, 5) + "." + d.slice(5, 7);
  }

  // The repeater offset as the display shows it: -600000 is -00.60.
  function offsetText(hz) {
    const d = String(Math.round(Math.abs(hz) / 10000)).padStart(4, "0");
    return (hz < 0 ? "-" : "+") + d.slice(0, 2) + "." + d.slice(2, 4);
  }

  // The month as the radio's date display names it.
  function monthName(month) {
    return ["Jan", "Feb", "Mar", "April", "May", "June", "July", "Aug", "Sep", "Oct", "Nov"][month - 1] || "Dec";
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
    setText("controller", c.holder ? (c.you ? "You hold control." : c.holder + " holds control.") : "Nobody holds control.");
    refreshControls();
  }

  function outcome(text, ok) {
    const o = $("outcome");
    o.textContent = text;
    o.className = ok ? "done" : "refused";
  }

  function send(message) {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
  }

  // A control's keys go to the radio: it shows that it waits until the station answers.
  function set(button, fields) {
    if (!holding || button.disabled) return;
    const id = nextId++;
    waiting.set(id, button);
    button.classList.add("waiting");
    outcome("Sending to the radio…", true);
    refreshControls();
    send(Object.assign({ type: "set", id }, fields));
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

  function connect() {
    const scheme = location.protocol === "https:" ? "wss://" : "ws://";
    socket = new WebSocket(scheme + location.host + "/ws");
    socket.onmessage = (event) => {
      let m;
      try { m = JSON.parse(event.data); } catch (e) { return; }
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
    };
    socket.onclose = () => {
      holding = false;
      known = false;
      $("radio-state").classList.add("silent");
      setText("radio-state", "The station closed the connection: log in again, or reload the page.");
      refreshControls();
    };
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
    connect();
    // A word now and then, so that the station sees a session that has ended.
    setInterval(() => send({ type: "ping" }), 20000);
  });
})();
