#!/usr/bin/env bash
# Installs with apt-get whatever of the named package group is missing (Debian 12).
#   install-deps.sh build   what building and testing need (libcups, CUPS with its PDF
#                           printer and poppler's tools: printing submits through libcups,
#                           its tests read PDFs; the validators of desktop entries and AppStream
#                           metadata, and Xvfb: the install check runs the installed program;
#                           exiftool and PIL: the metadata tests read saved photos with them)
#   install-deps.sh bench   the above and the reference programs the benchmarks compare with
#   install-deps.sh fuzz    the above and clang's fuzzing runtime
set -euo pipefail
group=${1:-build}
pkgs=(build-essential cmake pkg-config qt6-base-dev libfontconfig-dev qt6-svg-dev qt6-image-formats-plugins libgl-dev
      libjpeg62-turbo-dev libpng-dev libtiff-dev libgif-dev zlib1g-dev libzstd-dev
      libgtest-dev fonts-dejavu-core libwpg-tools
      libcups2-dev cups cups-client printer-driver-cups-pdf poppler-utils
      libglib2.0-dev dbus-daemon
      desktop-file-utils appstream xvfb libimage-exiftool-perl python3-pil)
case "$group" in
  build) ;;
  bench) pkgs+=(libbenchmark-dev libjpeg-turbo-progs libvips-tools imagemagick
               feh qimgv libx11-dev libxext-dev libxtst6) ;;
  fuzz)  pkgs+=(clang libclang-rt-14-dev) ;;
  *) echo "unknown group: $group" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
