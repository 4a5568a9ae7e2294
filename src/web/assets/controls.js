// The pages' controls that may not be used now. A control is disabled, but the one that has
// the focus (pressed a moment ago, say) only says so: a disabled element drops the focus to
// the page. Its handler asks `usable` first.

export function able(c, yes) {
  const keepFocus = !yes && document.activeElement === c;
  c.disabled = !yes && !keepFocus;
  if (keepFocus) c.setAttribute("aria-disabled", "true"); else c.removeAttribute("aria-disabled");
}

export const usable = (c) => !c.disabled && c.getAttribute("aria-disabled") !== "true";

// A button's click, taken only while it may be used.
export function onClick(button, handler) {
  button.addEventListener("click", (e) => { if (usable(e.currentTarget)) handler(e); });
}
