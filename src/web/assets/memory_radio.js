// The radio from the memories page, through the station's socket: control, and the transfers
// (read, verify, update, load, erase, a snapshot loaded back) with their progress and report,
// which every page sees in the programs' words.
import { $, dirty, draw, grid, say } from "/memory_grid.js";
import { askedName, exists, list, open } from "/memory_files.js";
import { able } from "/controls.js";
import { connectStation } from "/socket.js";

let station = null;
let me = { role: "watch" };
let holding = false;
let job = null; // the news of the transfer that runs
let chosenSnapshot = "";
let snapshotList = []; // as the station lists them: name, written, records, free

export const send = (m) => station && station.ask(m);

// The file this page edits is held for it at the station, so that another page shows it
// read-only; the station answers whether another page holds it already.
export function holdFile() {
  const f = grid.file;
  send({ type: "open", file: f && f.version && !f.readOnly && f.role === "control" ? f.name : "" });
}
export function showReadOnly() {
  const f = grid.file;
  const why = f.readOnly ? "Read-only: " + f.readOnly + "." :
    f.role !== "control" ? "Read-only: a watcher cannot change the memory files." : "";
  $("read-only").textContent = why;
  $("read-only").hidden = !why;
}

export function refreshRadio() {
  const may = me.role === "control" && holding && !job;
  const fileReady = grid.file && grid.file.version !== "" && !dirty();
  able($("take-control"), me.role === "control" && !holding);
  able($("release-control"), holding);
  able($("read-radio"), may);
  for (const id of ["verify", "update", "load"]) able($(id), may && fileReady);
  able($("erase"), may);
  able($("stop"), holding && job !== null);
  able($("restore"), may && chosenSnapshot !== "");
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
  const file = grid.file;
  if (m.state === "done" && (m.kind === "verify" || m.kind === "update") && file && file.name === m.file) {
    grid.differs = {};
    for (const d of m.differing || []) grid.differs[d.channel] = d.fields;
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

// The radio's modes and filters, as the station names them, after the select's first choice.
function fillChoices(id, values) {
  const select = $(id);
  while (select.options.length > 1) select.remove(1);
  for (const v of values) select.add(new Option(v, v));
}

function onMessage(m) {
  if (m.type === "hello") {
    me = m;
    fillChoices("set-mode", m.modes);
    fillChoices("set-filter", m.filters);
  }
  else if (m.type === "control") {
    holding = m.you;
    $("control-state").textContent = m.you ? "You hold control of the radio." :
      m.holder === me.user ? "You hold control of the radio in another page." :
      m.holder ? m.holder + " holds control of the radio." : "No one holds control of the radio.";
  } else if (m.type === "job") return showJob(m);
  else if (m.type === "opened" && m.readOnly && grid.file && grid.file.name === m.file) {
    grid.file.readOnly = m.readOnly;
    showReadOnly();
    draw();
  }
  else if (m.type === "result" && !m.ok) { report(m.error, true); holdFile(); }
  else if (m.type === "result" && m.note) $("job-progress").textContent = (job ? jobTitle(job) + ": " : "") + m.note;
  refreshRadio();
}

export function connect() {
  station = connectStation({
    onMessage,
    onClose: () => {
      holding = false;
      $("control-state").textContent = "The connection to the station closed: reload the page.";
      refreshRadio();
    },
  });
}

const causes = { load: "the load of ", update: "the update from ", erase: "the erase of every channel", restore: "the load of " };

// "B050914A.PMF: before the load of CLUB.PMF, 2027-01-05 09:14 (3 channels)"
function snapshotWords(x) {
  const before = x.before ? "before " + (causes[x.before.kind] || "the " + x.before.kind + " of ") + (x.before.file || "") + ", " : "";
  return x.name + ": " + before + x.written + " (" + x.records + (x.records === 1 ? " channel)" : " channels)");
}

export async function listSnapshots() {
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
    label.append(input, " " + snapshotWords(x));
    li.appendChild(label);
    ul.appendChild(li);
  }
  $("no-snapshots").hidden = snapshots.length > 0;
  refreshRadio();
}

function startJob(kind, fileName) {
  report("");
  say("");
  send({ type: "job", kind, file: fileName });
}

export function readRadio() {
  const name = askedName("Read the radio's 62 channels into the memory file:", grid.file ? grid.file.name : "RADIO.PMF", report);
  if (!name) return;
  if (exists(name) &&
      !confirm("Replace " + name + "? The file it replaces is kept as " + name.replace(/\.PMF$/, ".BAK") + ".")) return;
  startJob("read", name);
}

export function radioJob(kind) {
  const name = grid.file.name;
  const inUse = grid.rows.filter((r) => r.inUse).length;
  if (kind === "update" && !confirm("Update the radio from " + name + "? Only the channels that differ are sent, then read back.")) return;
  if (kind === "load" && !confirm("Load " + inUse + " memories in " + name + "?")) return;
  startJob(kind, name);
}

export function eraseAll() {
  if (!confirm("Erase ALL PARAGON memories?")) return;
  if (!confirm("Once more . . . ERASE?")) return;
  startJob("erase", "");
}

export function restore() {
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
