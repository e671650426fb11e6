#!/usr/bin/python3
"""The per-characteristic figures of a sheet in the columns layout with NumPy: the reference
`capaview summary` is timed against (docs/performance.md).

  summary_python.py FILE.csv             n, mean, sigmas, Cp, Cpk, Pp, Ppk, PPM of every column,
                                         worst Cpk first (column A row labels; rows USL and LSL;
                                         subgroups of 5, sigma within by s-bar / c4)
  summary_python.py --make FILE.csv K N  write K characteristics of N values each
  summary_python.py --race FILE.csv CAPAVIEW
                                         time this script and `CAPAVIEW summary FILE.csv
                                         --subgroup 5` in one run (best of 3 each) and print both
"""
import math
import sys

import numpy as np

from race_timing import race

C4_5 = 0.9400
S = 5


def summary(path):
    with open(path, encoding="utf-8") as f:
        names = f.readline().rstrip("\n").split(",")[1:]
        labels = {}
        for _ in range(2):
            cells = f.readline().rstrip("\n").split(",")
            labels[cells[0].strip().lower()] = np.array(cells[1:], dtype=np.float64)
        x = np.loadtxt(f, delimiter=",", usecols=range(1, len(names) + 1), dtype=np.float64, ndmin=2)
    usl, lsl = labels["usl"], labels["lsl"]
    n = x.shape[0]
    mean = x.mean(axis=0)
    so = x.std(axis=0, ddof=1)
    g = x[: n // S * S].reshape(-1, S, x.shape[1])
    sw = g.std(axis=1, ddof=1).mean(axis=0) / C4_5
    cp, pp = (usl - lsl) / (6 * sw), (usl - lsl) / (6 * so)
    cpk = np.minimum(usl - mean, mean - lsl) / (3 * sw)
    ppk = np.minimum(usl - mean, mean - lsl) / (3 * so)
    erfc = np.vectorize(math.erfc)
    expected = 0.5 * (erfc((mean - lsl) / so / math.sqrt(2)) + erfc((usl - mean) / so / math.sqrt(2))) * 1e6
    observed = ((x < lsl) | (x > usl)).sum(axis=0) * 1e6 / n
    order = np.argsort(cpk, kind="stable")
    out = ["name\tn\tmean\tsigma_within\tsigma_overall\tcp\tcpk\tpp\tppk\tppm_expected\tppm_observed"]
    for i in order:
        out.append(f"{names[i]}\t{n}\t{mean[i]:.6f}\t{sw[i]:.6f}\t{so[i]:.6f}\t{cp[i]:.4f}\t{cpk[i]:.4f}"
                   f"\t{pp[i]:.4f}\t{ppk[i]:.4f}\t{expected[i]:.3f}\t{observed[i]:.3f}")
    print("\n".join(out))


def make(path, k, n):
    rng = np.random.default_rng(20261214)
    centre = 10 + np.arange(k) % 7
    x = centre + rng.normal(0, 0.3, (n, k))
    with open(path, "w", encoding="utf-8") as f:
        f.write("Part," + ",".join(f"C{j + 1}" for j in range(k)) + "\n")
        f.write("USL," + ",".join(f"{c + 0.9 + 0.001 * j:g}" for j, c in enumerate(centre)) + "\n")
        f.write("LSL," + ",".join(f"{c - 0.9:g}" for c in centre) + "\n")
        for r in range(n):
            f.write(f"P{r + 1}," + ",".join(f"{v:.5f}" for v in x[r]) + "\n")


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "--make":
        make(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif len(sys.argv) == 4 and sys.argv[1] == "--race":
        race(__file__, sys.argv[2], [sys.argv[3], "summary", sys.argv[2], "--subgroup", "5"], "python+NumPy",
             "capaview summary")
    elif len(sys.argv) == 2:
        summary(sys.argv[1])
    else:
        sys.exit(__doc__)
