# Starts Debian's Orca as /usr/bin/orca does, with two differences a test
# needs: its debug log is written line by line (a log cut off when Orca is
# stopped loses what it said last), and another Orca of the same user (a
# desktop's own, or another test's on its own bus) does not stop this one.
#   /usr/bin/python3 orca_launch.py LOG
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)

from orca import orca  # noqa: E402  (after the log is set up, as /usr/bin/orca does)

manager = orca.getSettingsManager()
manager.activate(None, {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
