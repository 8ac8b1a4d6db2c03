#!/usr/bin/env bash
# Started by unix_tool.exe under Wine: runs a Linux tool in the caller's
# folder with its output and error into two files, then writes its exit code
# into a third, whole or not at all; the Windows paths among the arguments
# are turned into Linux ones (a drive letter through Wine's dosdevices,
# backslashes into slashes).
#   unix_tool.sh <output file> <error file> <code file> <folder> <tool> [arguments...]
linux() {
  local path=$1
  if [[ $path =~ ^([A-Za-z]):[\\/]?(.*)$ ]]; then
    local drive
    drive=$(readlink -f "${WINEPREFIX:-$HOME/.wine}/dosdevices/${BASH_REMATCH[1],,}:")
    path=${drive%/}/${BASH_REMATCH[2]//\\//}
  fi
  printf '%s' "$path"
}
out=$(linux "$1") err=$(linux "$2") code=$(linux "$3") folder=$(linux "$4") tool=$5
shift 5
args=()
for a in "$@"; do args+=("$(linux "$a")"); done
status=127
if cd "$folder"; then
  "/usr/bin/$tool" "${args[@]}" >"$out" 2>"$err" </dev/null
  status=$?
fi
echo "$status" >"$code.part" && mv "$code.part" "$code"
