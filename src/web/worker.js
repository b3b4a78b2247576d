// The page's worker: checks the files of a run one by one, so the page
// stays responsive however many there are.
(function () {
  'use strict';
  var engine = null;
  var canceled = false;

  function read(file) {
    if (file.arrayBuffer) return file.arrayBuffer();
    return new Promise(function (resolve, reject) {
      var reader = new FileReader();
      reader.onload = function () { resolve(reader.result); };
      reader.onerror = function () { reject(reader.error); };
      reader.readAsArrayBuffer(file);
    });
  }

  async function run(message) {
    engine = engine || quorbelBinding();
    engine.start(message.regras);
    var files = message.files;
    var batch = [];
    var last = Date.now();
    for (var i = 0; i < files.length; ++i) {
      if (canceled) break;
      var bytes;
      try {
        bytes = await read(files[i].file);
      } catch (error) {
        // Unreadable bytes: the engine reports the file as it reports an empty one.
        bytes = new Uint8Array(0);
      }
      batch = batch.concat(engine.add(files[i].name, bytes));
      if (Date.now() - last > 100 || i + 1 === files.length) {
        postMessage({ type: 'progress', done: i + 1, total: files.length, records: batch });
        batch = [];
        last = Date.now();
      }
    }
    var json = engine.records(new TextDecoder().decode(engine.report('json')));
    postMessage({ type: 'done', canceled: canceled, resumo: json[json.length - 1], linha: engine.report('resumo') });
  }

  onmessage = function (event) {
    var message = event.data;
    if (message.type === 'run') {
      canceled = false;
      run(message).catch(function (error) { postMessage({ type: 'error', message: String(error && error.message || error) }); });
    } else if (message.type === 'cancel') {
      canceled = true;
    } else if (message.type === 'report') {
      var bytes = engine.report(message.format);
      postMessage({ type: 'report', format: message.format, bytes: bytes }, [bytes.buffer]);
    }
  };
})();
