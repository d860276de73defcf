#!/usr/bin/env bash
# Installs what is missing, builds and starts the program on its default database.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh" -DVESTRO_BUILD_TESTS=OFF -DVESTRO_BUILD_BENCH=OFF
exec "$root/build/vestro" "$@"
