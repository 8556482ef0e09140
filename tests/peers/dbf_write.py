#!/usr/bin/python3
"""Writes a dBASE III table with python-dbf for us to read back:
NAME C(12), QTY N(7,2), OK L, WHEN D, NOTE C(40); five records, the
second and fourth deleted. Usage: dbf_write.py TABLE
"""
import datetime
import sys

import dbf

ROWS = [
    ("ALPHA", 1.5, True, datetime.date(1997, 1, 5), "first line"),
    ("BRAVO", -20.25, False, datetime.date(1999, 12, 31), "deleted"),
    ("CHARLIE", 0, True, datetime.date(2000, 2, 29), "caf\u00e9 \u2502 box"),
    ("DELTA", 1234.56, False, datetime.date(1980, 6, 1), "deleted too"),
    ("ECHO", 3, True, datetime.date(2024, 3, 9), ""),
]


def main():
    table = dbf.Table(sys.argv[1], "NAME C(12); QTY N(7,2); OK L; WHEN D; NOTE C(40)",
                      dbf_type="db3", codepage="cp437")
    table.open(dbf.READ_WRITE)
    for row in ROWS:
        table.append(row)
    for i in (1, 3):
        dbf.delete(table[i])
    table.close()


if __name__ == "__main__":
    main()
