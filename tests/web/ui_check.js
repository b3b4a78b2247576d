// Run by the test copy of the page at its load event: the files dropped on
// the page as a person would, checked by the page's worker, and what the
// page then shows and saves held against quorbel-check's run. The verdict
// goes into #quorbel-teste-tela once the run has finished.
window.addEventListener('load', function () {
  'use strict';
  var cases = JSON.parse(document.getElementById('quorbel-casos').textContent);
  var out = document.getElementById('quorbel-teste-tela');

  function bytes(base64) {
    var text = atob(base64);
    var data = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) data[i] = text.charCodeAt(i);
    return data;
  }

  var transfer = new DataTransfer();
  cases.files.forEach(function (file) {
    transfer.items.add(new File([bytes(file.bytes)], file.name, { type: 'text/xml' }));
  });
  var run = cases.runs.filter(function (r) { return r.regras === 'ean13'; })[0];
  var expected = new TextDecoder().decode(bytes(run.json)).split('\n').filter(Boolean).map(JSON.parse);
  var resumo = expected.pop();
  var started = Date.now();

  (function wait() {
    if (document.getElementById('resultado').hidden) {
      if (Date.now() - started > 30000) {
        out.textContent = 'FALHOU: a página não terminou\n0 passed, 1 failed';
        finished();
      } else {
        setTimeout(wait, 50);
      }
      return;
    }
    var failures = [];
    var rows = document.querySelectorAll('#linhas tbody tr');
    if (rows.length !== expected.length) failures.push(rows.length + ' linhas na tela, o quorbel-check dá ' + expected.length);
    for (var i = 0; i < Math.min(rows.length, expected.length); ++i) {
      var cells = rows[i].querySelectorAll('td');
      var want = [expected[i].tipo, expected[i].arquivo, expected[i].documento, expected[i].nItem];
      for (var j = 0; j < want.length; ++j) {
        if (cells[j].textContent !== want[j]) {
          failures.push('linha ' + i + ': ' + cells[j].textContent + ' em vez de ' + want[j]);
          break;
        }
      }
    }
    if (document.body.dataset.verificacao !== 'worker') failures.push('os arquivos não foram verificados no worker');
    var line = document.getElementById('resumo').textContent;
    if (line !== run.linha + '.') failures.push('resumo "' + line + '" em vez de "' + run.linha + '."');
    var problem = document.getElementById('resumo').className === 'problema';
    if (problem !== (resumo.codigoSaida !== 0)) failures.push('resumo destacado: ' + problem);
    if (document.querySelectorAll('#fornecedores tbody tr').length < 1) failures.push('nenhuma linha por fornecedor');
    saved(failures).then(function () {
      out.textContent = failures.map(function (f) { return 'FALHOU ' + f; }).concat(
        [(failures.length ? 0 : 1) + ' passed, ' + (failures.length ? 1 : 0) + ' failed']).join('\n');
      finished();
    });
  })();

  // The two buttons that save the list: what they would download, asked of
  // the worker, must be quorbel-check's excel CSV and HTML report. The
  // download itself is caught before it leaves the page.
  function saved(failures) {
    var blobs = {};
    var createObjectURL = URL.createObjectURL;
    URL.createObjectURL = function (blob) {
      var url = createObjectURL.call(URL, blob);
      blobs[url] = blob;
      return url;
    };
    var downloads = [];
    HTMLAnchorElement.prototype.click = function () { downloads.push({ name: this.download, blob: blobs[this.href] }); };
    document.getElementById('salvar-excel').click();
    document.getElementById('salvar-html').click();
    var started = Date.now();
    return new Promise(function (resolve) {
      (function until() {
        if (downloads.length < 2 && Date.now() - started < 10000) return setTimeout(until, 50);
        resolve();
      })();
    }).then(function () {
      var wanted = [['quorbel-lista.csv', run.excel], ['quorbel-relatorio.html', run.html]];
      return Promise.all(wanted.map(function (w) {
        var found = downloads.filter(function (d) { return d.name === w[0]; })[0];
        if (!found || !found.blob) {
          failures.push(w[0] + ' não foi salvo');
          return null;
        }
        return found.blob.arrayBuffer().then(function (buffer) {
          var got = new Uint8Array(buffer);
          var expected = bytes(w[1]);
          var same = got.length === expected.length && got.every(function (b, i) { return b === expected[i]; });
          if (!same) failures.push(w[0] + ': ' + got.length + ' bytes, o quorbel-check dá ' + expected.length);
        });
      }));
    });
  }

  // The worker runs in real time, after the load event: the verdict is also
  // logged, where a browser that shows the console prints it.
  function finished() {
    console.log('quorbel-teste-tela\n' + out.textContent);
  }

  document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
});
