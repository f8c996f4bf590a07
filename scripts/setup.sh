#!/usr/bin/env bash
# Installs the Debian packages that are missing, and nothing else. Safe to run again.
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libsodium-dev libzip-dev)
# openarena-server: the free game server (ioquake3 engine and OpenArena data) a first start proposes.
run_packages=(tmux qt6-qpa-plugins qt6-image-formats-plugins libzip4 fonts-dejavu-core openarena-server)
test_packages=(clang-format xvfb xauth clang libclang-rt-14-dev dpkg-dev file unrtf)

wanted=("${build_packages[@]}" "${run_packages[@]}")
if [ "${1:-}" = "--with-tests" ]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages need root: run this as root or install them first." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
