"""``python -m reckon COUNT...`` and ``python -m reckon < log``: the reckon program itself, with
its bytes, messages and exit statuses."""

import os
import signal
import sys

from . import _reckon


def main() -> int:
    # The program ends as a filter does when its reader goes away: by SIGPIPE, which Python
    # would otherwise ignore.
    if hasattr(signal, "SIGPIPE"):
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.stdout.flush()
    # The arguments as the operating system gave them, bytes for bytes.
    return _reckon._run_program([os.fsencode(argument) for argument in sys.argv[1:]])


if __name__ == "__main__":
    sys.exit(main())
