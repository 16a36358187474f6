#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing;
# packages named as arguments are needed too (.ci/run adds the fuzz build's).
set -euo pipefail
packages=(cmake make g++ pkg-config libsdl2-dev libx11-dev libfreetype-dev libfontconfig1-dev libcurl4-openssl-dev
          fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev "$@")
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
