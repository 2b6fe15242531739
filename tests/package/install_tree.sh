#!/usr/bin/env bash
# Installs the build into a fresh prefix for the checks that read the installed files.
#   install_tree.sh cmake build-dir prefix [config]
set -euo pipefail
cmake=$1 build=$2 prefix=$3 config=${4:-}
rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" ${config:+--config "$config"} >/dev/null
