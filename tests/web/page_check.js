// Run by the test copy of the page at its load event: the page's results
// against quorbel-check's, written into #quorbel-teste.
window.addEventListener('load', function () {
  'use strict';
  var cases = JSON.parse(document.getElementById('quorbel-casos').textContent);
  var lines = [];
  var passed = 0;
  var failed = 0;

  function bytes(base64) {
    var text = atob(base64);
    var out = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i);
    return out;
  }

  function verdict(what, ok, detail) {
    if (ok) {
      ++passed;
    } else {
      ++failed;
      lines.push('FALHOU ' + what + (detail ? ': ' + detail : ''));
    }
  }

  // Record by record, as objects: the same fields with the same values in
  // the same order.
  function sameRecords(what, got, expectedText) {
    var expected = expectedText.split('\n').filter(Boolean).map(function (line) { return JSON.parse(line); });
    if (!Array.isArray(got)) return verdict(what, false, 'não é uma lista');
    if (got.length !== expected.length) {
      return verdict(what, false, got.length + ' registros, o quorbel-check dá ' + expected.length);
    }
    for (var i = 0; i < got.length; ++i) {
      var g = JSON.stringify(got[i]);
      var e = JSON.stringify(expected[i]);
      if (g !== e) return verdict(what, false, 'registro ' + i + ': ' + g + ' em vez de ' + e);
    }
    verdict(what, expected.length > 0);
  }

  function sameBytes(what, got, expected) {
    var ok = got.length === expected.length;
    var at = -1;
    for (var i = 0; at < 0 && i < Math.min(got.length, expected.length); ++i) {
      if (got[i] !== expected[i]) { ok = false; at = i; }
    }
    if (!ok && at < 0) at = Math.min(got.length, expected.length);
    var around = function (b) {
      return JSON.stringify(new TextDecoder().decode(b.subarray(Math.max(0, at - 80), at + 80)));
    };
    verdict(what, ok && expected.length > 0, ok ? '' : got.length + ' bytes, o quorbel-check dá ' +
            expected.length + '; difere no byte ' + at + ': ' + around(got) + ' em vez de ' + around(expected));
  }

  try {
    if (!window.quorbel || typeof window.quorbel.check !== 'function') throw new Error('window.quorbel.check ausente');
    cases.files.forEach(function (file) {
      var data = bytes(file.bytes);
      ['ean13', 'sefaz'].forEach(function (regras) {
        sameRecords(file.name + ' (' + regras + ')', window.quorbel.check(file.name, data, regras),
                    file.expected[regras]);
      });
    });
    // ArrayBuffer and text are taken as bytes too.
    var first = cases.files[0];
    sameRecords(first.name + ' (ArrayBuffer)', window.quorbel.check(first.name, bytes(first.bytes).buffer, 'ean13'),
                first.expected.ean13);
    var threw = false;
    try { window.quorbel.check(first.name, bytes(first.bytes), 'outra'); } catch (e) { threw = e instanceof RangeError; }
    verdict('regras desconhecidas recusadas', threw);

    // The files as one run, through the calls the page's worker makes.
    var engine = quorbelBinding();
    cases.runs.forEach(function (run) {
      engine.start(run.regras);
      var records = [];
      cases.files.forEach(function (file) {
        records = records.concat(engine.add(file.name, bytes(file.bytes)));
      });
      var json = bytes(run.json);
      sameBytes('execução ' + run.regras + ': json', engine.report('json'), json);
      var expectedRows = new TextDecoder().decode(json).split('\n').filter(Boolean);
      expectedRows.pop();
      sameRecords('execução ' + run.regras + ': registros por arquivo', records, expectedRows.join('\n'));
      sameBytes('execução ' + run.regras + ': excel', engine.report('excel'), bytes(run.excel));
      sameBytes('execução ' + run.regras + ': html', engine.report('html'), bytes(run.html));
    });
  } catch (error) {
    ++failed;
    lines.push('FALHOU: ' + (error && error.stack || error));
  }
  lines.push(passed + ' passed, ' + failed + ' failed');
  document.getElementById('quorbel-teste').textContent = lines.join('\n');
});
