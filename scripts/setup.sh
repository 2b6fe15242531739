# Shared steps of run.sh and test.sh; sourced, not run.

KR_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
  qt6-base-dev qt6-svg-dev libgl-dev libx11-dev
  # The translations: lupdate and lrelease with their CMake support, and Qt's own texts.
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  fonts-dejavu-core xvfb xauth xdotool x11-utils openbox poppler-utils
  # The install tests validate the desktop entry, the metainfo and the man pages.
  desktop-file-utils appstream man-db
  # The real-window paste tests put pages on the clipboard.
  xclip
  # The screen-reader test reads the window over the accessibility bus.
  at-spi2-core dbus libglib2.0-bin
  # The test that finds texts without a translation reads lupdate's output.
  python3
  # The keystroke benchmark's driver types through the X test extension and watches damage.
  libxtst-dev libxdamage-dev
)

# The WebAssembly page (scripts/build-web.sh): emscripten, whose JavaScript optimizer needs
# acorn; Node and Chromium, headless, for its tests; python3 writes its texts and serves it;
# zip packs it; poppler-utils reads its printout back.
KR_WEB_PACKAGES=(
  cmake ninja-build emscripten node-acorn nodejs chromium python3 zip poppler-utils
)

# Parallel jobs: KR_JOBS, else one per processor.
kr_jobs() { echo "${KR_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# At most 8 jobs, for the further check scripts: the machines they run on are shared.
kr_jobs_capped() {
  local jobs
  jobs=$(kr_jobs)
  echo $((jobs > 8 ? 8 : jobs))
}

# Installs the packages that run.sh and test.sh need.
kr_install_packages() { kr_ensure_packages "${KR_PACKAGES[@]}"; }

# Installs those of the named packages that are missing, through sudo when not root; the
# further check scripts name their own.
kr_ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null | grep -q '^ii'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "Missing packages (${missing[*]}) and no apt-get: install them by hand, see README.md." >&2
    return 1
  fi
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures build/ with a preset of CMakePresets.json (release unless named; ci makes
# warnings errors) and builds what changed.
kr_build() {
  local preset=${1:-release}
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(kr_jobs)"
}
