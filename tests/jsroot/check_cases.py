#!/usr/bin/env python3
"""Runs q7ana on each case of cases.json; q7root checks every file it writes and reads it back.

Usage: check_cases.py Q7ANA Q7ROOT WORKDIR   (exit 0 pass, 1 fail)
A file passes when `q7root check` finds no problem and no warning, and `q7root print --csv`
shows exactly the non-zero cells that cases.json gives for each histogram, and its entries.
"""

import csv
import io
import json
import os
import shutil
import subprocess
import sys


def histogram_cells(q7root, path):
    """{name: {bin: content}} of the non-zero cells, from q7root print --csv."""
    run = subprocess.run([q7root, "print", "--csv", path], capture_output=True, text=True,
                         check=False)
    if run.returncode != 0:
        raise RuntimeError(f"q7root print exit {run.returncode}: {run.stderr.strip()}")
    cells = {}
    for row in csv.DictReader(io.StringIO(run.stdout)):
        cells.setdefault(row["histogram"], {})
        if float(row["content"]) != 0:
            cells[row["histogram"]][row["bin"]] = float(row["content"])
    return cells


def entries(q7root, path, name):
    run = subprocess.run([q7root, "print", path, name], capture_output=True, text=True,
                         check=False)
    for line in run.stdout.splitlines():
        if line.split()[:1] == ["entries"]:
            return float(line.split()[1])
    raise RuntimeError(f"q7root print {name}: no entries line: {run.stderr.strip()}")


def check_case(case, q7ana, q7root, workdir):
    """The failures of one case, as lines."""
    folder = os.path.join(workdir, case["name"])
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    if case["data"] is not None:
        with open(os.path.join(folder, "events.dat"), "w", encoding="utf-8") as f:
            f.write(case["data"])
    answers = f"events.dat hist.root {case['nevents']}\n"
    run = subprocess.run([q7ana], input=answers.encode(), cwd=folder, capture_output=True,
                         check=False)
    failures = []
    if run.returncode != case["status"]:
        failures.append(f"exit status {run.returncode}, want {case['status']}")
    hist = os.path.join(folder, "hist.root")
    check = subprocess.run([q7root, "check", hist], capture_output=True, text=True, check=False)
    odd = [line for line in check.stdout.splitlines()
           if line.startswith("PROBLEM") or line.startswith("warning")]
    if check.returncode != 0 or odd:
        failures.append(f"q7root check exit {check.returncode}: "
                        + ("; ".join(odd) or check.stderr.strip()))
        return failures
    try:
        got = histogram_cells(q7root, hist)
        for name, want in case["hist"].items():
            cells = {b: float(v) for b, v in want["cells"].items()}
            if got.get(name) != cells:
                failures.append(f"{name}: cells {got.get(name)}, want {cells}")
            n = entries(q7root, hist, name)
            if n != want["entries"]:
                failures.append(f"{name}: entries {n}, want {want['entries']}")
        extra = set(got) - set(case["hist"])
        if extra:
            failures.append(f"histograms not expected: {sorted(extra)}")
    except RuntimeError as exc:
        failures.append(str(exc))
    return failures


def main():
    q7ana, q7root, workdir = sys.argv[1:4]
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "cases.json"), encoding="utf-8") as f:
        cases = json.load(f)["cases"]
    failed = False
    for case in cases:
        failures = check_case(case, q7ana, q7root, workdir)
        for line in failures:
            print(f"FAIL {case['name']}: {line}")
        if not failures:
            print(f"{case['name']}: consistent, cells as expected")
        failed = failed or bool(failures)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
