#!/usr/bin/env bash
# Installs those of the Debian packages named on the command line that are missing (as root);
# with --lists, those of the lists of scripts/packages.txt named instead.
set -euo pipefail
packages=("$@")
if [ "${1:-}" = --lists ]; then
  shift
  packages=()
  for list in "$@"; do
    line=$(grep -E "^$list:" "$(dirname "$0")/packages.txt") || {
      echo "scripts/packages.txt holds no list $list" >&2
      exit 2
    }
    read -r -a named <<< "${line#*:}"
    packages+=("${named[@]}")
  done
fi
command -v dpkg-query >/dev/null || exit 0   # not Debian: the packages are the user's business
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
    missing+=("$package")
done
((${#missing[@]})) || exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "vsc2dds needs these Debian packages: ${missing[*]}" >&2
  echo "install them as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing ${missing[*]} ..."
# Another apt run (an unattended upgrade, a second script) holds the lock for a while:
# wait for it rather than fail.
lock=(-o DPkg::Lock::Timeout=600)
apt-get "${lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
