// The browser side of engine/platform/Platform.h (an Emscripten --js-library): persistence of
// the data directory in IndexedDB, the picture chooser and sharing. Answers go back into the
// app through the exported mugloo_web_* functions, which queue them for the next frame.
mergeInto(LibraryManager.library, {
  mugloo_js_sync_files__deps: ['$FS'],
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
    // Browsers say nothing when the chooser is closed; a focus back without a file is a cancel.
    input.addEventListener('cancel', function () { answer(null); });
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
});
