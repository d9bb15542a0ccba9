#!/usr/bin/env python3
"""Checks the engine's elementary functions against mpmath at 256 bits or more.

Draws random arguments for each function over its whole domain and its awkward
regions (seeded, so a run can be repeated), adds the cases of hard-cases.txt,
runs them through the elementary-values program, and compares each result with
the correctly rounded reference. Prints, per function, the largest error in
units in the last place and the share of correctly rounded results; fails if an
error exceeds 1 ulp or fewer than 99.99 % are correctly rounded.

    check_accuracy.py --values PROGRAM [--count N] [--seed S] [--jobs J] [--functions F,G]
    check_accuracy.py --identity-arguments FILE
        writes the arguments of the bit identity test: random and awkward ones
        for each function, its special operands, and the hard cases
"""
import argparse
import math
import multiprocessing
import os
import random
import struct
import subprocess
import sys

import mpmath
from mpmath import mpf

PRECISION = 256
DBL_MAX = struct.unpack("<d", struct.pack("<Q", 0x7FEFFFFFFFFFFFFF))[0]
HERE = os.path.dirname(os.path.abspath(__file__))


def to_bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def log_uniform(rng, low, high, signed=True):
    """A double with its binary exponent uniform in [low, high) and a random mantissa."""
    x = math.ldexp(1 + rng.random(), rng.randrange(low, high))
    return -x if signed and rng.random() < 0.5 else x


def random_bits_positive(rng):
    """Any positive finite double, subnormals included, each exponent alike."""
    exponent = rng.randrange(0, 2047)
    return from_bits(exponent << 52 | rng.getrandbits(52)) or 5e-324


def near(x, rng, ulps=4):
    return from_bits(to_bits(x) + rng.randint(-ulps, ulps)) if x > 0 else x


def args_exp(rng):
    kind = rng.randrange(4)
    if kind == 0:
        return (rng.uniform(-745.2, 709.79),)
    if kind == 1:
        return (log_uniform(rng, -60, 10),)
    if kind == 2:
        return (rng.uniform(700, 709.782712893384),)
    return (rng.uniform(-745.2, -700),)


def args_exp10(rng):
    kind = rng.randrange(4)
    if kind == 0:
        return (rng.uniform(-323.6, 308.25),)
    if kind == 1:
        return (log_uniform(rng, -60, 9),)
    if kind == 2:
        return (float(rng.randint(-323, 308)),)
    return (rng.uniform(300, 308.2547),)


def args_log(rng):
    kind = rng.randrange(3)
    if kind == 0:
        return (random_bits_positive(rng),)
    if kind == 1:
        return (1 + log_uniform(rng, -53, -1),)
    return (log_uniform(rng, -8, 8, signed=False),)


def args_log10(rng):
    if rng.randrange(4) == 0:
        return (10.0 ** rng.randint(-300, 300),)
    return args_log(rng)


def args_pow(rng):
    kind = rng.randrange(6)
    x = log_uniform(rng, -1074, 1024, signed=False)
    if kind == 0:  # any x, y within the range of results
        return (x, rng.uniform(-745, 709) / math.log(x) if x != 1 else 3.0)
    if kind == 1:  # integer exponents
        x = log_uniform(rng, -20, 20, signed=False)
        limit = max(1, min(1000, int(700 / abs(math.log(x)))))
        return (x, float(rng.randint(-limit, limit)))
    if kind == 2:  # half-integer exponents
        x = log_uniform(rng, -20, 20, signed=False)
        limit = max(1, min(1000, int(700 / abs(math.log(x)))))
        return (x, rng.randint(-limit, limit) + 0.5)
    if kind == 3:  # negative bases with integer exponents
        x = log_uniform(rng, -10, 10, signed=False)
        limit = max(1, min(200, int(700 / abs(math.log(x)))))
        return (-x, float(rng.randint(-limit, limit)))
    if kind == 4:  # x near 1, large y
        x = 1 + log_uniform(rng, -52, -1)
        return (x, rng.uniform(-745, 709) / math.log(x))
    # results near overflow and underflow
    return (x, rng.choice([rng.uniform(700, 709.78), rng.uniform(-745, -705)]) / math.log(x)
            if x != 1 else 2.0)


def args_trig(rng):
    kind = rng.randrange(4)
    if kind == 0:
        return (log_uniform(rng, -30, 1024),)
    if kind == 1:
        return (rng.uniform(-10, 10),)
    if kind == 2:
        return (log_uniform(rng, -30, 25),)
    k = rng.randint(1, 1 << 20)
    sign = rng.choice([-1, 1])
    return (sign * near(float(k * mpmath.pi / 2), rng),)


def args_asin(rng):
    kind = rng.randrange(3)
    if kind == 0:
        return (rng.uniform(-1, 1),)
    if kind == 1:
        return (log_uniform(rng, -40, 0),)
    return (rng.choice([-1, 1]) * (1 - math.ldexp(rng.random(), rng.randrange(-53, 0))),)


def args_atan(rng):
    if rng.randrange(2) == 0:
        return (rng.uniform(-4, 4),)
    return (log_uniform(rng, -40, 70),)


def args_atan2(rng):
    if rng.randrange(4) == 0:
        return (log_uniform(rng, -1074, 1024), log_uniform(rng, -1074, 1024))
    return (log_uniform(rng, -100, 100), log_uniform(rng, -100, 100))


def args_hypot(rng):
    x = log_uniform(rng, -1074, 1024)
    y = x * math.ldexp(1 + rng.random(), rng.randrange(-40, 40))
    if math.isinf(y) or y == 0:
        y = x
    return (x, y)


def ref_trig(f):
    def reference(x):
        with mpmath.workprec(PRECISION + max(0, math.frexp(x)[1])):
            return +f(mpf(x))
    return reference


FUNCTIONS = {
    "exp": (args_exp, lambda x: mpmath.exp(x)),
    "exp10": (args_exp10, lambda x: mpf(10) ** mpf(x)),
    "log": (args_log, lambda x: mpmath.log(x)),
    "log10": (args_log10, lambda x: mpmath.log10(x)),
    "pow": (args_pow, lambda x, y: mpf(x) ** mpf(y)),
    "sin": (args_trig, ref_trig(mpmath.sin)),
    "cos": (args_trig, ref_trig(mpmath.cos)),
    "tan": (args_trig, ref_trig(mpmath.tan)),
    "asin": (args_asin, lambda x: mpmath.asin(x)),
    "acos": (args_asin, lambda x: mpmath.acos(x)),
    "atan": (args_atan, lambda x: mpmath.atan(x)),
    "atan2": (args_atan2, lambda y, x: mpmath.atan2(y, x)),
    "hypot": (args_hypot, lambda x, y: mpmath.hypot(x, y)),
}


def rounded(v):
    """The double nearest to v (ties to even), its ulp exponent, and v."""
    if v == 0:
        return 0.0, -1074
    exponent = int(mpmath.frexp(v)[1])
    q = max(exponent - 53, -1074)
    n = int(mpmath.nint(mpmath.ldexp(v, -q)))
    if q + n.bit_length() > 1024:
        return math.copysign(math.inf, v), q
    return math.ldexp(n, q), q


def judge(item):
    """(function, arguments, result) -> (function, arguments, error in ulp, correctly rounded)."""
    name, args, result = item
    mpmath.mp.prec = PRECISION
    v = FUNCTIONS[name][1](*args)
    expected, q = rounded(v)
    if result == expected:
        return name, args, float(abs(mpf(result) - v) / mpmath.ldexp(1, q)) if math.isfinite(result) else 0.0, True
    if not math.isfinite(result) or not math.isfinite(expected):
        return name, args, math.inf, False
    return name, args, float(abs(mpf(result) - v) / mpmath.ldexp(1, q)), False


def read_hard_cases():
    cases = []
    with open(os.path.join(HERE, "hard-cases.txt")) as f:
        for line in f:
            line = line.split("#")[0].split()
            if line:
                cases.append((line[0], tuple(from_bits(int(a, 16)) for a in line[1:])))
    return cases


def write_identity_arguments(path):
    rng = random.Random(2024)
    special = [0.0, -0.0, math.inf, -math.inf, math.nan, 5e-324, -5e-324,
               2.2250738585072014e-308, 1.0, -1.0, 0.5, 2.0, 1e300, -1e300, DBL_MAX]
    cases = []
    for name, (draw, reference) in FUNCTIONS.items():
        cases += [(name, draw(rng)) for _ in range(150)]
        if name in ("pow", "atan2", "hypot"):
            cases += [(name, (a, b)) for a in special for b in special]
        else:
            cases += [(name, (a,)) for a in special]
    cases += read_hard_cases()
    with open(path, "w") as f:
        for name, args in cases:
            f.write("%s %s\n" % (name, " ".join("%016x" % to_bits(a) for a in args)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--values", help="the elementary-values program")
    parser.add_argument("--identity-arguments", metavar="FILE")
    parser.add_argument("--count", type=int, default=2000, help="random arguments per function")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--functions", help="comma-separated names to check (default all)")
    options = parser.parse_args()
    if options.identity_arguments:
        return write_identity_arguments(options.identity_arguments)
    if not options.values:
        parser.error("--values or --identity-arguments is needed")

    chosen = options.functions.split(",") if options.functions else list(FUNCTIONS)
    rng = random.Random(options.seed)
    cases = read_hard_cases()
    for name, (draw, _) in FUNCTIONS.items():
        cases += [(name, draw(rng)) for _ in range(options.count)]
    cases = [case for case in cases if case[0] in chosen]
    text = "".join("%s %s\n" % (name, " ".join("%016x" % to_bits(a) for a in args))
                   for name, args in cases)
    output = subprocess.run([options.values], input=text, capture_output=True, text=True,
                            check=True).stdout.split()
    items = [(name, args, from_bits(int(bits, 16))) for (name, args), bits in zip(cases, output)]

    stats = {name: [0, 0, 0.0, None] for name in chosen}  # count, correct, max ulp, worst args
    with multiprocessing.Pool(options.jobs) as pool:
        for name, args, error, correct in pool.imap_unordered(judge, items, chunksize=256):
            s = stats[name]
            s[0] += 1
            s[1] += correct
            if error > s[2]:
                s[2], s[3] = error, args
    failed = False
    print("%-6s %9s %10s %14s  %s" % ("", "cases", "max ulp", "correctly rnd", "worst arguments"))
    for name, (count, correct, worst, args) in stats.items():
        share = 100.0 * correct / count
        bad = worst > 1 or share < 99.99
        failed |= bad
        print("%-6s %9d %10.3f %13.4f%%  %s%s" % (
            name, count, worst, share,
            " ".join("%016x" % to_bits(a) for a in args) if args else "-", "  FAILED" if bad else ""))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
