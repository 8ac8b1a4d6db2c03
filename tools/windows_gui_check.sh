#!/usr/bin/env bash
# Starts varcanto.exe from a Windows program folder under Wine on the X
# screen in DISPLAY (xvfb-run), as a user would: the login window shows, the
# shipped password typed there opens the start menu. Pictures of both go to
# the pictures folder. Run by scripts/test-windows.
#   tools/windows_gui_check.sh <program folder> <pictures folder>
set -euo pipefail
folder=$(cd "$1" && pwd)
shots=$2
mkdir -p "$shots"
export WINEDEBUG=-all

# ImageMagick's own convert (scripts/windows installs it), whatever else is first on PATH.
shot() { xwd -root -silent | /usr/bin/convert xwd:- "$shots/$1.png"; }

# The id of the visible window whose title matches, waited for.
window() {
  local id
  for _ in $(seq 1 90); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 1
  done
  shot "missing"
  echo "no window titled \"$1\" within 90 s (picture: $shots/missing.png)" >&2
  return 1
}

(cd "$folder" && exec wine varcanto.exe) &
program=$!
trap 'kill "$program" 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT

login=$(window "Varcanto - Autenticazione")
sleep 2
shot 1-login
echo "login window shown ($shots/1-login.png)"
xdotool windowfocus --sync "$login" 2>/dev/null || true
xdotool type --delay 80 VARCANTO
xdotool key Return
window "^Varcanto$" >/dev/null
sleep 2
shot 2-start-menu
if xdotool search --onlyvisible --name "Varcanto - Autenticazione" >/dev/null 2>&1; then
  echo "the login window is still shown after the password" >&2
  exit 1
fi
echo "the password opened the start menu ($shots/2-start-menu.png)"
