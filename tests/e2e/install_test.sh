#!/usr/bin/env bash
# Installed, not built: `cmake --install` into a temporary prefix, and the
# installed vellix started in a real terminal with nothing set but its
# program directory: it finds its shipped files and its shell from its own
# place (PREFIX/share/vellix, PREFIX/bin/ndos), goes through the first
# SetUp and reads a disk. The manual pages read without a warning, and the
# Debian package holds what an installation does and passes lintian
# without an error or a warning.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

prefix=$home/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || e2e_fail "cmake --install failed"
for f in bin/vellix bin/ndos share/vellix/COLOUR.SET share/vellix/PRINT.SET share/vellix/NEWUSER.DAT \
         share/man/man1/vellix.1.gz share/man/man1/ndos.1.gz share/doc/vellix/README.md \
         share/bash-completion/completions/vellix; do
  [ -e "$prefix/$f" ] || e2e_fail "not installed: $f"
done
# The installed completion is the one bash takes for vellix.
completion=$(bash -c 'source "$1" && complete -p vellix' _ "$prefix/share/bash-completion/completions/vellix")
[ "$completion" = "complete -F _vellix vellix" ] || e2e_fail "the installed completion does not complete vellix: $completion"

# The installed program, away from the build tree.
vellix=$prefix/bin/vellix
e2e_vellix a 80 25 VELLIX_SHARE= COMSPEC=
e2e_splash a "of the installed program"
e2e_setup_c a
e2e_drive_a
echo "one" > "$disk/one.txt"
e2e_read a
e2e_read_end a 1 "the installed program did not read a disk through the installed ndos"
e2e_exit a
e2e_kill a

for page in vellix ndos; do
  warnings=$(man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || e2e_fail "man --warnings on $page.1: $warnings"
  lexgrog "$prefix/share/man/man1/$page.1.gz" >/dev/null || e2e_fail "lexgrog cannot read $page.1"
done

# The package, made the way `make package` makes it.
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
  (cd "$home" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$home/package" >/dev/null) ||
    e2e_fail "cpack failed"
  arch=$(dpkg --print-architecture)
  deb=$home/package/vellix_2.10_$arch.deb
  [ -f "$deb" ] || e2e_fail "no package $(basename "$deb"): $(ls "$home/package")"
  info=$(dpkg-deb -I "$deb")
  for field in "Package: vellix" "Version: 2.10" "Architecture: $arch" "Section: utils"; do
    grep -qF " $field" <<<"$info" || e2e_fail "package metadata lacks \"$field\": $info"
  done
  grep -qE '^ Depends: .*libc6' <<<"$info" || e2e_fail "package declares no dependency on libc6: $info"
  # cairo and fontconfig are loaded when a page is drawn, not linked: named by hand.
  grep -qE '^ Depends: .*libcairo2 \(>= 1.7.2\), libfontconfig1 \(>= 2.12.6\)' <<<"$info" ||
    e2e_fail "package does not depend on cairo and fontconfig: $info"
  files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
  for f in ./usr/bin/vellix ./usr/bin/ndos ./usr/share/vellix/COLOUR.SET ./usr/share/vellix/TYPE.DAT \
           ./usr/share/man/man1/vellix.1.gz ./usr/share/man/man1/ndos.1.gz ./usr/share/doc/vellix/README.md \
           ./usr/share/bash-completion/completions/vellix \
           ./usr/share/doc/vellix/copyright ./usr/share/doc/vellix/changelog.gz; do
    grep -qxF "$f" <<<"$files" || e2e_fail "package lacks $f"
  done
  grep -qE '^ Maintainer: [^<]+ <[^@>]+@[^>]+>$' <<<"$info" || e2e_fail "no maintainer with an address: $info"
  if grep -q 'localhost' <<<"$info"; then e2e_fail "a maintainer at localhost: $info"; fi
  # Debian's own check of the package: no error, no warning.
  command -v lintian >/dev/null || e2e_fail "lintian is not installed (scripts/install-test-deps.sh installs it)"
  said=$(lintian --fail-on error,warning "$deb" 2>&1) || e2e_fail "lintian: $said"
  if grep -E '^[EW]: ' <<<"$said"; then e2e_fail "lintian: $said"; fi
fi
echo "install e2e: ok"
