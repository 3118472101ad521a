#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window, playing against
# the reference promotion server on a free loopback port (stopped with the game).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target carwash carwash_promo_server
run="$(mktemp -d)"
# The request log of the last play is kept for a look afterwards.
log=build/release/promo-requests.jsonl
rm -f "$log"
./build/release/server/carwash_promo_server --port-file "$run/port" --log "$log" \
  --exit-with-parent </dev/null >"$run/server.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$run"' EXIT
for _ in $(seq 1 200); do
  [ -s "$run/port" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$run/server.out" >&2; exit 1; }
  sleep 0.05
done
base="http://127.0.0.1:$(cat "$run/port")/"
./build/release/carwash --promo-api-url "$base" --promo-image-url "$base" \
  --privacy-policy-url "${base}privacy.mobile.html" --privacy-euzone-url "${base}cookie.privacy.php" \
  --privacy-learn-more-url "${base}learn-more" "$@"
