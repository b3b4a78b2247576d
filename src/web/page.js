// The page: files picked or dropped, checked in a worker by the engine,
// their rows shown and saved as quorbel-check writes them.
(function () {
  'use strict';
  var engine = quorbelBinding();

  // For tests and integrators: the records of `quorbel-check --format json`
  // for one file, as soon as the page has loaded.
  window.quorbel = {
    check: function (name, bytes, regras) { return engine.check(name, bytes, regras); },
  };

  var $ = function (id) { return document.getElementById(id); };
  var MOSTRADAS = 5000;
  var state = { files: [], records: [], regras: 'ean13', running: false, worker: null, pending: {} };

  function regras() { return document.querySelector('input[name=regras]:checked').value; }

  function isXml(name) { return /\.xml$/i.test(name); }

  function byPath(a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; }

  // Every file below a dropped folder, as "folder/sub/name.xml".
  function walk(entry, out) {
    if (entry.isFile) {
      return new Promise(function (resolve) {
        entry.file(function (file) { out.push({ name: entry.fullPath.replace(/^\//, ''), file: file }); resolve(); },
                   function () { resolve(); });
      });
    }
    if (!entry.isDirectory) return Promise.resolve();
    var reader = entry.createReader();
    var found = [];
    return new Promise(function (resolve) {
      (function more() {
        reader.readEntries(function (entries) {
          if (entries.length === 0) {
            var inner = [];
            Promise.all(found.map(function (child) { return walk(child, inner); })).then(function () {
              inner = inner.filter(function (f) { return isXml(f.name); });
              inner.sort(byPath);
              Array.prototype.push.apply(out, inner);
              resolve();
            });
            return;
          }
          Array.prototype.push.apply(found, entries);
          more();
        }, function () { resolve(); });
      })();
    });
  }

  async function dropped(transfer) {
    var entries = [];
    var loose = [];
    for (var i = 0; i < transfer.items.length; ++i) {
      var item = transfer.items[i];
      if (item.kind !== 'file') continue;
      var entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
      if (entry) entries.push(entry);
      else if (item.getAsFile()) loose.push({ name: item.getAsFile().name, file: item.getAsFile() });
    }
    var files = [];
    for (var j = 0; j < entries.length; ++j) {
      var found = [];
      // A file dropped alone is checked whatever its name, as quorbel-check
      // checks a file given by name; a folder gives its *.xml files.
      await walk(entries[j], found);
      Array.prototype.push.apply(files, found);
    }
    return files.concat(loose);
  }

  function picked(list, folder) {
    var files = [];
    for (var i = 0; i < list.length; ++i) {
      var f = list[i];
      var name = folder && f.webkitRelativePath ? f.webkitRelativePath : f.name;
      if (folder && !isXml(name)) continue;
      files.push({ name: name, file: f });
    }
    if (folder) files.sort(byPath);
    return files;
  }

  // The engine in a worker made from this page's own scripts, so the page
  // stays one file; where a browser refuses such a worker, the page checks
  // the files itself, yielding between them.
  function makeWorker() {
    try {
      var source = $('quorbel-engine').textContent + '\n' + $('quorbel-binding').textContent + '\n' +
                   $('quorbel-worker').textContent;
      var url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
      var worker = new Worker(url);
      worker.onmessage = function (event) { received(event.data); };
      worker.onerror = function () {
        worker.terminate();
        if (state.worker === worker) state.worker = 'local';
        if (state.running) { state.running = false; start(); }
      };
      return worker;
    } catch (error) {
      return 'local';
    }
  }

  var local = {
    canceled: false,
    run: async function (message) {
      this.canceled = false;
      engine.start(message.regras);
      for (var i = 0; i < message.files.length && !this.canceled; ++i) {
        var bytes;
        try { bytes = await message.files[i].file.arrayBuffer(); } catch (e) { bytes = new Uint8Array(0); }
        received({ type: 'progress', done: i + 1, total: message.files.length, records: engine.add(message.files[i].name, bytes) });
        await new Promise(function (resolve) { setTimeout(resolve, 0); });
      }
      var json = engine.records(new TextDecoder().decode(engine.report('json')));
      received({ type: 'done', canceled: this.canceled, resumo: json[json.length - 1], linha: engine.report('resumo') });
    },
  };

  function post(message) {
    if (state.worker === null) state.worker = makeWorker();
    // Where the files are checked, for the tests: "worker" or "pagina".
    document.body.dataset.verificacao = state.worker === 'local' ? 'pagina' : 'worker';
    if (state.worker === 'local') {
      if (message.type === 'run') local.run(message);
      else if (message.type === 'cancel') local.canceled = true;
      else if (message.type === 'report') received({ type: 'report', format: message.format, bytes: engine.report(message.format) });
      return;
    }
    state.worker.postMessage(message);
  }

  function start() {
    if (state.files.length === 0 || state.running) return;
    state.running = true;
    state.records = [];
    state.regras = regras();
    $('verificar').disabled = true;
    $('parar').disabled = false;
    $('progresso').hidden = false;
    $('progresso').max = state.files.length;
    $('progresso').value = 0;
    $('andamento').textContent = '0 de ' + state.files.length + ' arquivos';
    $('resultado').hidden = true;
    post({ type: 'run', regras: state.regras, files: state.files });
  }

  function received(message) {
    if (message.type === 'progress') {
      Array.prototype.push.apply(state.records, message.records);
      $('progresso').value = message.done;
      $('andamento').textContent = message.done + ' de ' + message.total + ' arquivos';
    } else if (message.type === 'done') {
      state.running = false;
      $('verificar').disabled = false;
      $('parar').disabled = true;
      $('progresso').hidden = true;
      $('andamento').textContent = message.canceled ? 'Verificação interrompida: o resultado vale só para os arquivos lidos.' : '';
      show(message);
    } else if (message.type === 'report') {
      save(message.format, message.bytes);
    } else if (message.type === 'error') {
      state.running = false;
      $('verificar').disabled = false;
      $('parar').disabled = true;
      $('andamento').textContent = 'Erro: ' + message.message;
    }
  }

  function cell(row, text, className) {
    var td = document.createElement('td');
    td.textContent = text;
    if (className) td.className = className;
    row.appendChild(td);
  }

  function header(table, names) {
    var thead = table.querySelector('thead');
    thead.textContent = '';
    var tr = document.createElement('tr');
    names.forEach(function (name) {
      var th = document.createElement('th');
      th.textContent = name;
      tr.appendChild(th);
    });
    thead.appendChild(tr);
    table.querySelector('tbody').textContent = '';
    return table.querySelector('tbody');
  }

  function show(message) {
    var resumo = message.resumo;
    var sefaz = state.regras === 'sefaz';
    $('resultado').hidden = false;
    $('resumo').textContent = message.linha + '.';
    $('resumo').className = resumo.codigoSaida !== 0 ? 'problema' : '';

    // Whom to ask for what: one line per supplier with what it has to correct.
    var suppliers = new Map();
    state.records.forEach(function (r) {
      if (r.tipo === 'erro') return;
      var key = r.emitente + '\u0000' + r.nomeEmitente;
      var s = suppliers.get(key);
      if (!s) suppliers.set(key, s = { emitente: r.emitente, nome: r.nomeEmitente, notas: new Set(), produtos: new Set(), listados: 0, avisos: 0, codigos: new Set() });
      s.notas.add(r.documento);
      s.produtos.add(r.cProd);
      if (r.tipo === 'aviso') ++s.avisos; else ++s.listados;
      if (r.codigo) s.codigos.add(r.codigo);
    });
    var body = header($('fornecedores'), sefaz
      ? ['Fornecedor', 'CNPJ/CPF', 'Notas', 'Códigos de produto', 'Rejeições', 'Avisos', 'Códigos de rejeição']
      : ['Fornecedor', 'CNPJ/CPF', 'Notas', 'Códigos de produto', 'Produtos listados']);
    Array.from(suppliers.values()).sort(function (a, b) { return b.listados - a.listados || (a.nome < b.nome ? -1 : 1); }).forEach(function (s) {
      var tr = document.createElement('tr');
      cell(tr, s.nome || (s.emitente ? '' : '(documento sem emitente)'));
      cell(tr, s.emitente, 'codigo');
      cell(tr, String(s.notas.size));
      cell(tr, String(s.produtos.size));
      cell(tr, String(s.listados));
      if (sefaz) {
        cell(tr, String(s.avisos));
        cell(tr, Array.from(s.codigos).sort().join(', '));
      }
      body.appendChild(tr);
    });
    if (suppliers.size === 0) {
      var empty = document.createElement('tr');
      cell(empty, 'Nenhum fornecedor com produto listado.');
      empty.firstChild.colSpan = sefaz ? 7 : 5;
      body.appendChild(empty);
    }

    var columns = sefaz
      ? ['tipo', 'arquivo', 'documento', 'nItem', 'id', 'campo', 'barras', 'nome', 'codigo', 'motivo']
      : ['tipo', 'arquivo', 'documento', 'nItem', 'id', 'barras', 'nome', 'motivo'];
    var rows = header($('linhas'), columns);
    var fragment = document.createDocumentFragment();
    state.records.slice(0, MOSTRADAS).forEach(function (r) {
      var tr = document.createElement('tr');
      tr.className = r.tipo === 'erro' ? 'erro' : r.tipo === 'aviso' ? 'aviso' : '';
      columns.forEach(function (c) {
        var kind = c === 'barras' || c === 'id' ? 'codigo'
          : c === 'arquivo' || c === 'documento' ? 'longo'
          : c === 'tipo' || c === 'nItem' || c === 'campo' || c === 'codigo' ? 'curto' : '';
        cell(tr, r[c], kind);
      });
      fragment.appendChild(tr);
    });
    rows.appendChild(fragment);
    $('limite').hidden = state.records.length <= MOSTRADAS;
    $('limite').textContent = 'Mostrando as primeiras ' + MOSTRADAS + ' de ' + state.records.length +
      ' linhas; a lista salva tem todas.';
  }

  function save(format, bytes) {
    var type = format === 'html' ? 'text/html;charset=utf-8' : 'text/csv;charset=utf-8';
    var url = URL.createObjectURL(new Blob([bytes], { type: type }));
    var a = document.createElement('a');
    a.href = url;
    a.download = format === 'html' ? 'quorbel-relatorio.html' : 'quorbel-lista.csv';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  function take(files) {
    if (files.length === 0) {
      $('andamento').textContent = 'Nenhum arquivo XML encontrado.';
      return;
    }
    state.files = files;
    start();
  }

  $('arquivos').addEventListener('change', function (e) { take(picked(e.target.files, false)); e.target.value = ''; });
  $('pasta').addEventListener('change', function (e) { take(picked(e.target.files, true)); e.target.value = ''; });
  $('verificar').addEventListener('click', start);
  $('parar').addEventListener('click', function () { post({ type: 'cancel' }); });
  document.querySelectorAll('input[name=regras]').forEach(function (input) {
    input.addEventListener('change', function () { if (state.files.length && !state.running) start(); });
  });
  $('salvar-excel').addEventListener('click', function () { post({ type: 'report', format: 'excel' }); });
  $('salvar-html').addEventListener('click', function () { post({ type: 'report', format: 'html' }); });

  var target = $('alvo');
  ['dragenter', 'dragover'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); target.classList.add('sobre'); });
  });
  ['dragleave', 'drop'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); target.classList.remove('sobre'); });
  });
  document.addEventListener('drop', function (e) {
    if (state.running) return;
    dropped(e.dataTransfer).then(take);
  });
})();
