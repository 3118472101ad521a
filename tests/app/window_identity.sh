#!/usr/bin/env bash
# The game's window under Xvfb is tied to its desktop entry: it carries the entry's name as
# its title, the entry's StartupWMClass as its class (WM_CLASS) and an icon. Needs xprop
# (x11-utils: scripts/install-deps.sh --package); skipped (exit 77) without it.
#   window_identity.sh CARWASH DESKTOP_ENTRY
set -euo pipefail
game=$1 entry=$2
command -v xprop >/dev/null || { echo "xprop is not installed (x11-utils): skipped"; exit 77; }
name=$(sed -n 's/^Name=//p' "$entry")
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] || { echo "$entry names no StartupWMClass" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/check.sh" <<'CHECK'
game=$1 scratch=$2 name=$3
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --offline --no-print --data-dir "$scratch/data" >"$scratch/out" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  xprop -name "$name" WM_CLASS >"$scratch/class" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
xprop -name "$name" _NET_WM_ICON 2>/dev/null | head -1 >"$scratch/icon"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
CHECK
xvfb-run -a bash "$scratch/check.sh" "$game" "$scratch" "$name"
grep -qF "\"$class\", \"$class\"" "$scratch/class" ||
  { cat "$scratch/out" >&2; echo "no window titled '$name' of class '$class': $(cat "$scratch/class")" >&2; exit 1; }
grep -qE "Icon \([0-9]+ x [0-9]+\)" "$scratch/icon" || { echo "the window has no icon" >&2; exit 1; }
echo "the window is '$name', of class '$class', with its icon: $(cat "$scratch/icon" | tr -d '\t')"
