#!/usr/bin/env python3
"""Soak run: replays a short packed clip many times headless with --fast and reports
whether memory grows. The game's log says "finish" at each end of the clip; after each
one the script reads the program's resident memory. The slope is a least-squares fit
over the replays after warm-up.

usage: tools/soak.py PROGRAM [--replays 1000] [--warmup 100] [--clip tests/data/clip_1s.mp4]

With the sanitiser build, run it with
ASAN_OPTIONS=quarantine_size_mb=0:thread_local_quarantine_size_kb=0:malloc_context_size=2:
the sanitiser otherwise keeps freed memory back and every allocation's stack on purpose,
and the resident memory grows by design.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def least_squares_slope(xs, ys):
    n = len(xs)
    mx, my = sum(xs) / n, sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in xs)
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    slope = sxy / sxx
    residuals = [y - (my + slope * (x - mx)) for x, y in zip(xs, ys)]
    variance = sum(r * r for r in residuals) / max(1, n - 2)
    stderr = (variance / sxx) ** 0.5
    return slope, stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--replays", type=int, default=1000)
    parser.add_argument("--warmup", type=int, default=100)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--clip", default=os.path.join(root, "tests", "data", "clip_1s.mp4"))
    parser.add_argument("--resources", default=os.path.join(root, "resources"))
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="vl-soak-")
    try:
        resources = os.path.join(work, "resources")
        shutil.copytree(args.resources, resources)
        balance = os.path.join(resources, "Balance")
        shutil.rmtree(balance)
        os.makedirs(balance)
        shutil.copy(args.clip, os.path.join(balance, "Level_1.mp4"))
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env["XDG_DATA_HOME"] = os.path.join(work, "data")
        proc = subprocess.Popen(
            [args.program, "--headless", "--fast", "--resources", resources,
             "--prefs", os.path.join(work, "prefs.json")],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
        samples = []
        sanitizer_reports = 0
        for line in proc.stdout:
            if "Sanitizer" in line or "runtime error:" in line:
                sanitizer_reports += 1
                print(line.rstrip())
            if line.rstrip().endswith("] finish") or line.rstrip().endswith(" finish"):
                samples.append(rss_kib(proc.pid))
                if len(samples) >= args.replays:
                    break
        proc.send_signal(signal.SIGTERM)
        tail = proc.communicate(timeout=120)[0]
        sanitizer_reports += sum(1 for l in tail.splitlines() if "Sanitizer" in l or "runtime error:" in l)
        code = proc.returncode
    finally:
        shutil.rmtree(work, ignore_errors=True)

    if len(samples) < args.replays:
        print(f"soak: only {len(samples)} replays before the program ended (exit {code})")
        print(tail[-2000:])
        return 1
    xs = list(range(args.warmup, len(samples)))
    ys = samples[args.warmup:]
    slope, stderr = least_squares_slope(xs, ys)
    print(f"soak: {len(samples)} replays; RSS {samples[0]} KiB after the first, {samples[args.warmup]} KiB after "
          f"warm-up ({args.warmup}), {samples[-1]} KiB at the end")
    # Flat: what the fitted slope would add over the measured replays stays under 0.5 % of
    # the resident memory (allocator pages settling, not objects piling up).
    projected = (abs(slope) + 2 * stderr) * len(xs)
    share = 100.0 * projected / samples[-1]
    verdict = "flat" if share < 0.5 else "GROWING"
    print(f"soak: slope after warm-up {slope:.4f} KiB per replay (standard error {stderr:.4f}); "
          f"at most {projected:.0f} KiB over {len(xs)} replays, {share:.2f} % of RSS: {verdict}")
    print(f"soak: program exit code {code}, sanitizer reports {sanitizer_reports}")
    return 0 if code == 0 and verdict == "flat" and sanitizer_reports == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
