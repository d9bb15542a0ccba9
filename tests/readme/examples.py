#!/usr/bin/env python3
"""Runs the README's code blocks marked "sh example": each line that starts
with "$ " is a command, run by bash from the repository's root, and what it
prints must be the lines that follow it, up to the next command.

    examples.py README.md
"""
import pathlib
import subprocess
import sys

kOpening = "```sh example"


def Examples(text):
    """(line number, command, expected output) for every example command."""
    examples = []
    inside = False
    for number, line in enumerate(text.splitlines(), 1):
        if line.strip() == kOpening:
            inside = True
        elif inside and line.startswith("```"):
            inside = False
        elif inside and line.startswith("$ "):
            examples.append((number, line[2:], []))
        elif inside and examples:
            examples[-1][2].append(line)
    return examples


def main():
    readme = pathlib.Path(sys.argv[1]).resolve()
    examples = Examples(readme.read_text(encoding="utf-8"))
    if not examples:
        print(f"FAIL {readme}: no {kOpening} block")
        return 1
    failures = 0
    for number, command, expected in examples:
        run = subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=readme.parent,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True)
        printed = run.stdout.splitlines()
        if run.returncode != 0 or printed != expected:
            failures += 1
            print(f"FAIL README.md:{number}: $ {command}\n  status {run.returncode}")
            print("  expected:\n" + "".join(f"    {line}\n" for line in expected), end="")
            print("  printed:\n" + "".join(f"    {line}\n" for line in printed), end="")
            if run.stderr:
                print("  standard error:\n    " + run.stderr.rstrip().replace("\n", "\n    "))
    if failures == 0:
        print(f"ok   {len(examples)} README examples")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
