#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh            build in ./build and run all tests
#   CALYXA_FUZZ_SECONDS=N      also build the fuzz targets with clang and run each for N seconds (default 20)
#   CALYXA_TSAN=0              skip the ThreadSanitizer run of the threaded tests
#   CALYXA_PACKAGE_CHECK=0     skip building, installing and removing the Debian package
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh

build=${CALYXA_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2

export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
mkdir -p "$build/screenshots"
status=0
(cd "$build" && ctest --output-on-failure -j2 --timeout 600) || status=$?

# ThreadSanitizer over the tests whose code runs threads: page tasks, progress workers, the traffic
# indicator, the virtual phone's sessions, the link, and the transfers, the sending loop and the
# book upload that run as progress-dialog tasks; the phonebook's synchronisation and import tasks
# (contacts, phonebook), the information page's tasks and the daytime client's thread (phoneinfo),
# the picture and ringtone pages' transfers (media). Built with g++ (whose sanitizer is the same ThreadSanitizer runtime) because the tests
# compare GBK texts, which only g++ compiles into literals. The peers (gammu, obexftp, python) run
# the unsanitised phone, so they are left out.
if [ "${CALYXA_TSAN:-1}" != 0 ]; then
  tbuild="$build-tsan"
  cmake -S . -B "$tbuild" -DCALYXA_TSAN=ON -DCALYXA_DESKTOP=OFF -DCALYXA_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  tsan_labels="host|shell|link|sim|filemanager|messaging|ebook|system|contacts|phonebook|phoneinfo|media"
  cmake --build "$tbuild" -j2 --target test_host test_shell test_link test_sim test_filemanager test_messaging \
    test_ebook test_system test_contacts test_phonebook test_phoneinfo test_media
  (cd "$tbuild" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --output-on-failure -j2 --timeout 600 -L "^($tsan_labels)\$" -E "peer|gammu|phonesim_help|qt_symbols") || status=$?
fi

# The Debian package: lintian, install, the installed programs, removal (needs root or sudo).
if [ "${CALYXA_PACKAGE_CHECK:-1}" != 0 ]; then
  bash scripts/package-check.sh "$build" || { echo "package check FAILED"; status=1; }
fi

# Fuzz targets: clang with libFuzzer, AddressSanitizer and UBSan, each run for a short while
# from its seed corpus (fuzz/corpus/<name>/ when present).
fuzz_seconds=${CALYXA_FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" -gt 0 ] && ls fuzz/*.cpp >/dev/null 2>&1; then
  fbuild="$build-fuzz"
  CC=clang CXX=clang++ cmake -S . -B "$fbuild" -DCALYXA_FUZZ=ON -DCALYXA_DESKTOP=OFF -DCALYXA_TESTS=OFF \
    -DCALYXA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$fbuild" -j2
  for f in "$fbuild"/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f"); name=${name#fuzz_}
    corpus=$(mktemp -d)
    if [ -d "fuzz/corpus/$name" ]; then cp -r "fuzz/corpus/$name/." "$corpus/"; fi
    echo "fuzz: $name for ${fuzz_seconds}s"
    if ! "$f" -max_total_time="$fuzz_seconds" -rss_limit_mb=4096 -print_final_stats=0 "$corpus" >"$fbuild/$name.log" 2>&1; then
      echo "fuzz: $name FAILED"; tail -n 60 "$fbuild/$name.log"; status=1
    fi
    rm -rf "$corpus"
  done
fi
exit $status
