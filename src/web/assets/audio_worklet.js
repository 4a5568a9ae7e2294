// The station's receive audio played on the browser's audio thread: the decoded frames go into
// the jitter buffer as they come, and each output quantum takes what is due. A few times a
// second it tells the page what it holds and which sample it plays next, and when.
import { JitterBuffer } from "/jitter_buffer.js";

class ReceiveAudio extends AudioWorkletProcessor {
  constructor() {
    super();
    this.buffer = new JitterBuffer({ rate: sampleRate });
    this.sinceReport = 0;
    this.port.onmessage = (e) => {
      const m = e.data;
      // The station's audio came back after a gap: what is held from before is stale.
      if (m.reset) this.buffer = new JitterBuffer({ rate: sampleRate });
      else this.buffer.push(m.seq, m.samples);
    };
  }

  process(inputs, outputs) {
    const channels = outputs[0];
    if (!channels || !channels[0]) return true;
    const out = channels[0];
    this.buffer.pull(out);
    for (let c = 1; c < channels.length; ++c) channels[c].set(out);
    this.sinceReport += out.length;
    if (this.sinceReport >= sampleRate / 10) {
      this.sinceReport = 0;
      const f = this.buffer.frames[0];
      this.port.postMessage({
        heldMs: this.buffer.heldMs(),
        playing: this.buffer.playing,
        // The next sample played: frame `seq`'s sample `at`, at the start of the next quantum.
        seq: f && this.buffer.playing ? f.seq : null,
        at: f ? f.at : 0,
        time: currentTime + out.length / sampleRate,
        stats: Object.assign({}, this.buffer.stats),
      });
    }
    return true;
  }
}

registerProcessor("paragon-receive", ReceiveAudio);
