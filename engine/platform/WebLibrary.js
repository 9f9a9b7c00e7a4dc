// The browser side of engine/platform/Platform.h (an Emscripten --js-library): persistence of
// the data directory in IndexedDB, the picture chooser and sharing. Answers go back into the
// app through the exported mugloo_web_* functions, which queue them for the next frame.
mergeInto(LibraryManager.library, {
  // dynCall: SDL's audio calls back into the app through it.
  mugloo_js_sync_files__deps: ['$FS', '$dynCall'],
  mugloo_js_sync_files: function () {
    // One copy to IndexedDB at a time; a change during a copy asks for one more after it.
    var s = Module.muglooSync || (Module.muglooSync = { busy: false, again: false, count: 0 });
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    FS.syncfs(false, function (err) {
      s.busy = false;
      s.count++;
      if (err) console.warn('mugloo: saving to IndexedDB failed: ' + err);
      if (s.again) { s.again = false; _mugloo_js_sync_files(); }
    });
  },

  mugloo_js_pick_image__deps: ['$FS'],
  mugloo_js_pick_image: function (id, mimeType) {
    var accept = UTF8ToString(mimeType) || 'image/*';
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.style.display = 'none';
    var answered = false;
    function answer(path) {
      if (answered) return;
      answered = true;
      if (input.parentNode) input.parentNode.removeChild(input);
      var p = path ? allocateUTF8(path) : 0;
      Module._mugloo_web_picked(id, p);
      if (p) _free(p);
    }
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (!file) { answer(null); return; }
      file.arrayBuffer().then(function (buf) {
        // The picture stays in the page's memory: nothing is uploaded anywhere.
        try { FS.mkdir('/picked'); } catch (e) {}
        var name = '/picked/' + id + '-' + file.name.replace(/[^A-Za-z0-9._-]/g, '_');
        FS.writeFile(name, new Uint8Array(buf));
        answer(name);
      }, function () { answer(null); });
    });
    // Closing the chooser: newer browsers say so ('cancel'); elsewhere the page getting the
    // focus back with no file chosen a moment later is taken as one.
    var chosen = false;
    input.addEventListener('change', function () { chosen = true; });
    input.addEventListener('cancel', function () { answer(null); });
    window.addEventListener('focus', function () {
      setTimeout(function () { if (!chosen) answer(null); }, 1500);
    }, { once: true });
    document.body.appendChild(input);
    input.click();
  },

  mugloo_js_share_file__deps: ['$FS'],
  mugloo_js_share_file: function (id, path, subject, text) {
    var p = UTF8ToString(path), s = UTF8ToString(subject), t = UTF8ToString(text);
    function answer(shared, how) {
      var h = allocateUTF8(how);
      Module._mugloo_web_shared(id, shared ? 1 : 0, h);
      _free(h);
    }
    var bytes;
    try { bytes = FS.readFile(p); } catch (e) { answer(false, 'unreadable'); return; }
    var name = p.split('/').pop();
    var type = /\.gif$/i.test(name) ? 'image/gif' : (/\.png$/i.test(name) ? 'image/png' : 'application/octet-stream');
    var file = new File([bytes], name, { type: type });
    var data = { files: [file], title: s, text: t };
    if (navigator.canShare && navigator.share && navigator.canShare(data)) {
      navigator.share(data).then(function () { answer(true, 'share'); },
                                 function () { answer(false, 'share'); });
      return;
    }
    // No file sharing here: the file is downloaded instead.
    var url = URL.createObjectURL(file);
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    document.body.removeChild(a);
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    answer(true, 'download');
  },

  // Cameras: getUserMedia streams by handle; each poll copies the newest video frame.
  $muglooCameras: { next: 1, streams: {} },
  mugloo_js_camera_available: function () {
    return (navigator.mediaDevices && navigator.mediaDevices.getUserMedia) ? 1 : 0;
  },
  mugloo_js_camera_start__deps: ['$muglooCameras'],
  mugloo_js_camera_start: function (front) {
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) return 0;
    var id = muglooCameras.next++;
    var cam = { video: document.createElement('video'), stream: null, lastTime: -1, stopped: false };
    cam.video.muted = true;
    cam.video.playsInline = true;
    cam.video.setAttribute('playsinline', '');
    muglooCameras.streams[id] = cam;
    navigator.mediaDevices.getUserMedia({ video: { facingMode: front ? 'user' : 'environment',
                                                   width: { ideal: 1280 } }, audio: false })
      .then(function (stream) {
        if (cam.stopped) { stream.getTracks().forEach(function (t) { t.stop(); }); return; }
        cam.stream = stream;
        cam.video.srcObject = stream;
        cam.video.play();
      }, function (e) { console.warn('mugloo: no camera: ' + e); });
    return id;
  },
  mugloo_js_camera_stop__deps: ['$muglooCameras'],
  mugloo_js_camera_stop: function (id) {
    var cam = muglooCameras.streams[id];
    if (!cam) return;
    cam.stopped = true;
    if (cam.stream) cam.stream.getTracks().forEach(function (t) { t.stop(); });
    delete muglooCameras.streams[id];
  },
  mugloo_js_camera_frame__deps: ['$muglooCameras', 'malloc'],
  mugloo_js_camera_frame: function (id, wOut, hOut) {
    var cam = muglooCameras.streams[id];
    if (!cam || cam.video.readyState < 2 || !cam.video.videoWidth) return 0;
    if (cam.video.currentTime === cam.lastTime) return 0;
    cam.lastTime = cam.video.currentTime;
    var scale = Math.min(1, 640 / cam.video.videoWidth);
    var w = Math.max(1, Math.round(cam.video.videoWidth * scale));
    var h = Math.max(1, Math.round(cam.video.videoHeight * scale));
    if (!cam.canvas) cam.canvas = document.createElement('canvas');
    cam.canvas.width = w;
    cam.canvas.height = h;
    var g = cam.canvas.getContext('2d', { willReadFrequently: true });
    g.drawImage(cam.video, 0, 0, w, h);
    var pixels = g.getImageData(0, 0, w, h).data;
    var p = _malloc(pixels.length);
    if (!p) return 0;
    HEAPU8.set(pixels, p);
    HEAP32[wOut >> 2] = w;
    HEAP32[hOut >> 2] = h;
    return p;
  },
});
