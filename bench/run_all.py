"""Runs every benchmark program several times and prints one table of their figures.

Usage: run_all.py <folder of the benchmark programs>. Each program prints one JSON object per line
({"figure", "value", "unit"}); a run that fails stops the table with its output. Sizes and counts
come from BENCH_RUNS, BENCH_SIZES, BENCH_EVENTS, BENCH_IDLE_ORDERS and BENCH_IDLE_SECONDS.
"""

import json
import os
import statistics
import subprocess
import sys
import time


def run(program, *args):
    command = [os.path.join(FOLDER, program), *map(str, args)]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stdout + done.stderr)
        sys.exit(f"{' '.join(command)} failed ({done.returncode})")
    results = {}
    for line in done.stdout.splitlines():
        if line.startswith("{"):
            entry = json.loads(line)
            results[entry["figure"]] = (entry["value"], entry["unit"])
    return results


def launched(program):
    """A start-up program, told the time of its launch."""
    return run(program, "--since-ns", time.time_ns())


FOLDER = sys.argv[1]
RUNS = int(os.environ.get("BENCH_RUNS", "5"))
SIZES = [int(size) for size in os.environ.get("BENCH_SIZES", "100 1000 5000").split()]
EVENTS = int(os.environ.get("BENCH_EVENTS", "1000"))
IDLE_ORDERS = int(os.environ.get("BENCH_IDLE_ORDERS", "1000"))
IDLE_SECONDS = float(os.environ.get("BENCH_IDLE_SECONDS", "60"))

rows = {}  # (figure, N) → values over the runs
units = {}
ratios = {}  # (figure, N) → (peer description, ratios over the runs)


def note(figure, size, value, unit):
    rows.setdefault((figure, size), []).append(value)
    units[figure] = unit


def ratio(figure, size, peer, value):
    ratios.setdefault((figure, size), (peer, []))[1].append(value)


for number in range(RUNS):
    sys.stderr.write(f"run {number + 1} of {RUNS}\n")
    window = launched("bench_window")
    startup = launched("bench_startup")
    note("start-up to first frame (login)", "-", startup["startup_ms"][0], "ms")
    note("start-up to first frame (empty window)", "-", window["startup_ms"][0], "ms")
    note("resident memory at first frame (login)", "-", startup["rss_mib"][0], "MiB")
    note("resident memory at first frame (empty window)", "-", window["rss_mib"][0], "MiB")
    ratio("start-up to first frame (login)", "-", "empty window", startup["startup_ms"][0] / window["startup_ms"][0])
    ratio("resident memory at first frame (login)", "-", "empty window", startup["rss_mib"][0] / window["rss_mib"][0])
    per_event = {}
    readings = {}
    for size in SIZES:
        reading = run("bench_reading", "--n", size)
        note("reading: parse + group, per order", size, reading["reading_us_per_order"][0], "us")
        note("reading: parse, per order", size, reading["parse_us_per_order"][0], "us")
        note("reading: of it the JSON document, per order", size, reading["json_document_us_per_order"][0], "us")
        readings[size] = reading
        note("reading: queue grouping, per order", size, reading["queue_group_us_per_order"][0], "us")
        note("reading: kitchen grouping, per order", size, reading["kitchen_group_us_per_order"][0], "us")
        for screen in ("queue", "kitchen"):
            live = run("bench_live", "--screen", screen, "--n", size, "--events", EVENTS)
            name = "live events, queue" if screen == "queue" else "kitchen board"
            note(f"{name}: frame to repaint, median", size, live["latency_median_ms"][0], "ms")
            note(f"{name}: frame to repaint, p99", size, live["latency_p99_ms"][0], "ms")
            note(f"{name}: CPU per event, program's own", size, live["cpu_per_event_program_ms"][0], "ms")
            note(f"{name}: CPU per event, with the stand-in", size, live["cpu_per_event_ms"][0], "ms")
            note(f"{name}: of it the stand-in", size, live["cpu_per_event_standin_ms"][0], "ms")
            note(f"{name}: painted per event, median, % of window", size, live["painted_share_median"][0] * 100, "%")
            note(f"{name}: screen open with N", size, live["open_ms"][0], "ms")
            note(f"{name}: screen open, less the stand-in's answering", size, live["open_program_ms"][0], "ms")
            note(f"{name}: screen open, CPU, program's own", size, live["open_cpu_program_ms"][0], "ms")
            note(f"{name}: screen open, CPU, of the stand-in", size, live["open_cpu_standin_ms"][0], "ms")
            per_event[(screen, size)] = live
            if screen == "queue":
                # The stand-in runs in the benchmark's process: its seeded orders are not the program's.
                note("memory signed in, N live orders on the queue, program's own", size,
                     live["rss_program_mib"][0], "MiB")
                ratio("memory signed in, N live orders on the queue, program's own", size, "empty window",
                      live["rss_program_mib"][0] / window["rss_mib"][0])
                note("memory signed in, N live orders on the queue, process", size, live["rss_mib"][0], "MiB")
                note("of it the stand-in's seeded orders", size, live["standin_seed_mib"][0], "MiB")
                note("of it the heap in use", size, live["heap_in_use_mib"][0], "MiB")
    if SIZES:
        low, high = SIZES[0], SIZES[-1]
        for screen, name in (("queue", "live events, queue"), ("kitchen", "kitchen board")):
            for figure, key in (("CPU per event, program's own", "cpu_per_event_program_ms"), ("frame to repaint, median", "latency_median_ms"),
                                ("screen open with N", "open_ms"),
                                ("screen open, less the stand-in's answering", "open_program_ms")):
                base = per_event[(screen, low)][key][0]
                if base > 0:
                    ratio(f"{name}: {figure}", high, f"N={low}", per_event[(screen, high)][key][0] / base)
        if per_event[("queue", low)]["rss_program_mib"][0] > 0:
            note(f"memory signed in, program's own, N={high} over N={low}", "-",
                 per_event[("queue", high)]["rss_program_mib"][0] / per_event[("queue", low)]["rss_program_mib"][0], "x")
        if readings[low]["parse_us_per_order"][0] > 0:
            ratio("reading: parse, per order", high, f"N={low}",
                  readings[high]["parse_us_per_order"][0] / readings[low]["parse_us_per_order"][0])
    idle = run("bench_idle", "--n", IDLE_ORDERS, "--seconds", IDLE_SECONDS)
    note(f"idle: CPU over {IDLE_SECONDS:g} s", IDLE_ORDERS, idle["idle_cpu_ms"][0], "ms")
    note(f"idle: share of one core", IDLE_ORDERS, idle["idle_cpu_share"][0] * 100, "%")
    note(f"idle: timer events over {IDLE_SECONDS:g} s", IDLE_ORDERS, idle["idle_timer_events"][0], "")

print()
print(f"Benchmarks, {RUNS} runs each (Release, offscreen); live streams of {EVENTS} store events")
print("The stand-in runs in the benchmarks' process: \"program's own\" leaves out its threads, the events of its")
print("objects and its seeded data, and the targets' ratios (N over N, against the empty window) are computed on")
print("the program's own figures; the process's figures are given beside them.")
header = f"{'figure':<64} {'N':>5} {'median':>10} {'min':>10} {'max':>10} {'unit':>4}  ratio to peer (median)"
print(header)
print("-" * len(header))
for (figure, size), values in rows.items():
    peer = ratios.get((figure, size))
    peer_text = f"{statistics.median(peer[1]):.2f}x {peer[0]}" if peer else ""
    print(f"{figure:<64} {size!s:>5} {statistics.median(values):>10.3f} {min(values):>10.3f} {max(values):>10.3f}"
          f" {units[figure]:>4}  {peer_text}")
