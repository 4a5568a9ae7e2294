// The radio's receive audio on the panel: Listen asks the station for its frames (Opus, binary
// WebSocket messages), the browser's own WebCodecs AudioDecoder decodes them, and an
// AudioWorklet plays them through a small jitter buffer. From the decoded audio the page shows
// the received level, the strongest tone in the passband (what a CW operator zero-beats by), the
// audio it holds, and a waterfall of 0 to 3 kHz with the filter's passband marked.

const kTopHz = 3000;
const kFrameHeader = 14;
const kFrameUs = 20000; // each frame is 20 ms
const kPeakAboveNoiseDb = 15; // a tone stands this far above the band's noise
const kQuietestDb = -80;

// A binary message from the station as a frame: 'A', version 1, sequence (u32 LE), the capture
// time of its first sample (ms, f64 LE), one Opus packet. Null for anything else.
export function readFrame(buffer) {
  if (!(buffer instanceof ArrayBuffer) || buffer.byteLength <= kFrameHeader) return null;
  const v = new DataView(buffer);
  if (v.getUint8(0) !== 0x41 || v.getUint8(1) !== 1) return null;
  return { seq: v.getUint32(2, true), captureMs: v.getFloat64(6, true), packet: new Uint8Array(buffer, kFrameHeader) };
}

// The passband of the radio's audio in Hz, as the filter lets it through: 0 to its width in
// the sidebands (and RTTY), 700 Hz +- half of it in CW; none in AM and FM.
export function passband(mode, filterKhz) {
  const width = Number(filterKhz || "2.5") * 1000;
  if (!mode || mode === "AM" || mode === "FM") return null;
  if (mode === "CW") return [Math.max(0, 700 - width / 2), 700 + width / 2];
  return [0, width];
}

// The strongest tone of a spectrum (dB by bin) between `from` and `to` Hz, to a fraction of a
// bin; null when none stands out of the noise.
export function strongestTone(db, binHz, from, to) {
  const first = Math.max(1, Math.ceil(from / binHz)), last = Math.min(db.length - 2, Math.floor(to / binHz));
  if (last <= first) return null;
  let best = first;
  const levels = [];
  for (let i = first; i <= last; ++i) {
    levels.push(db[i]);
    if (db[i] > db[best]) best = i;
  }
  levels.sort((a, b) => a - b);
  const noise = levels[levels.length >> 1];
  if (!(db[best] > kQuietestDb) || db[best] - noise < kPeakAboveNoiseDb) return null;
  // The top of a parabola through the bin and its neighbours.
  const a = db[best - 1], b = db[best], c = db[best + 1];
  const d = a - 2 * b + c;
  const shift = d < 0 ? (0.5 * (a - c)) / d : 0;
  return (best + Math.max(-0.5, Math.min(0.5, shift))) * binHz;
}

export function createAudio({ $, send, setText }) {
  let listening = false;
  let stationOn = false;
  let stationWhy = "";
  let ctx = null, node = null, gain = null, analyser = null, decoder = null;
  let drawing = null;
  let band = null; // the passband shown
  let lastReport = null; // the worklet's
  let gapAfter = null; // the last sequence decoded: a reset when the station's audio came back
  const captured = new Map(); // sequence -> capture time (ms), for the latency
  const latencies = [];
  const supported = typeof AudioDecoder !== "undefined" && typeof AudioWorkletNode !== "undefined";
  const page = { latencies, heldMs: null, stats: null };
  window.paragonAudio = page; // what the page measured, for whoever looks (the benchmark)

  function showState() {
    const button = $("listen");
    button.textContent = listening ? "Stop listening" : "Listen";
    button.setAttribute("aria-pressed", String(listening));
    button.disabled = !supported;
    let words;
    if (!supported)
      words = "This browser cannot play the station's audio: it has no WebCodecs AudioDecoder " +
        "(Chromium or Chrome, on this machine or over the station's https)";
    else if (!stationOn && stationWhy) words = stationWhy;
    else words = listening ? "Listening" : "Stopped";
    setText("audio-state", words);
    $("audio-state").classList.toggle("refused", !supported || (!stationOn && stationWhy !== ""));
  }

  function volume() {
    const v = Number($("volume").value) / 100;
    return v * v;
  }

  async function start() {
    listening = true;
    showState();
    try {
      ctx = new AudioContext({ sampleRate: 48000, latencyHint: "interactive" });
      await ctx.audioWorklet.addModule("/audio_worklet.js");
      if (!listening) return stop();
      node = new AudioWorkletNode(ctx, "paragon-receive", { numberOfInputs: 0, outputChannelCount: [1] });
      gain = new GainNode(ctx, { gain: volume() });
      analyser = new AnalyserNode(ctx, { fftSize: 8192, smoothingTimeConstant: 0.3 });
      node.connect(gain).connect(ctx.destination);
      node.connect(analyser); // the level and the spectrum as received, whatever the volume
      node.port.onmessage = (e) => { lastReport = e.data; reportLatency(e.data); };
      decoder = new AudioDecoder({ output: decoded, error: (e) => failed("the decoder failed: " + e.message) });
      decoder.configure({ codec: "opus", sampleRate: 48000, numberOfChannels: 1 });
      await ctx.resume();
      drawing = setInterval(analyse, 50);
      send({ type: "listen", on: true });
    } catch (e) {
      failed(String(e.message || e));
    }
  }

  function failed(why) {
    stop();
    setText("audio-state", "The audio stopped: " + why);
    $("audio-state").classList.add("refused");
  }

  function stop() {
    if (listening) send({ type: "listen", on: false });
    listening = false;
    clearInterval(drawing);
    drawing = null;
    if (decoder && decoder.state !== "closed") decoder.close();
    if (ctx) ctx.close();
    ctx = node = gain = analyser = decoder = null;
    lastReport = null;
    gapAfter = null;
    captured.clear();
    setText("audio-buffer", "");
    setText("audio-peak", "");
    setText("audio-level-text", "");
    $("audio-level").value = $("audio-level").min;
    showState();
  }

  function decoded(data) {
    const seq = Math.round(data.timestamp / kFrameUs);
    const samples = new Float32Array(data.numberOfFrames);
    data.copyTo(samples, { planeIndex: 0, format: "f32-planar" });
    data.close();
    if (node) node.port.postMessage({ seq, samples }, [samples.buffer]);
  }

  function frame(buffer) {
    if (!listening || !decoder || decoder.state !== "configured") return;
    const f = readFrame(buffer);
    if (!f) return;
    // Frames from before a gap of the station's audio (its device came back) are let go.
    if (gapAfter !== null && f.seq > gapAfter + 50) node.port.postMessage({ reset: true });
    gapAfter = f.seq;
    captured.set(f.seq, f.captureMs);
    if (captured.size > 200) captured.delete(captured.keys().next().value);
    decoder.decode(new EncodedAudioChunk({ type: "key", timestamp: f.seq * kFrameUs, data: f.packet }));
  }

  // How long after its capture the sample the worklet plays next comes out of the speaker: the
  // station's clock and this browser's are the same machine's for the benchmark.
  function reportLatency(r) {
    page.heldMs = r.heldMs;
    page.stats = r.stats;
    if (r.seq === null || !ctx || !captured.has(r.seq)) return;
    const ts = ctx.getOutputTimestamp();
    if (!ts.performanceTime) return;
    const outMs = performance.timeOrigin + ts.performanceTime + (r.time - ts.contextTime) * 1000;
    latencies.push(outMs - (captured.get(r.seq) + (r.at * 1000) / ctx.sampleRate));
    if (latencies.length > 100000) latencies.splice(0, 50000);
  }

  let sincePeak = 0;
  function analyse() {
    if (!analyser) return;
    const time = new Float32Array(analyser.fftSize);
    analyser.getFloatTimeDomainData(time);
    let sum = 0;
    for (const v of time) sum += v * v;
    const dbfs = sum > 0 ? 10 * Math.log10(sum / time.length) : -Infinity;
    const level = $("audio-level");
    level.value = Math.max(Number(level.min), Math.min(0, dbfs));
    const spectrum = new Float32Array(analyser.frequencyBinCount);
    analyser.getFloatFrequencyData(spectrum);
    const binHz = ctx.sampleRate / analyser.fftSize;
    drawRow(spectrum, binHz);
    // The words a few times a second, not at the drawing's pace.
    if ((sincePeak = (sincePeak + 1) % 5) !== 0) return;
    setText("audio-level-text", Number.isFinite(dbfs) ? Math.round(dbfs) + " dBFS" : "silence");
    const [from, to] = band || [0, kTopHz];
    const tone = strongestTone(spectrum, binHz, Math.max(from, 50), Math.min(to, kTopHz));
    setText("audio-peak", tone === null ? "none" : Math.round(tone) + " Hz");
    if (lastReport) setText("audio-buffer", Math.round(lastReport.heldMs) + " ms");
  }

  // One row of the waterfall, the newest at the top; the passband's edges marked in each.
  function drawRow(spectrum, binHz) {
    const canvas = $("waterfall");
    const g = canvas.getContext("2d");
    const w = canvas.width, h = canvas.height;
    g.drawImage(canvas, 0, 0, w, h - 1, 0, 1, w, h - 1);
    const row = g.createImageData(w, 1);
    for (let x = 0; x < w; ++x) {
      const db = spectrum[Math.min(spectrum.length - 1, Math.floor(((x + 0.5) * kTopHz) / w / binHz))];
      const v = Math.max(0, Math.min(1, (db + 100) / 70));
      row.data.set([Math.round(255 * Math.min(1, v * 2)), Math.round(255 * v * v), Math.round(90 + 120 * v), 255], x * 4);
    }
    if (band)
      for (const hz of band) {
        const x = Math.round((Math.min(hz, kTopHz) / kTopHz) * (w - 1));
        row.data.set([255, 255, 255, 255], x * 4);
      }
    g.putImageData(row, 0, 0);
  }

  $("listen").addEventListener("click", () => (listening ? stop() : start()));
  const kept = localStorage.getItem("paragon.volume");
  if (kept !== null && kept !== "" && Number.isFinite(Number(kept))) $("volume").value = kept;
  $("volume").addEventListener("input", () => {
    try { localStorage.setItem("paragon.volume", $("volume").value); } catch (e) { /* this page keeps it */ }
    if (gain) gain.gain.value = volume();
  });
  showState();

  return {
    // The station's word on its audio: on, or why not.
    said(m) {
      const wasOn = stationOn;
      stationOn = m.on;
      stationWhy = m.on ? "" : m.why || "";
      if (m.on && !wasOn && node) node.port.postMessage({ reset: true });
      showState();
    },
    frame,
    // The radio's mode and filter, for the passband the waterfall and the peak keep to.
    tuned(mode, filter) { band = passband(mode, filter); },
    closed() { if (listening) stop(); stationOn = false; stationWhy = ""; showState(); },
  };
}
