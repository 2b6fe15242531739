#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine, builds kr and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
kr_install_packages
kr_build
cd build
ctest --output-on-failure -j "$(kr_jobs)"
