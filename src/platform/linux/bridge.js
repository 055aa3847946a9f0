// Installed at document start, before the page's own script: the page's door
// to the shell. Commands go to the script message handler, whose promise
// resolves with the text of the command's JSON answer, exactly as the host
// wrote it, or rejects with its error text. Values are not handed over as
// objects because WebKit carries an object's keys across processes in no
// fixed order. The shell delivers events by calling runCallback, which the
// page sets.
(() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.zelmor;
  if (!handler || window.__ZELMOR_INTERNALS__) return;
  window.__ZELMOR_INTERNALS__ = {
    invoke: (cmd, args) => handler.postMessage({ cmd, args: args ?? {} }),
    runCallback: undefined,
  };
})();
