#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine, builds kr and runs every test.
#   ./test.sh [PRESET]      (a preset of build/ in CMakePresets.json: release, or ci)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
preset=${1:-release}
kr_install_packages
kr_build "$preset"
ctest --preset "$preset" -j "$(kr_jobs)"
