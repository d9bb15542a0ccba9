#!/usr/bin/env python3
"""Types random numbers into kalvo-cli in random FIX and ENG formats and checks
what X and Y show against the display rules, worked out independently here
with exact decimal arithmetic: the value reduced to 17 significant digits
(rounded half up), then rounded half away from zero at the last place shown;
X falls back to exponent form beyond 20 characters, Y beyond 31.

usage: reference_display.py KALVO_CLI [SEED] [COUNT]"""
import random
import subprocess
import sys
from decimal import ROUND_HALF_UP, Context, Decimal, getcontext

getcontext().prec = 2000  # enough for any double's exact expansion


def shown(value, decimals, conversion, max_fixed):
    """The text the display rules give for a finite double."""
    exact = Decimal(abs(value))
    reduced = Context(prec=17, rounding=ROUND_HALF_UP).plus(exact)
    sign = "-" if value < 0 else ""
    if conversion == "f":
        fixed = sign + format(reduced.quantize(Decimal(1).scaleb(-decimals), ROUND_HALF_UP), "f")
        if len(fixed) <= max_fixed:
            return fixed.ljust(20)
    if exact == 0:
        digits, exponent = "0" * (decimals + 1), 0
    else:
        rounded = Context(prec=decimals + 1, rounding=ROUND_HALF_UP).plus(reduced)
        _, kept, last = rounded.as_tuple()
        digits = "".join(map(str, kept)).ljust(decimals + 1, "0")
        exponent = last + len(kept) - 1
    mantissa = digits[0] + ("." + digits[1:] if decimals else "")
    return f"{sign}{mantissa}e{'-' if exponent < 0 else '+'}{abs(exponent):03d}".ljust(20)


def keys_for(value):
    """The keys that type the shortest text reading back as `value`."""
    mantissa, _, exponent = repr(abs(value)).partition("e")
    keys = list(mantissa)
    if value < 0:
        keys.append("chs")
    if exponent:
        keys += ["exp"] + list(f"{abs(int(exponent)):03d}") + (["chs"] if int(exponent) < 0 else [])
    return keys


def random_value(rng):
    kind = rng.random()
    if kind < 0.4:
        value = rng.uniform(1, 10) * 10.0 ** rng.randint(-25, 30)
    elif kind < 0.6:  # short decimals, where ties at the shown place are common
        value = rng.randint(0, 10 ** rng.randint(1, 18)) / 10 ** rng.randint(0, 10)
    elif kind < 0.8:
        value = round(rng.uniform(0, 100), rng.randint(0, 4)) + rng.choice([0.5, 0.05, 0.005, 5e-5])
    else:
        value = rng.uniform(1, 10) * 10.0 ** rng.randint(-320, 308)
    return -value if rng.random() < 0.3 else value


def main():
    cli = sys.argv[1]
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    cases = []
    while len(cases) < count:
        value = random_value(rng)
        if value != value or abs(value) == float("inf"):
            continue
        decimals, conversion = rng.randint(0, 9), rng.choice("fe")
        keys = ["clst", "alt", "chs" if conversion == "f" else "exp", str(decimals)]
        cases.append((value, decimals, conversion, keys + keys_for(value) + ["enter"]))

    tokens = " ".join(" ".join(keys) for *_, keys in cases)
    trace = subprocess.run([cli, "--trace"], input=tokens, capture_output=True, text=True,
                           check=True).stdout
    after_enter = [step for step in trace.split("> ") if step.startswith("enter\n")]
    failures = 0
    for (value, decimals, conversion, keys), step in zip(cases, after_enter):
        fields = {}
        for line in step.splitlines()[1:]:
            name, _, text = line.partition(" ")
            fields[name] = text[1:-1]
        for name, max_fixed in (("X", 20), ("Y", 31)):
            expected = shown(value, decimals, conversion, max_fixed)
            if fields.get(name) != expected:
                failures += 1
                print(f"keys: {' '.join(keys)}\n  {name} expected {expected!r}, shown {fields.get(name)!r}")
    print(f"display reference: {len(after_enter)} values, {failures} differences")
    sys.exit(1 if failures or len(after_enter) != count else 0)


if __name__ == "__main__":
    main()
