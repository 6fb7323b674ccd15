#!/usr/bin/env python3
"""Vantrel side by side with the peers, in one run.

Builds a Release binary in build-bench/, makes the data once (bench/data/),
runs every job with Vantrel and each peer in turn (A B A B ...) after one
warm-up round, checks every output, and writes bench/RESULTS.md.

    bench/run [--quick] [--runs N] [--only JOB,...] [--no-profile] [--no-build]

--quick runs on data at a fifth of the size with the growth table shrunk
alike, and writes bench/data/RESULTS-quick.md instead of bench/RESULTS.md.
"""
import argparse
import datetime
import hashlib
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
BUILD = os.path.join(REPO, "build-bench")
DATA = os.path.join(HERE, "data")
VANTREL = os.path.join(BUILD, "src", "app", "vantrel")
BENCH_BIN = os.path.join(BUILD, "bench")
SEED = 1
# Debian's interpreter: it is the one that sees python3-biopython.
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
BIO = [PYTHON, os.path.join(HERE, "bio_peer.py")]

MB = 1e6
# The slowest peers (Biopython) are timed this many times; the others --runs times.
SLOW_RUNS = 3


def rel(path):
    """A path as shown in the results: relative to the repository."""
    try:
        r = os.path.relpath(path, REPO)
    except ValueError:
        return path
    return path if r.startswith("..") else r


def log(*args):
    print(*args, flush=True)


def sh(cmd, **kw):
    return subprocess.run(cmd, check=True, text=True, **kw)


def output_of(cmd):
    try:
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=60)
        return (r.stdout + r.stderr).strip()
    except (OSError, subprocess.SubprocessError):
        return ""


# ---------------------------------------------------------------- building

def build(log_path):
    os.makedirs(BUILD, exist_ok=True)
    conf = ["cmake", "-S", REPO, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release",
            "-DVANTREL_TESTS=OFF", "-DVANTREL_BENCH=ON"]
    if shutil.which("ccache"):
        conf.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
    targets = ["vantrel", "bench_load", "bench_check", "bench_windows", "bench_convert"]
    if os.path.exists(os.path.join(HERE, "bench_edit.cpp")):
        targets.append("bench_edit")
    jobs = str(os.cpu_count() or 2)
    with open(log_path, "w") as out:
        for cmd in (conf, ["cmake", "--build", BUILD, "-j", jobs, "--target"] + targets):
            out.write("$ " + " ".join(cmd) + "\n")
            out.flush()
            r = subprocess.run(cmd, stdout=out, stderr=subprocess.STDOUT)
            if r.returncode != 0:
                out.close()
                with open(log_path) as f:
                    sys.stderr.write(f.read()[-4000:])
                sys.exit("bench/run: the build failed (see %s)" % log_path)
    return targets


# ---------------------------------------------------------------- data

def data_dir(scale, files):
    """Makes the data at `scale` once; returns its folder."""
    folder = os.path.join(DATA, "scale-%g" % scale)
    with open(os.path.join(HERE, "gen_data.cpp"), "rb") as f:
        stamp = hashlib.sha1(f.read()).hexdigest() + " seed %d scale %g" % (SEED, scale)
    stamp_path = os.path.join(folder, "STAMP")
    have = open(stamp_path).read().split("\n") if os.path.exists(stamp_path) else []
    if have and have[0] == stamp and all(os.path.exists(os.path.join(folder, f)) for f in files):
        return folder
    if not have or have[0] != stamp:
        shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder, exist_ok=True)
    missing = [f for f in files if not os.path.exists(os.path.join(folder, f))]
    log("making data at scale %g: %s" % (scale, " ".join(missing)))
    t = time.perf_counter()
    env = dict(os.environ, VANTREL_BENCH_BUILD=BUILD)
    sh([os.path.join(HERE, "gen_data"), "--seed", str(SEED), "--scale", "%g" % scale, folder] + missing, env=env)
    log("  done in %.1f s" % (time.perf_counter() - t))
    with open(stamp_path, "w") as f:
        f.write(stamp + "\n")
    return folder


_reference = {}


def check_file(path):
    """entries, letters and digest of a sequence file (bench_check)."""
    r = subprocess.run([os.path.join(BENCH_BIN, "bench_check"), path], capture_output=True, text=True)
    m = re.search(r"entries (\d+) letters (\d+) digest (\w+)", r.stdout)
    if r.returncode != 0 or not m:
        return None
    return int(m.group(1)), int(m.group(2)), m.group(3)


def reference(path):
    # A compressed input holds what the file it was made from holds.
    if path.endswith(".gz"):
        path = path[:-3]
    if path not in _reference:
        _reference[path] = check_file(path)
    return _reference[path]


# ---------------------------------------------------------------- tools

class Tool:
    """One program of a job. `argv(inp, out)` gives the command; `check`
    says how its result is checked: "letters" (the output file's letters
    equal the input's), or a function of (stdout, out, ref) giving an error
    text or None."""

    def __init__(self, name, argv, shown, check="letters", vantrel=False, output=True, slow=False):
        self.slow = slow  # timed at most SLOW_RUNS times
        self.name = name
        self.argv = argv
        self.shown = shown
        self.check = check
        self.vantrel = vantrel
        self.output = output


def shell_cat(inp, out):
    return ["sh", "-c", 'cat "$0" > "$1"', inp, out]


def counts_check(pattern):
    def check(stdout, out, ref):
        text = stdout
        if out and os.path.exists(out):
            with open(out, errors="replace") as f:
                text += "\n" + f.read(4096)
        m = re.search(pattern, text, re.M)
        if not m:
            return "no count in its output"
        got = [int(g.replace(",", "")) for g in m.groups()]
        want = [ref[0], ref[1]][:len(got)]
        if got != want:
            return "counted %s, the file holds %s" % (got, want)
        return None
    return check


def vantrel_convert(fmt):
    return Tool("vantrel", lambda i, o: [VANTREL, "--convert", fmt, o, i],
                "build-bench/src/app/vantrel --convert %s OUT IN" % fmt, vantrel=True)


SEQKIT_W100 = Tool("seqkit seq -w 100", lambda i, o: ["seqkit", "seq", "-w", "100", i, "-o", o],
                   "seqkit seq -w 100 IN -o OUT")
SEQRET_FASTA = Tool("seqret fasta", lambda i, o: ["seqret", "-auto", "-sequence", i, "-outseq", o,
                                                 "-osformat", "fasta"],
                    "seqret -auto -sequence IN -outseq OUT -osformat fasta")
SEQRET_EMBL = Tool("seqret embl", lambda i, o: ["seqret", "-auto", "-sequence", i, "-outseq", o,
                                               "-osformat", "embl"],
                   "seqret -auto -sequence IN -outseq OUT -osformat embl")
SEQRET_FEATURE = Tool("seqret -feature embl", lambda i, o: ["seqret", "-auto", "-feature", "-sequence", i,
                                                           "-outseq", o, "-osformat", "embl"],
                      "seqret -auto -feature -sequence IN -outseq OUT -osformat embl")
CAT = Tool("cat", shell_cat, "cat IN > OUT")


def bio(mode, output=True, check="letters"):
    return Tool("biopython " + mode, lambda i, o: BIO + [mode, i] + ([o] if output else []),
                "python3 bench/bio_peer.py %s IN%s" % (mode, " OUT" if output else ""),
                check=check, output=output, slow=True)


LOAD_COUNT = r"entries (\d+) letters (\d+)"
LOAD_UNCOMPRESSED = "vantrel load, uncompressed"


def gzipped(path):
    """Makes PATH.gz with gzip's default level once (again when PATH is newer)."""
    gz = path + ".gz"
    if os.path.exists(gz) and os.path.getmtime(gz) >= os.path.getmtime(path):
        return gz
    log("compressing %s" % rel(path))
    tmp = gz + ".part"
    with open(tmp, "wb") as out:
        sh(["gzip", "-c", path], stdout=out)
    os.replace(tmp, gz)
    return gz

VANTREL_LOAD = Tool("vantrel load", lambda i, o: [os.path.join(BENCH_BIN, "bench_load"), i],
                    "build-bench/bench/bench_load IN", check=counts_check(LOAD_COUNT), vantrel=True, output=False)
SEQKIT_STATS = Tool("seqkit stats", lambda i, o: ["seqkit", "stats", "-T", i], "seqkit stats -T IN",
                    check=counts_check(r"^\S+\tFASTA\tDNA\t(\d+)\t(\d+)"), output=False)


def jobs_for(folder):
    big_fasta = os.path.join(folder, "big.fasta")
    big_embl = os.path.join(folder, "big.embl")
    genome = os.path.join(folder, "genome.fasta")
    many = os.path.join(folder, "many.fasta")
    # growth=False: not timed at the smaller scales (only the main data has the file).
    return [
        dict(id="fasta-big", title="FASTA to FASTA, big.fasta", input=big_fasta, ext="fasta",
             tools=[vantrel_convert("fasta"), SEQKIT_W100, SEQRET_FASTA, bio("fasta-fasta"),
                    bio("simple-fasta"), CAT]),
        dict(id="load-big", title="Load only, big.fasta", input=big_fasta, ext="txt",
             tools=[VANTREL_LOAD, SEQKIT_STATS,
                    Tool("seqcount", lambda i, o: ["seqcount", "-auto", "-sequence", i, "-outfile", o],
                         "seqcount -auto -sequence IN -outfile OUT", check=counts_check(r"^(\d+)\s*$")),
                    bio("parse-fasta", output=False, check=counts_check(LOAD_COUNT)),
                    bio("parse-simple", output=False, check=counts_check(LOAD_COUNT))]),
        # big.fasta compressed by gzip (made by gzipped()), loaded; zcat alone
        # and the uncompressed load are what its time is judged against.
        dict(id="load-gz", title="Load only, big.fasta.gz", input=big_fasta + ".gz", ext="txt", growth=False,
             memory=False,
             tools=[Tool("vantrel load", lambda i, o: [os.path.join(BENCH_BIN, "bench_load"), i],
                         "build-bench/bench/bench_load IN", check=counts_check(LOAD_COUNT),
                         vantrel=True, output=False),
                    Tool("zcat", lambda i, o: ["sh", "-c", 'zcat "$0" > /dev/null', i], "zcat IN > /dev/null",
                         check=lambda stdout, out, ref: None, output=False),
                    Tool(LOAD_UNCOMPRESSED, lambda i, o: [os.path.join(BENCH_BIN, "bench_load"), i[:-3]],
                         "build-bench/bench/bench_load big.fasta", check=counts_check(LOAD_COUNT),
                         output=False)]),
        dict(id="load-many", title="Load only, many.fasta", input=many, ext="txt", growth=False,
             tools=[VANTREL_LOAD, SEQKIT_STATS]),
        dict(id="genome-fasta", title="FASTA to FASTA, genome.fasta", input=genome, ext="fasta",
             tools=[vantrel_convert("fasta"), SEQKIT_W100, SEQRET_FASTA, bio("fasta-fasta"), CAT]),
        dict(id="genome-embl", title="FASTA to EMBL, genome.fasta", input=genome, ext="embl",
             tools=[vantrel_convert("embl"), SEQKIT_W100, SEQRET_EMBL, bio("fasta-embl"), CAT]),
        dict(id="embl-embl", title="EMBL to EMBL, big.embl", input=big_embl, ext="embl",
             tools=[vantrel_convert("embl"), SEQRET_FEATURE, bio("embl-embl"), CAT]),
        dict(id="embl-fasta", title="EMBL to FASTA, big.embl", input=big_embl, ext="fasta",
             tools=[vantrel_convert("fasta"), SEQRET_FASTA, bio("embl-fasta"), CAT]),
    ]


# ---------------------------------------------------------------- running

GNU_TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def timed(argv, out_dir, timeout=1800):
    """Runs argv once; wall seconds, peak resident KB, exit code, stdout.

    The peak comes from GNU time, which forks the tool from its own small
    process: a child forked from this Python process would count Python's
    pages too until it execs. Without GNU time, wait4's figure is taken."""
    so = tempfile.TemporaryFile(dir=out_dir)
    se = tempfile.TemporaryFile(dir=out_dir)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    rss_file = os.path.join(out_dir, "peak.txt")
    remove(rss_file)
    if GNU_TIME:
        argv = [GNU_TIME, "-f", "%M", "-o", rss_file] + list(argv)
    start = time.perf_counter()
    p = subprocess.Popen(argv, stdout=so, stderr=se, env=env)
    deadline = start + timeout
    while True:
        pid, status, ru = os.wait4(p.pid, os.WNOHANG)
        if pid:
            break
        if time.perf_counter() > deadline:
            p.kill()
            pid, status, ru = os.wait4(p.pid, 0)
            break
        time.sleep(0.002)
    wall = time.perf_counter() - start
    p.returncode = os.waitstatus_to_exitcode(status)
    peak = ru.ru_maxrss
    if GNU_TIME:
        try:
            with open(rss_file) as f:
                peak = int(f.read().split()[-1])
        except (OSError, ValueError, IndexError):
            pass
        remove(rss_file)
    so.seek(0)
    se.seek(0)
    out = so.read().decode(errors="replace")
    err = se.read().decode(errors="replace")
    so.close()
    se.close()
    return wall, peak, p.returncode, out, err


def remove(path):
    try:
        os.unlink(path)
    except FileNotFoundError:
        pass


def run_once(tool, inp, out):
    remove(out)
    os.sync()
    wall, rss, rc, stdout, stderr = timed(tool.argv(inp, out), os.path.dirname(out))
    problem = None
    if rc != 0:
        problem = "exit code %d: %s" % (rc, stderr.strip()[-300:])
    else:
        ref = reference(inp)
        if tool.check == "letters":
            got = check_file(out)
            if got is None:
                problem = "output unreadable"
            elif got != ref:
                problem = "letters differ: %s entries, %s letters, digest %s; the input has %s, %s, %s" % (
                    got + ref)
        else:
            problem = tool.check(stdout, out if tool.output else None, ref)
    remove(out)
    return wall, rss, problem


def run_job(job, runs, out_dir, warmup=True):
    inp = job["input"]
    results = {t.name: dict(tool=t, walls=[], rss=[], problems=[]) for t in job["tools"]}
    rounds = ([False] if warmup else []) + [True] * runs
    for n, counted in enumerate(rounds):
        for t in job["tools"]:
            r = results[t.name]
            if r["problems"] and not counted:
                continue
            if counted and t.slow and len(r["walls"]) >= SLOW_RUNS:
                continue
            out = os.path.join(out_dir, "%s.%s.%s" % (job["id"], re.sub(r"\W+", "_", t.name), job["ext"]))
            wall, rss, problem = run_once(t, inp, out)
            if problem:
                r["problems"].append(problem)
                log("  %-24s %s" % (t.name, problem))
            if counted:
                r["walls"].append(wall)
                r["rss"].append(rss)
            log("  %s %-24s %7.2f s %8.1f MB%s" % ("run " + str(n) if counted else "warm ", t.name, wall,
                                                  rss / 1024, "" if not problem else "  FAILED"))
    for r in results.values():
        r["wall"] = statistics.median(r["walls"]) if r["walls"] else None
        r["peak"] = statistics.median(r["rss"]) * 1024 if r["rss"] else None
    return results


# ---------------------------------------------------------------- profiles

def profile(argv_fn, inp, out_dir):
    """Top lines of a perf profile of one run, or None without perf."""
    if not shutil.which("perf"):
        return None
    data = os.path.join(out_dir, "perf.data")
    out = os.path.join(out_dir, "profile.out")
    remove(out)
    os.sync()
    r = subprocess.run(["perf", "record", "-q", "-F", "2000", "-o", data, "--"] + argv_fn(inp, out),
                       capture_output=True, text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    remove(out)
    if r.returncode != 0:
        return None
    rep = subprocess.run(["perf", "report", "-i", data, "--stdio", "--no-children", "--sort", "dso,symbol", "-g", "none",
                          "--percent-limit", "1.5"], capture_output=True, text=True)
    remove(data)
    lines = []
    for l in rep.stdout.splitlines():
        if not l.strip() or l.startswith("#"):
            continue
        l = re.sub(r"(\s+-)+\s*$", "", l.rstrip())
        lines.append(re.sub(r"\s{2,}", "  ", l).strip())
    return lines[:14]


# ---------------------------------------------------------------- windows

def windows(folder, have_edit, runs, edit_letters):
    """Runs the window benchmarks; returns (name, median ms, worst ms, line)
    for each measure, and the commands with their outputs."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    texts = []
    # The grid's first rebuild happens once per process: take it from
    # several processes.
    grid = [os.path.join(BENCH_BIN, "bench_windows"), "--runs", "4", os.path.join(folder, "many.fasta")]
    firsts, again = [], []
    for _ in range(runs):
        r = subprocess.run(grid, capture_output=True, text=True, env=env, timeout=1800)
        texts.append((grid, r.returncode, r.stdout, r.stderr))
        m = re.search(r"^grid_first_ms ([\d.]+)", r.stdout, re.M)
        if m:
            firsts.append(float(m.group(1)))
        m = re.search(r"^grid_again_ms median ([\d.]+)", r.stdout, re.M)
        if m:
            again.append(float(m.group(1)))
    metrics = []
    if firsts:
        metrics.append(("grid_refresh_scroll_ms", statistics.median(firsts), max(firsts),
                        "first RefreshGrid + scroll to end, %d processes" % len(firsts)))
    if again:
        metrics.append(("grid_again_ms", statistics.median(again), max(again),
                        "later RefreshGrid + scroll to end, median of each process's medians"))
    texts = texts[-1:]
    if have_edit:
        cmd = [os.path.join(BENCH_BIN, "bench_edit"), "--runs", str(runs), "--letters", str(edit_letters)]
        r = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=1800)
        texts.append((cmd, r.returncode, r.stdout, r.stderr))
        # Lines "WHAT   MEDIAN   WORST [more columns]" under a header line.
        for line in r.stdout.splitlines():
            m = re.match(r"^(\S.*?)((?:\s+\d+(?:\.\d+)?){2,})\s*$", line)
            if m:
                nums = [float(x) for x in m.group(2).split()]
                metrics.append((m.group(1).strip(), nums[0], nums[1], line))
    return metrics, texts


# ---------------------------------------------------------------- report

def machine():
    info = {}
    info["nproc"] = output_of(["nproc"])
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemTotal:"):
                info["memory"] = "%.1f GiB" % (int(line.split()[1]) / 1024 / 1024)
    model = ""
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    info["cpu"] = model
    info["kernel"] = platform.release()
    os_name = ""
    try:
        with open("/etc/os-release") as f:
            for line in f:
                if line.startswith("PRETTY_NAME="):
                    os_name = line.split("=", 1)[1].strip().strip('"')
    except OSError:
        pass
    info["os"] = os_name
    return info


def versions():
    v = {}
    v["vantrel"] = output_of([VANTREL, "--version"]).splitlines()[0:1]
    v["seqkit"] = output_of(["seqkit", "version"]).splitlines()[0:1]
    v["EMBOSS (seqret, seqcount)"] = output_of(["embossversion", "-auto"]).splitlines()[-1:]
    v["Biopython"] = [output_of([PYTHON, "-c", "import sys, Bio; print('Biopython', Bio.__version__, "
                                            "'on Python', sys.version.split()[0])"])]
    v["cat"] = output_of(["cat", "--version"]).splitlines()[0:1]
    v["C++ compiler"] = output_of(["c++", "--version"]).splitlines()[0:1]
    v["Qt"] = [output_of(["pkg-config", "--modversion", "Qt6Core"])]
    v["perf"] = output_of(["perf", "--version"]).splitlines()[0:1] if shutil.which("perf") else ["not installed"]
    return {k: (x[0] if x else "") for k, x in v.items()}


def fmt_s(x):
    return "-" if x is None else ("%.3f" % x if x < 10 else "%.1f" % x)


def fmt_mb(x):
    return "-" if x is None else "%.0f" % (x / MB)


def ratio(a, b):
    if a is None or b is None or b == 0:
        return None
    return a / b


def fmt_r(x):
    return "-" if x is None else "%.2f" % x


# ---------------------------------------------------------------- targets

# Every target, judged from one table. The kinds:
#   time       Vantrel's median wall time within `limit` x the peer's, same job
#   memory     Vantrel's peak within `limit` x the input, for `job`, or for
#              every job but `except` when `job` is "*" (label: "%s" is the title)
#   sum        Vantrel's median wall time within `limit` x the sum of the
#              peers' times, each weighted (`terms`: peer, factor), same job
#   growth     each growth row: s/100MB at the last scale within `limit` x the first
#   allocations  bench_convert's allocations per entry in the steady state of
#              FASTA to FASTA on big.fasta, at most `limit`
#   window     a window measure under `limit` ms; a measure in variants
#              ("Save, edited text") holds when its slowest does
# A label may name {entries} and {letters}, the sizes at the run's scale.
TARGETS = [
    dict(kind="time", job="fasta-big", peer="seqkit seq -w 100", limit=0.7,
         label="FASTA to FASTA, big.fasta: at most 0.7 x seqkit seq -w 100"),
    dict(kind="time", job="fasta-big", peer="cat", limit=3.0, label="FASTA to FASTA, big.fasta: at most 3 x cat"),
    dict(kind="time", job="load-big", peer="seqkit stats", limit=0.8,
         label="Load only, big.fasta: at most 0.8 x seqkit stats"),
    dict(kind="memory", job="load-big", limit=1.1, label="Load only, big.fasta: peak memory at most 1.1 x the file"),
    dict(kind="time", job="load-many", peer="seqkit stats", limit=1.0,
         label="Load only, many.fasta: at most the time of seqkit stats"),
    dict(kind="memory", job="*", exclude="load-big", limit=1.5, label="%s: peak memory at most 1.5 x the input"),
    dict(kind="sum", job="load-gz", terms=[("zcat", 1.3), (LOAD_UNCOMPRESSED, 1.0)], limit=1.0,
         label="Load only, big.fasta.gz: at most 1.3 x zcat + the uncompressed load"),
    dict(kind="time", job="genome-fasta", peer="seqkit seq -w 100", limit=0.5,
         label="FASTA to FASTA, genome.fasta: at most 0.5 x seqkit"),
    dict(kind="time", job="genome-embl", peer="seqkit seq -w 100", limit=0.5,
         label="FASTA to EMBL, genome.fasta: at most 0.5 x seqkit (seqkit writing FASTA)"),
    dict(kind="time", job="embl-embl", peer="seqret -feature embl", limit=0.15,
         label="EMBL to EMBL, big.embl: at most 0.15 x seqret -feature"),
    dict(kind="time", job="embl-fasta", peer="seqret fasta", limit=0.25,
         label="EMBL to FASTA, big.embl: at most 0.25 x seqret"),
    dict(kind="allocations", limit=0.01,
         label="FASTA to FASTA, big.fasta: allocations per entry once under way: at most 0.01"),
    dict(kind="growth", limit=1.2, label="Growth, %s: s/100MB at scale %g within 1.2 x scale %g"),
    dict(kind="window", measure="grid_refresh_scroll_ms", limit=500,
         label="Grid rebuild (first RefreshGrid, {entries} entries) and scroll to the end: under 0.5 s"),
    dict(kind="window", measure="grid_again_ms", limit=500,
         label="Grid rebuild again (later RefreshGrid) and scroll to the end: under 0.5 s"),
    dict(kind="window", measure="EditEntry shows the window", limit=1000,
         label="EditEntry on the {letters}-letter entry until shown: under 1 s"),
    dict(kind="window", measure="keystroke 'a', counter right: start", limit=16,
         label="Keystroke to counter, start of the text: under 16 ms"),
    dict(kind="window", measure="keystroke 'a', counter right: middle", limit=16,
         label="Keystroke to counter, middle of the text: under 16 ms"),
    dict(kind="window", measure="keystroke 'a', counter right: end", limit=16,
         label="Keystroke to counter, end of the text: under 16 ms"),
    dict(kind="window", measure="readout after a caret move: start", limit=16,
         label="Sequence tools, readout after a caret move, start of the text: under 16 ms"),
    dict(kind="window", measure="readout after a caret move: middle", limit=16,
         label="Sequence tools, readout after a caret move, middle of the text: under 16 ms"),
    dict(kind="window", measure="readout after a caret move: end", limit=16,
         label="Sequence tools, readout after a caret move, end of the text: under 16 ms"),
    dict(kind="window", measure="Find", limit=200,
         label="Sequence tools, Find over the whole {letters}-letter sequence: under 0.2 s"),
    dict(kind="window", measure="Save", limit=500, label="\"Save\" in the edit window: under 0.5 s"),
    dict(kind="window", measure="Invers sequence", limit=500, label="\"Invers sequence\": under 0.5 s"),
]


class Run:
    """One benchmark run: what it was asked for, and everything it measured."""

    def __init__(self, args):
        self.args = args
        self.quick = args.quick
        self.runs = max(3, args.runs)
        self.base = 0.2 if args.quick else 1.0
        self.results_path = args.results or (os.path.join(DATA, "RESULTS-quick.md") if args.quick
                                             else os.path.join(HERE, "RESULTS.md"))
        self.only = set(filter(None, args.only.split(",")))
        self.main_files = ["big.fasta", "big.embl", "genome.fasta", "many.fasta", "long.embl"]
        self.growth_scales = [self.base * 0.25, self.base * 0.5, self.base]
        self.folder = None
        self.growth_folders = {}
        self.out_dir = os.path.join(DATA, "out")
        self.have_edit = False
        self.job_results = []  # (job, results of run_job)
        self.job_loads = {}    # job id: 1-minute load as it began
        self.growth = []       # (job template, {scale: row})
        self.win_metrics = []  # (name, median ms, worst ms, line)
        self.win_texts = []    # (command, exit code, stdout, stderr)
        self.targets = []      # (label, measured, holds, job id to profile or None)
        self.profiles = {}     # job id: profile lines
        self.touch = ""
        self.allocations = None  # (allocations per entry or None, bench_convert's output)
        self.load_start = self.load_end = None
        self.elapsed = 0.0

    def wanted(self, job_id):
        return not self.only or job_id in self.only

    def byid(self):
        return {job["id"]: (job, res) for job, res in self.job_results}


def vt_of(res):
    return next(r for r in res.values() if r["tool"].vantrel)


def parse_args():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quick", action="store_true", help="data at a fifth of the size; results to bench/data/")
    ap.add_argument("--runs", type=int, default=5,
                    help="timed runs of each tool per job (default 5; Biopython at most %d)" % SLOW_RUNS)
    ap.add_argument("--only", default="", help="comma-separated job ids (fasta-big,load-big,load-gz,load-many,"
                                              "genome-fasta,genome-embl,embl-embl,embl-fasta,growth,"
                                              "allocations,windows)")
    ap.add_argument("--no-profile", action="store_true", help="no perf profile for a missed target")
    ap.add_argument("--no-build", action="store_true", help="use the binaries already built")
    ap.add_argument("--results", default=None, help="where to write the results (Markdown)")
    ap.add_argument("--renotes", action="store_true",
                    help="only put bench/NOTES.md anew at the end of bench/RESULTS.md")
    return ap.parse_args()


def renotes():
    """Puts bench/NOTES.md anew at the end of bench/RESULTS.md."""
    path = os.path.join(HERE, "RESULTS.md")
    with open(path) as f:
        text = f.read()
    with open(os.path.join(HERE, "NOTES.md")) as f:
        notes = f.read().rstrip()
    head = notes.splitlines()[0]
    if head in text:
        text = text[:text.index(head)]
    with open(path, "w") as f:
        f.write(text.rstrip() + "\n\n" + notes + "\n")


def check_peers():
    for tool in ("seqkit", "seqret", "seqcount", "cmake"):
        if not shutil.which(tool):
            sys.exit("bench/run: %s is missing: run bench/setup first" % tool)
    if subprocess.run([PYTHON, "-c", "import Bio"], capture_output=True).returncode != 0:
        sys.exit("bench/run: Biopython is missing: run bench/setup first")


def prepare(run):
    """Builds (unless told not to), makes the data and an empty output folder."""
    os.makedirs(DATA, exist_ok=True)
    if not run.args.no_build:
        log("building (Release) in %s" % rel(BUILD))
        t = time.perf_counter()
        build(os.path.join(DATA, "build.log"))
        log("  done in %.0f s" % (time.perf_counter() - t))
    run.have_edit = os.path.exists(os.path.join(HERE, "bench_edit.cpp")) and \
        os.path.exists(os.path.join(BENCH_BIN, "bench_edit"))
    run.folder = data_dir(run.base, run.main_files)
    if run.wanted("load-gz"):
        gzipped(os.path.join(run.folder, "big.fasta"))
    run.growth_folders = {s: (run.folder if s == run.base else data_dir(s, ["big.fasta", "big.embl", "genome.fasta"]))
                          for s in run.growth_scales}
    shutil.rmtree(run.out_dir, ignore_errors=True)
    os.makedirs(run.out_dir)


# ---------------------------------------------------------------- the run

def run_jobs(run):
    """Every wanted job, each tool in turn."""
    for job in jobs_for(run.folder):
        if not run.wanted(job["id"]):
            continue
        run.job_loads[job["id"]] = os.getloadavg()[0]
        log("%s (%s, %.0f MB), load %.2f" % (job["title"], rel(job["input"]), os.path.getsize(job["input"]) / MB,
                                            run.job_loads[job["id"]]))
        run.job_results.append((job, run_job(job, run.runs, run.out_dir)))


def run_growth(run):
    """Each Vantrel job at three sizes, the sizes taken in turn."""
    if not run.wanted("growth"):
        return
    log("growth")
    for template in jobs_for(run.folder):
        if not template.get("growth", True):
            continue
        vt = template["tools"][0]
        rows = {}
        rounds = [False] + [True] * run.runs
        for counted in rounds:
            for s in run.growth_scales:
                job = next(j for j in jobs_for(run.growth_folders[s]) if j["id"] == template["id"])
                out = os.path.join(run.out_dir, "growth.%s" % job["ext"])
                wall, rss, problem = run_once(vt, job["input"], out)
                row = rows.setdefault(s, dict(walls=[], size=os.path.getsize(job["input"]), problems=[]))
                if problem:
                    row["problems"].append(problem)
                if counted:
                    row["walls"].append(wall)
        line = []
        for s in run.growth_scales:
            r = rows[s]
            r["median"] = statistics.median(r["walls"])
            r["per100"] = r["median"] / (r["size"] / 1e8)
            line.append("%g: %.3f s/100MB" % (s, r["per100"]))
        log("  %-14s %s" % (template["id"], "  ".join(line)))
        run.growth.append((template, rows))


def run_allocations(run):
    """Heap traffic per entry of FASTA to FASTA once under way (bench_convert)."""
    if not run.wanted("allocations"):
        return
    log("allocations")
    inp = os.path.join(run.folder, "big.fasta")
    text = output_of([os.path.join(BENCH_BIN, "bench_convert"), "--choice", "fasta", inp])
    m = re.search(r"allocations_per_entry (\S+)", text)
    run.allocations = (float(m.group(1)) if m else None, text)
    log("  " + (text.strip().replace("\n", "\n  ") or "bench_convert gave nothing"))


def report_allocations(run):
    if run.allocations is None:
        return []
    return ["## Allocations per entry", "",
            "`build-bench/bench/bench_convert --choice fasta big.fasta` counts every `operator new` and "
            "while the core converts the file; the allocations after half of the output is written, over "
            "the entries of that half, are the steady state's heap traffic per entry.",
            "", "```"] + run.allocations[1].strip().splitlines() + ["```", ""]


def run_windows(run):
    if not run.wanted("windows"):
        return
    log("windows")
    run.win_metrics, run.win_texts = windows(run.folder, run.have_edit, max(5, run.runs), int(10000000 * run.base))
    for name, med, mx, line in run.win_metrics:
        log("  " + line)
    for cmd, rc, out, err in run.win_texts:
        if rc != 0:
            log("  %s failed (%d): %s" % (rel(cmd[0]), rc, err.strip()[-300:]))


# ---------------------------------------------------------------- judging

def judge(target, run):
    """The rows (label, measured, holds, job id to profile) of one target."""
    byid = run.byid()
    kind, limit = target["kind"], target["limit"]
    label = target["label"].format(entries="{:,}".format(int(1000000 * run.base)),
                                   letters="{:,}".format(int(10000000 * run.base)))
    if kind == "time":
        if target["job"] not in byid:
            return []
        job, res = byid[target["job"]]
        p = res.get(target["peer"])
        q = ratio(vt_of(res)["wall"], p["wall"] if p else None)
        return [(label, "%s x" % fmt_r(q), q is not None and q <= limit, target["job"])]
    if kind == "memory":
        if target["job"] == "*":
            jobs = [(job, res) for job, res in run.job_results
                if job["id"] != target["exclude"] and job.get("memory", True)]
        else:
            jobs = [byid[target["job"]]] if target["job"] in byid else []
        rows = []
        for job, res in jobs:
            v = vt_of(res)
            q = v["peak"] / os.path.getsize(job["input"]) if v["peak"] else None
            rows.append((label % job["title"] if target["job"] == "*" else label, "%s x" % fmt_r(q),
                         q is not None and q <= limit, None))
        return rows
    if kind == "sum":
        if target["job"] not in byid:
            return []
        job, res = byid[target["job"]]
        walls = [res[peer]["wall"] if peer in res else None for peer, _ in target["terms"]]
        bound = None if None in walls else sum(w * f for w, (_, f) in zip(walls, target["terms"]))
        q = ratio(vt_of(res)["wall"], bound)
        shown = "%s x the sum (%s s against %s s)" % (fmt_r(q), fmt_s(vt_of(res)["wall"]), fmt_s(bound))
        return [(label, shown, q is not None and q <= limit, target["job"])]
    if kind == "growth":
        first, last = run.growth_scales[0], run.growth_scales[-1]
        rows = []
        for template, growth_rows in run.growth:
            q = growth_rows[last]["per100"] / growth_rows[first]["per100"]
            rows.append((label % (template["id"], last, first), "%s x" % fmt_r(q), q <= limit, None))
        return rows
    if kind == "allocations":
        if run.allocations is None:
            return []
        q = run.allocations[0]
        return [(label, "%.4f" % q if q is not None else "not measured", q is not None and q <= limit, None)]
    if kind == "window":
        if not run.wanted("windows"):
            return []
        name = target["measure"]
        found = [(med, n) for n, med, mx, line in run.win_metrics if n == name or n.startswith(name + ",")]
        if not found:
            return [(label, "not measured", False, None)]
        med, n = max(found)
        return [(label, "%.1f ms" % med + ("" if n == name else " (%s)" % n), med < limit, None)]
    raise ValueError("unknown kind of target: %s" % kind)


def judge_targets(run):
    run.targets = [row for target in TARGETS for row in judge(target, run)]


def profile_missed(run):
    """A perf profile of one Vantrel run of each job with a missed time target."""
    if run.args.no_profile or not shutil.which("perf"):
        return
    byid = run.byid()
    for label, measured, holds, job_id in run.targets:
        if holds or not job_id or job_id in run.profiles:
            continue
        job, res = byid[job_id]
        log("profiling %s" % job_id)
        run.profiles[job_id] = profile(vt_of(res)["tool"].argv, job["input"], run.out_dir)


# ---------------------------------------------------------------- the report

def report_head(run):
    m = machine()
    ver = versions()
    L = []
    L.append("# Benchmarks: Vantrel side by side with the peers")
    L.append("")
    L.append("One run of `bench/run%s` on %s (UTC), %.0f minutes in all. Every figure below comes from this run; "
             "ratios compare tools measured in the same run, taken in turn (A B A B ...) after one warm-up "
             "round, %d timed runs each (Biopython: %d), a fresh output file and `sync` before every run, outside the timing. "
             "Wall time (measured around the process) and peak resident memory (GNU time's %%M) are medians." % (
                 " --quick" if run.quick else "",
                 datetime.datetime.utcnow().strftime("%Y-%m-%d %H:%M"), run.elapsed / 60, run.runs,
                 min(run.runs, SLOW_RUNS)))
    L.append("")
    L.append("## Machine")
    L.append("")
    L.append("| | |")
    L.append("|---|---|")
    L.append("| nproc | %s |" % m["nproc"])
    L.append("| memory | %s |" % m.get("memory", "?"))
    L.append("| CPU | %s |" % m["cpu"])
    L.append("| system | %s, Linux %s |" % (m["os"], m["kernel"]))
    L.append("| load average (1, 5, 15 min) at the start | %.2f, %.2f, %.2f |" % run.load_start)
    L.append("| load average at the end | %.2f, %.2f, %.2f |" % run.load_end)
    if run.job_loads:
        L.append("| 1-minute load as each job began | %s |" % ", ".join(
            "%s %.2f" % (k, v) for k, v in run.job_loads.items()))
    for line in run.touch.splitlines():
        mm = re.match(r"touch_(\w+) (\d+) MB first ([\d.]+) s again ([\d.]+) s", line)
        if mm:
            L.append("| first touch of %s MB of fresh memory, %s pages | %s s (writing it again: %s s) |" % (
                mm.group(2), "4 KB" if mm.group(1) == "4k" else "2 MB (huge)", mm.group(3), mm.group(4)))
    L.append("")
    L.append("The machine is shared: other work running at the same time (the load above) slows every tool, "
             "and single runs vary by tens of percent; the ratios within one job, taken in turn, vary less.")
    L.append("")
    L.append("## Tool versions")
    L.append("")
    L.append("| tool | version |")
    L.append("|---|---|")
    for k, x in ver.items():
        L.append("| %s | %s |" % (k, x.replace("|", "/")))
    L.append("")
    L.append("## Data")
    L.append("")
    L.append("Made by `bench/gen_data --seed %d --scale %g bench/data/scale-%g` (same seed, same bytes):" % (
        SEED, run.base, run.base))
    L.append("")
    L.append("| file | size (MB) | entries | letters |")
    L.append("|---|---|---|---|")
    for f in run.main_files:
        p = os.path.join(run.folder, f)
        ref = reference(p)
        L.append("| %s | %.1f | %s | %s |" % (f, os.path.getsize(p) / MB, "{:,}".format(ref[0]) if ref else "?",
                                           "{:,}".format(ref[1]) if ref else "?"))
    L.append("")
    return L


def report_ratios_and_targets(run):
    L = []
    if run.job_results:
        L.append("## Ratio table")
        L.append("")
        L.append("Vantrel's median wall time divided by each peer's, same job, same run (below 1: Vantrel is faster).")
        L.append("")
        L.append("| job | peer | Vantrel (s) | peer (s) | Vantrel / peer |")
        L.append("|---|---|---|---|---|")
        for job, res in run.job_results:
            v = vt_of(res)
            for r in res.values():
                if r["tool"].vantrel:
                    continue
                L.append("| %s | %s | %s | %s | %s |" % (job["title"], r["tool"].name, fmt_s(v["wall"]),
                                                         fmt_s(r["wall"]), fmt_r(ratio(v["wall"], r["wall"]))))
        L.append("")
    if run.targets:
        L.append("## Targets")
        L.append("")
        L.append("| target | measured | holds |")
        L.append("|---|---|---|")
        for label, measured, holds, job_id in run.targets:
            L.append("| %s | %s | %s |" % (label, measured, "yes" if holds else "**no**"))
        L.append("")
    return L


def report_jobs(run):
    if not run.job_results:
        return []
    L = []
    L.append("## Jobs")
    L.append("")
    L.append("IN is the job's input in `bench/data/scale-%g/`, OUT a fresh file in `bench/data/out/`. "
             "Check: every output of every run (warm-up included) was read back by `bench/bench_check`, "
             "which compares the letters of each entry, upper-cased and unwrapped, with the input's "
             "(entry count, letter count and a digest of per-entry checksums); the load-only tools' "
             "counts of entries and letters were compared with the input's." % run.base)
    L.append("")
    for job, res in run.job_results:
        size = os.path.getsize(job["input"])
        L.append("### %s (%.0f MB)" % (job["title"], size / MB))
        L.append("")
        L.append("| tool | command | wall (s), median | min - max | peak (MB) | peak / input | "
                 "Vantrel / tool | check |")
        L.append("|---|---|---|---|---|---|---|---|")
        v = vt_of(res)
        for r in res.values():
            t = r["tool"]
            L.append("| %s | `%s` | %s | %s - %s | %s | %s | %s | %s |" % (
                t.name, t.shown, fmt_s(r["wall"]), fmt_s(min(r["walls"]) if r["walls"] else None),
                fmt_s(max(r["walls"]) if r["walls"] else None), fmt_mb(r["peak"]),
                fmt_r(r["peak"] / size if r["peak"] else None),
                "-" if t.vantrel else fmt_r(ratio(v["wall"], r["wall"])),
                "ok" if not r["problems"] else "**failed**: " + r["problems"][0].replace("|", "/")))
        L.append("")
    return L


def report_growth(run):
    if not run.growth:
        return []
    scales = run.growth_scales
    L = []
    L.append("## Growth")
    L.append("")
    L.append("Each Vantrel job on the same data made at three scales (`--scale`), the scales taken in turn, "
             "one warm-up and %d timed runs each: median seconds per 100 MB of input." % run.runs)
    L.append("")
    L.append("| job | " + " | ".join("scale %g (MB)" % s for s in scales) + " | " +
             " | ".join("s/100MB at %g" % s for s in scales) + " | last / first |")
    L.append("|---|" + "---|" * (2 * len(scales) + 1))
    for template, rows in run.growth:
        a, b = rows[scales[0]]["per100"], rows[scales[-1]]["per100"]
        L.append("| %s | %s | %s | %.2f |" % (
            template["title"], " | ".join("%.0f" % (rows[s]["size"] / MB) for s in scales),
            " | ".join("%.3f" % rows[s]["per100"] for s in scales), b / a))
        for s in scales:
            if rows[s]["problems"]:
                L.append("")
                L.append("Check failed at scale %g: %s" % (s, rows[s]["problems"][0]))
    L.append("")
    return L


def report_windows(run):
    if not run.wanted("windows"):
        return []
    L = []
    L.append("## Windows")
    L.append("")
    L.append("Offscreen (`QT_QPA_PLATFORM=offscreen`), timed inside the process with `QElapsedTimer`, "
             "median (and worst) of %d runs. The grid's first rebuild is taken from that many "
             "processes (each rebuilds once after reading `many.fasta`, then again three times); "
             "`bench_edit` (kept by the edit window's developer) builds its entry of as many letters "
             "as `long.embl` holds in memory." % max(5, run.runs))
    L.append("")
    L.append("| measure | median (ms) | worst (ms) |")
    L.append("|---|---|---|")
    for name, med, mx, line in run.win_metrics:
        L.append("| %s | %.1f | %s |" % (name, med, "-" if mx is None else "%.1f" % mx))
    L.append("")
    for cmd, rc, out, err in run.win_texts:
        L.append("`%s`%s" % (" ".join(rel(c) for c in cmd), "" if rc == 0 else " failed with exit code %d" % rc))
        L.append("")
        L.append("```")
        L.extend(out.strip().splitlines())
        L.append("```")
        L.append("")
    return L


def report_profiles(run):
    if not run.profiles:
        return []
    byid = run.byid()
    L = []
    L.append("## Profiles of the missed time targets")
    L.append("")
    L.append("`perf record -F 2000` of one Vantrel run of the job, `perf report --no-children --sort dso,symbol`, "
             "lines above 1.5 %.")
    L.append("")
    for job_id, lines in run.profiles.items():
        L.append("### %s" % byid[job_id][0]["title"])
        L.append("")
        L.append("```")
        L.extend(lines or ["(perf gave no profile)"])
        L.append("```")
        L.append("")
    return L


def report_notes(run):
    notes = os.path.join(HERE, "NOTES.md")
    if not os.path.exists(notes) or run.quick:
        return []
    with open(notes) as f:
        return [f.read().rstrip(), ""]


def write_report(run):
    """The Markdown results, and the raw figures in bench/data/last-run.json."""
    L = (report_head(run) + report_ratios_and_targets(run) + report_jobs(run) + report_growth(run) +
         report_allocations(run) + report_windows(run) + report_profiles(run) + report_notes(run))
    with open(run.results_path, "w") as f:
        f.write("\n".join(L))
    with open(os.path.join(DATA, "last-run.json"), "w") as f:
        json.dump(dict(jobs={job["id"]: {n: dict(walls=r["walls"], rss=r["rss"], problems=r["problems"])
                                         for n, r in res.items()} for job, res in run.job_results},
                       targets=[(a, b, c) for a, b, c, d in run.targets]), f, indent=1)
    log("wrote %s (%.0f minutes)" % (rel(run.results_path), run.elapsed / 60))


def main():
    args = parse_args()
    if args.renotes:
        renotes()
        return 0
    run = Run(args)
    check_peers()
    started = time.time()
    run.load_start = os.getloadavg()
    prepare(run)
    run_jobs(run)
    run_growth(run)
    run_allocations(run)
    run_windows(run)
    judge_targets(run)
    profile_missed(run)
    # What fresh memory costs here: a program that holds its data pays it.
    run.touch = output_of([os.path.join(BENCH_BIN, "bench_load"), "--touch", "256"])
    run.load_end = os.getloadavg()
    run.elapsed = time.time() - started
    shutil.rmtree(run.out_dir, ignore_errors=True)
    write_report(run)
    failed = [1 for job, res in run.job_results for r in res.values() if r["problems"]]
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
