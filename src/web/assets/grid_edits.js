// The memories grid's changes: a cell edited in place (checked by the station with the record
// form's rules), the picked rows set, cleared, moved and copied, each change one step of the
// history that is undone and redone whole.
import { $, cellFrom, draw, empty, editable, fields, grid, post, say } from "/memory_grid.js";

const copyOfRows = () => JSON.parse(JSON.stringify(grid.rows));

// Every change is one step of the history, undone and redone whole.
function commit(next) {
  grid.rows = next;
  grid.history = grid.history.slice(0, grid.at + 1);
  grid.history.push(JSON.stringify(grid.rows));
  grid.at = grid.history.length - 1;
  draw();
}
export function step(by) {
  if (grid.at + by < 0 || grid.at + by >= grid.history.length) return;
  say("");
  grid.at += by;
  grid.rows = JSON.parse(grid.history[grid.at]);
  draw();
}

// A cell's new text, checked by the station; a refused one stays as typed, marked with why.
async function enter(channel, field, text) {
  const index = grid.rows.findIndex((r) => r.channel === channel);
  const row = grid.rows[index];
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

// A cell edited in place: Enter keeps the text and moves down, Tab (Shift-Tab) keeps it and
// moves right (left), Esc leaves the cell as it was; the grid keeps the focus. Leaving the cell
// otherwise keeps the text. `typed`: the edit begins with this text in place of the cell's.
// Returns whether the cell opened for editing.
export function edit(td, typed = null) {
  const tr = td.parentElement;
  const field = td.dataset.field;
  if (!editable() || !fields.includes(field) || td.querySelector("input")) return false;
  const channel = tr.dataset.channel;
  const input = document.createElement("input");
  input.className = "cell";
  input.value = typed ?? td.textContent;
  input.setAttribute("aria-label", field + " of channel " + channel);
  let done = false;
  const finish = (keep, rows = 0, cols = 0, byKey = true) => {
    if (done) return;
    done = true;
    grid.keepFocus = byKey;
    grid.cursor = cellFrom(channel, Number(td.dataset.col), rows, cols);
    (keep ? enter(channel, field, input.value) : Promise.resolve()).then(() => {
      if (td.isConnected) { grid.keepFocus = byKey; draw(); }
    });
  };
  input.addEventListener("keydown", (e) => {
    if (e.key === "Enter") { e.preventDefault(); finish(true, 1); }
    if (e.key === "Escape") { e.preventDefault(); finish(false); }
    if (e.key === "Tab") { e.preventDefault(); finish(true, 0, e.shiftKey ? -1 : 1); }
  });
  input.addEventListener("blur", () => finish(true, 0, 0, false));
  td.replaceChildren(input);
  input.focus();
  if (typed === null) input.select();
  return true;
}

export function setPicked(field, value) {
  say("");
  const next = copyOfRows();
  for (const r of next)
    if (grid.picked.has(r.channel) && r.inUse) { r[field] = value; delete r.refused[field]; }
  commit(next);
}

export function clearPicked() {
  say("");
  commit(copyOfRows().map((r) => (grid.picked.has(r.channel) ? empty(r.channel) : r)));
}

// Moves swap: a channel moved onto one in use takes that one's place in turn, so that no
// memory is lost; copies put the picked channels' memories over the channels from there on.
export function moveOrCopy(copy) {
  say("");
  const target = $("target-channel").value.trim();
  if (!/^\d{1,2}$/.test(target) || Number(target) > 61) return say("Channels are 00 to 61.", true);
  const from = [...grid.picked].sort();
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
  grid.picked.clear();
  for (const c of to) grid.picked.add(c);
  commit(next);
}
