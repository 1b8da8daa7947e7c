#!/usr/bin/env python3
"""The fit benchmark's iminuit side: the same chi2 and Poisson likelihood fits of a Gaussian plus a
line to the same 100 bins (read from the file given), with the cost functions in numpy as ROOT
defines them, Minuit's MIGRAD then HESSE at iminuit's defaults, from the same first values; prints
the seconds per fit, the best of several rounds. For the benchmark only (Debian's
python3-iminuit); the project does not depend on Python.
Usage: fit_iminuit.py COUNTS_FILE [rounds]"""
import sys
import time

import numpy as np
from iminuit import Minuit

n = np.loadtxt(sys.argv[1])
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
x = (np.arange(100) + 0.5) * 0.1
filled = n > 0
pos = n > 0
npos = n[pos]
lognpos = np.log(npos)


def model(p0, p1, p2, p3, p4):
    return p0 * np.exp(-0.5 * ((x - p1) / p2) ** 2) + p3 + p4 * x


def chi2(p0, p1, p2, p3, p4):
    r = (n - model(p0, p1, p2, p3, p4))[filled]
    return float(np.sum(r * r / n[filled]))


def nll(p0, p1, p2, p3, p4):
    mu = model(p0, p1, p2, p3, p4)
    return float(np.sum(mu - n) + np.sum(npos * (lognpos - np.log(mu[pos]))))


for name, cost, up in (("chi2", chi2, 1.0), ("likelihood", nll, 0.5)):
    best = 1e30
    for _ in range(rounds):
        fits = 50
        start = time.perf_counter()
        for _ in range(fits):
            m = Minuit(cost, 50, 4.8, 1, 5, 0.5)
            m.errordef = up
            m.migrad()
            m.hesse()
        best = min(best, (time.perf_counter() - start) / fits)
    print(name, "%.9g" % best)
