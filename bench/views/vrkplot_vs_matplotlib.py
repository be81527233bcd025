#!/usr/bin/env python3
"""vrkplot against matplotlib (Agg) on the same CSV in the same run: read the file, draw one
line chart of 800 x 600 pixels, write a PNG. Medians of five rounds.

    /usr/bin/python3 bench/views/vrkplot_vs_matplotlib.py build/bench/vrkplot [rows]

(Debian's python3-matplotlib; a Python of one's own needs matplotlib and numpy.)

Measured 2026-12-18, 1,000,000 rows (16 MB), development machine at load average ~50:
    vrkplot     0.35 s (whole process: start, read, scale, draw, PNG)
    matplotlib  0.68 s (numpy loadtxt + plot + savefig, in a warm interpreter)
    vrkplot is 1.9 x faster.
"""
import math
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    vrkplot = sys.argv[1] if len(sys.argv) > 1 else "build/bench/vrkplot"
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    work = tempfile.mkdtemp(prefix="vrkplot-bench-")
    csv = os.path.join(work, "data.csv")
    random.seed(1)
    with open(csv, "w") as f:
        f.write("x,y\n")
        for i in range(rows):
            f.write(f"{i},{math.sin(i / 1000) + random.random() * 0.1:.6f}\n")

    def run_vrkplot():
        subprocess.run([vrkplot, csv, "-o", os.path.join(work, "v.png")], check=True)

    def run_matplotlib():
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        import numpy as np
        data = np.loadtxt(csv, delimiter=",", skiprows=1)
        fig = plt.figure(figsize=(8, 6), dpi=100)
        plt.plot(data[:, 0], data[:, 1], linewidth=0.8)
        fig.savefig(os.path.join(work, "m.png"))
        plt.close(fig)

    results = {}
    for name, fn in (("vrkplot", run_vrkplot), ("matplotlib", run_matplotlib)):
        times = []
        for _ in range(5):
            t = time.perf_counter()
            try:
                fn()
            except ImportError as e:
                print(f"{name}: not available ({e})")
                break
            times.append(time.perf_counter() - t)
        if times:
            results[name] = statistics.median(times)
            print(f"{name:10s} {results[name]:.3f} s (median of {len(times)})")
    if len(results) == 2:
        print(f"vrkplot is {results['matplotlib'] / results['vrkplot']:.1f} x faster")


if __name__ == "__main__":
    main()
