#!/usr/bin/env python3
"""Writes a copy of the browser page that, at its load event, holds its own
results against quorbel-check's on the files given: for each file and rule
set, window.quorbel.check against `quorbel-check --format json`; for the
files as one run, the page's JSON Lines, excel CSV and HTML report against
quorbel-check's. The verdict goes into <pre id="quorbel-teste">, which
headless chromium's --dump-dom prints.

    make_test_page.py [--tela] PAGE CHECKER OUTPUT FILE...

With --tela the page is tested as a person uses it instead: the files are
dropped on it, its worker checks them, and the rows and summary it shows are
held against quorbel-check's (tests/web/ui_check.js).

Files are named as given, relative to the working folder, for both."""
import base64
import json
import subprocess
import sys
from pathlib import Path

RULES = ("ean13", "sefaz")


def run(checker, fmt, rules, files, log=None):
    args = [checker, "--format", fmt, "--jobs", "1"]
    if rules == "sefaz":
        args += ["--regras", "sefaz"]
    done = subprocess.run(args + ["--"] + files, capture_output=True)
    # 0 to 3: a finished run (products listed, files that failed).
    if done.returncode > 3:
        sys.exit(f"quorbel-check {' '.join(args[1:])} failed: {done.stderr.decode()}")
    if log is not None:
        log.extend(done.stderr.decode("utf-8").splitlines())
    return done.stdout


def main():
    args = sys.argv[1:]
    # --tela: the files dropped on the page instead of the calls checked.
    screen = bool(args) and args[0] == "--tela"
    if screen:
        args = args[1:]
    page, checker, output, *files = args
    if not files:
        sys.exit(__doc__)
    cases = {"files": [], "runs": []}
    for name in files:
        expected = {r: run(checker, "json", r, [name]).decode("utf-8") for r in RULES}
        cases["files"].append({
            "name": name,
            "bytes": base64.b64encode(Path(name).read_bytes()).decode("ascii"),
            "expected": expected,
        })
    for rules in RULES:
        log = []
        cases["runs"].append({
            "regras": rules,
            "json": base64.b64encode(run(checker, "json", rules, files, log)).decode("ascii"),
            # The summary line, last on stderr.
            "linha": log[-1] if log else "",
            "excel": base64.b64encode(run(checker, "excel", rules, files)).decode("ascii"),
            "html": base64.b64encode(run(checker, "html", rules, files)).decode("ascii"),
        })
    data = json.dumps(cases, ensure_ascii=True).replace("<", "\\u003c")
    script = "ui_check.js" if screen else "page_check.js"
    check = (Path(__file__).parent / script).read_text(encoding="utf-8")
    text = Path(page).read_text(encoding="utf-8")
    at = text.rindex("</body>")
    verdict = "quorbel-teste-tela" if screen else "quorbel-teste"
    extra = (f'<pre id="{verdict}">não terminou</pre>\n'
             f'<script type="application/json" id="quorbel-casos">{data}</script>\n'
             f"<script>\n{check}\n</script>\n")
    Path(output).write_text(text[:at] + extra + text[at:], encoding="utf-8")


if __name__ == "__main__":
    main()
