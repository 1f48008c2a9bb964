#!/bin/sh
# ./test.sh  installs what is missing (make too), builds and runs every test in
# both trees. Needs nothing but a POSIX shell; arguments go to make.
set -e
cd "$(dirname "$0")"
# Without make, tools/install-deps brings it (with build-essential) first.
command -v make >/dev/null 2>&1 || tools/install-deps
exec make test "$@"
