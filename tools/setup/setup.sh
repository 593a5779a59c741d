#!/usr/bin/env bash
# Installs the Debian packages Porcelain needs to build, run and test, when they are missing.
# Says what it installs; installs nothing that is already there. Needs root or sudo for apt.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libopenal-dev libvorbis-dev nlohmann-json3-dev
  libfontconfig-dev fonts-dejavu-core fonts-ebgaramond
  libcpp-httplib-dev libsqlite3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)
if [[ "${1:-}" == "--tests" ]]; then
  # A virtual display for the screenshot checks of the test run.
  # lld: the linker the build uses when it is there; it links the sanitizer test programs much faster.
  # clang, its sanitizer runtimes and llvm's symbolizer (file:line in the sanitizers' reports): the test
  # preset compiles with clang.
  packages+=(xvfb xauth lld clang libclang-rt-dev llvm)
fi
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "setup: every package Porcelain needs is installed."
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null; then
    sudo_cmd=(sudo)
  else
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "setup: done."
