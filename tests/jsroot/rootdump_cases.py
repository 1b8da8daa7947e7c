#!/usr/bin/env python3
"""Runs q7ana on each case of cases.json and has rootdump.py check every file it writes.

Usage: rootdump_cases.py Q7ANA ROOTDUMP WORKDIR   (exit 0 pass, 1 fail, 77 skipped)
A file passes when rootdump.py finds no problem and prints no warning.
"""

import json
import os
import shutil
import subprocess
import sys


def main():
    q7ana, rootdump, workdir = sys.argv[1:4]
    if not os.path.isfile(rootdump):
        print(f"SKIP: {rootdump} is not there")
        return 77
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "cases.json"), encoding="utf-8") as f:
        cases = json.load(f)["cases"]
    failures = []
    for case in cases:
        folder = os.path.join(workdir, case["name"])
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        if case["data"] is not None:
            with open(os.path.join(folder, "events.dat"), "w", encoding="utf-8") as f:
                f.write(case["data"])
        answers = f"events.dat hist.root {case['nevents']}\n"
        run = subprocess.run([q7ana], input=answers.encode(), cwd=folder, capture_output=True,
                             check=False)
        if run.returncode != case["status"]:
            failures.append(f"{case['name']}: exit status {run.returncode}, want {case['status']}")
        dump = subprocess.run([sys.executable, rootdump, os.path.join(folder, "hist.root")],
                              capture_output=True, text=True, check=False)
        odd = [line for line in dump.stdout.splitlines()
               if line.startswith("PROBLEM") or line.startswith("warning")]
        if dump.returncode != 0 or odd:
            failures.append(f"{case['name']}: rootdump.py exit {dump.returncode}: "
                            + ("; ".join(odd) or dump.stderr.strip()))
        else:
            print(f"{case['name']}: consistent")
    for line in failures:
        print("FAIL " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
