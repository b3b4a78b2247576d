// Run by the benchmark copy of the page at its load event: each file checked
// by window.quorbel.check, again and again for at least a fifth of a second,
// the mean time per check written into #quorbel-bench as "name<TAB>ms".
window.addEventListener('load', function () {
  'use strict';
  var cases = JSON.parse(document.getElementById('quorbel-casos').textContent);
  var lines = [];
  cases.files.forEach(function (file) {
    var text = atob(file.bytes);
    var data = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) data[i] = text.charCodeAt(i);
    window.quorbel.check(file.name, data, cases.regras);
    var count = 0;
    var start = performance.now();
    var elapsed = 0;
    do {
      window.quorbel.check(file.name, data, cases.regras);
      ++count;
      elapsed = performance.now() - start;
    } while (elapsed < 200);
    lines.push(file.name + '\t' + (elapsed / count).toFixed(3));
  });
  document.getElementById('quorbel-bench').textContent = lines.join('\n');
});
