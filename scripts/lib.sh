# Shared by the scripts: installs the Debian packages the project needs when they are missing.
# shellcheck shell=bash

PARAGON_PACKAGES=(cmake make g++ clang pkg-config libncurses-dev libgtest-dev libvterm-dev libbenchmark-dev
  libexpat1-dev libboost-dev python3 clang-format clang-tidy)

paragon_missing_packages() {
  local missing=()
  for p in "${PARAGON_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]}"
}

paragon_install_packages() {
  local missing
  missing=$(paragon_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing the packages this project needs: $missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # shellcheck disable=SC2086
  $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
}

paragon_jobs() { nproc 2>/dev/null || echo 2; }
