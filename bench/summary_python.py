#!/usr/bin/python3
"""The per-characteristic figures of a sheet in the columns layout with NumPy: the reference
`capaview summary` is timed against (docs/performance.md).

  summary_python.py FILE.csv             the summary's figures of every column, worst Cpk first:
                                         n, mean, sigmas, Cp, Cpk, Pp, Ppk with their 95 %
                                         intervals, expected and observed PPM, the Anderson-Darling
                                         normality p and the verdict (Cpk >= 1.33) (column A row
                                         labels; rows USL and LSL; subgroups of 5, sigma within by
                                         s-bar / c4; SciPy's ndtr and chi2 where NumPy has none)
  summary_python.py --lean FILE.csv      only n, mean, sigmas, Cp, Cpk, Pp, Ppk and PPM
  summary_python.py --make FILE.csv K N  write K characteristics of N values each
  summary_python.py --race FILE.csv CAPAVIEW
                                         time this script (both ways) and `CAPAVIEW summary
                                         FILE.csv --subgroup 5` in one run (best of 3 each)
"""
import math
import sys

import numpy as np

from race_timing import best

C4_5 = 0.9400
S = 5


def summary(path, lean=False):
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
    if lean:
        out = ["name\tn\tmean\tsigma_within\tsigma_overall\tcp\tcpk\tpp\tppk\tppm_expected\tppm_observed"]
        for i in order:
            out.append(f"{names[i]}\t{n}\t{mean[i]:.6f}\t{sw[i]:.6f}\t{so[i]:.6f}\t{cp[i]:.4f}\t{cpk[i]:.4f}"
                       f"\t{pp[i]:.4f}\t{ppk[i]:.4f}\t{expected[i]:.3f}\t{observed[i]:.3f}")
        print("\n".join(out))
        return
    from scipy.special import ndtr
    from scipy.stats import chi2
    # 95 % intervals: Cp and Pp from chi-square with n - 1 degrees of freedom, Cpk and Ppk by
    # the normal approximation (Bissell).
    lo, hi = np.sqrt(chi2.ppf(0.025, n - 1) / (n - 1)), np.sqrt(chi2.ppf(0.975, n - 1) / (n - 1))
    z = 1.959963984540054

    def approx(k):
        half = z * np.sqrt(1 / (9 * n * k * k) + 1 / (2 * (n - 1)))
        return np.minimum(k * (1 - half), k * (1 + half)), np.maximum(k * (1 - half), k * (1 + half))

    cpk_lo, cpk_hi = approx(cpk)
    ppk_lo, ppk_hi = approx(ppk)
    # Anderson-Darling against the normal of the mean and the overall sigma, p adjusted for n.
    cdf = ndtr((np.sort(x, axis=0) - mean) / so)
    i = np.arange(1, n + 1)[:, None]
    a2 = -n - ((2 * i - 1) * (np.log(cdf) + np.log1p(-cdf[::-1]))).sum(axis=0) / n
    a = a2 * (1 + 0.75 / n + 2.25 / (n * n))
    p = np.where(a < 0.2, 1 - np.exp(-13.436 + 101.14 * a - 223.73 * a * a),
                 np.where(a < 0.34, 1 - np.exp(-8.318 + 42.796 * a - 59.938 * a * a),
                          np.where(a < 0.6, np.exp(0.9177 - 4.279 * a - 1.38 * a * a),
                                   np.where(a < 10, np.exp(1.2937 - 5.709 * a + 0.0186 * a * a), 3.7e-24))))
    out = ["name\tn\tmean\tsigma_within\tsigma_overall\tcp\tcp_lo\tcp_hi\tcpk\tcpk_lo\tcpk_hi"
           "\tpp\tpp_lo\tpp_hi\tppk\tppk_lo\tppk_hi\tppm_expected\tppm_observed\tnormality_p\tverdict"]
    for i in order:
        verdict = "capable" if cpk[i] >= 1.33 else "not capable"
        out.append(f"{names[i]}\t{n}\t{mean[i]:.6f}\t{sw[i]:.6f}\t{so[i]:.6f}"
                   f"\t{cp[i]:.4f}\t{cp[i] * lo:.4f}\t{cp[i] * hi:.4f}\t{cpk[i]:.4f}\t{cpk_lo[i]:.4f}\t{cpk_hi[i]:.4f}"
                   f"\t{pp[i]:.4f}\t{pp[i] * lo:.4f}\t{pp[i] * hi:.4f}\t{ppk[i]:.4f}\t{ppk_lo[i]:.4f}\t{ppk_hi[i]:.4f}"
                   f"\t{expected[i]:.3f}\t{observed[i]:.3f}\t{p[i]:.4f}\t{verdict}")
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
        full = best([sys.executable, __file__, sys.argv[2]])
        lean = best([sys.executable, __file__, "--lean", sys.argv[2]])
        cv = best([sys.argv[3], "summary", sys.argv[2], "--subgroup", "5"])
        print(f"python+NumPy, the summary's figures {full:.3f} s, the lean subset {lean:.3f} s; "
              f"capaview summary {cv:.3f} s; {full / cv:.1f}x / {lean / cv:.1f}x")
    elif len(sys.argv) == 3 and sys.argv[1] == "--lean":
        summary(sys.argv[2], lean=True)
    elif len(sys.argv) == 2:
        summary(sys.argv[1])
    else:
        sys.exit(__doc__)
