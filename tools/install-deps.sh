#!/bin/sh
# Installs the Debian packages that the build and the tests need, when missing.
# Usage: tools/install-deps.sh [extra package ...]
set -e
pkgs="cmake make g++ pkg-config zlib1g-dev libgtest-dev libgmock-dev googletest libbenchmark-dev libtiff-dev libcli11-dev nlohmann-json3-dev libisal-dev libspng-dev libdeflate-dev locales $*"
# The Python package: building it and importing it.
pkgs="$pkgs python3-dev pybind11-dev python3-numpy"
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
