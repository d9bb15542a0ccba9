#!/usr/bin/env python3
"""Checks that the elementary functions are correctly rounded.

Draws random arguments for each function over its whole domain and its awkward
regions (seeded, so a run can be repeated), adds the cases of hard-cases.txt,
runs them through the elementary-values program, and compares each result with
the correctly rounded reference: mpmath at 320 bits, and at 1,280, 5,120 and
20,480 when the value lies within 2^-(precision - 60) units in the last place of
a midpoint (a value still that close at 20,480 bits is taken as the midpoint
itself, rounded to even). Zeros, infinities and NaNs follow C99 Annex F, as the
C library gives them (NaN as the one default NaN, sign bit set), with the sign
of zero compared too. Prints, per function, the cases, the largest error in
units in the last place and the share correctly rounded; fails unless every
result is correctly rounded.

    check_accuracy.py --values PROGRAM [--count N] [--seed S] [--jobs J] [--functions F,G]
        [--identity]
        --identity: the identity file's arguments (hard cases included) instead
        of random ones
    check_accuracy.py --identity-arguments FILE
        writes the arguments of the bit identity test: random and awkward ones
        for each function, its special operands, and the hard cases
"""
import argparse
import ctypes
import math
import multiprocessing
import os
import random
import struct
import subprocess
import sys

import mpmath
from mpmath import mpf

PRECISIONS = (320, 1280, 5120, 20480)
DEFAULT_NAN = 0xFFF8000000000000
LIBM = ctypes.CDLL("libm.so.6")
BINARY = ("pow", "atan2", "hypot")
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
        with mpmath.workprec(mpmath.mp.prec + max(0, math.frexp(x)[1])):
            return +f(mpf(x))
    return reference


def libm(name):
    function = getattr(LIBM, name)
    function.restype = ctypes.c_double
    function.argtypes = [ctypes.c_double] * (2 if name in BINARY else 1)
    return function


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
    """The double nearest to v (ties to even), and v's distance from the
    nearest midpoint in units in the last place."""
    if v == 0:
        return 0.0, mpf(0.5)
    exponent = int(mpmath.frexp(v)[1])
    q = max(exponent - 53, -1074)
    scaled = mpmath.ldexp(v, -q)
    n = int(mpmath.nint(scaled))
    distance = abs(abs(scaled - mpmath.floor(scaled)) - mpf(0.5))
    if q + n.bit_length() > 1024:
        return math.copysign(math.inf, v), distance
    return math.ldexp(n, q), distance


def reference(name, args):
    """The correctly rounded value of the function at args, by mpmath at a
    precision that rises near midpoints."""
    for precision in PRECISIONS:
        mpmath.mp.prec = precision
        v = FUNCTIONS[name][1](*args)
        expected, distance = rounded(v)
        if distance > mpmath.ldexp(1, 60 - precision):
            break
    return math.copysign(expected, 1 if v > 0 else -1) if expected == 0 and v != 0 else expected


def judge(item):
    """(function, arguments, result) -> (function, arguments, error in ulp, correctly rounded)."""
    name, args, result = item
    special = any(not math.isfinite(a) or a == 0 for a in args)
    expected = libm(name)(*args)
    # The C library's value where it is exact: special operands and invalid ones.
    if not special and not math.isnan(expected):
        expected = reference(name, args)
    if math.isnan(expected):
        return name, args, 0.0, to_bits(result) == DEFAULT_NAN
    if to_bits(result) == to_bits(expected):
        error = 0.0
        if math.isfinite(result) and not special:
            mpmath.mp.prec = PRECISIONS[0]
            v = FUNCTIONS[name][1](*args)
            q = max(int(mpmath.frexp(v)[1]) - 53, -1074) if v != 0 else -1074
            error = float(abs(mpf(result) - v) / mpmath.ldexp(1, q))
        return name, args, error, True
    return name, args, math.inf, False


def parse_argument(text):
    """A double as a hexadecimal float ("0x1.8p-3", "inf") or the 16 hex digits of its bits."""
    if len(text) == 16 and "x" not in text and "p" not in text:
        return from_bits(int(text, 16))
    return float.fromhex(text)


def read_hard_cases():
    """hard-cases.txt: "FUNCTION ARGUMENT...", one case per argument for a
    function of one argument, one per pair for pow, atan2 and hypot."""
    cases = []
    with open(os.path.join(HERE, "hard-cases.txt")) as f:
        for line in f:
            words = line.split("#")[0].split()
            if not words:
                continue
            values = [parse_argument(word) for word in words[1:]]
            arity = 2 if words[0] in BINARY else 1
            cases += [(words[0], tuple(values[i:i + arity])) for i in range(0, len(values), arity)]
    return cases


def read_identity_arguments():
    with open(os.path.join(HERE, "identity-arguments.txt")) as f:
        return [(words[0], tuple(from_bits(int(a, 16)) for a in words[1:]))
                for words in (line.split() for line in f) if words]


def write_identity_arguments(path):
    rng = random.Random(2024)
    special = [0.0, -0.0, math.inf, -math.inf, math.nan, 5e-324, -5e-324,
               2.2250738585072014e-308, 1.0, -1.0, 0.5, 2.0, 1e300, -1e300, DBL_MAX]
    cases = []
    for name, (draw, reference) in FUNCTIONS.items():
        cases += [(name, draw(rng)) for _ in range(150)]
        if name in BINARY:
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
    parser.add_argument("--identity", action="store_true",
                        help="check the identity file's arguments instead of random ones")
    options = parser.parse_args()
    if options.identity_arguments:
        return write_identity_arguments(options.identity_arguments)
    if not options.values:
        parser.error("--values or --identity-arguments is needed")

    chosen = options.functions.split(",") if options.functions else list(FUNCTIONS)
    rng = random.Random(options.seed)
    if options.identity:
        cases = read_identity_arguments()
    else:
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
        bad = correct < count
        failed |= bad
        print("%-6s %9d %10.3f %13.4f%%  %s%s" % (
            name, count, worst, share,
            " ".join("%016x" % to_bits(a) for a in args) if args else "-", "  FAILED" if bad else ""))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
