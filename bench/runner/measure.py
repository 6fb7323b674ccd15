"""Measuring: one run of a tool (wall time, peak memory, the check of its
output), a job's rounds, perf profiles, and the window benchmarks."""
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

from .common import BENCH_BIN, SLOW_RUNS, log, remove
from .data import check_file, reference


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
                        "rows added through the model + scroll to end, %d processes" % len(firsts)))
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


# ---------------------------------------------------------------- the editor's memory

def first_entry(src, dst):
    """Writes the first entry of the FASTA file `src` to `dst`."""
    with open(src) as f, open(dst, "w") as out:
        for n, line in enumerate(f):
            if n and line.startswith(">"):
                break
            out.write(line)


def editor_memory(folder, runs):
    """The editor's resident memory holding many.fasta and holding one small
    entry (its first), each added as the files named on the command line are
    and the grid shown (`bench_windows --rss`), the two taken in turn in
    fresh processes. Returns {file: dict(rss=[KB...], peak=[KB...], rows=[...],
    size=bytes, cmd=argv)} and the texts of the last run of each, or None
    for a file when a run failed."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    many = os.path.join(folder, "many.fasta")
    one = os.path.join(folder, "one.fasta")
    first_entry(many, one)
    got = {}
    texts = {}
    for _ in range(runs):
        for name, path in (("many.fasta", many), ("one.fasta", one)):
            cmd = [os.path.join(BENCH_BIN, "bench_windows"), "--rss", path]
            r = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=1800)
            texts[name] = (cmd, r.returncode, r.stdout, r.stderr)
            row = got.setdefault(name, dict(rss=[], peak=[], rows=[], size=os.path.getsize(path), cmd=cmd))
            m = re.search(r"^rows (\d+) rss_kb (\d+) peak_kb (\d+)", r.stdout, re.M)
            if r.returncode != 0 or not m:
                got[name] = None
                return got, list(texts.values())
            row["rows"].append(int(m.group(1)))
            row["rss"].append(int(m.group(2)))
            row["peak"].append(int(m.group(3)))
    return got, list(texts.values())


# ---------------------------------------------------------------- other bench programs

def run_program(program, args):
    """Runs one bench program; (command, exit code, stdout, stderr), or None
    when it is not built."""
    path = os.path.join(BENCH_BIN, program)
    if not os.access(path, os.X_OK):
        return None
    cmd = [path] + args
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        r = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=1800)
    except subprocess.TimeoutExpired:
        return cmd, -1, "", "timed out"
    return cmd, r.returncode, r.stdout, r.stderr


def program_line(stdout, name):
    """The first figure (and the second, if any) of the output line that
    begins with `name`: "NAME 12.3", "NAME: 12.3", "NAME 12.3 15.0 ..."
    (the median and the worst) or "NAME median 12.3 max 15.0"."""
    for line in stdout.splitlines():
        if not line.startswith(name):
            continue
        rest = line[len(name):]
        if rest and not (rest[0].isspace() or rest[0] == ":"):
            continue
        nums = re.findall(r"(?<![\w.])\d+(?:\.\d+)?(?![\w.])", rest)
        if nums:
            return float(nums[0]), (float(nums[1]) if len(nums) > 1 else None), line
    return None
