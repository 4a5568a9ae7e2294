// The memories grid: one file's 62 channels, each a row whether the file holds it or not, in
// one state object that the grid renders; its changes are grid_edits.js.
import { able } from "/controls.js";

export const $ = (id) => document.getElementById(id);
export const fields = ["frequency", "mode", "filter", "tag"];
// The grid's columns from the left, as the keys move across them.
export const columns = ["pick", "channel", ...fields, "note"];

// Everything the grid shows, and what the other parts of the page are told when it changes.
export const grid = {
  file: null, // {name, version, readOnly, role}
  rows: [],
  history: [], // each step the rows as JSON
  at: -1,
  savedAt: -1,
  sortKey: "channel",
  picked: new Set(),
  differs: {}, // channel -> the fields a verify found different: {frequency: {file, radio}}
  role: "watch",
  cursor: { channel: "00", col: 1 }, // the cell the keys are on
  keepFocus: false, // the grid takes the focus back when it is drawn again (after an edit)
  saving: false, // a save is on its way to the station
  onTools: () => {}, // the grid's tools were refreshed
  onShown: () => {}, // another file is shown
};

export const empty = (channel) => ({ channel, inUse: false, frequency: "", mode: "", filter: "", tag: "", from: null, refused: {} });
export const editable = () => grid.file && !grid.file.readOnly && grid.file.role === "control";
export const dirty = () => grid.file !== null && grid.at !== grid.savedAt;
const refusedCells = () => grid.rows.reduce((n, r) => n + Object.keys(r.refused).length, 0);

export function say(text, refused = false) {
  $("memory-state").textContent = text;
  $("memory-state").classList.toggle("refused", refused);
}

export function refreshTools() {
  const may = editable();
  $("editing").hidden = !grid.file;
  able($("save-file"), may && dirty() && refusedCells() === 0 && !grid.saving);
  able($("undo"), may && grid.at > 0);
  able($("redo"), may && grid.at < grid.history.length - 1);
  for (const id of ["set-mode", "set-filter", "clear-picked", "move-picked", "copy-picked", "target-channel"])
    able($(id), may && grid.picked.size > 0);
  const refused = refusedCells();
  $("unsaved").textContent = !dirty() ? "" : refused
    ? "Unsaved changes; " + refused + (refused === 1 ? " cell is refused" : " cells are refused") + " and must be mended before a save"
    : "Unsaved changes";
  $("memories").classList.toggle("locked", !may);
  grid.onTools();
}

function cell(tr, row, field, text) {
  const td = document.createElement("td");
  td.dataset.field = field;
  td.dataset.col = columns.indexOf(field);
  td.tabIndex = -1;
  const refused = row.refused[field];
  td.textContent = refused ? refused.text : text;
  if (refused) {
    td.dataset.refused = refused.reason;
    td.title = refused.reason;
  }
  tr.appendChild(td);
  return td;
}

function rowOf(r) {
  const tr = document.createElement("tr");
  tr.dataset.channel = r.channel;
  if (!r.inUse) tr.classList.add("empty");
  if (grid.picked.has(r.channel)) tr.classList.add("picked");
  const pick = document.createElement("input");
  pick.type = "checkbox";
  pick.className = "pick";
  pick.checked = grid.picked.has(r.channel);
  pick.setAttribute("aria-label", "Select channel " + r.channel);
  pick.tabIndex = -1;
  const first = document.createElement("td");
  first.dataset.col = 0;
  first.tabIndex = -1;
  first.appendChild(pick);
  tr.appendChild(first);
  const channelCell = cell(tr, r, "channel", r.channel);
  const cells = {};
  for (const f of fields) cells[f] = cell(tr, r, f, r.inUse ? r[f] : "");
  const differing = grid.differs[r.channel];
  if (differing) {
    tr.dataset.differs = Object.keys(differing).join(" ");
    for (const [f, both] of Object.entries(differing)) {
      if (f === "inUse") channelCell.dataset.radio = both.radio ? "in use in the radio" : "empty in the radio";
      else if (cells[f]) { cells[f].dataset.differs = ""; cells[f].dataset.radio = both.radio; }
    }
  }
  const note = document.createElement("td");
  note.className = "note";
  note.dataset.col = columns.indexOf("note");
  note.tabIndex = -1;
  note.textContent = r.note || "";
  tr.appendChild(note);
  return tr;
}

export function draw() {
  const key = grid.sortKey;
  const sorted = [...grid.rows].sort((a, b) => {
    // Channels the file does not hold go last, whatever the column.
    if (key !== "channel" && a.inUse !== b.inUse) return a.inUse ? -1 : 1;
    const x = String(a[key] || ""), y = String(b[key] || "");
    return x < y ? -1 : x > y ? 1 : a.channel < b.channel ? -1 : 1;
  });
  const fragment = document.createDocumentFragment();
  for (const r of sorted) fragment.appendChild(rowOf(r));
  const body = document.querySelector("#memories tbody");
  const focusHere = grid.keepFocus || body.contains(document.activeElement);
  grid.keepFocus = false;
  body.replaceChildren(fragment);
  placeCursor(focusHere);
  refreshTools();
}

// The cell `rows` and `cols` from a channel's cell in the grid as shown, held at its edges.
export function cellFrom(channel, col, rows, cols) {
  const order = [...document.querySelectorAll("#memories tbody tr")].map((tr) => tr.dataset.channel);
  const at = Math.max(0, order.indexOf(channel));
  return {
    channel: order[Math.min(order.length - 1, Math.max(0, at + rows))],
    col: Math.min(columns.length - 1, Math.max(0, col + cols)),
  };
}

export const cellAt = (channel, col) =>
  document.querySelector('#memories tr[data-channel="' + channel + '"] td[data-col="' + col + '"]');

// The cell the keys are on is the grid's one stop of the Tab key; `focus`: it takes the focus.
export function placeCursor(focus) {
  const previous = document.querySelector('#memories tbody td[tabindex="0"]');
  const td = cellAt(grid.cursor.channel, grid.cursor.col) || document.querySelector("#memories tbody td[data-col]");
  if (!td) return;
  if (previous && previous !== td) previous.tabIndex = -1;
  td.tabIndex = 0;
  grid.cursor = { channel: td.parentElement.dataset.channel, col: Number(td.dataset.col) };
  if (focus) td.focus();
}

// A file's grid as the station sends it (or a new file's), shown with no change made yet.
export function show(data) {
  grid.file = { name: data.name, version: data.version, readOnly: data.readOnly || "", role: data.role || grid.role };
  grid.rows = data.rows.map((r) => Object.assign(empty(r.channel), r.inUse ? {
    inUse: true, frequency: r.frequency, mode: r.mode, filter: r.filter, tag: r.tag,
    from: data.version ? r.channel : null, note: r.note || "",
  } : {}));
  grid.history = [JSON.stringify(grid.rows)];
  grid.at = grid.savedAt = 0;
  grid.picked.clear();
  grid.differs = {};
  $("file-name").textContent = data.name;
  const problems = (data.damaged || []).map((d) => "record " + d.record + ": " + d.reason)
    .concat((data.twice || []).map((t) => "channel " + t.channel + " is in records " + t.records.join(" and ")));
  $("file-problems").textContent = problems.join("; ");
  grid.onShown();
  draw();
}

export async function post(path, body) {
  const answer = await fetch(path, {
    method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body),
  });
  let json = {};
  try { json = await answer.json(); } catch (e) { json = { error: "the station answered " + answer.status }; }
  return { status: answer.status, json };
}
