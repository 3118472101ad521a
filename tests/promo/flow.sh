#!/usr/bin/env bash
# The promotion client against the reference server, as a player's device sees it:
#   flow.sh CARWASH SERVER WORKDIR
# a first start registers the device (install=true) and stores its identifier; a restart
# sends install=false and the same identifier; the catalogue opens, scrolls, and a row tap
# opens the store and reports the click; with the server stopped the catalogue shows
# from its cache; and every fault mode of the server leaves the game playing.
set -euo pipefail
carwash=$1 server=$2 work=$3
here="$(cd "$(dirname "$0")" && pwd)"
fixture="$here/../server/fixture.sh"
rm -rf "$work"
mkdir -p "$work"
trap 'bash "$fixture" stop "$work/server" 2>/dev/null || true' EXIT

run() {  # run SCRIPT DATA [fresh]
  local fresh=()
  [ "${3:-}" = fresh ] && fresh=(--fresh-data)
  bash "$fixture" run "$work/server" -- "$carwash" --headless --seed 1 --script "$here/$1" \
    --data-dir "$work/$2" "${fresh[@]}" >"$work/$2.$1.out" 2>&1 ||
    { cat "$work/$2.$1.out" >&2; echo "promo flow: $1 failed" >&2; exit 1; }
}

bash "$fixture" start "$server" "$work/server"
run first_run.txt device fresh
run restart.txt device
bash "$fixture" stop "$work/server"
run cached.txt device

python3 - "$work/server/requests.jsonl" "$work/device.first_run.txt.out" <<'PY'
import json, sys
log = [json.loads(l) for l in open(sys.argv[1])]
trace = open(sys.argv[2]).read()
def q(r): return dict(r["query"])
auth = [r for r in log if r["route"] == "auth"]
assert len(auth) == 2, [r["target"] for r in auth]
a, b = q(auth[0]), q(auth[1])
assert a["install"] == "true" and b["install"] == "false", (a, b)
assert a["udid"] == b["udid"] and a["udid"] not in ("", "null"), (a, b)
assert a["instantiate"] == "true" and b["instantiate"] == "true"
assert auth[0]["target"].startswith("/index.php?r=getAuth/index&key=00000000000000000000000000000000&install=true&udid=")
impressions = [r for r in log if r["route"] == "catalogue-impression"]
assert len(impressions) == 1 and q(impressions[0])["device_id"] == a["udid"], impressions
clicks = [r for r in log if r["route"] == "catalogue-click"]
assert len(clicks) == 1, clicks
c = q(clicks[0])
assert c["device_id"] == a["udid"] and c["master_id"] != "0", c
opened = [l for l in trace.splitlines() if l.startswith("[url] open ")]
assert len(opened) == 1, opened
assert log.index(clicks[0]) > log.index(impressions[0])
print("promo flow: auth, restart, catalogue, click and cache checked")
PY

# Every fault of the API and of the images: the game goes on.
for mode in refuse hang slow 500 not-json truncated oversized success-false total-mismatch; do
  case $mode in
    refuse | hang | slow | 500 | truncated | oversized) images=$mode ;;
    *) images=corrupt ;;
  esac
  rm -rf "$work/server"
  bash "$fixture" start "$server" "$work/server" --fault "api=$mode" --fault "images=$images" --hang-seconds 3
  run faulty.txt "fault-$mode" fresh
  bash "$fixture" stop "$work/server"
done
echo "promo flow: the game played on through every fault mode"
