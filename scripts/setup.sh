#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when
# they are missing. Safe to run again: it does nothing once all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev librecast-dev
  libsdl2-dev libimgui-dev libstb-dev libgl-dev
)
# OpenGL in software (for Xvfb); the network-time client (curl); the cloud
# service (hiredis, cpp-httplib, OpenSSL), its tests' Redis and the nginx in
# front of it; the virtual
# display of the window tests; the window's text fonts (Noto Sans for the
# Latin and Cyrillic languages, Noto Sans CJK for Chinese, Japanese and
# Korean: data/Font/FontTable.csv names their files) and icon font; the format
# check; and the locales the number-parsing tests switch to. python3 (above)
# runs the table and scene checks of the test suite.
extras=(
  libgl1-mesa-dri
  libcurl4-openssl-dev libhiredis-dev libcpp-httplib-dev libssl-dev redis-server nginx xvfb
  fonts-noto-core fonts-noto-cjk fonts-material-design-icons-iconfont
  clang-format
  locales-all
)

missing=()
for p in "${packages[@]}" "${extras[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
