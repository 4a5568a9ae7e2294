// The DX cluster's spots on the panel: newest first, filtered by band and by sort (CW, digital,
// voice), each row a frequency, call, spotter, comment and age; a click on a row (or Enter on it)
// tunes the radio to the spot in the mode the station gives it, for the page that holds control.
// The node's words go in as text, never as markup.

const kKeptMs = 30 * 60 * 1000;
const kMostRows = 200; // of the station's thousand, the newest that pass the filter
const key = (s) => s.call + "@" + Math.floor(s.hz / 100);

export function createSpots({ $, setText, tune, clock, plan }) {
  let spots = []; // newest first
  const bandOf = (hz) => (plan() || []).find((b) => hz >= b.lowHz && hz <= b.highHz);

  function age(ms) {
    const minutes = Math.floor((clock() - ms) / 60000);
    return minutes < 1 ? "now" : minutes + " min";
  }

  function shown() {
    const band = $("spot-band").value, kind = $("spot-mode").value;
    return spots.filter((s) => (!band || (bandOf(s.hz) || {}).name === band) && (!kind || s.kind === kind));
  }

  function row(s) {
    const tr = document.createElement("tr");
    tr.dataset.call = s.call;
    tr.dataset.hz = String(s.hz);
    tr.tabIndex = 0;
    tr.setAttribute("aria-label", "Tune to " + s.call + " at " + (s.hz / 1000).toFixed(1) + " kHz " + s.mode);
    for (const text of [(s.hz / 1000).toFixed(1), s.call, s.spotter, s.comment, age(s.ms)]) {
      const td = document.createElement("td");
      td.textContent = text;
      tr.append(td);
    }
    tr.addEventListener("click", () => tune(s));
    tr.addEventListener("keydown", (e) => {
      if (e.key === "Enter") { e.preventDefault(); tune(s); }
    });
    return tr;
  }

  function render() {
    const now = clock();
    spots = spots.filter((s) => now - s.ms < kKeptMs);
    const body = $("spots").tBodies[0];
    const focused = document.activeElement && body.contains(document.activeElement) ? document.activeElement.dataset : null;
    body.replaceChildren(...shown().slice(0, kMostRows).map(row));
    if (focused) {
      const again = [...body.rows].find((r) => r.dataset.call === focused.call && r.dataset.hz === focused.hz);
      if (again) again.focus();
    }
    setText("spot-count", spots.length === 1 ? "1 spot" : spots.length + " spots");
  }

  function fillBands() {
    const select = $("spot-band");
    if (select.options.length > 1) return;
    for (const b of plan() || []) {
      const o = document.createElement("option");
      o.value = b.name;
      o.textContent = b.name;
      select.append(o);
    }
  }

  // Spots in a flood are drawn together, a few milliseconds after the first.
  let pending = null;
  const soon = () => { if (!pending) pending = setTimeout(() => { pending = null; render(); }, 10); };

  $("spot-band").addEventListener("change", render);
  $("spot-mode").addEventListener("change", render);
  setInterval(render, 30000);

  return {
    all(list) { fillBands(); spots = list.slice(); render(); },
    add(s) {
      fillBands();
      spots = [s, ...spots.filter((o) => key(o) !== key(s))].slice(0, 1000);
      soon();
    },
    state(m) {
      setText("cluster-state", m.words);
      $("cluster-state").classList.toggle("refused", !m.on && !m.words.startsWith("Connect"));
    },
    current: () => spots,
    planKnown: fillBands,
  };
}
