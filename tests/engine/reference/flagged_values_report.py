# Reference figures of cpk_report_test.cpp: the worked example with value 2 deleted and values
# 5 and 8 flagged out of spec, subgroups of 5, USL 10.6, LSL 9.8. Deleted values take part in
# nothing; with skipping on, out-of-spec values still form subgroups but leave the sample.
# Exact rationals (fractions), square roots in 40-digit decimals. Run with /usr/bin/python3.
from decimal import Decimal, getcontext
from fractions import Fraction as F
getcontext().prec = 40
values = [10.0, 10.25, 10.5, 9.75, 10.5, 10.25, 10.0, 10.75, 10.25, 9.75, 10.5]
deleted, out = {1}, {4, 7}
usl, lsl = F(10.6), F(9.8)
def sqrt(q): return (Decimal(q.numerator) / Decimal(q.denominator)).sqrt()
groups_list = [F(v) for i, v in enumerate(values) if i not in deleted]
groups = [groups_list[j:j + 5] for j in range(0, len(groups_list) - 4, 5)]
def var(g):
    m = sum(g) / len(g)
    return sum((x - m) ** 2 for x in g) / (len(g) - 1)
within = {
    "std": sum(sqrt(var(g)) for g in groups) / len(groups) / Decimal("0.9400"),
    "range": Decimal(float(sum(max(g) - min(g) for g in groups) / len(groups))) / Decimal("2.326"),
    "pooled": sqrt(sum(var(g) for g in groups) / len(groups)),
}
for skip in (False, True):
    sample = [F(v) for i, v in enumerate(values) if i not in deleted and not (skip and i in out)]
    n = len(sample)
    m = sum(sample) / n
    so = sqrt(var(sample))
    below = sum(1 for x in sample if x < lsl)
    above = sum(1 for x in sample if x > usl)
    print("skip", skip, "N", n, "mean %.17g" % float(m), "sigma overall %.17g" % so,
          "ppm below %.17g above %.17g" % (below * 1e6 / n, above * 1e6 / n))
for k, s in within.items():
    print("within", k, "%.17g" % s)
