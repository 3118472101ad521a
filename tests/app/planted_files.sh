#!/usr/bin/env bash
# Files another app could plant where the game keeps its own (the studio's shared folder, the
# cache, the app's folder, and the documents and home folders an earlier version wrote to,
# read once): a FIFO, a link to /dev/zero, a 3 GiB sparse file. The game must
# reach its title as quickly as a normal start, report each one, read none of them whole, and
# leave each where it is. Then the temporary files of killed writes, removed at start, and a
# full quota, which refuses writes without ending the game.
#   planted_files.sh CARWASH FIXTURE  (FIXTURE: the folder of a running promotion server fixture)
set -uo pipefail
carwash=$1 fixture=$2
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "kept in $dir"
trap '[ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
key=00000000000000000000000000000000
# Up to the car choice, which reads the gold; the consent answer reads the agreement.
cat > "$dir/title.txt" <<'EOF'
wait-for "[currentStep:] 0" 200
wait-node main/stepMC/btnPlay 200
wait-node privacyBar 200
tap main/stepMC/btnPlay
wait-for "[currentStep:] 1" 100
stats
quit
EOF
failed=0
fail() {
  echo "FAIL: $*"
  failed=$((failed + 1))
}

# A UTF string file: two bytes of length, then the text.
utf() {  # utf FILE TEXT
  mkdir -p "$(dirname "$1")"
  python3 -c 'import sys; t = sys.argv[2].encode(); open(sys.argv[1], "wb").write(len(t).to_bytes(2, "big") + t)' "$1" "$2"
}
# The catalogue's cache as a run leaves it: a list of two entries, the second with its icon,
# in the cache place, or where an earlier version kept it.
catalogue() {  # catalogue DATA PLACE
  local c=$1/$2/quorvelmoreApps
  utf "$c/list_$key.jsn" "1_2,3_4"
  utf "$c/1/2/info.jsn" '{"campaign_id":1,"id_game":2,"icon_loaded":false}'
  utf "$c/3/4/info.jsn" '{"campaign_id":3,"id_game":4,"icon_loaded":true}'
}
# Every file the game reads before its title, below the data folder, on a first run after
# an earlier version: the old places' installed-games lists are read then.
files=(
  app/stores/Tobbler3.json app/stores/Quorvel_data.json app/stores/quorvelinstalledList.json
  app/stores/localization.json app/stores/ratingPrompt.json
  cache/privacyPolicyMarovin/privacypolicy.ptx app/privacyPolicyMarovin/agree.ptx
  app/quorvelinstalledList/installedGames.str shared/quorvelinstalledList/installedGames.str
  Documents/quorvelinstalledList/installedGames.str home/quorvelinstalledList/installedGames.str
  cache/quorvelmoreApps/1/2/info.jsn cache/quorvelmoreApps/3/4/ico.ibm
)
# What an earlier version left, read when the new places have none yet.
old_files=(
  app/privacyPolicyMarovin/privacypolicy.ptx
  Documents/quorvelmoreApps/1/2/info.jsn Documents/quorvelmoreApps/3/4/ico.ibm
)

run() {  # run NAME [BLOCKS]: plays to the car choice on $dir/NAME, under `ulimit -f BLOCKS` if given;
  # sets rss (kB) from its stats
  local data=$dir/$1 limit=${2:-unlimited}
  if ! timeout 60 bash -c 'ulimit -f "$0" && exec "$@"' "$limit" bash "$here/server/fixture.sh" run "$fixture" -- \
      "$carwash" --headless --seed 1 --script "$dir/title.txt" --data-dir "$data" \
      > "$dir/$1.out" 2> "$dir/$1.err"; then
    fail "$1: did not reach the car choice: $(tail -c 400 "$dir/$1.err")"
  fi
  rss=$(sed -n 's/^\[stats\].* rss_kb \([0-9]*\).*/\1/p' "$dir/$1.out")
}
# plant NAME HOW PLACE FILE...: each FILE of a data folder of its own, whose catalogue is
# in PLACE, replaced as HOW says.
plant() {
  local name=$1 how=$2 place=$3
  shift 3
  local data=$dir/$name
  mkdir -p "$data"
  catalogue "$data" "$place"
  for f in "$@"; do
    mkdir -p "$(dirname "$data/$f")"
    rm -f "$data/$f"
    case $how in
      fifo) mkfifo "$data/$f" ;;
      zero) ln -s /dev/zero "$data/$f" ;;
      huge) truncate -s 3G "$data/$f" ;;
    esac
  done
}
# check NAME FILE...: each planted FILE was reported and is still what was planted. In the
# cache, the cache's bound may have removed it before it was read (the cache keeps no FIFO,
# link or file over the bound), and a fresh copy may stand there since: then the removal
# is what was reported.
check() {
  local name=$1
  shift
  for f in "$@"; do
    if [ "${f#cache/}" != "$f" ] && ! grep -qF "[files] refused $dir/$name/$f: " "$dir/$name.out"; then
      grep -qF "[cache] $dir/$name/cache: removed " "$dir/$name.out" || fail "$name: $f neither refused nor removed"
      continue
    fi
    grep -qF "[files] refused $dir/$name/$f: " "$dir/$name.out" || fail "$name: no report of $f"
    # A store too large to be one is damaged: kept aside whole, as any damaged store is.
    [ "${f#cache/}" != "$f" ] || [ -e "$dir/$name/$f" ] || [ -L "$dir/$name/$f" ] || [ -e "$dir/$name/$f.damaged-1" ] ||
      fail "$name: $f is gone"
  done
}

run normal
normal_kb=$rss
for how in fifo zero huge; do
  plant "$how" "$how" cache "${files[@]}"
  run "$how"
  kb=$rss
  check "$how" "${files[@]}"
  plant "$how-old" "$how" Documents "${old_files[@]}"
  run "$how-old"
  check "$how-old" "${old_files[@]}"
  # The catalogue's list itself, on runs of its own (the entries are read through it).
  for place in cache Documents; do
    plant "$how-$place-list" "$how" "$place" "$place/quorvelmoreApps/list_$key.jsn"
    run "$how-$place-list"
    check "$how-$place-list" "$place/quorvelmoreApps/list_$key.jsn"
  done
  # Nothing was read whole: the run's memory is a normal start's.
  if [ -z "$kb" ] || [ -z "$normal_kb" ] || [ "$kb" -gt $((normal_kb + 32768)) ]; then
    fail "$how: resident ${kb:-?} kB against ${normal_kb:-?} kB at a normal start"
  fi
done
[ "$(stat -c %s "$dir/huge/app/stores/Tobbler3.json.damaged-1")" -eq $((3 << 30)) ] || fail "huge: the store was not kept"

# What writes killed in an earlier run left beside each file the game writes: gone at start.
# Files of other apps that look alike stay.
mkdir -p "$dir/leftovers"
catalogue "$dir/leftovers" cache
leftovers=(
  app/stores/Tobbler3.json app/stores/Quorvel_data.json app/stores/quorvelinstalledList.json
  app/stores/localization.json app/stores/ratingPrompt.json
  cache/privacyPolicyMarovin/privacypolicy.ptx app/privacyPolicyMarovin/agree.ptx
  app/quorvelinstalledList/installedGames.str shared/quorvelinstalledList/installedGames.str
  shared/quorvelinstalledList/support.tss cache/quorvelmoreApps/list_$key.jsn
  cache/quorvelmoreApps/1/2/info.jsn cache/quorvelmoreApps/3/4/info.jsn cache/quorvelmoreApps/3/4/ico.ibm
)
for f in "${leftovers[@]}"; do
  mkdir -p "$(dirname "$dir/leftovers/$f")"
  echo half > "$dir/leftovers/$f.k1LL3d"
done
theirs=(shared/quorvelinstalledList/notes.txt.k1LL3d shared/report.doc.k1LL3d home/report.doc.k1LL3d)
for f in "${theirs[@]}"; do mkdir -p "$(dirname "$dir/leftovers/$f")" && echo theirs > "$dir/leftovers/$f"; done
run leftovers
for f in "${leftovers[@]}"; do [ ! -e "$dir/leftovers/$f.k1LL3d" ] || fail "leftovers: $f.k1LL3d stays"; done
for f in "${theirs[@]}"; do [ -e "$dir/leftovers/$f" ] || fail "leftovers: another app's $f was removed"; done

# A full quota (4 KiB a file): the icon writes are refused, reported once, and leave nothing.
mkdir -p "$dir/quota"
run quota 4
n=$(grep -c "the catalogue's cache cannot be written" "$dir/quota.out")
[ "$n" -eq 1 ] || fail "quota: $n reports of the refused cache writes"
left=$(find "$dir/quota" -name '*.??????' | grep -E '\.[A-Za-z0-9]{6}$')
[ -z "$left" ] || fail "quota: temporary files left: $left"

echo "$failed failed"
[ "$failed" -eq 0 ]
