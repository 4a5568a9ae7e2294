// The band map: the band the radio is in, from its low edge to its high one, with the band plan's
// segments (CW, narrow digital, voice, beacons) along it, the spots on it as ticks, and the dial
// as a line. The plan is the station's (its region's), as its hello gives it.

const kSvg = "http://www.w3.org/2000/svg";
const kWidth = 1000;

function element(name, attributes, parent) {
  const e = document.createElementNS(kSvg, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, String(v));
  if (parent) parent.append(e);
  return e;
}

const mhz = (hz) => (hz / 1e6).toFixed(3);
const kindWords = { cw: "CW", digital: "narrow digital", voice: "voice", beacon: "beacons" };

// Draws `box` anew: the plan's band that holds `hz` (nothing drawn outside them all), `spots` on
// it; `onSpot(spot)` for a click on a spot's tick.
export function drawBandMap(box, plan, hz, spots, onSpot) {
  const band = plan && hz !== null ? plan.find((b) => hz >= b.lowHz && hz <= b.highHz) : null;
  box.replaceChildren();
  box.hidden = !band;
  if (!band) return;
  const x = (f) => ((f - band.lowHz) / (band.highHz - band.lowHz)) * kWidth;
  const svg = element("svg", { viewBox: "0 0 " + kWidth + " 64", role: "img", preserveAspectRatio: "none",
    "aria-label": "The " + band.name + " band, " + mhz(band.lowHz) + " to " + mhz(band.highHz) + " MHz: " +
      band.segments.map((s) => kindWords[s.kind] + " from " + mhz(s.lowHz)).join(", ") +
      "; the radio at " + mhz(hz) + "; " + spots.length + " spots" }, box);
  for (const s of band.segments) {
    const r = element("rect", { x: x(s.lowHz), y: 8, width: Math.max(1, x(s.highHz) - x(s.lowHz)), height: 22,
      class: "segment " + s.kind }, svg);
    element("title", {}, r).textContent = kindWords[s.kind] + ": " + mhz(s.lowHz) + " to " + mhz(s.highHz) + " MHz";
  }
  for (const spot of spots) {
    if (spot.hz < band.lowHz || spot.hz > band.highHz) continue;
    const t = element("rect", { x: x(spot.hz) - 2, y: 34, width: 4, height: 22, class: "spot" }, svg);
    element("title", {}, t).textContent = spot.call + " " + (spot.hz / 1000).toFixed(1) + " kHz";
    t.addEventListener("click", () => onSpot(spot));
  }
  element("rect", { x: x(hz) - 1.5, y: 0, width: 3, height: 64, class: "dial" }, svg);
  const scale = document.createElement("div");
  scale.className = "scale";
  scale.setAttribute("aria-hidden", "true");
  for (const text of [mhz(band.lowHz), band.name, mhz(band.highHz)]) {
    const s = document.createElement("span");
    s.textContent = text;
    scale.append(s);
  }
  box.append(scale);
}
