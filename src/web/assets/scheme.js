// The page's colour scheme: the one the browser prefers, or the one chosen with the header's
// button, kept in this browser. A plain script in the page's head, so that the page is drawn in
// its scheme from the start.
(function () {
  const key = "paragon.scheme";
  const root = document.documentElement;
  const chosen = () => { try { return localStorage.getItem(key); } catch (e) { return null; } };
  const preferred = () => (window.matchMedia && matchMedia("(prefers-color-scheme: light)").matches ? "light" : "dark");
  const apply = () => { root.dataset.scheme = chosen() === "light" || chosen() === "dark" ? chosen() : preferred(); };
  apply();
  if (window.matchMedia) matchMedia("(prefers-color-scheme: light)").addEventListener("change", apply);
  document.addEventListener("DOMContentLoaded", () => {
    const button = document.getElementById("scheme");
    if (!button) return;
    const label = () => {
      const other = root.dataset.scheme === "light" ? "dark" : "light";
      button.textContent = other === "light" ? "Light" : "Dark";
      button.setAttribute("aria-label", "Use the " + other + " scheme");
    };
    button.addEventListener("click", () => {
      root.dataset.scheme = root.dataset.scheme === "light" ? "dark" : "light";
      try { localStorage.setItem(key, root.dataset.scheme); } catch (e) { /* this page keeps it */ }
      label();
    });
    label();
    if (window.matchMedia) matchMedia("(prefers-color-scheme: light)").addEventListener("change", label);
  });
})();
