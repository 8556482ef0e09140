#!/usr/bin/env bash
# Installs, with apt-get, what the build and the tests need and this machine
# lacks: the peers that check our files (python3-dbf, python3-dbfread, Perl's
# XBase), tmux for the terminal tests, the compilers' test libraries, man-db
# and dpkg-dev for the manual pages and the package, cairo, fontconfig and
# the DejaVu fonts that draw printer pages, poppler's tools that read those
# pages back, clang with its libFuzzer and sanitizer runtimes for the fuzz
# targets, ripgrep for the benchmarks, lintian for the package.
set -euo pipefail
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for pkg in cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev \
           python3 python3-dbf python3-dbfread libdbd-xbase-perl tmux sqlite3 libsqlite3-dev \
           man-db dpkg-dev libcairo2-dev libfontconfig-dev fonts-dejavu-core poppler-utils \
           clang-14 libclang-rt-14-dev ripgrep lintian; do
  have_pkg "$pkg" || need+=("$pkg")
done
if ((${#need[@]})); then
  echo "installing: ${need[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "not root: cannot install ${need[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${need[@]}"
fi
