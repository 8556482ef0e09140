#!/usr/bin/env bash
# Installs, with apt-get, what this machine lacks of what the project needs.
#   install-test-deps.sh build  what `make build` needs: the compiler and
#       CMake, cairo and fontconfig (headers; the program loads them when it
#       draws a page), the DejaVu fonts, and the test and benchmark libraries
#       the build tree compiles against (GoogleTest, Google Benchmark, SQLite)
#   install-test-deps.sh        that and what the tests run: the peers that
#       check our files (python3-dbf, python3-dbfread, Perl's XBase), tmux for
#       the terminal tests, man-db and dpkg-dev for the manual pages and the
#       package, poppler's tools that read printed pages back, clang with its
#       libFuzzer and sanitizer runtimes for the fuzz targets, ripgrep and
#       sqlite3 for the benchmarks, lintian for the package
set -euo pipefail
build_pkgs=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
            libcairo2-dev libfontconfig-dev fonts-dejavu-core)
test_pkgs=(python3 python3-dbf python3-dbfread libdbd-xbase-perl tmux sqlite3 man-db dpkg-dev
           poppler-utils clang-14 libclang-rt-14-dev ripgrep lintian)
case "${1:-test}" in
  build) wanted=("${build_pkgs[@]}") ;;
  test) wanted=("${build_pkgs[@]}" "${test_pkgs[@]}") ;;
  *) echo "usage: $0 [build|test]" >&2; exit 2 ;;
esac
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for pkg in "${wanted[@]}"; do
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
