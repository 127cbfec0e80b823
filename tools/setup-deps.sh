#!/usr/bin/env bash
# Installs the Debian packages a command needs; does nothing when all are present. Root uses
# apt-get directly, others go through sudo.
#   tools/setup-deps.sh [--test] [--bench] [PACKAGE...]   the game's packages, with --test those
#                                                         of the suite, with --bench those of
#                                                         the benchmarks, and any named after
#   tools/setup-deps.sh --only PACKAGE...                 just the packages named (the web build's
#                                                         toolchain)
# `make run` asks for the game's alone, so a first run installs no test tools.
set -euo pipefail

game=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libepoxy-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libstb-dev
  fonts-wqy-microhei
)
# The suite skips no test on a machine with these: the window tests under Xvfb, the host
# bridge's test on a JVM, the locale tests with Debian's locale sources, the TLS test with the
# openssl tool, the font fallback with DejaVu, and the summary of skipped tests with python3.
test=(
  libgtest-dev libgmock-dev
  xvfb xauth openjdk-17-jdk-headless locales openssl fonts-dejavu-core python3
)
# The window benchmarks run under Xvfb too.
bench=(libbenchmark-dev xvfb xauth)

packages=()
if [ "${1:-}" = "--only" ]; then
  shift
  packages=("$@")
else
  packages=("${game[@]}")
  while [ $# -gt 0 ]; do
    case "$1" in
      --test) packages+=("${test[@]}") ;;
      --bench) packages+=("${bench[@]}") ;;
      *) packages+=("$1") ;;
    esac
    shift
  done
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
else
  apt_get=(sudo apt-get)
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
