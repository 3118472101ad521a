#!/usr/bin/env bash
# Where the game writes in a user's own folders, played against the reference promotion
# server with no --data-dir, in a scratch home and the XDG folders' defaults within it:
#  - nothing outside ~/.local/share, ~/.cache and ~/.config (no ~/Documents, nothing in ~);
#  - the catalogue's pictures in ~/.cache/carwash, within the cache's bound;
#  - the installed-games list in the studio's folder, ~/.local/share/com.studio;
#  - what an earlier version left in ~/Documents and ~ taken on the first run, and never
#    written, nor read again.
#   user_folders.sh CARWASH FIXTURE  (FIXTURE: the folder of a running promotion server fixture)
set -euo pipefail
carwash=$1 fixture=$2
here=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
unset XDG_DATA_HOME XDG_CACHE_HOME XDG_CONFIG_HOME XDG_STATE_HOME
key=00000000000000000000000000000000
bound=$((4 * 1024 * 1024))  # kCacheMaxBytes, platform/files/CacheFolder.h
fail() { echo "FAIL: $*" >&2; exit 1; }
# The catalogue opened long enough for its pictures to come.
cat >"$scratch/catalogue.txt" <<'SCRIPT'
wait-for "ANSWER  FROM  SERVER" 20000
wait-for "[currentStep:] 0" 200
wait-node main/stepMC/btnPlay 200
tap main/stepMC/btnPlay
wait-for "[currentStep:] 1" 2
wait 60
tap main/btnMoreGame
wait-node moreGamesApp 10
wait 400
quit
SCRIPT
play() {  # play HOME NAME
  HOME=$1 timeout 120 bash "$here/server/fixture.sh" run "$fixture" -- "$carwash" --headless --seed 1 \
    --script "$scratch/catalogue.txt" >"$scratch/$2.out" 2>&1 || { tail -20 "$scratch/$2.out" >&2; fail "$2: the run failed"; }
}
utf() {  # utf FILE TEXT: a UTF string file
  mkdir -p "$(dirname "$1")"
  python3 -c 'import sys; t = sys.argv[2].encode(); open(sys.argv[1], "wb").write(len(t).to_bytes(2, "big") + t)' "$1" "$2"
}
text() { python3 -c 'import sys; b = open(sys.argv[1], "rb").read(); print(b[2:2 + int.from_bytes(b[:2], "big")].decode())' "$1"; }

# A fresh home.
home=$scratch/fresh
mkdir -p "$home"
play "$home" fresh
outside=$(cd "$home" && find . -mindepth 1 -not -path './.local' -not -path './.local/share' \
  -not -path './.local/share/*' -not -path './.cache' -not -path './.cache/*' -not -path './.config' \
  -not -path './.config/*' | head -5)
[ -z "$outside" ] || fail "written outside the XDG folders: $outside"
cache=$home/.cache/carwash
pictures=$(find "$cache/quorvelmoreApps" -name ico.ibm -type f 2>/dev/null | wc -l)
[ "$pictures" -gt 0 ] || fail "no catalogue picture in $cache"
size=$(find "$cache" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
[ "$size" -le "$bound" ] || fail "the cache holds $size bytes, over its bound of $bound"
shared=$home/.local/share/com.studio/quorvelinstalledList/installedGames.str
[ "$(text "$shared")" = "$key" ] || fail "the studio's folder does not list this game: $(text "$shared" 2>&1)"

# A home an earlier version played in: its list and catalogue in ~/Documents and ~.
home=$scratch/upgraded
utf "$home/Documents/quorvelinstalledList/installedGames.str" "oldgame1"
utf "$home/quorvelinstalledList/installedGames.str" "oldgame2"
utf "$home/Documents/quorvelmoreApps/list_$key.jsn" "7_70"
utf "$home/Documents/quorvelmoreApps/7/70/info.jsn" '{"campaign_id":7,"id_game":70,"title":"Kept","icon_loaded":false}'
(cd "$home" && find Documents quorvelinstalledList -type f -exec md5sum {} + | sort) >"$scratch/old.md5"
play "$home" upgraded
listed=$(text "$home/.local/share/com.studio/quorvelinstalledList/installedGames.str")
case ",$listed," in *,oldgame1,*oldgame2,* | *,oldgame2,*oldgame1,*) ;; *) fail "the old lists were not taken: $listed" ;; esac
[ -f "$home/.cache/carwash/quorvelmoreApps/7/70/info.jsn" ] || fail "the old catalogue entry was not taken"
(cd "$home" && find Documents quorvelinstalledList -type f -exec md5sum {} + | sort) | diff "$scratch/old.md5" - >&2 ||
  fail "the old places were written"
# Later runs leave the old places alone.
utf "$home/Documents/quorvelinstalledList/installedGames.str" "oldgame3"
play "$home" again
listed=$(text "$home/.local/share/com.studio/quorvelinstalledList/installedGames.str")
case ",$listed," in *,oldgame3,*) fail "the old places were read again: $listed" ;; esac
echo "user folders: only the XDG folders written ($pictures pictures, $size bytes cached); the old places taken once"
