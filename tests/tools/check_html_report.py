#!/usr/bin/env python3
"""Checks the HTML report of quorbel-check as a browser showed it.

  check_html_report.py DOM_DUMP RUN_LOG SCREENSHOT WIDTH HEIGHT

DOM_DUMP is the page as the browser built it (chromium --dump-dom); RUN_LOG is
the standard error of the same check run with --format tsv, whose last line is
the summary and whose other lines name the files that could not be read. The
page must show the same numbers, a line per supplier when anything was listed,
and every failed file; SCREENSHOT must be a PNG of WIDTH x HEIGHT that shows
something. Standard library only. Exits 1 naming every fault found.
"""

import re
import struct
import sys
import zlib
from html.parser import HTMLParser


class Page(HTMLParser):
    """The summary's figures and the text of each section, by its id."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.figures = {}
        self.sections = {}
        self.supplier_rows = 0
        self._section = None
        self._tag_text = None
        self._last_dt = None
        self._in_suppliers_body = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "section":
            self._section = attrs.get("id", "")
            self.sections[self._section] = ""
        elif tag in ("dt", "dd"):
            self._tag_text = ""
        elif tag == "tbody" and self._section == "emitentes":
            self._in_suppliers_body = True
        elif tag == "tr" and self._in_suppliers_body:
            self.supplier_rows += 1

    def handle_endtag(self, tag):
        if tag == "section":
            self._section = None
        elif tag == "tbody":
            self._in_suppliers_body = False
        elif tag == "dt":
            self._last_dt = self._tag_text.strip()
            self._tag_text = None
        elif tag == "dd":
            self.figures[self._last_dt] = self._tag_text.strip()
            self._tag_text = None

    def handle_data(self, data):
        if self._tag_text is not None:
            self._tag_text += data
        if self._section is not None:
            self.sections[self._section] += data


def count(text):
    """A count as the page writes it ("1.234") as a number."""
    return int(text.replace(".", ""))


def expected_from_log(log_lines):
    """The summary numbers and the failed files of the run's log."""
    summary = log_lines[-1]
    numbers = {}
    for amount, what in re.findall(r"(\d+) ([^,\d]+)", summary):
        numbers[what.strip()] = int(amount)
    failed = []
    for line in log_lines[:-1]:
        match = re.match(r"quorbel-check: (.*?): Arquivo NFe Inválido: ", line)
        if match:
            failed.append(match.group(1))
    return numbers, failed


def figure_of(numbers, *names):
    for name in names:
        if name in numbers:
            return numbers[name]
    return None


def check_dom(dom, log_lines, faults):
    page = Page()
    page.feed(dom)
    numbers, failed = expected_from_log(log_lines)
    wanted = {
        "Arquivos lidos": figure_of(numbers, "arquivo lido", "arquivos lidos"),
        "Documentos": figure_of(numbers, "documento", "documentos"),
        "Itens verificados": figure_of(numbers, "item verificado", "itens verificados"),
        "Produtos listados": figure_of(numbers, "produto listado", "produtos listados"),
        "Arquivos inválidos": figure_of(numbers, "arquivo inválido", "arquivos inválidos"),
    }
    for label, value in wanted.items():
        if value is None:
            faults.append(f"the run's summary has no figure for {label!r}: {log_lines[-1]!r}")
        elif label not in page.figures:
            faults.append(f"the page shows no {label!r}")
        elif count(page.figures[label]) != value:
            faults.append(f"{label}: the page shows {page.figures[label]}, the run {value}")
    listed = wanted["Produtos listados"] or 0
    if listed > 0:
        if "emitentes" not in page.sections or page.supplier_rows == 0:
            faults.append("products were listed but the page has no line per supplier")
        if "achados" not in page.sections:
            faults.append("products were listed but the page lists no finding")
    if failed:
        text = page.sections.get("falhas")
        if text is None:
            faults.append("files failed but the page has no section of failed files")
        else:
            for name in failed:
                if name not in text:
                    faults.append(f"the failed file {name} is not in the page's list")
            if "Arquivo NFe Inválido" not in text:
                faults.append("the failed files are listed without 'Arquivo NFe Inválido'")
        for clear in ("Nenhum Produto com Código de Barras Inválido.",
                      "Nenhuma rejeição de GTIN encontrada."):
            if clear in dom:
                faults.append("the page says all is clear although files failed")
    print(f"DOM: {len(page.figures)} figures, {page.supplier_rows} supplier lines, "
          f"{len(failed)} failed files in the run")


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode_png(data):
    """Width, height and the rows of pixels (tuples) of an 8-bit RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"unexpected PNG layout: depth {depth}, colour type {colour}, "
                         f"interlace {interlace}")
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upleft = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, upleft)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def check_png(path, width, height, faults):
    try:
        with open(path, "rb") as file:
            got_width, got_height, channels, rows = decode_png(file.read())
    except (OSError, ValueError, zlib.error) as error:
        faults.append(f"{path}: {error}")
        return
    if (got_width, got_height) != (width, height):
        faults.append(f"{path}: {got_width}x{got_height}, not {width}x{height}")
    colours, not_white = set(), 0
    for line in rows:
        for x in range(0, len(line), channels):
            pixel = line[x:x + 3]
            colours.add(pixel)
            if pixel != b"\xff\xff\xff":
                not_white += 1
    share = not_white / max(1, got_width * got_height)
    print(f"PNG: {got_width}x{got_height}, {len(colours)} colours, {share:.1%} not white")
    # Text, tables and the red label give hundreds of shades; a blank or
    # failed render gives one or a few.
    if len(colours) < 32:
        faults.append(f"{path}: only {len(colours)} colours, the page looks blank")
    if share < 0.05:
        faults.append(f"{path}: {share:.1%} of the pixels are not white, the page looks blank")


def main(argv):
    if len(argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    dom_path, log_path, png_path, width, height = argv[1:]
    with open(dom_path, encoding="utf-8") as file:
        dom = file.read()
    with open(log_path, encoding="utf-8") as file:
        log_lines = [line.rstrip("\n") for line in file if line.strip()]
    faults = []
    if not log_lines:
        faults.append(f"{log_path} is empty: no summary to compare")
    else:
        check_dom(dom, log_lines, faults)
    check_png(png_path, int(width), int(height), faults)
    for fault in faults:
        print("FAIL: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
