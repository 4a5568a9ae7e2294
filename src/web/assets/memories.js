// The memories page: the station's memory files, and one file's 62 channels in a grid that
// sorts by any column (memory_grid.js, its changes grid_edits.js), its files (memory_files.js)
// and the radio's transfers (memory_radio.js), put together here.
import { $, dirty, draw, editable, grid, placeCursor } from "/memory_grid.js";
import { clearPicked, edit, moveOrCopy, setPicked, step } from "/grid_edits.js";
import { onGridKey, togglePick } from "/grid_keys.js";
import { onClick, usable } from "/controls.js";
import { importCsv, list, newFile, save } from "/memory_files.js";
import { connect, eraseAll, holdFile, listSnapshots, radioJob, readRadio, refreshRadio, restore, send, showReadOnly } from "/memory_radio.js";

grid.onTools = refreshRadio;

// A menu that sets the picked channels applies its choice on Enter or a click (the list opened
// and a value chosen), never on an arrow key that only moves the closed menu's choice.
function bulkMenu(select, apply) {
  let moved = false;
  const applyChosen = () => { if (select.value && usable(select)) apply(select.value); select.value = ""; };
  select.addEventListener("keydown", (e) => {
    if (e.key === "Enter") { e.preventDefault(); moved = false; return applyChosen(); }
    moved = /^(Arrow|Page|Home|End)/.test(e.key) || e.key.length === 1 && e.key !== " ";
  });
  select.addEventListener("pointerdown", () => { moved = false; });
  select.addEventListener("change", () => { if (moved) moved = false; else applyChosen(); });
}
grid.onShown = () => { showReadOnly(); holdFile(); foldOnPhone(); };

// On a phone the files and the radio fold away once a file is open, so that its grid is near
// the top; each unfolds with a tap on its heading.
const phone = window.matchMedia("(max-width: 700px)");
function foldOnPhone() {
  if (phone.matches && !grid.file) return;
  // Wider, there is room for them again.
  $("files-fold").open = !phone.matches;
  $("radio-fold").open = !phone.matches;
}
phone.addEventListener("change", foldOnPhone);

document.addEventListener("DOMContentLoaded", () => {
  for (const b of document.querySelectorAll("[data-sort]"))
    b.addEventListener("click", () => { grid.sortKey = b.dataset.sort; draw(); });
  const body = document.querySelector("#memories tbody");
  body.addEventListener("click", (e) => {
    const at = e.target.closest("td[data-col]");
    if (at) {
      grid.cursor = { channel: at.parentElement.dataset.channel, col: Number(at.dataset.col) };
      placeCursor(false);
    }
    if (e.target.classList.contains("pick")) return togglePick(e.target.closest("tr").dataset.channel, e.target.checked);
    const td = e.target.closest("td[data-field]");
    if (td) edit(td);
  });
  body.addEventListener("keydown", onGridKey);
  $("pick-all").addEventListener("change", (e) => {
    grid.picked.clear();
    if (e.target.checked) for (const r of grid.rows) grid.picked.add(r.channel);
    draw();
  });
  onClick($("save-file"), () => save());
  onClick($("undo"), () => step(-1));
  onClick($("redo"), () => step(1));
  bulkMenu($("set-mode"), (v) => setPicked("mode", v));
  bulkMenu($("set-filter"), (v) => setPicked("filter", v));
  onClick($("clear-picked"), clearPicked);
  onClick($("move-picked"), () => moveOrCopy(false));
  onClick($("copy-picked"), () => moveOrCopy(true));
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
  onClick($("take-control"), () => send({ type: "take" }));
  onClick($("release-control"), () => send({ type: "release" }));
  onClick($("read-radio"), readRadio);
  onClick($("verify"), () => radioJob("verify"));
  onClick($("update"), () => radioJob("update"));
  onClick($("load"), () => radioJob("load"));
  onClick($("erase"), eraseAll);
  onClick($("stop"), () => send({ type: "stop" }));
  onClick($("restore"), restore);
  list();
  listSnapshots();
  connect();
});
