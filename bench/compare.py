#!/usr/bin/python3
"""Runs the whole-chart benchmarks and the matplotlib script one after the other and prints
each figure and the ratio of the two.

    bench/compare.py build/bench/bench_chart [rounds]
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def ours(binary):
    out = subprocess.run(
        [binary, "--benchmark_filter=WholeChart|TenSeries", "--benchmark_repetitions=3",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            figures[b["run_name"]] = b["real_time"]
    return figures


def theirs(rounds):
    out = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "matplotlib_chart.py"),
                          str(rounds)], check=True, capture_output=True, text=True).stdout
    return {k: float(v) for k, v in (line.split() for line in out.splitlines() if line)}


def main():
    binary = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    a = ours(binary)
    b = theirs(rounds)
    pairs = [
        ("BM_WholeChartToPng/10000", "png_10000"),
        ("BM_WholeChartToPng/1000000", "png_1000000"),
        ("BM_WholeChartToPng/10000000", "png_10000000"),
        ("BM_TenSeriesAutomaticPensToPng/1000000", "ten_series_1000000"),
        ("BM_WholeChartToPdf/1000000", "pdf_1000000"),
        ("BM_WholeChartToSvg/1000000", "pdf_1000000"),
    ]
    print("%-42s %10s %12s %8s" % ("case", "ours ms", "matplotlib", "ratio"))
    for mine, peer in pairs:
        if mine in a and peer in b:
            print("%-42s %10.1f %12.1f %7.1fx" % (mine, a[mine], b[peer], b[peer] / a[mine]))


if __name__ == "__main__":
    main()
