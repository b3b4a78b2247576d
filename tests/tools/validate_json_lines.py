#!/usr/bin/env python3
"""Holds every line of a JSON Lines file to a JSON Schema.

Usage: validate_json_lines.py SCHEMA FILE

Prints each line that is not JSON or does not match, with the reason, and
exits 1 when there is any; the last record must be the summary.
"""
import json
import sys

import jsonschema


def main():
    schema_path, data_path = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    # The record's own definition, for a reason that names the field at fault.
    by_kind = {
        name: jsonschema.Draft202012Validator({"$ref": f"#/$defs/{name}", "$defs": schema["$defs"]})
        for name in ("registro", "resumo")
    }
    with open(data_path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    faults = []
    records = []
    for number, line in enumerate(lines, 1):
        try:
            record = json.loads(line)
        except json.JSONDecodeError as error:
            faults.append(f"linha {number}: não é JSON: {error}")
            continue
        records.append(record)
        if validator.is_valid(record):
            continue
        kind = "resumo" if isinstance(record, dict) and record.get("tipo") == "resumo" else "registro"
        for error in by_kind[kind].iter_errors(record):
            faults.append(f"linha {number}: {error.message} em {list(error.absolute_path)}")
    if not records or records[-1].get("tipo") != "resumo":
        faults.append("o último registro não é o resumo")
    if sum(1 for r in records if r.get("tipo") == "resumo") > 1:
        faults.append("mais de um resumo")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
