# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a command (the test suite) and fails when it leaves a process running.

Usage: /usr/bin/python3 scripts/orphelins.py COMMAND [ARGUMENT...]

This process becomes the command's child subreaper: every process that the command starts and
that outlives its parent, even a daemon that has moved into a session of its own, is handed to
us instead of to init. Once the command has ended and a short grace has passed, every such
process still running is named on standard error and killed, and the run fails. Otherwise the
exit code is the command's.
"""

import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
# A test ends its processes as it closes, and a killed process may take a moment to go.
GRACE = 3.0  # seconds


def enfants():
    """pid -> command line of our children still running; the finished ones are reaped."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            break
        if pid == 0:
            break
    moi = os.getpid()
    trouves = {}
    for nom in os.listdir("/proc"):
        if not nom.isdigit():
            continue
        try:
            with open(f"/proc/{nom}/stat", encoding="utf-8", errors="replace") as f:
                # The command name may hold blanks and brackets: the fields start after the last ")".
                etat, parent = f.read().rsplit(")", 1)[1].split()[:2]
            with open(f"/proc/{nom}/cmdline", "rb") as f:
                ligne = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue  # gone meanwhile
        if int(parent) == moi and etat != "Z":
            trouves[int(nom)] = ligne or f"[{nom}]"
    return trouves


def attends(delai):
    """Our children still running after at most delai seconds, polling."""
    limite = time.monotonic() + delai
    restes = enfants()
    while restes and time.monotonic() < limite:
        time.sleep(0.1)
        restes = enfants()
    return restes


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit(f"prctl(PR_SET_CHILD_SUBREAPER) : {os.strerror(ctypes.get_errno())}")
    code = subprocess.run(sys.argv[1:], check=False).returncode
    restes = attends(GRACE)
    laisses = bool(restes)
    for pid, ligne in sorted(restes.items()):
        print(f"ÉCHEC : processus laissé par les tests : {pid} {ligne}", file=sys.stderr)
    # A killed process's own children come to us in turn.
    while restes:
        for pid in restes:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        restes = attends(1.0)
    return code or (1 if laisses else 0)


if __name__ == "__main__":
    sys.exit(main())
