#!/usr/bin/env node
// The page's jitter buffer under arrival patterns, simulated in output quanta (128 samples at
// 48 kHz) against frames of 20 ms sent by a sound card's clock: steady, bursty, late, a clock
// 0.1 % fast or slow for ten minutes, a gap. Each case prints "ok" or "not ok" with why; the
// exit status is the number that failed.
import { JitterBuffer } from "../../src/web/assets/jitter_buffer.js";

const rate = 48000, quantum = 128, frame = 960;

// Runs `seconds` of output; `arrivals(k)`: the output time (s) frame k arrives, or null (lost).
// Returns what the buffer held (ms) at each second and its counts.
function simulate(seconds, arrivals) {
  const b = new JitterBuffer();
  const out = new Float32Array(quantum);
  const pending = [];
  for (let k = 0; ; ++k) {
    const t = arrivals(k);
    if (k * 0.02 > seconds + 1) break;
    if (t !== null) pending.push([t, k]);
  }
  pending.sort((x, y) => x[0] - y[0]);
  const heldAt = [];
  let next = 0;
  const quanta = Math.round((seconds * rate) / quantum);
  for (let q = 0; q < quanta; ++q) {
    const now = (q * quantum) / rate;
    while (next < pending.length && pending[next][0] <= now) {
      const k = pending[next++][1];
      b.push(k, new Float32Array(frame).fill(((k % 100) + 1) / 1000));
    }
    b.pull(out);
    if (q % Math.round(rate / quantum) === 0) heldAt.push(b.heldMs());
  }
  return { heldAt, stats: b.stats, b };
}

const cases = [
  ["steady: it settles near 40 ms and never runs dry", () => {
    const r = simulate(30, (k) => 0.005 + k * 0.02);
    const settled = r.heldAt.slice(2);
    if (Math.max(...settled) > 70 || Math.min(...settled) < 20) return "held " + settled.join(",");
    if (r.stats.underruns > 0) return "ran dry " + r.stats.underruns + " times";
  }],
  ["bursty (three frames every 60 ms): never past 120 ms, dry only while it learns the bursts", () => {
    const r = simulate(30, (k) => 0.06 * Math.floor(k / 3) + 0.06);
    if (Math.max(...r.heldAt) > 121) return "held up to " + Math.max(...r.heldAt);
    if (r.stats.underruns > 5) return "ran dry " + r.stats.underruns + " times";
  }],
  ["a burst of a second's audio at once: the oldest go, it holds no more than 120 ms", () => {
    const r = simulate(5, (k) => (k < 50 ? 1.0 : 1.0 + (k - 50) * 0.02));
    if (Math.max(...r.heldAt) > 121) return "held up to " + Math.max(...r.heldAt);
    if (r.stats.dropped === 0) return "nothing dropped";
  }],
  ["late: a frame that comes after its turn is dropped, its turn silent", () => {
    const r = simulate(10, (k) => (k % 25 === 7 ? 0.005 + k * 0.02 + 0.1 : 0.005 + k * 0.02));
    if (r.stats.late === 0) return "no frame taken as late";
    if (r.stats.gaps === 0) return "no turn played as silence";
    if (Math.max(...r.heldAt.slice(2)) > 70) return "held " + r.heldAt.join(",");
  }],
  ["a gap of 200 ms: silence, then it starts again near 40 ms, not 200 ms behind", () => {
    const r = simulate(10, (k) => (k >= 100 && k < 110 ? null : 0.005 + k * 0.02));
    if (r.stats.underruns === 0) return "never ran dry";
    const after = r.heldAt.slice(4);
    if (Math.max(...after) > 70) return "held after the gap " + after.join(",");
  }],
  ...[["fast", 1 / 1.001], ["slow", 1.001]].map(([how, factor]) => [
    "a sound card 0.1 % " + how + " for ten minutes: what it holds stays within 20 ms of the first minute's",
    () => {
      const r = simulate(600, (k) => 0.005 + k * 0.02 * factor);
      const minute = r.heldAt[60], end = r.heldAt[599];
      if (Math.abs(end - minute) > 20) return "held " + minute + " ms after a minute, " + end + " ms after ten";
      if (r.stats.underruns > 1) return "ran dry " + r.stats.underruns + " times";
      if (r.stats.corrections === 0) return "no correction made";
    }]),
];

let failed = 0;
for (const [name, body] of cases) {
  const why = body();
  if (why) { failed += 1; console.log("not ok - " + name + "\n  " + why); } else console.log("ok - " + name);
}
console.log(failed === 0 ? "all " + cases.length + " jitter-buffer cases passed" : failed + " of " + cases.length + " failed");
process.exit(failed);
