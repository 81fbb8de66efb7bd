#!/usr/bin/env bash
# obexftp over the serial transport (AT*EOBEX on the pseudo-terminal): list, get, put, delete.
# obexftp exits 255 even when it succeeds, so it is judged by its output.
. "$(dirname "$0")/peer-common.sh"
# obexftp reads 500 bytes at a time and cannot join a packet from two reads.
start_phone "$1" --obex-max-reply 500
cd "$WORK"

run() { timeout 60 obexftp -t "$LINK" "$@" 2>&1; }
check() { echo "$1"; if echo "$1" | grep -q 'failed'; then fail "$2"; fi; }

out=$(run -l /); check "$out" "list /"
echo "$out" | grep -q '<folder name="Pictures"' || fail "list: Pictures missing"

out=$(run -c Pictures -g sunset.jpg); check "$out" "get"
cmp -s sunset.jpg state/fs/Pictures/sunset.jpg || fail "get: file differs"

head -c 3000 /dev/urandom >upload.bin
out=$(run -c Sounds -p upload.bin); check "$out" "put"
cmp -s upload.bin state/fs/Sounds/upload.bin || fail "put: file differs"

out=$(run -c Sounds -k upload.bin); check "$out" "delete"
[ ! -e state/fs/Sounds/upload.bin ] || fail "delete: file still there"
echo "obexftp: all passed"
