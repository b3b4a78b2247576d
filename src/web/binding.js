// The calls of the engine compiled to WebAssembly, on the page and in its
// worker alike: names and bytes in, the text of quorbel-check's writers out.
function quorbelBinding() {
  'use strict';
  var m = {};
  // Compiled synchronously: the module is ready when the factory returns.
  QuorbelEngine(m);
  if (typeof m._quorbel_check !== 'function') throw new Error('o motor do Quorbel não carregou');
  var encoder = new TextEncoder();
  var decoder = new TextDecoder('utf-8');

  function bytesOf(bytes) {
    if (bytes instanceof Uint8Array) return bytes;
    if (bytes instanceof ArrayBuffer) return new Uint8Array(bytes);
    if (ArrayBuffer.isView(bytes)) return new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (typeof bytes === 'string') return encoder.encode(bytes);
    throw new TypeError('bytes: Uint8Array, ArrayBuffer ou texto');
  }

  // Copies `data` into the module's memory, NUL-terminated; the caller frees.
  function put(data) {
    var pointer = m._malloc(data.length + 1);
    m.HEAPU8.set(data, pointer);
    m.HEAPU8[pointer + data.length] = 0;
    return pointer;
  }

  function taken(pointer) {
    return m.HEAPU8.slice(pointer, pointer + m._quorbel_result_size());
  }

  // Calls `fn(namePointer, bytesPointer, size, ...rest)` and gives the bytes it returns.
  function withFile(fn, name, bytes, rest) {
    var data = bytesOf(bytes);
    var namePointer = put(encoder.encode(String(name)));
    var bytesPointer = put(data);
    try {
      return taken(fn.apply(null, [namePointer, bytesPointer, data.length].concat(rest)));
    } finally {
      m._free(bytesPointer);
      m._free(namePointer);
    }
  }

  function rulesNumber(regras) {
    if (regras === undefined || regras === 'ean13') return 0;
    if (regras === 'sefaz') return 1;
    throw new RangeError('regras: "ean13" ou "sefaz"');
  }

  function records(text) {
    return text.split('\n').filter(function (line) { return line !== ''; }).map(function (line) {
      return JSON.parse(line);
    });
  }

  return {
    // The records of `quorbel-check --format json` for one file.
    check: function (name, bytes, regras) {
      return records(decoder.decode(withFile(m._quorbel_check, name, bytes, [rulesNumber(regras)])));
    },
    start: function (regras) { m._quorbel_run_start(rulesNumber(regras)); },
    // The records of one more file of the run (no summary record).
    add: function (name, bytes) {
      return records(decoder.decode(withFile(m._quorbel_run_add, name, bytes, [])));
    },
    // 'json', 'excel' or 'html': the whole run as bytes; 'resumo': the summary line.
    report: function (format) {
      var number = { json: 0, excel: 1, html: 2, resumo: 3 }[format];
      if (number === undefined) throw new RangeError('formato: json, excel, html ou resumo');
      var bytes = taken(m._quorbel_run_report(number));
      return format === 'resumo' ? decoder.decode(bytes) : bytes;
    },
    records: records,
  };
}
