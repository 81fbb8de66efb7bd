#!/usr/bin/env bash
# gammu against the virtual phone over a pseudo-terminal: identify, getallsms, getdatetime, battery.
. "$(dirname "$0")/peer-common.sh"
start_phone "$1"
printf '[gammu]\ndevice = %s\nconnection = at\n' "$LINK" >"$HOME/.gammurc"

run() { timeout 60 gammu -c "$HOME/.gammurc" "$@" 2>&1; }

out=$(run identify) || fail "identify: $out"
echo "$out"
echo "$out" | grep -q 'Model *: T610 (AAB-1021011-BV)' || fail "identify: model"
echo "$out" | grep -q 'IMEI *: 351189001234562' || fail "identify: IMEI"
echo "$out" | grep -q 'SIM IMSI *: 460001234567890' || fail "identify: IMSI"

out=$(run getallsms) || fail "getallsms: $out"
echo "$out" | head -40
echo "$out" | grep -q 'Are we still meeting at 7 tonight?' || fail "getallsms: 7-bit message"
echo "$out" | grep -q '明天下午三点开会，别迟到。' || fail "getallsms: UCS2 message"
echo "$out" | grep -q 'part 3 of 3' || fail "getallsms: third part"
[ "$(echo "$out" | grep -c '^SMS message')" -eq 13 ] || fail "getallsms: 13 messages expected"

out=$(run getdatetime) || fail "getdatetime: $out"
echo "$out"
echo "$out" | grep -q 'Phone time is' || fail "getdatetime"

out=$(run battery) || fail "battery: $out"
echo "$out"
echo "$out" | grep -q 'Battery level *: 80 percent' || fail "battery"
echo "gammu: all passed"
