// The radio's values as its display shows them, from the typed state the station sends.

export const twoDigits = (n) => String(n).padStart(2, "0");

// Hertz as the display shows them: 14250000 is 14.250.00.
export function frequencyText(hz) {
  const d = String(Math.round(hz / 10)).padStart(7, "0");
  return d.slice(0, 2) + "." + d.slice(2, 5) + "." + d.slice(5, 7);
}

// The repeater offset: -600000 is -00.60.
export function offsetText(hz) {
  const d = String(Math.round(Math.abs(hz) / 10000)).padStart(4, "0");
  return (hz < 0 ? "-" : "+") + d.slice(0, 2) + "." + d.slice(2, 4);
}

// The month as the radio's date display names it.
export function monthName(month) {
  return ["Jan", "Feb", "Mar", "April", "May", "June", "July", "Aug", "Sep", "Oct", "Nov"][month - 1] || "Dec";
}
