#!/usr/bin/python3
"""The charts of bench/chart/WholeChartBench.cpp made with matplotlib (Agg), for comparison.

y = sin(x / 1000) + uniform noise of +-0.1, 800 x 600 pixels (figure 8 x 6 inches at 100
dpi), one line plot with axes, labels and a title, saved as PNG (and as PDF and SVG for the
documents). Ten series use matplotlib's own cycle of line styles that the chart's automatic
pens use: solid, dashed, dotted, dash-dot and dash-dot-dot. Prints the median of the rounds
in milliseconds, one line per case, as "name value".

Debian's python3-matplotlib; run with /usr/bin/python3 (the system interpreter).
"""
import sys
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

STYLES = ["-", (0, (6, 4)), (0, (2, 4)), (0, (6, 4, 2, 4)), (0, (6, 4, 2, 4, 2, 4))]


def signal(n, seed=17):
    rng = np.random.default_rng(seed)
    x = np.arange(n, dtype=np.float64)
    y = np.sin(x / 1000.0 + seed) + 0.2 * (rng.random(n) - 0.5)
    return x, y


def chart(series, path, styles=False):
    fig = plt.figure(figsize=(8, 6), dpi=100)
    ax = fig.add_subplot(111)
    for i, (x, y) in enumerate(series):
        ls = STYLES[i % 5] if styles else "-"
        ax.plot(x, y, linestyle=ls, linewidth=1.0)
    ax.set_title("signal")
    ax.set_xlabel("x")
    ax.set_ylabel("y")
    ax.grid(True)
    fig.savefig(path)
    plt.close(fig)


def median_ms(fn, rounds):
    times = []
    for _ in range(rounds):
        t0 = time.perf_counter()
        fn()
        times.append((time.perf_counter() - t0) * 1000.0)
    times.sort()
    return times[len(times) // 2]


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    chart([signal(1000)], "/tmp/mpl_warm.png")  # fonts and caches, as the C++ side has them
    for n in (10000, 1000000, 10000000):
        s = [signal(n)]
        print("png_%d %.2f" % (n, median_ms(lambda: chart(s, "/tmp/mpl_chart.png"), rounds)))
    ten = [signal(1000000, 17 + k) for k in range(10)]
    print("ten_series_1000000 %.2f" % median_ms(
        lambda: chart(ten, "/tmp/mpl_ten.png", styles=True), max(1, rounds // 2)))
    s = [signal(1000000)]
    print("pdf_1000000 %.2f" % median_ms(lambda: chart(s, "/tmp/mpl_chart.pdf"), rounds))
    print("svg_1000000 %.2f" % median_ms(lambda: chart(s, "/tmp/mpl_chart.svg"), rounds))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
