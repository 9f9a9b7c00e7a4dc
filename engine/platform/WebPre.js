// Runs in the page before the app starts (an Emscripten --pre-js): mounts the data directory
// from IndexedDB and waits for it, then wires the browser's back button and the phone's tilt.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.muglooDataDir = '/data';
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(Module.muglooDataDir);
  FS.mount(IDBFS, {}, Module.muglooDataDir);
  addRunDependency('mugloo-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('mugloo: reading IndexedDB failed: ' + err);
    removeRunDependency('mugloo-data');
  });
});
Module.onRuntimeInitialized = function () {
  // The browser's back button is the back key: each press is taken back into the page's own
  // history entry, so the app, not the browser, decides what back means.
  history.pushState({ mugloo: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ mugloo: true }, '');
    Module._mugloo_web_back();
  });
  // Tilt: the left-right angle (gamma) of a phone held upright, a quarter turn of 45 degrees
  // giving the full range; landscape swaps the axes.
  function onOrientation(e) {
    if (e.gamma == null) return;
    var angle = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
    var side = (angle === 90 || angle === -270) ? e.beta : (angle === -90 || angle === 270) ? -e.beta : e.gamma;
    Module._mugloo_web_tilt(side / 45);
  }
  var listening = false;
  function listen() {
    if (listening) return;
    listening = true;
    window.addEventListener('deviceorientation', onOrientation);
  }
  if (typeof DeviceOrientationEvent !== 'undefined' &&
      typeof DeviceOrientationEvent.requestPermission === 'function') {
    // Some phones ask the user first, and only from a touch.
    var ask = function () {
      document.removeEventListener('touchend', ask);
      DeviceOrientationEvent.requestPermission().then(function (r) {
        if (r === 'granted') listen();
      }, function () {});
    };
    document.addEventListener('touchend', ask);
  } else {
    listen();
  }
  // Anything left to save goes to IndexedDB when the page is hidden or closed.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') _mugloo_js_sync_files();
  });
};
// SDL 2.26's audio asks for this helper of newer Emscriptens: a browser starts sound only after
// the user touched the page, so the audio context resumes on the first touch, click or key.
function autoResumeAudioContext(ctx, elements) {
  if (!elements) elements = [document, document.getElementById('canvas')];
  ['keydown', 'mousedown', 'touchstart'].forEach(function (type) {
    elements.forEach(function (element) {
      if (!element) return;
      element.addEventListener(type, function resume() {
        if (ctx.state === 'suspended') ctx.resume();
        element.removeEventListener(type, resume);
      });
    });
  });
}
