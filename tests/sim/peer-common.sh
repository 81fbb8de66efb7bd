# Starts calyxa-phonesim on a pseudo-terminal in a fresh folder; sourced by the peer tests.
#   start_phone <phonesim> [options...]   sets WORK, LINK and PHONE_PID; HOME points into WORK
set -u
WORK=$(mktemp -d /tmp/calyxa-peer-XXXXXX)
LINK="$WORK/phone"
PHONE_PID=""
export HOME="$WORK/home"
mkdir -p "$HOME"

cleanup() {
  if [ -n "$PHONE_PID" ]; then kill "$PHONE_PID" 2>/dev/null; wait "$PHONE_PID" 2>/dev/null; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

start_phone() {
  local sim=$1; shift
  "$sim" --state "$WORK/state" --link "$LINK" "$@" >"$WORK/phonesim.out" 2>"$WORK/phonesim.err" &
  PHONE_PID=$!
  for _ in $(seq 1 100); do
    if grep -q '^PTY ' "$WORK/phonesim.out" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "phonesim did not start"; cat "$WORK/phonesim.err"; exit 1
}

fail() { echo "FAIL: $*"; exit 1; }
