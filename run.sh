#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine, builds kr and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
kr_install_packages
kr_build
if [ "$(uname -s)" = Linux ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "kr needs a display and none is set (no DISPLAY or WAYLAND_DISPLAY); to run it on a virtual one: xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec build/ui/kr "$@"
