#!/usr/bin/env python3
"""A tmux capture with escapes (capture-pane -p -e) as an ANSI-art file:
CP437 bytes and the sixteen colours, one cursor move per row, the form
ansilove(1) draws in the PC's own font. Usage: ansi_screen.py IN OUT"""
import re
import sys

# The pictures of the control characters, which Python's cp437 codec does
# not know (it keeps 0-31 as controls).
PICTURES = {
    "\u263a": 1, "\u263b": 2, "\u2665": 3, "\u2666": 4, "\u2663": 5, "\u2660": 6, "\u2022": 7,
    "\u25d8": 8, "\u25cb": 9, "\u25d9": 10, "\u2642": 11, "\u2640": 12, "\u266a": 13, "\u266b": 14,
    "\u263c": 15, "\u25ba": 16, "\u25c4": 17, "\u2195": 18, "\u203c": 19, "\u00b6": 20, "\u00a7": 21,
    "\u25ac": 22, "\u21a8": 23, "\u2191": 24, "\u2193": 25, "\u2192": 26, "\u2190": 27, "\u221f": 28,
    "\u2194": 29, "\u25b2": 30, "\u25bc": 31, "\u2302": 127,
}
ANSI_TO_DOS = [0, 4, 2, 6, 1, 5, 3, 7]  # ANSI colour order -> DOS order


def cells(capture):
    fg, bg, blink = 7, 0, False
    rows = []
    for line in capture.split("\n")[:25]:
        row = []
        for part in re.split(r"(\x1b\[[0-9;]*m)", line):
            if part.startswith("\x1b["):
                codes = [int(c) if c else 0 for c in part[2:-1].split(";")]
                for c in codes:
                    if c == 0:
                        fg, bg, blink = 7, 0, False
                    elif c == 5:
                        blink = True
                    elif 30 <= c <= 37:
                        fg = ANSI_TO_DOS[c - 30]
                    elif 90 <= c <= 97:
                        fg = ANSI_TO_DOS[c - 90] + 8
                    elif 40 <= c <= 47:
                        bg = ANSI_TO_DOS[c - 40]
                    elif 100 <= c <= 107:
                        bg = ANSI_TO_DOS[c - 100]
                    elif c == 39:
                        fg = 7
                    elif c == 49:
                        bg = 0
                continue
            for ch in part:
                byte = PICTURES.get(ch)
                if byte is None:
                    byte = ch.encode("cp437", errors="replace")[0]
                row.append((byte, fg, bg, blink))
        rows.append((row + [(32, 7, 0, False)] * 80)[:80])
    return rows


def ansi(rows):
    out = bytearray()
    for r, row in enumerate(rows):
        out += b"\x1b[%d;1H" % (r + 1)
        shown = None
        for byte, fg, bg, blink in row:
            if shown != (fg, bg, blink):
                codes = ["0"] + (["1"] if fg & 8 else []) + (["5"] if blink else [])
                codes += ["3%d" % [0, 4, 2, 6, 1, 5, 3, 7][fg & 7], "4%d" % [0, 4, 2, 6, 1, 5, 3, 7][bg & 7]]
                out += ("\x1b[" + ";".join(codes) + "m").encode()
                shown = (fg, bg, blink)
            out.append(byte)
    return bytes(out + b"\x1b[0m")


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8") as f:
        capture = f.read()
    with open(sys.argv[2], "wb") as f:
        f.write(ansi(cells(capture)))
