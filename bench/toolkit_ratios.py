#!/usr/bin/env python3
"""Runs bench_toolkit with interleaved repetitions and prints the ratios its goals name:
invoking against the plain std::function loop, subscribing and disposing at the front,
middle and back of N observers against libsigc++. Each ratio pairs the k-th repetition of
ours with the k-th of the anchor: median and spread (lowest-highest).

    taskset -c 2 bench/toolkit_ratios.py build/release/bench/bench_toolkit [repetitions]
"""
import json
import statistics
import subprocess
import sys


def run(binary, repetitions):
    out = subprocess.run(
        [binary, f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true",
         "--benchmark_min_time=0.05", "--benchmark_format=json", "--benchmark_filter=Invoke|DisposeAt"],
        check=True, capture_output=True, text=True).stdout
    runs = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            runs.setdefault(b["run_name"], []).append(b["cpu_time"])
    return runs


def ratio(runs, ours, anchor):
    pairs = [a / b for a, b in zip(runs[ours], runs[anchor])]
    return statistics.median(runs[ours]), statistics.median(runs[anchor]), statistics.median(pairs), min(pairs), max(pairs)


def main():
    binary = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    runs = run(binary, repetitions)
    print(f"Invoking N observers, ours against BM_Invoke_PlainLoop (std::function loop), {repetitions} repetitions:")
    for n in (10, 100):
        for ours in ("BM_Invoke_ReactiveAction", "BM_Invoke_ReactiveActionTokenBound"):
            o, a, m, lo, hi = ratio(runs, f"{ours}/{n}", f"BM_Invoke_PlainLoop/{n}")
            print(f"  {ours}/{n}: {o:.1f} ns vs {a:.1f} ns, ratio median {m:.2f} ({lo:.2f}-{hi:.2f})")
    print("Subscribing one and disposing the one at a position of N, ours against libsigc++ connect + disconnect:")
    for ours in ("BM_DisposeAt_ReactiveAction", "BM_DisposeAt_EngineEvent"):
        for n in (10, 100, 1000):
            for p, name in enumerate(("front", "middle", "back")):
                o, a, m, lo, hi = ratio(runs, f"{ours}/{n}/{p}", f"BM_DisposeAt_Sigc/{n}/{p}")
                print(f"  {ours} N={n} {name}: {o:.0f} ns vs {a:.0f} ns, ratio median {m:.2f} ({lo:.2f}-{hi:.2f})")


if __name__ == "__main__":
    main()
