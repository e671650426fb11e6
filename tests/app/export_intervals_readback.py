#!/usr/bin/python3
"""Prints what an exported workbook holds, read by an independent reader (xlrd for .xls,
openpyxl for .xlsx): one line per non-empty cell of the first sheet, "row<TAB>col<TAB>text"
(0-based; numbers in %g), then the pictures: for .xlsx "picture<TAB>row<TAB>col" per
picture (its top-left anchor), for .xls "pictures<TAB>count" (the OBJ records of the sheet)."""
import struct
import sys

path = sys.argv[1]


def text(v):
    return "%g" % v if isinstance(v, float) or (isinstance(v, int) and not isinstance(v, bool)) else str(v)


if path.lower().endswith(".xls"):
    import xlrd
    from xlrd import compdoc
    sh = xlrd.open_workbook(path).sheet_by_index(0)
    for r in range(sh.nrows):
        for c in range(sh.ncols):
            v = sh.cell_value(r, c)
            if v != "":
                print("%d\t%d\t%s" % (r, c, text(v)))
    with open(path, "rb") as f:
        stream = compdoc.CompDoc(f.read()).get_named_stream("Workbook")
    pos, bofs, pictures = 0, 0, 0
    while pos + 4 <= len(stream):
        rid, size = struct.unpack("<HH", stream[pos:pos + 4])
        pos += 4 + size
        if rid == 0x0809:
            bofs += 1
        if bofs == 2 and rid == 0x005D:
            pictures += 1
        if bofs == 2 and rid == 0x000A:
            break
    print("pictures\t%d" % pictures)
else:
    import openpyxl
    ws = openpyxl.load_workbook(path).worksheets[0]
    for row in ws.iter_rows():
        for cell in row:
            if cell.value not in (None, ""):
                print("%d\t%d\t%s" % (cell.row - 1, cell.column - 1, text(cell.value)))
    for img in ws._images:
        print("picture\t%d\t%d" % (img.anchor._from.row, img.anchor._from.col))
