#!/usr/bin/env bash
# The promotion server as a ctest fixture, shared by the tests that need a server:
#   fixture.sh start SERVER DIR [OPTION...]
#                                 starts it on a free loopback port (DIR/port, DIR/pid,
#                                 request log DIR/requests.jsonl), with the server's
#                                 further options (faults, say); it ends by itself
#                                 after an hour if nothing stops it
#   fixture.sh stop DIR           stops it
#   fixture.sh run DIR -- CMD...  runs CMD with the game's server options pointing at it;
#                                 CMD's own options come after them (and so win), and
#                                 @SERVER@ in them stands for the server's address
set -euo pipefail
case "${1:-}" in
  start)
    server=$2 dir=$3
    shift 3
    mkdir -p "$dir"
    rm -f "$dir/port" "$dir/pid"
    "$server" --port-file "$dir/port" --log "$dir/requests.jsonl" --lifetime 3600 "$@" \
      </dev/null >"$dir/server.out" 2>&1 &
    echo $! >"$dir/pid"
    for _ in $(seq 1 200); do
      [ -s "$dir/port" ] && exit 0
      kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
      sleep 0.05
    done
    echo "the promotion server did not start:" >&2
    cat "$dir/server.out" >&2
    exit 1 ;;
  stop)
    dir=$2
    if [ -s "$dir/pid" ]; then kill "$(cat "$dir/pid")" 2>/dev/null || true; fi
    rm -f "$dir/pid" ;;
  run)
    dir=$2
    shift 3
    base="http://127.0.0.1:$(cat "$dir/port")/"
    program=$1
    shift
    exec "$program" --promo-api-url "$base" --promo-image-url "$base" \
      --privacy-policy-url "${base}privacy.mobile.html" --privacy-euzone-url "${base}cookie.privacy.php" \
      --privacy-learn-more-url "${base}learn-more" "${@//@SERVER@/$base}" ;;
  *)
    echo "usage: fixture.sh start SERVER DIR | stop DIR | run DIR -- CMD..." >&2
    exit 2 ;;
esac
