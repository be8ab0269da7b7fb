#!/usr/bin/env bash
# Installs the Debian packages the build needs, but only those that are missing, after one
# `apt-get update`. Nothing is downloaded when everything is there.
set -euo pipefail

packages=(
  make cmake ninja-build g++ pkg-config binutils
  clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev libsqlite3-dev libxml2-dev libcli11-dev libgsf-1-dev
  # A compound-file reader written apart from libgsf, which the storage tests check against.
  python3-olefile
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
