# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the Orca screen reader (Debian's package) with its debug log written line by line.

Usage: /usr/bin/python3 lanceOrca.py LOG

What `orca --replace --debug-file=LOG` does, with two differences a test needs:
- the log is written line by line, so that a test can wait on what Orca has just said (the
  `orca` command leaves it in the file's buffer for a while);
- no other Orca of the same user is looked for or killed: the `orca` command kills every one of
  them, such as the screen reader of the developer who runs the tests, and refuses to start next
  to one that it cannot kill. Ours runs on its own private desktop and bus and disturbs no other.
"""

import sys

from orca import debug


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    # What Orca says is logged at the "info" level; the finer levels only slow it down.
    debug.debugLevel = debug.LEVEL_INFO
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(sys.argv[1], "w", encoding="utf-8", buffering=1)  # pylint: disable=consider-using-with

    # Orca itself first: imported on its own, Orca 48's settings manager meets a circular import.
    # Orca 47 and later (Debian 13) name the manager's functions in snake_case, Orca 43 (Debian 12)
    # in camelCase.
    from orca import orca, settings_manager  # pylint: disable=import-outside-toplevel
    recent = hasattr(settings_manager, "get_manager")
    gestionnaire = settings_manager.get_manager() if recent else settings_manager.getManager()
    if not gestionnaire:
        sys.exit("Orca : pas de gestionnaire de réglages")
    gestionnaire.activate(None, {})
    sys.path.insert(0, gestionnaire.get_prefs_dir() if recent else gestionnaire.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
