#!/bin/sh
# ./test.sh  installs what is missing (make too), builds and runs every test in
# both trees. Needs nothing but a POSIX shell; arguments go to make.
# Then the Windows build's tests under Wine, but only where the Qt for
# Windows is already built (tools/build-qt-cross): building it takes an hour
# or more, so a machine without it says so and skips them. The same for the
# browser build's tests, with the Qt for WebAssembly (about 40 minutes).
set -e
cd "$(dirname "$0")"
# Without make, tools/install-deps brings it (with build-essential) first.
command -v make >/dev/null 2>&1 || tools/install-deps
make test "$@"
if tools/build-qt-cross web --where >/dev/null 2>&1; then
    make test-web "$@"
else
    echo "Browser tests skipped: no Qt for WebAssembly is built here (make test-web builds it)"
fi
if tools/build-qt-cross windows --where >/dev/null 2>&1; then
    exec make test-windows "$@"
fi
echo "Windows tests skipped: no Qt for Windows is built here (make test-windows builds it)"
