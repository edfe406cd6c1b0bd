#!/usr/bin/env python3
"""Runs a command and prints, once it has ended, the peak memory of it and of every process it started.

    peak_memory.py COMMAND [ARGS...]

The figure is the largest total, over the whole process tree at one moment, of each process's
proportional set size (its resident pages, each shared page divided among the processes that share it),
sampled every quarter of a second; the largest single process is printed beside it. Processes that
detach from their parents, such as Wine's wineserver, stay in the tree: this process adopts them as
their subreaper. Exits with the command's status.
"""

import ctypes
import os
import sys
import threading

PR_SET_CHILD_SUBREAPER = 36
SAMPLE_SECONDS = 0.25


def parents():
    """Maps each live process to its parent."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                # The name in parentheses may hold blanks; the fields after it are plain.
                fields = stat.read().rsplit(b")", 1)[1].split()
        except OSError:
            continue
        found[int(entry)] = int(fields[1])
    return found


def descendants(root):
    children = {}
    for pid, parent in parents().items():
        children.setdefault(parent, []).append(pid)
    pending, tree = [root], []
    while pending:
        for child in children.get(pending.pop(), []):
            tree.append(child)
            pending.append(child)
    return tree


def proportional_kb(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            for line in rollup:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return 0


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit(f"peak_memory.py: cannot adopt detached processes: {os.strerror(ctypes.get_errno())}")

    peak = {"total": 0, "single": 0}
    done = threading.Event()

    def sample():
        while not done.is_set():
            sizes = [proportional_kb(pid) for pid in descendants(os.getpid())]
            peak["total"] = max(peak["total"], sum(sizes))
            peak["single"] = max([peak["single"], *sizes])
            done.wait(SAMPLE_SECONDS)

    command = os.fork()
    if command == 0:
        try:
            os.execvp(sys.argv[1], sys.argv[1:])
        finally:
            os._exit(127)
    sampler = threading.Thread(target=sample)
    sampler.start()
    # Reaps the adopted processes as they end, until the command itself has.
    while True:
        pid, status = os.waitpid(-1, 0)
        if pid == command:
            break
    done.set()
    sampler.join()
    print(f"peak memory: {peak['total'] / 1024:.0f} MB in all processes at once, "
          f"{peak['single'] / 1024:.0f} MB in the largest one "
          f"(proportional set sizes, sampled every {SAMPLE_SECONDS} s)")
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
