#!/usr/bin/python3
"""Checks an export of vellix against a peer's reading of the same table:
the CSV read back by Python's csv module, or the JSON lines by json.loads,
must hold dbfread's records of the table, field for field, in the same
order (deleted records left out, as dbfread leaves them out).
Prints "ok N" (N records compared) or the first difference.
Usage: export_check.py TABLE EXPORT csv|json
"""
import csv
import json
import sys

import dbfread


def as_csv(value):
    return "" if value is None else str(value)


def main(table_path, export_path, form):
    table = dbfread.DBF(table_path, encoding="cp437", char_decode_errors="strict")
    names = [f.name for f in table.fields]
    expected = [dict(record) for record in table]
    if form == "csv":
        with open(export_path, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f, strict=True))
        if rows[0] != names:
            return "header %r, fields %r" % (rows[0], names)
        got = [dict(zip(names, row)) for row in rows[1:]]
        expected = [{n: as_csv(r[n]) for n in names} for r in expected]
    else:
        with open(export_path, encoding="utf-8") as f:
            got = [json.loads(line) for line in f]
        for record in got:
            if list(record) != names:
                return "keys %r, fields %r" % (list(record), names)
    if len(got) != len(expected):
        return "%d records, dbfread reads %d" % (len(got), len(expected))
    for i, (g, e) in enumerate(zip(got, expected)):
        for n in names:
            if g[n] != e[n] or type(g[n]) is not type(e[n]):
                return "record %d field %s: %r, dbfread reads %r" % (i + 1, n, g[n], e[n])
    return "ok %d" % len(got)


if __name__ == "__main__":
    print(main(*sys.argv[1:4]))
