// The station's memory files on the memories page: the list, a file opened into the grid,
// saved as the programs save one, a new file, and a CSV imported into one.
import { $, dirty, grid, post, refreshTools, say, show } from "/memory_grid.js";

let listed = [];

// Whether the grid may be left for another file: nothing unsaved, or the operator agrees.
export const mayLeave = () => !dirty() || confirm("Leave the unsaved changes to " + grid.file.name + "?");

export async function save(leaveOut = false) {
  const sent = grid.rows.filter((r) => r.inUse).map((r) => ({
    channel: r.channel, from: r.from, frequency: r.frequency, mode: r.mode, filter: r.filter, tag: r.tag,
  }));
  grid.saving = true;
  refreshTools();
  const { status, json } = await post("/memories/save",
    { name: grid.file.name, version: grid.file.version, rows: sent, leaveOut });
  grid.saving = false;
  if (status !== 200) {
    if (json.askLeaveOut && confirm(json.error + ". Save without them?")) return save(true);
    refreshTools();
    return say("Not saved: " + json.error + ".", true);
  }
  const backup = json.backup ? "; the file it replaced is kept as " + json.backup : "";
  grid.savedAt = grid.at;
  await open(grid.file.name, true);
  say("Saved " + json.saved + ": " + json.records + (json.records === 1 ? " record" : " records") + backup + ".");
  list();
}

export async function open(name, afterSave = false) {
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
export function askedName(question, suggested, tell) {
  const typed = (prompt(question, suggested) || "").trim();
  if (!typed) return "";
  const name = (typed.replace(/\.pmf$/i, "") + ".PMF").toUpperCase();
  if (/^[A-Z0-9_-]{1,8}\.PMF$/.test(name)) return name;
  tell("A memory file is named with up to eight letters, digits, _ or - and .PMF.", true);
  return "";
}
export const exists = (name) => listed.some((f) => f.name.toUpperCase() === name);

// The name of a new file, asked; nothing when none is given or it cannot be one.
function newName(question, suggested = "") {
  const name = askedName(question + " (up to eight letters, digits, _ or -):", suggested, say);
  if (name && exists(name)) return say(name + " exists already: open it to change it.", true), "";
  return name;
}

// A grid of a file not yet written, unsaved until it is saved.
function showNew(name, rows) {
  show({ name, version: "", rows, role: grid.role });
  grid.savedAt = -1;
  $("downloads").hidden = true;
  refreshTools();
}

export function newFile() {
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
export async function importCsv(chosen) {
  if (!mayLeave()) return;
  const answer = await fetch("/memories/import", { method: "POST", headers: { "Content-Type": "text/csv" }, body: await chosen.arrayBuffer() });
  const imported = answer.ok ? await answer.json() : { error: "the station answered " + answer.status };
  if (imported.error) return say("Not imported: " + imported.error + ".", true);
  const name = newName("Import " + chosen.name + " into the new memory file", chosen.name.replace(/\.[^.]*$/, "").slice(0, 8));
  if (!name) return;
  const notes = {};
  for (const n of imported.notices) notes[n.line] = (notes[n.line] ? notes[n.line] + "; " : "") + n.text;
  for (const r of imported.rows) if (r.inUse && notes[r.line]) r.note = "line " + r.line + ": " + notes[r.line];
  showNew(name, imported.rows);
  $("file-problems").textContent = imported.refused.map((r) => "line " + r.line + " refused: " + r.reason).join("; ");
  const kept = imported.rows.filter((r) => r.inUse).length;
  say("Imported " + kept + (kept === 1 ? " row" : " rows") + " of " + chosen.name +
    (imported.refused.length ? ", " + imported.refused.length + " refused" : "") +
    (imported.fileNotices.length ? " (" + imported.fileNotices.join("; ") + ")" : "") + ": " + name + " is written when it is saved.");
}

export async function list() {
  const answer = await fetch("/memories/files");
  const answered = answer.ok ? await answer.json() : { files: [], role: "watch" };
  listed = answered.files;
  grid.role = answered.role;
  $("new-file").hidden = $("import-csv").hidden = grid.role !== "control";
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
  // The folder is the station's PARAGON_MEMORIES, or the folder it was started in.
  $("files-state").textContent = (listed.length ? "In " : "No memory file in ") + (answered.folder || "the station's folder") +
    " (PARAGON_MEMORIES sets the station's folder).";
}
