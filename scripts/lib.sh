# Shared by the scripts: installs the Debian packages the project needs when they are missing.
# shellcheck shell=bash

# What the programs need to build (./scripts/build and ./scripts/demo install only these).
PARAGON_PACKAGES=(cmake make g++ pkg-config libncurses-dev libexpat1-dev libboost-dev libssl-dev
  libsodium-dev nlohmann-json3-dev libopus-dev libasound2-dev)
# What the tests, their checks and the benchmarks need besides.
PARAGON_TEST_PACKAGES=(clang libgtest-dev libvterm-dev libbenchmark-dev python3 chromium openssl
  clang-format clang-tidy)

# The packages of those named that are not installed.
paragon_missing_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]}"
}

paragon_install_these() {
  local missing
  missing=$(paragon_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing the packages this project needs: $missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # shellcheck disable=SC2086
  $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
}

# The programs' packages (a script may set PARAGON_PACKAGES to others of its own first).
paragon_install_packages() { paragon_install_these "${PARAGON_PACKAGES[@]}"; }
# The programs' and the tests' packages.
paragon_install_test_packages() { paragon_install_these "${PARAGON_PACKAGES[@]}" "${PARAGON_TEST_PACKAGES[@]}"; }
# Whether the tests and the benchmarks can be built here (their libraries are installed).
paragon_have_test_packages() { [ -z "$(paragon_missing_packages libgtest-dev libvterm-dev libbenchmark-dev)" ]; }

paragon_jobs() { nproc 2>/dev/null || echo 2; }

# The browser tests' tools: Node.js and npm (Debian's, unless a Node.js with its own npm is
# there already) and playwright-core from npm, at the version tests/browser/package-lock.json
# holds; it drives Debian's chromium and downloads no browser.
paragon_install_browser_tools() {
  if ! command -v npm >/dev/null 2>&1; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing Node.js and npm for the browser tests"
    { $sudo apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq nodejs npm; } || return 1
  fi
  local dir=tests/browser
  if [ ! -f "$dir/node_modules/.package-lock.json" ] ||
    ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.package-lock.json.installed"; then
    PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error ||
      return 1
    cp "$dir/package-lock.json" "$dir/node_modules/.package-lock.json.installed"
  fi
}
