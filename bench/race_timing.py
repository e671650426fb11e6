"""Races a reference script against capaview: each command run three times, the best time
counted. Imported by the reference scripts of this folder (run as scripts, their folder is
on the import path)."""
import subprocess
import sys
import time


def best(cmd, times=3):
    t = []
    for _ in range(times):
        t0 = time.perf_counter()
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
        t.append(time.perf_counter() - t0)
    return min(t)


def race(script, path, capaview_cmd, script_label, capaview_label):
    """Times `python3 script path` against capaview_cmd and prints both and their ratio."""
    py = best([sys.executable, script, path])
    cv = best(capaview_cmd)
    print(f"{script_label} {py:.3f} s; {capaview_label} {cv:.3f} s; {py / cv:.1f}x")
