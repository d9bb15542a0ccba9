#!/usr/bin/env python3
"""Typing on kalvo-term's command line: CPU time against the length typed.

Runs kalvo-term on a pseudo-terminal of 80x24 (no terminal emulator: the
program's own cost), waits for its first screen, types ":" and N bytes of "1 " as fast as the program
reads them, then Ctrl+C, and takes the CPU time (user + system) that the
kernel counted for the process. Beside it, the floor: cat reading the same
bytes through the same kind of terminal. Linear typing shows as a constant
cost per byte across the lengths.
    bench/command-line.py KALVO-TERM [LENGTH...]   (default 25000 50000 100000 200000)
"""
import fcntl
import os
import pty
import select
import struct
import sys
import termios


def cpu_seconds(argv, typed, ready):
    pid, master = pty.fork()
    if pid == 0:
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        os.execvp(argv[0], argv)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    # Never blocked writing while the program waits for its output to be read.
    os.set_blocking(master, False)
    at = 0
    shown = b""
    while True:
        started = ready in shown
        writing = [master] if started and at < len(typed) else []
        readable, writable, _ = select.select([master], writing, [])
        if readable:
            try:
                output = os.read(master, 65536)
            except BlockingIOError:
                output = b"-"
            except OSError:  # the program has ended
                break
            if not output:
                break
            if not started:
                shown = shown[-64:] + output
        if writable:
            try:
                at += os.write(master, typed[at:at + 4096])
            except BlockingIOError:
                pass
    _, _, usage = os.wait4(pid, 0)
    os.close(master)
    return usage.ru_utime + usage.ru_stime


def main():
    term = sys.argv[1]
    lengths = [int(n) for n in sys.argv[2:]] or [25000, 50000, 100000, 200000]
    print(f"{'bytes':>8} {'kalvo-term s':>13} {'us/byte':>8} {'cat s':>7} {'us/byte':>8}", flush=True)
    for length in lengths:
        text = (b"1 " * (length // 2 + 1))[:length]
        term_s = cpu_seconds([term], b":" + text + b"\x03", b"Ctrl+C quit")
        # cat ends at the end of input: Ctrl-D on a line of its own, the
        # typed text cut into lines a terminal keeps whole.
        lines = b"\n".join(text[i:i + 4000] for i in range(0, len(text), 4000))
        cat_s = cpu_seconds(["cat"], lines + b"\n\x04", b"")
        print(f"{length:8d} {term_s:13.3f} {term_s / length * 1e6:8.2f} "
              f"{cat_s:7.3f} {cat_s / length * 1e6:8.2f}", flush=True)


if __name__ == "__main__":
    main()
