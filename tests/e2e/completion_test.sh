#!/usr/bin/env bash
# The bash completion of vellix, as bash calls it for a word being typed:
# the subcommands, each one's options, the forms of --format, directories
# for export and files after --catalog.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
source "$(dirname "$0")/../../completion/vellix"
complete -p vellix | grep -q -- "-F _vellix" || e2e_fail "no completion for vellix"

# The words offered for the command line given, the last word the one typed.
offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _vellix
  ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

mkdir -p "$home/out/sub" && touch "$home/out/VOSKS.dat"
e2e_same "$(offered vellix '')" "--help --version export find help list show " "the subcommands"
e2e_same "$(offered vellix f)" "find " "a subcommand by its start"
e2e_same "$(offered vellix find --f)" "--file --free " "find's criteria by their start"
e2e_same "$(offered vellix list -)" "--catalog --csv --json --threads " "list's options"
e2e_same "$(offered vellix export --format '')" "csv json " "the forms of export"
e2e_same "$(offered vellix export "$home/out/")" "$home/out/sub " "directories for export"
e2e_same "$(offered vellix show 12 --catalog "$home/out/V")" "$home/out/VOSKS.dat " "a disk table after --catalog"
e2e_same "$(offered vellix find --title '')" "" "nothing offered for the text searched"
e2e_same "$(offered vellix help '')" "export find list show " "the subcommands help describes"
echo "completion e2e: ok"
