#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing, so a second
# run installs nothing. Never downloads from anywhere but the system's package sources.
#   scripts/deps.sh         what building, the demo and the tests need
#   scripts/deps.sh bench   that, and what the benchmarks need (the chart's plotter, the connection pooler)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev sqlite3 libpq-dev postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev libssl-dev openssl nlohmann-json3-dev
  libcairo2-dev libpango1.0-dev fonts-wqy-zenhei zlib1g-dev libx11-dev
  xvfb xdotool x11-apps
  time clang libclang-rt-14-dev
  man-db systemd lintian
  doxygen
)
[ "${1:-}" = bench ] && packages+=(gnuplot-nox pgbouncer)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
