// The page's jitter buffer for the station's receive audio: decoded frames in (by their sequence
// numbers), the output's quanta out, holding the latency down. It starts playing once it holds
// its aim, about 40 ms at first; it never lets what it holds pass about 120 ms (the oldest frames
// go); a frame that comes after its turn is dropped, a frame missing at its turn is played as
// silence; a buffer that runs dry plays silence, raises its aim by 10 ms (the audio comes in
// bursts larger than it held) and starts again there, and the aim comes back down a millisecond
// a second while it does not run dry. The drift between the sound card's clock and the output's
// is taken out by a sample left out or repeated now and then, so that what it holds after an
// hour is what it held after a minute. No DOM: the AudioWorklet and the tests run it as it is.

export class JitterBuffer {
  constructor({ rate = 48000, startMs = 40, mostMs = 120, slackMs = 8 } = {}) {
    this.rate = rate;
    this.start = Math.round((rate * startMs) / 1000);
    this.aim = this.start;
    this.most = Math.round((rate * mostMs) / 1000);
    this.slack = Math.round((rate * slackMs) / 1000);
    this.frames = []; // {seq, samples, at}: waiting, in sequence order
    this.next = null; // the sequence number whose turn it is
    this.playing = false;
    this.level = 0; // what it held, smoothed over about a second of output
    this.frameLength = Math.round(rate / 50);
    this.stats = { late: 0, dropped: 0, gaps: 0, underruns: 0, corrections: 0 };
  }

  // The samples it holds.
  held() {
    return this.frames.reduce((n, f) => n + f.samples.length - f.at, 0);
  }

  heldMs() {
    return (1000 * this.held()) / this.rate;
  }

  push(seq, samples) {
    if ((this.next !== null && seq < this.next) || this.frames.some((f) => f.seq === seq)) {
      this.stats.late += 1;
      return;
    }
    this.frameLength = samples.length;
    const at = this.frames.findIndex((f) => f.seq > seq);
    this.frames.splice(at < 0 ? this.frames.length : at, 0, { seq, samples, at: 0 });
    // Never more than the most: the oldest go, down to about its aim.
    if (this.held() > this.most) {
      while (this.frames.length > 1 && this.held() > this.aim + this.frameLength) {
        this.frames.shift();
        this.stats.dropped += 1;
      }
      this.next = this.frames[0].seq;
    }
  }

  // The next sample in turn, or null when none is there; a frame missing at its turn while later
  // ones wait is played as silence of a frame's length.
  take() {
    for (;;) {
      const f = this.frames[0];
      if (!f) return null;
      if (this.next === null) this.next = f.seq;
      if (f.seq > this.next) {
        this.stats.gaps += 1;
        this.frames.unshift({ seq: this.next, samples: new Float32Array(this.frameLength), at: 0 });
        continue;
      }
      const v = f.samples[f.at++];
      if (f.at >= f.samples.length) {
        this.frames.shift();
        this.next = f.seq + 1;
      }
      return v;
    }
  }

  // Fills `out` (an output quantum) with what is due, silence where nothing is.
  pull(out) {
    const held = this.held();
    // It starts (and starts again after running dry) at the first frame it holds: the frames
    // missed meanwhile are not played as silence after the fact.
    if (!this.playing && held >= this.aim) {
      this.playing = true;
      this.next = this.frames[0].seq;
      this.level = held;
    }
    if (!this.playing) return out.fill(0);
    // A second of quanta to follow the level; one sample left out or repeated a quantum when
    // it strays from the start by more than the slack.
    this.level += ((held - this.level) * out.length) / this.rate;
    this.aim = Math.max(this.start, this.aim - out.length / 1000); // a millisecond a second
    let correction = 0;
    if (this.level > this.aim + this.slack && held > out.length) correction = 1;
    else if (this.level < this.aim - this.slack && held > 0) correction = -1;
    if (correction !== 0) this.stats.corrections += 1;
    let last = 0;
    for (let i = 0; i < out.length; ++i) {
      if (correction === 1 && i === 0) this.take(); // one left out
      const v = correction === -1 && i === out.length >> 1 ? last : this.take();
      if (v === null) {
        this.stats.underruns += 1;
        this.playing = false;
        this.aim = Math.min(this.aim + this.rate / 100, this.most - this.frameLength);
        out.fill(0, i);
        return out;
      }
      out[i] = v;
      last = v;
    }
    return out;
  }
}
