// The memories grid from the keyboard, as a grid is used: the arrows move the cell the keys are
// on, Home/End to the row's ends and with Ctrl to the grid's, PageUp/PageDown ten rows; Enter
// or F2 (or a letter typed) edits the cell, Space ticks the row.
import { cellFrom, columns, grid, placeCursor, refreshTools } from "/memory_grid.js";
import { edit } from "/grid_edits.js";

// Moves the cell the keys are on by rows and columns, held at the grid's edges.
export function moveCursor(rows, cols) {
  grid.cursor = cellFrom(grid.cursor.channel, grid.cursor.col, rows, cols);
  placeCursor(true);
}

// The row's tick, from its box or the keys.
export function togglePick(channel, on = !grid.picked.has(channel)) {
  if (on) grid.picked.add(channel); else grid.picked.delete(channel);
  const tr = document.querySelector('#memories tr[data-channel="' + channel + '"]');
  if (tr) {
    tr.classList.toggle("picked", on);
    tr.querySelector("input.pick").checked = on;
  }
  refreshTools();
}

export function onGridKey(e) {
  const td = e.target.closest("td[data-col]");
  if (!td || e.target.tagName === "INPUT" && !e.target.classList.contains("pick")) return;
  grid.cursor = { channel: td.parentElement.dataset.channel, col: Number(td.dataset.col) };
  const last = columns.length - 1;
  const moves = {
    ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1], PageUp: [-10, 0], PageDown: [10, 0],
    Home: e.ctrlKey ? [-999, -last] : [0, -last], End: e.ctrlKey ? [999, last] : [0, last],
  };
  if (moves[e.key] && !e.altKey) {
    e.preventDefault();
    return moveCursor(...moves[e.key]);
  }
  const field = columns[grid.cursor.col];
  if (e.key === " " || (e.key === "Enter" && field === "pick")) {
    e.preventDefault();
    return togglePick(grid.cursor.channel);
  }
  if (e.key === "Enter" || e.key === "F2") {
    e.preventDefault();
    return edit(td);
  }
  // A letter or digit typed on a cell begins its edit with it, as a spreadsheet's does.
  if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey && td.dataset.field) {
    if (edit(td, e.key)) e.preventDefault();
  }
}
