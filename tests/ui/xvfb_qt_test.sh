#!/usr/bin/env bash
# Runs a Qt test on a virtual X server through the X11 platform, for what only X11 shows.
#   xvfb_qt_test.sh path/to/test [test arguments...]
set -u
test=${1:?usage: xvfb_qt_test.sh path/to/test [arguments...]}
shift
source "$(dirname "$0")/x11_helpers.sh"
kr_require_tools Xvfb xauth mcookie
kr_xvfb_run "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb "$test" "$@"
