#!/bin/sh
# ./run.sh  installs what is missing (make too), builds and starts the program.
# Needs nothing but a POSIX shell; arguments go to make, e.g. ./run.sh JOBS=1.
set -e
cd "$(dirname "$0")"
# Without make, tools/install-deps brings it (with build-essential) first.
command -v make >/dev/null 2>&1 || tools/install-deps
exec make run "$@"
