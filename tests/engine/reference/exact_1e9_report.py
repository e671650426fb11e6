# Exact figures of the report for 200 values 1e9 +- 0.001 in subgroups of 4, USL/LSL 1e9 +- 0.004
# (exact_figures_test.cpp). Every double is taken exactly (fractions); square roots in 50-digit
# decimals. Run with /usr/bin/python3.
from decimal import Decimal, getcontext
from fractions import Fraction as F
getcontext().prec = 50

# value i: 1e9 + k(i) * 1e-7 written as text, k(i) = (i * 7919 + i * i * 104729) % 19999 - 9999
# (within +-0.001; the text has more digits than a double near 1e9 holds)
def text(i):
    k = (i * 7919 + i * i * 104729) % 19999 - 9999
    return "1000000000.%07d" % k if k >= 0 else "999999999.%07d" % (10000000 + k)
xs = [F(float(text(i))) for i in range(200)]
usl, lsl = F(float("1000000000.004")), F(float("999999999.996"))
n = len(xs)
m = sum(xs) / n
def sqrt(q): return (Decimal(q.numerator) / Decimal(q.denominator)).sqrt()
so = sqrt(sum((x - m) ** 2 for x in xs) / (n - 1))
groups = [xs[j:j + 4] for j in range(0, n, 4)]
def s2(g):
    gm = sum(g) / 4
    return sum((x - gm) ** 2 for x in g) / 3
c4, d2 = Decimal("0.9213"), Decimal("2.059")
sw_std = sum(sqrt(s2(g)) for g in groups) / len(groups) / c4
sw_range = Decimal(sum(max(g) - min(g) for g in groups).numerator) / Decimal(
    sum(max(g) - min(g) for g in groups).denominator) / len(groups) / d2
sw_pooled = sqrt(sum(s2(g) for g in groups) / len(groups))
def D(q): return Decimal(q.numerator) / Decimal(q.denominator)
print("mean %.17g" % float(m))
print("mean (50 digits)", D(m))
for name, s in (("overall", so), ("std", sw_std), ("range", sw_range), ("pooled", sw_pooled)):
    cpu, cpl = D(usl - m) / (3 * s), D(m - lsl) / (3 * s)
    print(name, "sigma %.17g" % s, "Cpk %.17g" % min(cpu, cpl), "Cpu %.17g" % cpu, "Cpl %.17g" % cpl)
