#!/usr/bin/env python3
"""Runs the runtime benchmark that run.sh has built: checks that every version of a program
prints the same, runs the versions interleaved over several rounds and prints wall times,
paired ratios, peak memory and the growth of the probes per doubling of n.

Each run is timed from its start to its end (time.perf_counter) under GNU time, which gives
the peak resident memory (%M) of the largest process it waited for. Wine runs a program in
the process that `wine` starts, so for the .exe programs that is the program's own process;
the prefix's wineserver and services are started before the first round and not counted.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

PROGRAMS = ["nbody", "spectralnorm", "fannkuch", "binarytrees", "sort", "wordcount"]
TITLES = {
    "nbody": "n-body, 100,000 steps",
    "spectralnorm": "spectral-norm 500",
    "fannkuch": "fannkuch-redux 9",
    "binarytrees": "binary-trees depth 13",
    "sort": "push 500,000 ints and sort",
    "wordcount": "word count, 50,000 words",
}
PROBES = {
    # name: (sizes at scale 1, what the probe prints for n). Today's runtime copies the whole
    # array on each pass of the first two. Under Wine, 5,000 elements took minutes where
    # 2,500 took seconds (likely because a block over 508 KB comes from Wine's virtual memory,
    # not its heap), so the largest size stays below 3,000.
    "count_loop": ([350, 700, 1400, 2800], lambda n: sum(i % 7 for i in range(n))),
    "helper_array": ([350, 700, 1400, 2800], lambda n: sum(i % 7 for i in range(n))),
    "map_contains": ([625, 1250, 2500, 5000], lambda n: min(n, n // 2 + 1)),
    "string_append": ([5000, 10000, 20000, 40000], lambda n: 10 * n),
}
PROBE_TITLES = {
    "count_loop": "for (i = 0; i < count(xs); i++) total += xs[i];",
    "helper_array": "an array of n passed to a helper n times",
    "map_contains": "contains(map, key) on a growing map, n times",
    "string_append": "s = s + x, n appends of 10 bytes",
}


class Runner:
    def __init__(self, work, timeout):
        self.work = work
        self.timeout = timeout
        self.env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=os.path.join(work, "wineprefix"))
        fd, self.rss_file = tempfile.mkstemp(prefix="rss-", dir=work)
        os.close(fd)

    def run(self, command):
        """Runs a command; gives (wall seconds, peak MB, stdout with \\r removed)."""
        # Output goes to files, not pipes: Wine's services, started by a first run, inherit
        # the program's handles and would hold a pipe open after the program has ended.
        with tempfile.TemporaryFile(dir=self.work) as out, \
                tempfile.TemporaryFile(dir=self.work) as err:
            start = time.perf_counter()
            try:
                status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", self.rss_file] + command,
                                        stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                        env=self.env, timeout=self.timeout).returncode
            except subprocess.TimeoutExpired:
                sys.exit("Error: %s ran longer than %d s" % (" ".join(command), self.timeout))
            wall = time.perf_counter() - start
            out.seek(0)
            err.seek(0)
            if status != 0:
                sys.exit("Error: %s exited with %d:\n%s" % (
                    " ".join(command), status, err.read().decode(errors="replace")[-2000:]))
            text = out.read().decode(errors="replace").replace("\r", "")
        with open(self.rss_file) as f:
            lines = [line for line in f.read().split("\n") if line.strip()]
        peak_mb = int(lines[-1]) * 1024 / 1e6
        return wall, peak_mb, text


def program_versions(args):
    here = os.path.dirname(os.path.abspath(__file__))
    source = os.path.join(here, "programs")
    versions = {}
    for name in PROGRAMS:
        v = {}
        for label in args.labels:
            v["kelvo " + label] = ["wine", os.path.join(args.work, label, name, name + ".exe")]
        v["Lua"] = [args.lua, os.path.join(source, name + ".lua")]
        v["Python"] = [args.python, os.path.join(source, name + ".py")]
        v["C++"] = ["wine", os.path.join(args.work, "cpp", name + ".exe")]
        versions[name] = v
    return versions


def median(values):
    return statistics.median(values) if values else float("nan")


def check_outputs(runner, versions):
    for name, v in versions.items():
        outputs = {kind: runner.run(command)[2] for kind, command in v.items()}
        reference_kind = "Lua"
        for kind, text in outputs.items():
            if text != outputs[reference_kind] or not text.strip():
                sys.exit("Error: %s: %s prints\n%s\nbut %s prints\n%s" % (
                    name, kind, text, reference_kind, outputs[reference_kind]))
        print("  %-13s same output in %d versions: %s" % (
            name, len(outputs), outputs[reference_kind].strip().replace("\n", " | ")[:70]))


def run_programs(runner, versions, rounds):
    times = {name: {kind: [] for kind in v} for name, v in versions.items()}
    peaks = {name: {kind: [] for kind in v} for name, v in versions.items()}
    for r in range(rounds):
        for name, v in versions.items():
            kinds = list(v)
            # The order turns each round, so no version always runs first or after another.
            kinds = kinds[r % len(kinds):] + kinds[:r % len(kinds)]
            for kind in kinds:
                wall, peak, _ = runner.run(v[kind])
                times[name][kind].append(wall)
                peaks[name][kind].append(peak)
                print("    %-13s %-8s %8.3f s %6.0f MB" % (name, kind, wall, peak))
        print("  round %d of %d done (load average %s)" % (r + 1, rounds, load_average()))
    return times, peaks


def paired_ratio(times, a, b):
    return median([x / y for x, y in zip(times[a], times[b])])


def report_programs(times, peaks, labels):
    kinds = ["kelvo " + label for label in labels] + ["Lua", "Python", "C++"]
    print("\nWall time (median of rounds, s) and peak memory (median, MB):")
    print("| program | " + " | ".join(kinds) + " | " +
          " | ".join("peak " + k for k in kinds) + " |")
    print("|---" * (1 + 2 * len(kinds)) + "|")
    for name in times:
        print("| %s | " % TITLES[name] +
              " | ".join("%.3f" % median(times[name][k]) for k in kinds) + " | " +
              " | ".join("%.0f" % median(peaks[name][k]) for k in kinds) + " |")
    for label in labels:
        kelvo = "kelvo " + label
        print("\nPaired ratios for %s (median over rounds of the per-round ratio; "
              "below 1 is faster):" % kelvo)
        columns = ["Lua 5.4", "Python 3", "C++ -O2"] + \
                  ["kelvo " + other for other in labels if other != label]
        others = ["Lua", "Python", "C++"] + ["kelvo " + other for other in labels if other != label]
        print("| program | " + " | ".join(kelvo + " / " + c for c in columns) + " |")
        print("|---" * (1 + len(columns)) + "|")
        lua_ratios = []
        for name in times:
            ratios = [paired_ratio(times[name], kelvo, o) for o in others]
            lua_ratios.append(ratios[0])
            print("| %s | " % TITLES[name] + " | ".join("%.2fx" % x for x in ratios) + " |")
        print("Median over the programs of %s / Lua: %.2fx" % (kelvo, median(lua_ratios)))


def run_probes(runner, args):
    sizes = {name: [int(round(n * args.probe_scale)) for n in base] for name, (base, _) in PROBES.items()}
    times = {(name, label, n): [] for name in sizes for label in args.labels
             for n in [0] + sizes[name]}
    # An untimed first run starts Wine's services in the prefix.
    runner.run(["wine", os.path.join(args.work, args.labels[0], "count_loop", "count_loop.exe"), "0"])
    for r in range(args.probe_rounds):
        for name in sizes:
            for n in [0] + sizes[name]:
                for label in args.labels:
                    exe = os.path.join(args.work, label, name, name + ".exe")
                    wall, _, out = runner.run(["wine", exe, str(n)])
                    expected = str(PROBES[name][1](n))
                    if out.strip() != expected:
                        sys.exit("Error: probe %s n=%d (kelvo %s) printed %r, not %s" % (
                            name, n, label, out.strip(), expected))
                    times[(name, label, n)].append(wall)
                    print("    %-13s kelvo %s n=%-6d %8.3f s" % (name, label, n, wall))
        print("  probe round %d of %d done (load average %s)" % (
            r + 1, args.probe_rounds, load_average()))
    print("\nGrowth probes (median of %d rounds; 'work' is the time less that of n = 0, the "
          "start under Wine; growth is the work's ratio to that of the n before, 2.0 is "
          "linear):" % args.probe_rounds)
    print("| probe | compiler | n | wall s | work s | growth per doubling |")
    print("|---|---|---|---|---|---|")
    for name in sizes:
        for label in args.labels:
            start = median(times[(name, label, 0)])
            previous = None
            for n in sizes[name]:
                wall = median(times[(name, label, n)])
                work = max(wall - start, 0.0)
                growth = "%.2fx" % (work / previous) if previous else "-"
                print("| %s | kelvo %s | %d | %.3f | %.3f | %s |" % (
                    PROBE_TITLES[name] if n == sizes[name][0] else "", label, n, wall, work,
                    growth))
                previous = work if work > 0 else None


def load_average():
    return " ".join("%.1f" % x for x in os.getloadavg())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--work", required=True)
    parser.add_argument("--labels", required=True, help="comma-separated compiler labels")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--probe-rounds", type=int, default=3)
    parser.add_argument("--probe-scale", type=float, default=1)
    parser.add_argument("--part", choices=["all", "programs", "probes"], default="all")
    parser.add_argument("--timeout", type=int, default=900)
    parser.add_argument("--lua", default="lua5.4")
    parser.add_argument("--python", default="python3")
    args = parser.parse_args()
    args.labels = args.labels.split(",")
    runner = Runner(args.work, args.timeout)
    print("Started %s UTC, load average %s" % (time.strftime("%Y-%m-%d %H:%M", time.gmtime()),
                                               load_average()))
    if args.part in ("all", "programs"):
        versions = program_versions(args)
        print("Checking outputs:")
        check_outputs(runner, versions)
        print("Running %d rounds:" % args.rounds)
        times, peaks = run_programs(runner, versions, args.rounds)
        report_programs(times, peaks, args.labels)
    if args.part in ("all", "probes"):
        print("\nRunning the growth probes:")
        run_probes(runner, args)
    print("\nEnded %s UTC, load average %s" % (time.strftime("%Y-%m-%d %H:%M", time.gmtime()),
                                             load_average()))
    os.unlink(runner.rss_file)


if __name__ == "__main__":
    main()
