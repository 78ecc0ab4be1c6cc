// The page around the game: the status line while it loads, and the offline copy.
var Module = {
  // The game's widest window but the splash (the warning) and its tallest (About): the screen
  // is never smaller, and it is enlarged by the largest whole number of device pixels at which
  // they fit.
  screenAtLeast: { width: 584, height: 432 },
  storageProblem: '',
  setStatus: function (text) {
    document.getElementById('status').textContent = text || Module.storageProblem;
  },
  onRuntimeInitialized: function () {
    document.getElementById('status').textContent = Module.storageProblem;
  },
  // Said once, when the browser's storage fails: the game goes on without it. The line lies
  // over the screen's bottom edge, so a tap or click on it puts it away.
  onStorageProblem: function (text) {
    var status = document.getElementById('status');
    Module.storageProblem = text;
    status.textContent = text;
    status.onclick = function () {
      if (status.textContent !== text) return;
      Module.storageProblem = '';
      status.textContent = '';
    };
  },
  onGameEnded: function () {
    var status = document.getElementById('status');
    status.textContent = 'The game has ended. ';
    var again = document.createElement('a');
    again.href = '';
    again.textContent = 'Play again';
    status.appendChild(again);
  },
  onAbort: function (what) {
    document.getElementById('status').textContent = 'The game stopped: ' + what;
  },
};
// Once loaded, the game also plays offline: a small service worker keeps the site's files.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('service-worker.js').catch(function () { /* online only */ });
}
