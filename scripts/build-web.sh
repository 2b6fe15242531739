#!/usr/bin/env bash
# Builds kr's page: the core and the battle page parser as WebAssembly (emscripten, in
# build-wasm/), the page's folder build-web/ (serve it as it is) and its archive
# build-wasm/kr-web-<version>.zip, and prints their paths.
#   --test   then runs the page's tests in headless Chromium
#   --bench  then runs the page's benchmarks in headless Chromium
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

run_tests=0
run_bench=0
for arg in "$@"; do
  case "$arg" in
    --test) run_tests=1 ;;
    --bench) run_bench=1 ;;
    *) echo "usage: scripts/build-web.sh [--test] [--bench]" >&2; exit 2 ;;
  esac
done

kr_ensure_packages "${KR_WEB_PACKAGES[@]}"
# Debian's emscripten runs its JavaScript optimizer with the acorn of node-acorn.
export NODE_PATH=/usr/share/nodejs

wasm=build-wasm  # the web preset's
site=build-web
# emcmake adds emscripten's toolchain to the preset.
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j "$(kr_jobs_capped)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$wasm/CMakeCache.txt")

rm -rf "$site"
mkdir -p "$site/icons" "$site/guide"
cp web/site/index.html web/site/kr.css web/site/manifest.webmanifest "$site/"
cp web/site/app.js web/site/list.js web/site/others.js web/site/printout.js web/site/session.js \
  web/site/texts.js web/site/worker.js "$site/"
# The texts in each language: the window's translations, and the page's own.
python3 web/i18n/build_texts.py "$site/i18n"
for icon in app ok warning paste gesture_count finished spellbook; do
  cp "resources/icons/$icon.svg" "$site/icons/"
done
cp "$wasm/web/kr.js" "$wasm/web/kr.wasm" "$site/"
# The user guide and the licence, as the window's Help and About give them.
cp docs/kr.html docs/screenshot.png "$site/guide/"
cp LICENSE "$site/LICENSE.txt"

# The service worker keeps every other file, under a name that changes with any of them.
mapfile -t files < <(cd "$site" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
hash=$(cd "$site" && sha256sum "${files[@]}" | sha256sum | cut -c1-16)
list='"./"'
for file in "${files[@]}"; do list+=",\"$file\""; done
sed -e "s|@CACHE@|kr-$version-$hash|" -e "s|@FILES@|[$list]|" web/site/sw.js >"$site/sw.js"

zip="$PWD/$wasm/kr-web-$version.zip"
rm -rf "$wasm/kr-web-$version" "$zip"
cp -r "$site" "$wasm/kr-web-$version"
(cd "$wasm" && zip -qrX "$zip" "kr-web-$version")
rm -rf "$wasm/kr-web-$version"
realpath "$site" "$zip"

if [ "$run_tests" = 1 ]; then
  # kr-analyze, which the differential test compares the page with.
  kr_install_packages
  [ -f build/CMakeCache.txt ] || cmake --preset release >/dev/null
  cmake --build build -j "$(kr_jobs_capped)" --target kr-analyze
  node --test web/tests/
fi
if [ "$run_bench" = 1 ]; then
  node web/bench/bench-web.mjs "$site"
fi
