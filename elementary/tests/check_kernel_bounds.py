#!/usr/bin/env python3
"""Checks each accurate kernel's stated error bound against mpmath at 800 bits,
on arguments at the edges of its reductions and tables: fails, naming the
kernel and argument, where an error reaches the bound its comment derives.

    check_kernel_bounds.py KERNEL-PROGRAM
"""
import math
import subprocess
import sys

import mpmath
from mpmath import mpf

mpmath.mp.prec = 800
LN2 = float(mpmath.log(2))
PI = float(mpmath.pi)


def wide(words):
    sign, exponent = int(words[0]), int(words[1])
    m = int("".join(words[2:6]), 16)
    return (-1) ** sign * mpmath.ldexp(m, exponent - 256)


def h(x):
    return float(x).hex()


def rough(v, bits=30):
    """v rounded to `bits` bits: an estimate no better than a caller's."""
    m, e = math.frexp(float(v))
    return math.ldexp(round(m * 2 ** bits), e - bits)


def nearby(x, ulps=(-1, 0, 1)):
    return [math.nextafter(x, math.inf) if u > 0 else math.nextafter(x, -math.inf) if u < 0 else x
            for u in ulps]


def pow_bound(x, y):
    """The quick pow's bound: the quick exp's and y log x's, relative in w or absolute in y."""
    w = abs(y * math.log(x))
    return 2.0 ** -63.6 + min(w * 2.0 ** -66.4, abs(y) * 2.0 ** -76.8) + w * 2.0 ** -76.7


def short_pow_bound(x, y):
    """The first quick pow's bound, from the short log: the quick exp's and y log x's, absolute in y."""
    return 2.0 ** -63.6 + abs(y) * 2.0 ** -68.8 + abs(y * math.log(x)) * 2.0 ** -76.7


def cases():
    """(kernel line, exact value(s), bound, relative?) for each edge."""
    out = []
    # exp: both sides of each change of k, |r| at its largest, tiny and extreme w.
    ws = [0.0, 2.0 ** -60, -2.0 ** -60, 0.35, -0.35, 709.78, -745.13, 745.0, 1e-5]
    for k in (-1075, -1000, -2, -1, 0, 1, 2, 700, 1023):
        ws += nearby((k + 0.5) * LN2)
    for w in ws:
        out.append(("exp %s" % h(w), [mpmath.exp(mpf(w))], 2.0 ** -242, True, "exp"))
    # exp in double-double: both sides of each change of its k (steps of
    # ln(2)/128), |r| at its largest, a low part, the extremes.
    for w in ws + [(k + 0.5) * LN2 / 128 for k in (-3, -1, 0, 1, 127, 128, 90000)]:
        for low in (0.0, w * 2.0 ** -60):
            out.append(("ddexp %s %s" % (h(w), h(low)), [mpmath.exp(mpf(w) + mpf(low))], 2.0 ** -101, True,
                        "ddexp"))
    # The quick exp and 10^x (2^-63.6) at the same edges, at the edges of their
    # k (steps of log_b(2)/4096) where either table's index turns over, and
    # between them; pow's from the quick log (2^-63.6 and the log's 2^-67 and
    # the product's 2^-68 of |w|) at the log's table edges and large |w|.
    import random
    draw = random.Random(10)
    ln10 = mpmath.log(10)
    turns = (-4097, -4096, -65, -64, -63, -1, 0, 1, 63, 64, 4095, 4096, 2 ** 21 - 1, 2 ** 22 - 1)
    quick = ws + [draw.uniform(-745, 709) for _ in range(200)] + [draw.uniform(-0.01, 0.01) for _ in range(50)]
    for k in turns:
        quick += nearby(float((k + 0.5) * mpmath.log(2) / 4096))
    for w in quick:
        if abs(w) < 746:
            for low in (0.0, w * 2.0 ** -60):
                out.append(("quickexp %s %s" % (h(w), h(low)), [mpmath.exp(mpf(w) + mpf(low))], 2.0 ** -63.6,
                            True, "quickexp"))
    tens = [1e-5, 309.9, -307.7, -309.9, 2.0 ** -60] + [draw.uniform(-310, 310) for _ in range(200)] + [
        draw.uniform(-0.01, 0.01) for _ in range(50)]
    for k in turns:
        tens += nearby(float((k + 0.5) * mpmath.log(2) / 4096 / ln10))
    for x in tens:
        if abs(x) < 310:
            out.append(("quickexp10 %s" % h(x), [mpf(10) ** mpf(x)], 2.0 ** -63.6, True, "quickexp10"))
    for x, y in [(float.fromhex('0x1.0000000000001p0'), 2.0 ** 61), (float.fromhex('0x1.fffffffffffffp-1'), -2.0 ** 62),
                 (10.0, 307.2), (10.0, -306.3), (3.0, 33.0), (0.7, 1900.5), (1.42, -1900.5), (2.0, -0.5)]:
        out.append(("quickpow %s %s" % (h(x), h(y)), [mpf(x) ** mpf(y)], pow_bound(x, y), True, "quickpow"))
    # pow's log within 2^-77 absolute and the short log within 2^-69.2, which
    # pow's bounds use: at their table's index boundaries (m's bits at
    # multiples of 2^44 units from the base), next to 1, over the whole range
    # of exponents; pow from each with |y log x| near 700 there and at random.
    import struct
    short_base = 0x3FF0000000000000 - 150 * 2 ** 44 - 2 ** 43
    edges = []
    for i in range(257):
        m = struct.unpack("<d", struct.pack("<Q", short_base + i * 2 ** 44))[0]
        edges += nearby(m)
    logs = edges + [m * 2.0 ** e for m in edges[::7] for e in (-1022, -600, -1, 1, 600, 1023)] + [
        draw.uniform(0.7, 1.42) * 2.0 ** draw.randint(-1022, 1023) for _ in range(300)] + [
        draw.uniform(1 - 2.0 ** -7, 1 + 2.0 ** -6) for _ in range(200)]
    for x in logs:
        out.append(("quicklog %s" % h(x), [mpmath.log(mpf(x))], 2.0 ** -77, False, "quicklogabsolute"))
        out.append(("quicklogphase %s" % h(x), [mpmath.log(mpf(x))], 2.0 ** -69.2, False, "shortlogabsolute"))
    for x in edges[::3] + logs[-500::5]:
        if x != 1:
            for y in (700 / math.log(x), -700 / math.log(x) * draw.random(), draw.uniform(-40, 40)):
                if abs(y * math.log(x)) < 700:
                    out.append(("quickpow %s %s" % (h(x), h(y)), [mpf(x) ** mpf(y)], pow_bound(x, y), True,
                                "quickpow"))
                    out.append(("shortpow %s %s" % (h(x), h(y)), [mpf(x) ** mpf(y)], short_pow_bound(x, y),
                                True, "shortpow"))
    # log: next to 1, where the estimate's k changes (x = 2^(+-1/2)), the extremes.
    xs = nearby(1.0, (-3, -1, 1, 3)) + [1 + 2 ** -20, 1 - 2 ** -20, 0.7, 1.42, 5e-324, 2.2250738585072014e-308,
                                        1.7976931348623157e308, 10.0, 0.1]
    xs += nearby(math.sqrt(2)) + nearby(math.sqrt(0.5))
    for x in xs:
        v = mpmath.log(mpf(x))
        out.append(("log %s %s" % (h(x), h(float(v))), [v], 2.0 ** -240, True, "log"))
    # The double-double log: next to 1, the table's edges (m at (j +- 1/2)/128)
    # and its ends, powers of 2, the extremes.
    dd = xs + [2.0, 0.5, 1024.0, 2.0 ** -1022]
    for j in (91, 92, 127, 128, 129, 180, 181):
        for edge in ((j - 0.5) / 128, (j + 0.5) / 128):
            if 0.70710678 < edge < 1.41421356:
                dd += nearby(edge) + [edge * 2.0 ** 300, edge * 2.0 ** -300]
    for x in dd:
        out.append(("ddlog %s" % h(x), [mpmath.log(mpf(x))], 2.0 ** -100, True, "ddlog"))
        out.append(("ddlog10 %s" % h(x), [mpmath.log10(mpf(x))], 2.0 ** -99.8, True, "ddlog10"))
    # sin and cos: relative for |r| <= pi/4, absolute up to 4.
    for r in [2.0 ** -60, 1e-3, PI / 8] + nearby(PI / 4) + [-PI / 4]:
        out.append(("sincos %s" % h(r), [mpmath.sin(mpf(r)), mpmath.cos(mpf(r))], 2.0 ** -246, True, "sincos"))
    for r in [1.0, 2.0, PI / 2, PI, 3.0, 4.0, -4.0, 2.5]:
        out.append(("sincos %s" % h(r), [mpmath.sin(mpf(r)), mpmath.cos(mpf(r))], 2.0 ** -244, False, "sincos"))
    # The reduction: past pi/4, its hardest argument, the largest double, and
    # where the short reduction's window starts at a word of the table (the
    # exponent 62 less a multiple of 32: 2^22, 2^54, 2^86 on).
    large = [2.0 ** 20, 1e22, 6381956970095103 * 2.0 ** 797, 1.7976931348623157e308, 2.0 ** 60, -1.3 * 2.0 ** 22,
             1.7 * 2.0 ** 54, 1.1 * 2.0 ** 86, -1.9 * 2.0 ** 1014, 2.0 ** 1023]
    for x in nearby(PI / 4)[2:] + [1.0, -3.0, 355.0, 103993.0] + large:
        with mpmath.workprec(800 + max(0, math.frexp(x)[1])):
            q = int(mpmath.nint(mpf(x) / (mpmath.pi / 2)))
            r = mpf(x) - q * mpmath.pi / 2
        out.append(("reduce %s" % h(x), [r], 2.0 ** -253, True, "reduce", q % 4))
    # The middle phase: the table's edges (j +- 1/2)/64, its ends, and the
    # double-double reduction on the same arguments as the Wide one.
    rs = [2.0 ** -27, 2.0 ** -8, -0.3] + nearby(PI / 4)
    for j in (1, 2, 25, 50):
        for edge in ((j - 0.5) / 64, (j + 0.5) / 64):
            rs += nearby(edge)
    for r in rs:
        out.append(("ddsincos %s" % h(r), [mpmath.sin(mpf(r)), mpmath.cos(mpf(r))], 2.0 ** -101, True,
                    "ddsincos"))
    for item in [case for case in out if case[4] == "reduce"]:
        out.append(("dd" + item[0], item[1], 2.0 ** -104, True, "ddreduce", item[5]))
    # atan in double-double: the table's edges (j +- 1/2)/64, its ends.
    ts = [0.0, 2.0 ** -27, 2.0 ** -9, 1.0, 0.999]
    for j in (1, 2, 32, 63, 64):
        for edge in ((j - 0.5) / 64, (j + 0.5) / 64):
            if edge <= 1:
                ts += nearby(edge)
    for t in ts:
        if t > 0:
            out.append(("ddatan %s" % h(t), [mpmath.atan(mpf(t))], 2.0 ** -101, True, "ddatan"))
    # The quick kernels: pow's log at its table's index boundaries, next to 1
    # and where c = 1 ends (interval 150) and in the next intervals, where
    # |log x| is smallest for c != 1; asin's and atan's Taylor tables at
    # (j +- 1/2)/128; sin and cos at the multiples of pi/128 and half-way
    # between them, and at 2^20 where the reduction changes.
    for i in (0, 1, 148, 149, 150, 151, 152, 255, 256):
        m = struct.unpack("<d", struct.pack("<Q", short_base + i * 2 ** 44))[0]
        for x in nearby(m) + [m * 2.0 ** 100, m * 2.0 ** -1000]:
            out.append(("quicklog %s" % h(x), [mpmath.log(mpf(x))], 2.0 ** -67, True, "quicklog"))
        for x in nearby(m):
            y = 700 / math.log(x) if x != 1 else 2.0 ** 60
            out.append(("quickpow %s %s" % (h(x), h(y)), [mpf(x) ** mpf(y)], pow_bound(x, y), True, "quickpow"))
    # Between the edges too, where its polynomial's roundings may add up: a
    # fixed sample over the intervals next to 1, where they weigh most.
    sample = random.Random(5)
    for x in nearby(1.0, (-2, -1, 1, 2)) + [5e-324, 1.7976931348623157e308] + [
            sample.uniform(1 - 2.0 ** -7, 1 + 2.0 ** -6) for _ in range(300)]:
        out.append(("quicklog %s" % h(x), [mpmath.log(mpf(x))], 2.0 ** -67, True, "quicklog"))
    # The quick phase of log and log10, against the bound its rounding test
    # uses: at both ends of each interval of its table's index, in the
    # binade of 1 and in others (e = +-1 and far), next to 1, at the extremes.
    xs = nearby(1.0, (-3, -2, -1, 1, 2, 3)) + [1 + 2.0 ** -30, 1 - 2.0 ** -30, 5e-324, 2.2250738585072014e-308,
                                             1.7976931348623157e308, 10.0, 0.1, 1000.0]
    for i in range(256):
        start = struct.unpack("<d", struct.pack("<Q", short_base + i * 2 ** 44))[0]
        for m in nearby(start):
            xs += [m, m * 2.0, m / 2, m * 2.0 ** 700, m * 2.0 ** -1070]
    xs += [sample.uniform(1 - 2.0 ** -7, 1 + 2.0 ** -6) for _ in range(300)]
    xs += [sample.uniform(0.7, 1.42) * 2.0 ** sample.randint(-1000, 1000) for _ in range(300)]
    for x in xs:
        if x > 0:
            out.append(("quicklogphase %s" % h(x), [mpmath.log(mpf(x))], None, False, "quicklogphase"))
            out.append(("quicklog10phase %s" % h(x), [mpmath.log10(mpf(x))], None, False, "quicklogphase"))
    for name, f, step, last, bound in (("quickasin", mpmath.asin, 64, 32, 2.0 ** -64.4),
                                       ("quickatan", mpmath.atan, 64, 64, 2.0 ** -64.5)):
        # Inside the first interval too, where d's leading part is v's.
        vs = [2.0 ** -27, 2.0 ** -20, 0.3 / step]
        end = min(1.0, (last + 0.5) / step)
        for j in (1, 2, 3, 5, 6, step // 2 - 1, step // 2, last - 1, last):
            vs += nearby((j - 0.5) / step) + nearby((j + 0.5) / step)
        for v in vs:
            if 0 < v <= end:
                out.append(("%s %s" % (name, h(v)), [f(mpf(v))], bound, True, name))
    # asin past 1/2 in t = 1 - v: where t crosses its table's edges, half a
    # unit of c's 6 significant bits either side of c (c from 1/16 to 1/2, the
    # unit halving below a power of 2), both sides of 1/2, at 15/16.
    vs = nearby(0.5)[2:] + nearby(0.9375)[:2]
    for c in [1 / 16 + i / 512 for i in (0, 1, 2, 16, 31)] + [0.125 + i / 256 for i in (0, 1, 16, 31)] + [
            0.25 + i / 128 for i in (0, 1, 16, 31, 32)]:
        unit = 2.0 ** (math.frexp(c)[1] - 6)
        for t in (c - (unit / 4 if c in (0.125, 0.25, 0.5) else unit / 2), c + unit / 2):
            vs += [v for v in nearby(1 - t) if 0.5 < v <= 0.9375]
    for v in vs:
        bound = 2.0 ** -67 if 1 - v < 0.125 else 2.0 ** -65.4
        out.append(("quickasin %s" % h(v), [mpmath.asin(mpf(v))], bound, True, "quickasin"))
    # asin past 1/2 through the root of (1 - v)/2: past 1/2, where the root
    # crosses the asin table's edges (j +- 1/2)/64, next to 1.
    vs = nearby(0.5)[2:] + [0.75, 0.9, float.fromhex('0x1.fffffffffffffp-1'), 1 - 2.0 ** -30]
    for j in (1, 2, 11, 12, 31, 32):
        for root in ((j - 0.5) / 64, (j + 0.5) / 64):
            vs += [v for v in nearby(float(1 - 2 * mpf(root) ** 2)) if 0.5 < v < 1]
    for v in vs:
        out.append(("quickhalfangle %s" % h(v), [mpmath.asin(mpmath.sqrt((1 - mpf(v)) / 2))], 2.0 ** -65.5, True,
                    "quickhalfangle"))
    # atan2's quotient: at 1, across the atan table's edges, tiny, at the
    # ends of its range, with awkward remainders.
    ratios = [(1.0, 1.0), (1.0, 3.0), (2.0 ** -60, 1.0), (2.0 ** -256, float.fromhex('0x1.fffffffffffffp255')),
              (float.fromhex('0x1.fffffffffffffp255'), float.fromhex('0x1.fffffffffffffp255')), (0.1, 0.3),
              (float.fromhex('0x1.fffffffffffffp-1'), 1.0), (5.0, 7.0)]
    for j in (1, 2, 6, 32, 63, 64):
        for edge in ((j - 0.5) / 64, (j + 0.5) / 64):
            for scale in (1.0, 3.0, 2.0 ** 200, 2.0 ** -200):
                if edge < 1:
                    ratios += [(e * scale, scale) for e in nearby(edge)]
    # atan's reciprocal past 1: where 1/x crosses the atan table's edges, next
    # to 1, at the end of its range, and at odd operands whose reciprocal's
    # remainder is large.
    xs = nearby(1.0)[2:] + [3.0, 7.0, 10.0, 1.1, 2.0 ** 60, float.fromhex('0x1.fffffffffffffp59'), 1e15]
    for j in (1, 2, 32, 63, 64):
        for edge in ((j - 0.5) / 64, (j + 0.5) / 64):
            if edge < 1:
                xs += nearby(1 / edge)
    for x in xs:
        out.append(("quickreciprocal %s" % h(x), [mpmath.atan(1 / mpf(x))], 2.0 ** -64.5, True,
                    "quickreciprocal"))
    for numerator, denominator in ratios:
        out.append(("quickratioangle %s %s" % (h(numerator), h(denominator)),
                    [mpmath.atan(mpf(numerator) / mpf(denominator))],
                    2.0 ** -64.5, True, "quickratioangle"))
    for n in (1, 2, 31, 32, 63, 64, 100, 255, 256, 5000):
        for x in (n * PI / 128, (n + 0.5) * PI / 128, -(n + 0.5) * PI / 128):
            out.append(("quicksincos %s" % h(x), [mpmath.sin(mpf(x)), mpmath.cos(mpf(x))], 2.0 ** -63.4, True,
                        "quicksincos"))
    quick = [n * PI / 128 for n in (1, 31, 63, 64, 127)] + nearby(PI / 2) + nearby(PI / 4) + [-1.0, 3.0]
    # The largest errors a random search found (2^-64.3 to 2^-65.8).
    searched = ["0x1.8ed18403c2f50p+0", "-0x1.4d5ddae294d10p+3", "-0x1.9a01622bab430p+46", "0x1.31e3cdc0559abp+810",
                "-0x1.47f8749303ecbp+28", "0x1.c008a66b2b1bcp+913", "-0x1.bb2022d96255cp+441"]
    # The quick path's reduction below 32: its ends, its largest n, and both
    # sides of where it declines, next to the multiples of pi/2 and elsewhere.
    short = nearby(32.0) + nearby(2.0 ** -27) + [1303 * PI / 128, 1303.5 * PI / 128, -1303.5 * PI / 128]
    for k in range(1, 21):
        for d in (2.0 ** -19, 2.0 ** -18.9, 2.0 ** -19.1, 2.0 ** -30):
            short += [k * PI / 2 + d, k * PI / 2 - d]
    for n in (1, 65, 127, 129, 1000):
        for d in (2.0 ** -30, 2.0 ** -29.9, -2.0 ** -29.9, 2.0 ** -19):
            short.append(n * PI / 128 + d)
    searched += ["-0x1.309932d3638e0p+0", "-0x1.bc586b6419942p+4", "-0x1.468899e3fac5ep+4"]
    for x in short + nearby(2.0 ** 20) + [2.0 ** 30 + 0.5] + large + [float.fromhex(v) for v in searched]:
        quick.append(x)
        out.append(("quicksincos %s" % h(x), [mpmath.sin(mpf(x)), mpmath.cos(mpf(x))], 2.0 ** -63.4, True,
                    "quicksincos"))
    # tan's quotients, quick and middle, on sin and cos at those edges, and next to pi/2.
    for x in quick:
        out.append(("quicktan %s" % h(x), [mpmath.tan(mpf(x))], 2.0 ** -62.2, True, "quicktan"))
        with mpmath.workprec(800 + max(0, math.frexp(x)[1])):
            exact = mpmath.tan(mpf(x))
        out.append(("ddtan %s" % h(x), [exact], 2.0 ** -99.5, True, "ddtan"))
    # hypot's quick root: operands in any ratio and sign, at the ends of its
    # range, sums of squares at the ends of a binade, roots whose low half is
    # all ones, exact roots.
    ones = float.fromhex('0x1.fffffffffffffp0')
    pairs = [(1.0, 1.0), (3.0, 4.0), (-3.0, 4.0), (1.0, 2.0 ** -30), (1.0, 2.0 ** -60), (1.0, 2.0 ** -255),
             (2.0 ** -256, 2.0 ** -256), (ones * 2.0 ** 255, ones * 2.0 ** 255), (ones * 2.0 ** 255, -2.0 ** -256),
             (ones, ones), (ones, 1.0), (float.fromhex('0x1.6a09e667f3bcdp0'), 2.0 ** -27), (0.7, -0.71),
             (float.fromhex('0x1.0000000000001p0'), float.fromhex('0x1.fffffffffffffp-27')), (1e-70, 3e-71),
             (99.99, -0.01), (12345.678, 98765.4321)]
    # The largest errors a random search found (2^-76.2 and 2^-76.4), low halves of ones.
    pairs += [(float.fromhex(x), float.fromhex(y)) for x, y in
              [("-0x1.d02c887fffff6p+0", "0x1.0e1aa97ffffffp+5"), ("-0x1.fb85fb7fffffbp-7", "-0x1.1ef02c7ffffe7p-2")]]
    for x, y in pairs:
        out.append(("quickhypot %s %s" % (h(x), h(y)), [mpmath.sqrt(mpf(x) ** 2 + mpf(y) ** 2)], 2.0 ** -75.8, True,
                    "quickhypot"))
    # The angle: both sides of the series' threshold, near pi, pi/2, rough estimates.
    points = [(2.0 ** -11, 1.0), (2.0 ** -10, 1.0), (float.fromhex('0x1.0000000000001p-10'), 1.0), (1.0, 1.0), (1.0, 2.0 ** -60),
              (1e-300, -1.0), (1.0, -1.0), (3.0, -4.0), (1.0, 0.0), (5e-324, 1.0), (0.5, float.fromhex('0x1.bb67ae8584caap-1'))]
    for y, x in points:
        v = mpmath.atan2(mpf(y), mpf(x))
        for estimate in (float(v), rough(v)):
            out.append(("angle %s %s %s" % (h(y), h(x), h(estimate)), [v], 2.0 ** -233, True, "angle"))
    # pow's composition y log x, then exp: large |y log x|, x near 1.
    for x, y in [(float.fromhex('0x1.0000000000001p0'), 2.0 ** 61), (float.fromhex('0x1.fffffffffffffp-1'), -2.0 ** 62), (10.0, 308.2), (10.0, -323.3),
                 (0.192333425676465, 452.0), (3.0, 33.0), (2.0, 0.5)]:
        v = mpf(x) ** mpf(y)
        out.append(("pow %s %s %s" % (h(x), h(y), h(float(mpmath.log(mpf(x))))), [v], 2.0 ** -230, True, "pow"))
    for a in [2.0, 3.0, 0.5, 1e-300, 1.7976931348623157e308, 5e-324, float.fromhex('0x1.fffffffffffffp-1')]:
        out.append(("sqrt %s" % h(a), [mpmath.sqrt(mpf(a))], 2.0 ** -250, True, "sqrt"))
        out.append(("reciprocal %s" % h(a), [1 / mpf(a)], 2.0 ** -250, True, "reciprocal"))
    return out


def double_root_failures():
    """hypot's double root sqrt(x^2 + y^2 rounded), taken where the quick
    rounding takes it (the smaller square above 2^-8 of the sum and 2^-1022,
    the root not a power of two): within 1.5 units of the exact root, and the
    residual on the grid of a sixteenth of a unit below 1.5 2^62. Python's
    floats are the same IEEE doubles. Returns the failures' descriptions."""
    ones = float.fromhex('0x1.fffffffffffffp0')
    pairs = [(3.0, 4.0), (1.0, 1.0), (ones, ones), (0.7, -0.71), (99.99, -33.3),
             # the largest error a search found, 1.12 units, at the top of a binade
             (float.fromhex('0x1.8732cc58ea7dep+0'), float.fromhex('0x1.4a508e543b402p+0')),
             # the ratio's edge, the range's ends
             (1.0, float.fromhex('0x1.00806050463f4p-4')), (ones, float.fromhex('0x1.00806050463f4p-3')),
             (float.fromhex('0x1.0000000000001p-511'), float.fromhex('0x1.0000000000001p-511')),
             (float.fromhex('0x1.6a09e667f3bccp+511'), float.fromhex('0x1.0f876ccdf6cd9p+511')),
             # roots next to a power of two, above and below
             (float.fromhex('0x1.dd29fd4ce358bp+0'), float.fromhex('0x1.73428f5076cfap-1')),
             (float.fromhex('0x1.71ae6f94d00f4p-1'), float.fromhex('0x1.623b292604074p-1'))]
    # and sums of squares just below and above 1 and 4, each a few units from them
    for target in (1.0, 4.0):
        for y in (0.0625, 0.3, 0.7071067811865476, 1.2):
            if y * y < target:
                x = math.sqrt(target - y * y)
                pairs += [(x2, y) for x2 in nearby(x, (-2, -1, 0, 1, 2)) + [math.nextafter(math.nextafter(x, 0), 0),
                                                                       math.nextafter(math.nextafter(x, 9), 9)]]
    failures, worst = [], 0.0
    for x, y in pairs:
        xs, ys = x * x, y * y
        s = xs + ys
        least = max(s * 2.0 ** -8, 2.0 ** -1022)
        r = math.sqrt(s)
        if not min(xs, ys) > least or math.frexp(r)[0] == 0.5:
            continue
        exact = mpmath.sqrt(mpf(x) ** 2 + mpf(y) ** 2)
        units = float(abs(exact - mpf(r)) / math.ulp(r))
        k = (math.frexp(s)[1] - 1) // 2
        residual = (mpf(x) ** 2 + mpf(y) ** 2 - mpf(r) ** 2) * mpmath.ldexp(1, 2 * (56 - k))
        worst = max(worst, units)
        if units >= 1.5 or abs(residual) >= 1.5 * 2.0 ** 62 or residual != int(residual):
            failures.append("doubleroot %s %s: %.3f units, residual %s" % (h(x), h(y), units, mpmath.nstr(residual, 5)))
    print("%-10s largest error %.3f units (bound 1.5)" % ("doubleroot", worst))
    return failures


def main():
    program = sys.argv[1]
    items = cases()
    text = "".join(item[0] + "\n" for item in items)
    lines = subprocess.run([program], input=text, capture_output=True, text=True, check=True).stdout.splitlines()
    worst = {}
    failed = False
    for item, line in zip(items, lines):
        query, exact, bound, relative, kind = item[:5]
        words = line.split()
        if kind in ("exp", "pow"):
            values = [mpmath.ldexp(1 + wide(words[1:7]), int(words[0]))]
        elif kind in ("ddexp", "quickexp", "quickexp10", "quickpow", "shortpow"):
            values = [mpmath.ldexp(wide(words[1:7]), int(words[0]))]
        elif kind in ("reduce", "ddreduce"):
            if int(words[0]) != item[5]:
                print("%s: quadrant %s, not %d" % (query, words[0], item[5]))
                failed = True
            values = [wide(words[1:7])]
        else:
            values = [wide(words[i:i + 6]) for i in range(0, len(words), 6)]
        if kind in ("quicksincos", "quicktan") and all(v == 0 for v in values):
            continue  # the quick phase declined
        if kind == "quicklogphase":
            # The kernel's own bound, absolute: the error's share of it.
            value, bound = values
            share = abs(value - exact[0]) / bound
            worst[kind] = min(worst.get(kind, math.inf), float(-mpmath.log(share, 2)) if share > 0 else math.inf)
            if share >= 1:
                print("%s: error %s, bound %s" % (query, mpmath.nstr(abs(value - exact[0]), 5),
                                                  mpmath.nstr(bound, 5)))
                failed = True
            continue
        for value, reference in zip(values, exact):
            error = abs(value - reference) / (abs(reference) if relative else 1)
            bits = float(-mpmath.log(error, 2)) if error > 0 else math.inf
            worst[kind] = min(worst.get(kind, math.inf), bits)
            if error >= bound:
                print("%s: error 2^-%.1f, bound 2^-%d" % (query, bits, -math.log2(bound)))
                failed = True
    for kind, bits in worst.items():
        print("%-10s largest error 2^-%.1f%s" % (kind, bits, " of its bound" if kind == "quicklogphase" else ""))
    for failure in double_root_failures():
        print(failure)
        failed = True
    sys.exit(1 if failed else 0)


main()
