// The bands the radio covers (0.1 to 29.999 MHz) that the panel's band buttons go to: the
// amateur bands, the broadcast bands and the time signals, each from its start to its end in
// hertz, with the mode it is usually heard in (none: the radio's mode stays).

const kHz = 1000;
const band = (group, name, label, low, high, mode = "") => ({ group, name, label, low: low * kHz, high: high * kHz, mode });

export const bands = [
  band("amateur", "160", "160 m", 1800, 2000),
  band("amateur", "80", "80 m", 3500, 4000),
  band("amateur", "60", "60 m", 5351.5, 5366.5),
  band("amateur", "40", "40 m", 7000, 7300),
  band("amateur", "30", "30 m", 10100, 10150),
  band("amateur", "20", "20 m", 14000, 14350),
  band("amateur", "17", "17 m", 18068, 18168),
  band("amateur", "15", "15 m", 21000, 21450),
  band("amateur", "12", "12 m", 24890, 24990),
  band("amateur", "10", "10 m", 28000, 29700),
  band("broadcast", "LW", "Long wave", 153, 279, "AM"),
  band("broadcast", "MW", "Medium wave", 531, 1701, "AM"),
  band("broadcast", "120", "120 m broadcast", 2300, 2495, "AM"),
  band("broadcast", "90", "90 m broadcast", 3200, 3400, "AM"),
  band("broadcast", "75", "75 m broadcast", 3900, 4000, "AM"),
  band("broadcast", "60", "60 m broadcast", 4750, 5060, "AM"),
  band("broadcast", "49", "49 m broadcast", 5900, 6200, "AM"),
  band("broadcast", "41", "41 m broadcast", 7200, 7450, "AM"),
  band("broadcast", "31", "31 m broadcast", 9400, 9900, "AM"),
  band("broadcast", "25", "25 m broadcast", 11600, 12100, "AM"),
  band("broadcast", "22", "22 m broadcast", 13570, 13870, "AM"),
  band("broadcast", "19", "19 m broadcast", 15100, 15800, "AM"),
  band("broadcast", "16", "16 m broadcast", 17480, 17900, "AM"),
  band("broadcast", "15", "15 m broadcast", 18900, 19020, "AM"),
  band("broadcast", "13", "13 m broadcast", 21450, 21850, "AM"),
  band("broadcast", "11", "11 m broadcast", 25670, 26100, "AM"),
  band("time", "2.5", "Time signal 2.5 MHz", 2497.5, 2502.5, "AM"),
  band("time", "3.33", "Time signal 3.33 MHz", 3327.5, 3332.5, "AM"),
  band("time", "5", "Time signal 5 MHz", 4997.5, 5002.5, "AM"),
  band("time", "7.85", "Time signal 7.85 MHz", 7847.5, 7852.5, "AM"),
  band("time", "10", "Time signal 10 MHz", 9997.5, 10002.5, "AM"),
  band("time", "14.67", "Time signal 14.67 MHz", 14667.5, 14672.5, "AM"),
  band("time", "15", "Time signal 15 MHz", 14997.5, 15002.5, "AM"),
  band("time", "20", "Time signal 20 MHz", 19997.5, 20002.5, "AM"),
  band("time", "25", "Time signal 25 MHz", 24997.5, 25002.5, "AM"),
];

// A band's key in what the browser keeps: its group and name.
export const bandKey = (b) => b.group + ":" + b.name;

// Where a band starts: its start, or a time signal's own frequency.
export const bandStart = (b) => (b.group === "time" ? (b.low + b.high) / 2 : b.low);

// The band that holds `hz`: a time signal before the band around it, an amateur band before the
// broadcast band that shares its edge; none outside them all.
export function bandOf(hz) {
  for (const group of ["time", "amateur", "broadcast"]) {
    const found = bands.find((b) => b.group === group && hz >= b.low && hz <= b.high);
    if (found) return found;
  }
  return null;
}
