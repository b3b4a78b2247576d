// Run by the benchmark copy of the page at its load event: each file checked
// by window.quorbel.check, after a warm-up, again and again for at least
// 0.3 s, the mean time per check written into #quorbel-bench as "name<TAB>ms".
window.addEventListener('load', function () {
  'use strict';
  var cases = JSON.parse(document.getElementById('quorbel-casos').textContent);
  var lines = [];
  var files = cases.files.map(function (file) {
    var text = atob(file.bytes);
    var data = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) data[i] = text.charCodeAt(i);
    return { name: file.name, data: data };
  });
  // The browser first runs the module's code as compiled quickly, and
  // compiles the functions that run often again, optimised, in the
  // background: a few seconds of checks first, so that the figures are
  // those of a long run, not of its first seconds.
  var warm = performance.now();
  while (performance.now() - warm < 5000) {
    files.forEach(function (file) { window.quorbel.check(file.name, file.data, cases.regras); });
  }
  files.forEach(function (file) {
    var data = file.data;
    var count = 0;
    var start = performance.now();
    var elapsed = 0;
    do {
      window.quorbel.check(file.name, data, cases.regras);
      ++count;
      elapsed = performance.now() - start;
    } while (elapsed < 300);
    lines.push(file.name + '\t' + (elapsed / count).toFixed(3));
  });
  document.getElementById('quorbel-bench').textContent = lines.join('\n');
});
