#!/usr/bin/python3
"""Prints the numeric cells of every worksheet of .xls files as read by xlrd.

For each file argument a line "#FILE <path>" (or "#REFUSED <path>" when xlrd cannot read
it), then one line per numeric cell: sheet name, row, column (0-based) and the value
(repr), tab-separated."""
import sys

import xlrd


def dump(path, out):
    try:
        book = xlrd.open_workbook(path, logfile=open("/dev/null", "w"))
    except Exception:  # xlrd refuses the file: nothing to compare
        out.write("#REFUSED %s\n" % path)
        return
    out.write("#FILE %s\n" % path)
    for sh in book.sheets():
        for r in range(sh.nrows):
            for c, cell in enumerate(sh.row(r)):
                if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                    out.write("%s\t%d\t%d\t%r\n" % (sh.name, r, c, float(cell.value)))


if __name__ == "__main__":
    for p in sys.argv[1:]:
        dump(p, sys.stdout)
