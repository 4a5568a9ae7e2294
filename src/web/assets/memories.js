// The memories page: the station's memory files, and one file's 62 channels in a grid that
// sorts by any column. Each row is a channel, whether the file holds it or not. A control user
// edits the cells in place (each checked by the station with the record form's rules), moves,
// copies, clears and sets several channels at once, undoes and redoes every change, and saves
// the file as the programs save one. With control, the page reads the radio into a file,
// verifies the open file against the radio (the channels that differ marked, the radio's value
// beside the file's), updates, loads, erases and loads a snapshot back; every page sees the
// progress and the report, in the programs' words.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);
  const fields = ["frequency", "mode", "filter", "tag"];
  let file = null; // {name, version, readOnly, role}
  let rows = [];
  let history = [];
  let at = -1;
  let savedAt = -1;
  let sortKey = "channel";
  const picked = new Set();
  let listed = [];
  let role = "watch";
  let differs = {}; // channel -> the fields a verify found different: {frequency: {file, radio}}

  const empty = (channel) => ({ channel, inUse: false, frequency: "", mode: "", filter: "", tag: "", from: null, refused: {} });
  const editable = () => file && !file.readOnly && file.role === "control";
  const dirty = () => file !== null && at !== savedAt;
  const refusedCells = () => rows.reduce((n, r) => n + Object.keys(r.refused).length, 0);

  function say(text, refused = false) {
    $("memory-state").textContent = text;
    $("memory-state").classList.toggle("refused", refused);
  }

  // Every change is one step of the history, undone and redone whole.
  function commit(next) {
    rows = next;
    history = history.slice(0, at + 1);
    history.push(JSON.stringify(rows));
    at = history.length - 1;
    draw();
  }
  function step(by) {
    if (at + by < 0 || at + by >= history.length) return;
    at += by;
    rows = JSON.parse(history[at]);
    draw();
  }
  const copyOfRows = () => JSON.parse(JSON.stringify(rows));
  // Whether the grid may be left for another file: nothing unsaved, or the operator agrees.
  const mayLeave = () => !dirty() || confirm("Leave the unsaved changes to " + file.name + "?");

  function refreshTools() {
    const may = editable();
    $("editing").hidden = !file;
    $("save-file").disabled = !may || !dirty() || refusedCells() > 0;
    $("undo").disabled = !may || at <= 0;
    $("redo").disabled = !may || at >= history.length - 1;
    for (const id of ["set-mode", "set-filter", "clear-picked", "move-picked", "copy-picked", "target-channel"])
      $(id).disabled = !may || picked.size === 0;
    const refused = refusedCells();
    $("unsaved").textContent = !dirty() ? "" : refused
      ? "Unsaved changes; " + refused + (refused === 1 ? " cell is refused" : " cells are refused") + " and must be mended before a save"
      : "Unsaved changes";
    $("memories").classList.toggle("locked", !may);
    refreshRadio();
  }

  function cell(tr, row, field, text) {
    const td = document.createElement("td");
    td.dataset.field = field;
    const refused = row.refused[field];
    td.textContent = refused ? refused.text : text;
    if (refused) {
      td.dataset.refused = refused.reason;
      td.title = refused.reason;
    }
    tr.appendChild(td);
    return td;
  }

  function draw() {
    const body = document.querySelector("#memories tbody");
    const sorted = [...rows].sort((a, b) => {
      // Channels the file does not hold go last, whatever the column.
      if (sortKey !== "channel" && a.inUse !== b.inUse) return a.inUse ? -1 : 1;
      const x = String(a[sortKey] || ""), y = String(b[sortKey] || "");
      return x < y ? -1 : x > y ? 1 : a.channel < b.channel ? -1 : 1;
    });
    const fragment = document.createDocumentFragment();
    for (const r of sorted) {
      const tr = document.createElement("tr");
      tr.dataset.channel = r.channel;
      if (!r.inUse) tr.classList.add("empty");
      if (picked.has(r.channel)) tr.classList.add("picked");
      const pick = document.createElement("input");
      pick.type = "checkbox";
      pick.className = "pick";
      pick.checked = picked.has(r.channel);
      pick.setAttribute("aria-label", "Select channel " + r.channel);
      const first = document.createElement("td");
      first.appendChild(pick);
      tr.appendChild(first);
      const channelCell = cell(tr, r, "channel", r.channel);
      const cells = {};
      for (const f of fields) cells[f] = cell(tr, r, f, r.inUse ? r[f] : "");
      const differing = differs[r.channel];
      if (differing) {
        tr.dataset.differs = Object.keys(differing).join(" ");
        for (const [f, both] of Object.entries(differing)) {
          if (f === "inUse") channelCell.dataset.radio = both.radio ? "in use in the radio" : "empty in the radio";
          else if (cells[f]) { cells[f].dataset.differs = ""; cells[f].dataset.radio = both.radio; }
        }
      }
      const note = document.createElement("td");
      note.className = "note";
      note.textContent = r.note || "";
      tr.appendChild(note);
      fragment.appendChild(tr);
    }
    body.replaceChildren(fragment);
    refreshTools();
  }

  async function post(path, body) {
    const answer = await fetch(path, {
      method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body),
    });
    let json = {};
    try { json = await answer.json(); } catch (e) { json = { error: "the station answered " + answer.status }; }
    return { status: answer.status, json };
  }

  // A cell's new text, checked by the station; a refused one stays as typed, marked with why.
  async function enter(channel, field, text) {
    const index = rows.findIndex((r) => r.channel === channel);
    const row = rows[index];
    const shown = row.refused[field] ? row.refused[field].text : row.inUse ? row[field] : "";
    if (text === shown) return;
    const { json } = await post("/memories/check", { field, text });
    const next = copyOfRows();
    const r = next[index];
    if (!r.inUse) Object.assign(r, { inUse: true, frequency: "", mode: "USB", filter: "2.4", tag: "", from: null });
    if (json.error !== undefined) {
      r.refused[field] = { text, reason: json.error };
      say("Channel " + channel + ": " + json.error, true);
    } else {
      r[field] = json.value;
      delete r.refused[field];
      say("");
    }
    if (r.frequency === "" && !r.refused.frequency)
      r.refused.frequency = { text: "", reason: "a channel in use needs a frequency" };
    commit(next);
  }

  function edit(td) {
    const tr = td.parentElement;
    const field = td.dataset.field;
    if (!editable() || !fields.includes(field) || td.querySelector("input")) return;
    const channel = tr.dataset.channel;
    const input = document.createElement("input");
    input.className = "cell";
    input.value = td.textContent;
    input.setAttribute("aria-label", field + " of channel " + channel);
    let done = false;
    const finish = (keep) => {
      if (done) return;
      done = true;
      if (keep) enter(channel, field, input.value); else draw();
    };
    input.addEventListener("keydown", (e) => {
      if (e.key === "Enter") { e.preventDefault(); finish(true); }
      if (e.key === "Escape") { e.preventDefault(); finish(false); }
    });
    input.addEventListener("blur", () => finish(true));
    td.replaceChildren(input);
    input.focus();
    input.select();
  }

  function pickedInOrder() {
    return [...picked].sort();
  }

  function setPicked(field, value) {
    const next = copyOfRows();
    for (const r of next)
      if (picked.has(r.channel) && r.inUse) { r[field] = value; delete r.refused[field]; }
    commit(next);
  }

  function clearPicked() {
    const next = copyOfRows().map((r) => (picked.has(r.channel) ? empty(r.channel) : r));
    commit(next);
  }

  // Moves swap: a channel moved onto one in use takes that one's place in turn, so that no
  // memory is lost; copies put the picked channels' memories over the channels from there on.
  function moveOrCopy(copy) {
    const target = $("target-channel").value.trim();
    if (!/^\d{1,2}$/.test(target) || Number(target) > 61) return say("Channels are 00 to 61.", true);
    const from = pickedInOrder();
    const to = from.map((_, k) => String(Number(target) + k).padStart(2, "0"));
    if (Number(to[to.length - 1]) > 61) return say("The channels from " + target + " on end at 61: pick fewer.", true);
    const next = copyOfRows();
    const byChannel = (c) => next.findIndex((r) => r.channel === c);
    if (copy) {
      const overwritten = to.filter((c) => !from.includes(c) && next[byChannel(c)].inUse);
      if (overwritten.length && !confirm("Copy over channel " + overwritten.join(", ") + "?")) return;
      const sources = from.map((c) => JSON.parse(JSON.stringify(next[byChannel(c)])));
      to.forEach((c, k) => { next[byChannel(c)] = Object.assign(sources[k], { channel: c }); });
    } else {
      to.forEach((c, k) => {
        const a = byChannel(from[k]), b = byChannel(c);
        const moved = next[a];
        next[a] = Object.assign(next[b], { channel: from[k] });
        next[b] = Object.assign(moved, { channel: c });
      });
    }
    picked.clear();
    for (const c of to) picked.add(c);
    commit(next);
  }

  async function save(leaveOut = false) {
    const sent = rows.filter((r) => r.inUse).map((r) => ({
      channel: r.channel, from: r.from, frequency: r.frequency, mode: r.mode, filter: r.filter, tag: r.tag,
    }));
    $("save-file").disabled = true;
    const { status, json } = await post("/memories/save", { name: file.name, version: file.version, rows: sent, leaveOut });
    if (status !== 200) {
      if (json.askLeaveOut && confirm(json.error + ". Save without them?")) return save(true);
      refreshTools();
      return say("Not saved: " + json.error + ".", true);
    }
    const backup = json.backup ? "; the file it replaced is kept as " + json.backup : "";
    savedAt = at;
    await open(file.name, true);
    say("Saved " + json.saved + ": " + json.records + (json.records === 1 ? " record" : " records") + backup + ".");
    list();
  }

  function show(grid) {
    file = { name: grid.name, version: grid.version, readOnly: grid.readOnly || "", role: grid.role || role };
    rows = grid.rows.map((r) => Object.assign(empty(r.channel), r.inUse ? {
      inUse: true, frequency: r.frequency, mode: r.mode, filter: r.filter, tag: r.tag,
      from: grid.version ? r.channel : null, note: r.note || "",
    } : {}));
    history = [JSON.stringify(rows)];
    at = savedAt = 0;
    picked.clear();
    differs = {};
    $("file-name").textContent = grid.name;
    const problems = (grid.damaged || []).map((d) => "record " + d.record + ": " + d.reason)
      .concat((grid.twice || []).map((t) => "channel " + t.channel + " is in records " + t.records.join(" and ")));
    $("file-problems").textContent = problems.join("; ");
    showReadOnly();
    holdFile();
    draw();
  }

  async function open(name, afterSave = false) {
    if (!afterSave && !mayLeave()) return;
    const answer = await fetch("/memories/file?name=" + encodeURIComponent(name));
    if (!answer.ok) {
      $("file-problems").textContent = await answer.text();
      return;
    }
    show(await answer.json());
    $("downloads").hidden = false;
    $("download-pmf").href = "/memories/download?name=" + encodeURIComponent(name);
    $("download-csv").href = "/memories/download?as=csv&name=" + encodeURIComponent(name);
    if (!afterSave) say("");
  }

  // A memory file's name asked for, as the programs name one ("NAME.PMF"); "" when none is
  // given, or (said with `tell`) it cannot be one.
  function askedName(question, suggested, tell) {
    const typed = (prompt(question, suggested) || "").trim();
    if (!typed) return "";
    const name = (typed.replace(/\.pmf$/i, "") + ".PMF").toUpperCase();
    if (/^[A-Z0-9_-]{1,8}\.PMF$/.test(name)) return name;
    tell("A memory file is named with up to eight letters, digits, _ or - and .PMF.", true);
    return "";
  }
  const exists = (name) => listed.some((f) => f.name.toUpperCase() === name);

  // The name of a new file, asked; nothing when none is given or it cannot be one.
  function newName(question, suggested = "") {
    const name = askedName(question + " (up to eight letters, digits, _ or -):", suggested, say);
    if (name && exists(name)) return say(name + " exists already: open it to change it.", true), "";
    return name;
  }

  // A grid of a file not yet written, unsaved until it is saved.
  function showNew(name, gridRows) {
    show({ name, version: "", rows: gridRows, role });
    savedAt = -1;
    $("downloads").hidden = true;
    refreshTools();
  }

  function newFile() {
    if (!mayLeave()) return;
    const name = newName("Name of the new memory file");
    if (!name) return;
    const rowsOfNone = [];
    for (let c = 0; c < 62; ++c) rowsOfNone.push({ channel: String(c).padStart(2, "0"), inUse: false });
    showNew(name, rowsOfNone);
    say("New file " + name + ": it is written when it is saved.");
  }

  // A CSV read by the station as paragon-pmf import reads it: its rows in a new file's grid, the
  // notices beside the rows they are of, the rows refused named with their lines.
  async function importCsv(chosen) {
    if (!mayLeave()) return;
    const answer = await fetch("/memories/import", { method: "POST", headers: { "Content-Type": "text/csv" }, body: await chosen.arrayBuffer() });
    const grid = answer.ok ? await answer.json() : { error: "the station answered " + answer.status };
    if (grid.error) return say("Not imported: " + grid.error + ".", true);
    const name = newName("Import " + chosen.name + " into the new memory file", chosen.name.replace(/\.[^.]*$/, "").slice(0, 8));
    if (!name) return;
    const notes = {};
    for (const n of grid.notices) notes[n.line] = (notes[n.line] ? notes[n.line] + "; " : "") + n.text;
    for (const r of grid.rows) if (r.inUse && notes[r.line]) r.note = "line " + r.line + ": " + notes[r.line];
    showNew(name, grid.rows);
    $("file-problems").textContent = grid.refused.map((r) => "line " + r.line + " refused: " + r.reason).join("; ");
    const kept = grid.rows.filter((r) => r.inUse).length;
    say("Imported " + kept + (kept === 1 ? " row" : " rows") + " of " + chosen.name +
      (grid.refused.length ? ", " + grid.refused.length + " refused" : "") +
      (grid.fileNotices.length ? " (" + grid.fileNotices.join("; ") + ")" : "") + ": " + name + " is written when it is saved.");
  }

  async function list() {
    const answer = await fetch("/memories/files");
    const answered = answer.ok ? await answer.json() : { files: [], role: "watch" };
    listed = answered.files;
    role = answered.role;
    $("new-file").hidden = $("import-csv").hidden = role !== "control";
    const ul = $("files");
    ul.replaceChildren();
    for (const f of listed) {
      const li = document.createElement("li");
      const b = document.createElement("button");
      b.type = "button";
      b.dataset.file = f.name;
      b.textContent = f.name + " (" + f.records + (f.records === 1 ? " record, " : " records, ") + f.date + ")";
      b.addEventListener("click", () => open(f.name));
      li.appendChild(b);
      ul.appendChild(li);
    }
    $("files-state").textContent = listed.length ? "" : "No memory file in the station's folder.";
  }


  // The radio, through the station's socket: control, the transfers and their news.
  let socket = null;
  let me = { role: "watch" };
  let holding = false;
  let job = null; // the news of the transfer that runs
  let chosenSnapshot = "";
  let snapshotList = [];  // as the station lists them: name, written, records, free
  let nextId = 1;

  const unsent = [];
  function send(m) {
    const text = JSON.stringify(Object.assign({ id: nextId++ }, m));
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(text); else unsent.push(text);
  }

  // The file this page edits is held for it at the station, so that another page shows it
  // read-only; the station answers whether another page holds it already.
  function holdFile() {
    send({ type: "open", file: file && file.version && !file.readOnly && file.role === "control" ? file.name : "" });
  }
  function showReadOnly() {
    const why = file.readOnly ? "Read-only: " + file.readOnly + "." :
      file.role !== "control" ? "Read-only: a watcher cannot change the memory files." : "";
    $("read-only").textContent = why;
    $("read-only").hidden = !why;
  }

  function refreshRadio() {
    const may = me.role === "control" && holding && !job;
    const fileReady = file && file.version !== "" && !dirty();
    $("take-control").disabled = me.role !== "control" || holding;
    $("release-control").disabled = !holding;
    $("read-radio").disabled = !may;
    for (const id of ["verify", "update", "load"]) $(id).disabled = !may || !fileReady;
    $("erase").disabled = !may;
    $("stop").disabled = !(holding && job);
    $("restore").disabled = !may || !chosenSnapshot;
  }

  const jobTitles = {
    read: "Reading the radio into ", verify: "Verify of ", update: "Update of the radio from ",
    load: "Load of ", erase: "Erase of every channel", restore: "Load of the snapshot ",
  };
  const jobTitle = (m) => jobTitles[m.kind] + (m.file || "") + (m.by ? " (" + m.by + ")" : "");

  function report(text, refused = false) {
    $("job-report").textContent = text;
    $("job-report").classList.toggle("refused", refused);
  }

  async function showJob(m) {
    if (m.state === "running") {
      job = m;
      $("job-progress").textContent = jobTitle(m) + ": " + (m.text || "begun");
      return refreshRadio();
    }
    job = null;
    holdFile();
    $("job-progress").textContent = "";
    report(jobTitle(m) + ": " + m.words, m.state === "failed");
    if (m.state === "done" && (m.kind === "verify" || m.kind === "update") && file && file.name === m.file) {
      differs = {};
      for (const d of m.differing || []) differs[d.channel] = d.fields;
      draw();
    }
    refreshRadio();
    await list();
    await listSnapshots();
    if (m.kind === "read" && file && file.name === m.file && !dirty()) {
      const words = $("job-report").textContent;
      await open(file.name, true);
      report(words);
    }
  }

  function connect() {
    socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
    socket.onmessage = (event) => {
      const m = JSON.parse(event.data);
      if (m.type === "hello") me = m;
      else if (m.type === "control") {
        holding = m.you;
        $("control-state").textContent = m.you ? "You hold control of the radio." :
          m.holder ? m.holder + " holds control of the radio." : "No one holds control of the radio.";
      } else if (m.type === "job") return showJob(m);
      else if (m.type === "opened" && m.readOnly && file && file.name === m.file) {
        file.readOnly = m.readOnly;
        showReadOnly();
        draw();
      }
      else if (m.type === "result" && !m.ok) { report(m.error, true); holdFile(); }
      else if (m.type === "result" && m.note) $("job-progress").textContent = (job ? jobTitle(job) + ": " : "") + m.note;
      refreshRadio();
    };
    socket.onopen = () => { while (unsent.length) socket.send(unsent.shift()); };
    socket.onclose = () => {
      holding = false;
      $("control-state").textContent = "The connection to the station closed: reload the page.";
      refreshRadio();
    };
  }

  async function listSnapshots() {
    const answer = await fetch("/memories/snapshots");
    const snapshots = answer.ok ? await answer.json() : [];
    snapshotList = snapshots;
    const ul = $("snapshots");
    ul.replaceChildren();
    if (!snapshots.some((x) => x.name === chosenSnapshot)) chosenSnapshot = "";
    for (const x of snapshots) {
      const li = document.createElement("li");
      const label = document.createElement("label");
      const input = document.createElement("input");
      input.type = "radio";
      input.name = "snapshot";
      input.dataset.snapshot = x.name;
      input.checked = x.name === chosenSnapshot;
      input.addEventListener("change", () => { chosenSnapshot = x.name; refreshRadio(); });
      label.append(input, " " + x.name + " (" + x.records + (x.records === 1 ? " channel, " : " channels, ") + x.written + ")");
      li.appendChild(label);
      ul.appendChild(li);
    }
    if (!snapshots.length) ul.textContent = "None kept.";
    refreshRadio();
  }

  function startJob(kind, fileName) {
    report("");
    send({ type: "job", kind, file: fileName });
  }

  function readRadio() {
    const name = askedName("Read the radio's 62 channels into the memory file:", file ? file.name : "RADIO.PMF", report);
    if (!name) return;
    if (exists(name) &&
        !confirm("Replace " + name + "? The file it replaces is kept as " + name.replace(/\.PMF$/, ".BAK") + ".")) return;
    startJob("read", name);
  }

  function radioJob(kind) {
    const inUse = rows.filter((r) => r.inUse).length;
    if (kind === "update" && !confirm("Update the radio from " + file.name + "? Only the channels that differ are sent, then read back.")) return;
    if (kind === "load" && !confirm("Load " + inUse + " memories in " + file.name + "?")) return;
    startJob(kind, file.name);
  }

  function eraseAll() {
    if (!confirm("Erase ALL PARAGON memories?")) return;
    if (!confirm("Once more . . . ERASE?")) return;
    startJob("erase", "");
  }

  function restore() {
    if (!confirm("Load the snapshot " + chosenSnapshot + " back into the radio?")) return;
    // The channels that were empty before the transfer that filled them: a PMF cannot say so.
    const free = (snapshotList.find((x) => x.name === chosenSnapshot) || {}).free || [];
    const names = free.map((c) => String(c).padStart(2, "0"));
    const eraseFree = free.length > 0 &&
      confirm((names.length === 1 ? "Channel " + names[0] + " was" : "Channels " + names.join(", ") + " were") +
              " empty before: erase " + (names.length === 1 ? "it" : "them") + " too?");
    report("");
    send({ type: "job", kind: "restore", file: chosenSnapshot, eraseFree });
  }

  document.addEventListener("DOMContentLoaded", () => {
    for (const b of document.querySelectorAll("[data-sort]"))
      b.addEventListener("click", () => { sortKey = b.dataset.sort; draw(); });
    const body = document.querySelector("#memories tbody");
    body.addEventListener("click", (e) => {
      if (e.target.classList.contains("pick")) {
        const channel = e.target.closest("tr").dataset.channel;
        if (e.target.checked) picked.add(channel); else picked.delete(channel);
        e.target.closest("tr").classList.toggle("picked", e.target.checked);
        return refreshTools();
      }
      const td = e.target.closest("td[data-field]");
      if (td) edit(td);
    });
    $("pick-all").addEventListener("change", (e) => {
      picked.clear();
      if (e.target.checked) for (const r of rows) picked.add(r.channel);
      draw();
    });
    $("save-file").addEventListener("click", () => save());
    $("undo").addEventListener("click", () => step(-1));
    $("redo").addEventListener("click", () => step(1));
    $("set-mode").addEventListener("change", (e) => { if (e.target.value) setPicked("mode", e.target.value); e.target.value = ""; });
    $("set-filter").addEventListener("change", (e) => { if (e.target.value) setPicked("filter", e.target.value); e.target.value = ""; });
    $("clear-picked").addEventListener("click", clearPicked);
    $("move-picked").addEventListener("click", () => moveOrCopy(false));
    $("copy-picked").addEventListener("click", () => moveOrCopy(true));
    $("new-file").addEventListener("click", newFile);
    $("import-csv").addEventListener("click", () => $("csv-file").click());
    $("csv-file").addEventListener("change", (e) => {
      const chosen = e.target.files[0];
      e.target.value = "";
      if (chosen) importCsv(chosen);
    });
    document.addEventListener("keydown", (e) => {
      if (!editable() || !(e.ctrlKey || e.metaKey) || e.target.tagName === "INPUT") return;
      const key = e.key.toLowerCase();
      if (key === "z" && !e.shiftKey) { e.preventDefault(); step(-1); }
      if (key === "y" || (key === "z" && e.shiftKey)) { e.preventDefault(); step(1); }
    });
    window.addEventListener("beforeunload", (e) => {
      if (!dirty()) return;
      e.preventDefault();
      e.returnValue = "";
    });
    $("take-control").addEventListener("click", () => send({ type: "take" }));
    $("release-control").addEventListener("click", () => send({ type: "release" }));
    $("read-radio").addEventListener("click", readRadio);
    $("verify").addEventListener("click", () => radioJob("verify"));
    $("update").addEventListener("click", () => radioJob("update"));
    $("load").addEventListener("click", () => radioJob("load"));
    $("erase").addEventListener("click", eraseAll);
    $("stop").addEventListener("click", () => send({ type: "stop" }));
    $("restore").addEventListener("click", restore);
    list();
    listSnapshots();
    connect();
  });
})();
