// Drag regions: pressing the left button on an element marked
// data-drag-region (or inside one) moves the window, unless the press is on a
// control inside the region or on something marked data-no-drag. Only the
// first press of a click starts a drag, so a double click reaches the page
// untouched and the page's own handler toggles the maximized state once.
(() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.zelmor;
  if (!handler) return;
  const controls = 'button, a, input, select, textarea, [contenteditable], [data-no-drag]';
  document.addEventListener('mousedown', (e) => {
    if (e.button !== 0 || e.detail !== 1 || !(e.target instanceof Element)) return;
    const region = e.target.closest('[data-drag-region]');
    if (!region) return;
    const control = e.target.closest(controls);
    if (control && region.contains(control)) return;
    handler.postMessage({ cmd: 'plugin:window|start_dragging', args: {} }).catch(() => {});
  }, true);
})();
