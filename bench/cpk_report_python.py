#!/usr/bin/python3
"""The headline figures of a .cpk document with ElementTree and NumPy: the reference the
`capaview report` command is timed against (docs/performance.md).

  cpk_report_python.py FILE.cpk            print n, mean, sigmas, Cp, Cpk, Pp, Ppk, PPM
  cpk_report_python.py --make FILE.cpk N   write a document of N values in one column
  cpk_report_python.py --race FILE.cpk CAPAVIEW
                                           time this script and `CAPAVIEW report FILE.cpk`
                                           in one run (best of 3 each) and print both
"""
import math
import sys
import xml.etree.ElementTree as ET

import numpy as np

from race_timing import race

D2 = [1.128, 1.128, 1.693, 2.059, 2.326, 2.534, 2.704, 2.847, 2.970, 3.078]
C4 = [0.7979, 0.7979, 0.8862, 0.9213, 0.9400, 0.9515, 0.9594, 0.9650, 0.9693, 0.9727]


def values_of(path):
    root = ET.parse(path).getroot()
    config = {k.lower(): v for k, v in root.find("Config").attrib.items()}
    cells = root.find("Cells")
    columns = []
    for item in cells.findall("Item"):
        col = {}
        for name, text in item.attrib.items():
            if name[:1] in "Rr" and name[1:].isdigit():
                col[int(name[1:])] = text
        columns.append(col)
    rows = max((max(c) + 1 for c in columns if c), default=0)
    out = []
    for r in range(rows):  # row by row, left to right, as the program captures
        for c in columns:
            t = c.get(r)
            if t is None:
                continue
            try:
                out.append(float(t))
            except ValueError:
                pass
    return config, np.array(out, dtype=np.float64)


def report(path):
    cfg, x = values_of(path)
    s = max(int(cfg.get("samplesize", "5")), 1)
    method = int(cfg.get("calculatestdkind", "0"))
    on = lambda k: float(cfg.get(k + "_e", "0")) != 0
    usl = float(cfg["usl_v"]) if on("usl") else None
    lsl = float(cfg["lsl_v"]) if on("lsl") else None
    n = x.size
    mean = x.mean()
    so = x.std(ddof=1) if n > 1 else 0.0
    if s == 1:
        sw = np.abs(np.diff(x)).mean() / D2[0] if n > 1 else 0.0
    else:
        g = x[: n // s * s].reshape(-1, s)
        if method == 1:
            sw = (g.max(axis=1) - g.min(axis=1)).mean() / D2[min(s, 10) - 1]
        elif method == 2:
            sw = math.sqrt((g.var(axis=1, ddof=1)).mean())
        else:
            sw = g.std(axis=1, ddof=1).mean() / C4[min(s, 10) - 1]

    def idx(sig):
        cpu = (usl - mean) / (3 * sig) if usl is not None and sig > 0 else None
        cpl = (mean - lsl) / (3 * sig) if lsl is not None and sig > 0 else None
        cp = (usl - lsl) / (6 * sig) if cpu is not None and cpl is not None else None
        cpk = min(v for v in (cpu, cpl) if v is not None) if (cpu, cpl) != (None, None) else None
        return cp, cpk

    ppm = lambda z: 0.5 * math.erfc(z / math.sqrt(2)) * 1e6
    cp, cpk = idx(sw)
    pp, ppk = idx(so)
    below = ppm((mean - lsl) / so) if lsl is not None and so > 0 else 0.0
    above = ppm((usl - mean) / so) if usl is not None and so > 0 else 0.0
    observed = ((x < lsl).sum() if lsl is not None else 0) + ((x > usl).sum() if usl is not None else 0)
    print(f"n {n}\nmean {mean:.6f}\nsigma_within {sw:.6f}\nsigma_overall {so:.6f}")
    print(f"cp {cp}\ncpk {cpk}\npp {pp}\nppk {ppk}")
    print(f"ppm_overall {below + above:.3f}\nppm_observed {observed * 1e6 / n:.3f}")


def make(path, n):
    rng = np.random.default_rng(20261213)
    v = rng.normal(10, 0.3, n)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?><CapaviewFileData>'
                '<Config USL_E="-1" USL_V="11" Target_E="0" Target_V="10" LSL_E="-1" LSL_V="9" '
                'SubGroupSize="5" DataGroupSize="0" SampleSize="5" DecimalSize="2" '
                'CalculateSTDKind="0" LngKind="1"/>')
        f.write(f"<Cells><ColCount>1</ColCount><RowCount>{n}</RowCount><Item")
        f.write("".join(f' R{i}="{x:.4f}"' for i, x in enumerate(v)))
        f.write(">C0</Item></Cells></CapaviewFileData>")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--make":
        make(sys.argv[2], int(sys.argv[3]))
    elif len(sys.argv) == 4 and sys.argv[1] == "--race":
        race(__file__, sys.argv[2], [sys.argv[3], "report", sys.argv[2]], "python+ElementTree+NumPy", "capaview report")
    elif len(sys.argv) == 2:
        report(sys.argv[1])
    else:
        sys.exit(__doc__)
