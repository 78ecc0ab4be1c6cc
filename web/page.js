// The page around the game: the status line while it loads, and the offline copy.
var Module = {
  setStatus: function (text) {
    document.getElementById('status').textContent = text;
  },
  onRuntimeInitialized: function () {
    document.getElementById('status').textContent = '';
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
