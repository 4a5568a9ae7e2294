// The page's WebSocket to the station, which both pages use: JSON messages each way, what is
// sent before it opens sent when it does, and a word now and then so that the station sees a
// session that has ended. The station's binary messages (the audio's frames) go to `onBinary`.

export function connectStation({ onMessage, onClose, onBinary = null }) {
  const socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
  socket.binaryType = "arraybuffer";
  const unsent = [];
  let nextId = 1;
  socket.onmessage = (event) => {
    if (typeof event.data !== "string") {
      if (onBinary) onBinary(event.data);
      return;
    }
    let m;
    try { m = JSON.parse(event.data); } catch (e) { return; }
    onMessage(m);
  };
  socket.onopen = () => { while (unsent.length) socket.send(unsent.shift()); };
  socket.onclose = () => onClose();
  const send = (m) => {
    const text = JSON.stringify(m);
    if (socket.readyState === WebSocket.OPEN) socket.send(text);
    else if (socket.readyState === WebSocket.CONNECTING) unsent.push(text);
  };
  setInterval(() => send({ type: "ping" }), 20000);
  return {
    send,
    // A message with an id of its own, which the station's answer names.
    ask: (m) => { const id = nextId++; send(Object.assign({ id }, m)); return id; },
  };
}
