#!/usr/bin/env bash
# The game's window under Xvfb is tied to its desktop entry: it carries the entry's name as
# its title, in the user's language (English, and German with LANGUAGE=de), the entry's
# StartupWMClass as its class (WM_CLASS) and an icon. Needs xprop (x11-utils:
# scripts/install-deps.sh --package); skipped (exit 77) without it.
#   window_identity.sh CARWASH DESKTOP_ENTRY
set -euo pipefail
game=$1 entry=$2
command -v xprop >/dev/null || { echo "xprop is not installed (x11-utils): skipped"; exit 77; }
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] || { echo "$entry names no StartupWMClass" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/check.sh" <<'CHECK'
game=$1 scratch=$2 name=$3 language=$4
# No session bus to start: without an address the window would fork dbus-launch from a
# threaded program, and under the sanitizers the forked child can spin for ever on a lock
# another thread held. The game runs in a group of its own so that nothing of it outlives
# the check.
DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-session-bus" LANGUAGE=$language \
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy setsid "$game" --offline --no-print \
  --data-dir "$scratch/data-$language" >"$scratch/out" 2>&1 &
pid=$!
for _ in $(seq 1 150); do
  xprop -name "$name" WM_CLASS >"$scratch/class" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
xprop -name "$name" _NET_WM_ICON 2>/dev/null | head -1 >"$scratch/icon"
kill -- -"$pid" 2>/dev/null
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -KILL -- -"$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
CHECK
for language in en de; do
  if [ "$language" = en ]; then key=Name; else key="Name\\[$language\\]"; fi
  name=$(sed -n "s/^$key=//p" "$entry")
  [ -n "$name" ] || { echo "$entry has no $key" >&2; exit 1; }
  : >"$scratch/class"
  xvfb-run -a bash "$scratch/check.sh" "$game" "$scratch" "$name" "$language"
  grep -qF "\"$class\", \"$class\"" "$scratch/class" ||
    { cat "$scratch/out" >&2; echo "no window titled '$name' of class '$class': $(cat "$scratch/class")" >&2; exit 1; }
  grep -qE "Icon \([0-9]+ x [0-9]+\)" "$scratch/icon" || { echo "the window has no icon" >&2; exit 1; }
  echo "LANGUAGE=$language: the window is '$name', of class '$class', with its icon: $(tr -d '\t' <"$scratch/icon")"
done
