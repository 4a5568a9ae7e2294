// The memories page: the station's memory files, and one file's 62 channels in a grid that
// sorts by any column. Each row is a channel, whether the file holds it or not.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);
  let rows = [];
  let sortKey = "channel";

  function cell(row, field, text) {
    const td = document.createElement("td");
    td.dataset.field = field;
    td.textContent = text;
    row.appendChild(td);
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
      cell(tr, "channel", r.channel);
      cell(tr, "frequency", r.inUse ? r.frequency : "");
      cell(tr, "mode", r.inUse ? r.mode : "");
      cell(tr, "filter", r.inUse ? r.filter : "");
      cell(tr, "tag", r.inUse ? r.tag : "");
      fragment.appendChild(tr);
    }
    body.replaceChildren(fragment);
  }

  async function open(name) {
    const answer = await fetch("/memories/file?name=" + encodeURIComponent(name));
    if (!answer.ok) {
      $("file-problems").textContent = await answer.text();
      return;
    }
    const file = await answer.json();
    rows = file.rows;
    $("file-name").textContent = file.name;
    const problems = file.damaged.map((d) => "record " + d.record + ": " + d.reason)
      .concat(file.twice.map((t) => "channel " + t.channel + " is in records " + t.records.join(" and ")));
    $("file-problems").textContent = problems.join("; ");
    $("downloads").hidden = false;
    $("download-pmf").href = "/memories/download?name=" + encodeURIComponent(name);
    $("download-csv").href = "/memories/download?as=csv&name=" + encodeURIComponent(name);
    draw();
  }

  async function list() {
    const answer = await fetch("/memories/files");
    const files = answer.ok ? await answer.json() : [];
    const ul = $("files");
    ul.replaceChildren();
    for (const f of files) {
      const li = document.createElement("li");
      const b = document.createElement("button");
      b.type = "button";
      b.dataset.file = f.name;
      b.textContent = f.name + " (" + f.records + (f.records === 1 ? " record, " : " records, ") + f.date + ")";
      b.addEventListener("click", () => open(f.name));
      li.appendChild(b);
      ul.appendChild(li);
    }
    $("files-state").textContent = files.length ? "" : "No memory file in the station's folder.";
  }

  document.addEventListener("DOMContentLoaded", () => {
    for (const b of document.querySelectorAll("[data-sort]"))
      b.addEventListener("click", () => { sortKey = b.dataset.sort; draw(); });
    list();
  });
})();
