#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# skipping the install when all of them are present already.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config mold python3
  qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-pdf-dev qt6-image-formats-plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libgtest-dev libgmock-dev libssl-dev libcurl4-openssl-dev libfmt-dev
  fonts-dejavu-core fonts-liberation fonts-liberation2 libfontconfig-dev xvfb xauth poppler-utils libx11-dev strace
  clang libfuzzer-14-dev lld python3-clang-14
  libdxflib-dev python3-ezdxf
  libxxhash-dev libzip-dev fuse3 libfuse3-dev python3-docx unrtf python3-pyftpdlib libreoffice-writer-nogui
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
