// The memories page: the station's memory files, and one file's 62 channels in a grid that
// sorts by any column (memory_grid.js, its changes grid_edits.js), its files (memory_files.js)
// and the radio's transfers (memory_radio.js), put together here.
import { $, dirty, draw, editable, grid, refreshTools } from "/memory_grid.js";
import { clearPicked, edit, moveOrCopy, setPicked, step } from "/grid_edits.js";
import { importCsv, list, newFile, save } from "/memory_files.js";
import { connect, eraseAll, holdFile, listSnapshots, radioJob, readRadio, refreshRadio, restore, send, showReadOnly } from "/memory_radio.js";

grid.onTools = refreshRadio;
grid.onShown = () => { showReadOnly(); holdFile(); };

document.addEventListener("DOMContentLoaded", () => {
  for (const b of document.querySelectorAll("[data-sort]"))
    b.addEventListener("click", () => { grid.sortKey = b.dataset.sort; draw(); });
  const body = document.querySelector("#memories tbody");
  body.addEventListener("click", (e) => {
    if (e.target.classList.contains("pick")) {
      const channel = e.target.closest("tr").dataset.channel;
      if (e.target.checked) grid.picked.add(channel); else grid.picked.delete(channel);
      e.target.closest("tr").classList.toggle("picked", e.target.checked);
      return refreshTools();
    }
    const td = e.target.closest("td[data-field]");
    if (td) edit(td);
  });
  $("pick-all").addEventListener("change", (e) => {
    grid.picked.clear();
    if (e.target.checked) for (const r of grid.rows) grid.picked.add(r.channel);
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
