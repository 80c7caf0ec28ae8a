// Runs inside the module before main: the save folder on IndexedDB, read back before the game
// starts, and copied out again on every flush the game asks for and when the page goes away.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/save';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('hexgrove-saves');
  FS.syncfs(true, function (error) {
    if (error) console.error('hexgrove: saved progress could not be read: ' + error);
    removeRunDependency('hexgrove-saves');
  });

  // One copy at a time; a request during a copy runs once more when it ends.
  var flushing = false;
  var again = false;
  Module['hexgroveFlushes'] = 0;
  Module['hexgroveFlushSaves'] = function () {
    if (flushing) {
      again = true;
      return;
    }
    flushing = true;
    FS.syncfs(false, function (error) {
      flushing = false;
      if (error) console.error('hexgrove: progress could not be saved: ' + error);
      else Module['hexgroveFlushes']++;
      if (again) {
        again = false;
        Module['hexgroveFlushSaves']();
      }
    });
  };
  addEventListener('pagehide', function () { Module['hexgroveFlushSaves'](); });
});
