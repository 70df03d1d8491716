#!/usr/bin/env bash
# Installs what the build, the tests and run.sh need on Debian 12; a no-op when all is there.
set -euo pipefail
PACKAGES="g++ clang-14 libclang-rt-14-dev lld cmake ninja-build ccache qtbase5-dev qtbase5-dev-tools \
libqt5xmlpatterns5-dev qttools5-dev qttools5-dev-tools xvfb xauth x11-apps imagemagick fontconfig \
fonts-roboto-unhinted fonts-liberation fonts-noto-core fonts-noto-cjk alsa-utils libbenchmark-dev \
libxml2-utils liblcms2-dev sox colord-data unicode-data python3 git xdotool netcat-openbsd"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
