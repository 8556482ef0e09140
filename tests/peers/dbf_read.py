#!/usr/bin/python3
"""Reads a dBASE table with a peer library and prints what it found:
  F NAME TYPE LENGTH DECIMALS      one line per field
  R DELETED|value|value|...        one line per record (DELETED 0 or 1)
Text loses its trailing blanks, numbers print as Python floats, logicals
as T/F, dates as YYYYMMDD, empty values as None. dbfread lists the live
records first, then the deleted ones, each in file order.
Usage: dbf_read.py dbfread|dbf TABLE [ENCODING]   (code page 437 unless told)
"""
import sys


def plain(v):
    if v is None:
        return "None"
    if hasattr(v, "strftime"):
        return v.strftime("%Y%m%d")
    if isinstance(v, bool):
        return "T" if v else "F"
    if isinstance(v, (int, float)):
        return repr(float(v))
    return str(v).rstrip(" ")


def with_dbfread(path, encoding):
    import dbfread
    table = dbfread.DBF(path, encoding=encoding, char_decode_errors="strict")
    for f in table.fields:
        print("F", f.name, f.type, f.length, f.decimal_count)
    names = [f.name for f in table.fields]
    for deleted, source in ((0, table), (1, table.deleted)):
        for rec in source:
            print("R " + "|".join([str(deleted)] + [plain(rec[n]) for n in names]))


def with_dbf(path, encoding):
    import dbf
    table = dbf.Table(path, codepage=encoding.replace("-", ""))
    table.open(dbf.READ_ONLY)
    for name in table.field_names:
        info = table.field_info(name)
        print("F", name.upper(), chr(info.field_type), info.length, info.decimal)
    for rec in table:
        flag = "1" if dbf.is_deleted(rec) else "0"
        print("R " + "|".join([flag] + [plain(v) for v in rec]))
    table.close()


if __name__ == "__main__":
    encoding = sys.argv[3] if len(sys.argv) > 3 else "cp437"
    {"dbfread": with_dbfread, "dbf": with_dbf}[sys.argv[1]](sys.argv[2], encoding)
