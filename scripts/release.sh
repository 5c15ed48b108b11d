#!/usr/bin/env bash
# A translator's release in one command: packs the translation, checks it, builds the shipped
# program with it, installs that program for real under Wine and prints its SHA-256.
#   release.sh TRANSLATION [OUT]
# TRANSLATION: a folder holding either the five trees Translations/ Extras/ Localization/
#   Maps/ Bundles/ (each with what goes below that game sub-folder; a manifest
#   <Archive>.entries beside a tree fixes its entries' order and times, tools/zippack.py), or
#   the five archives Translations.zip ... Bundles.zip as they are; either way, optionally the
#   help document 获取游戏目录.docx (without it the committed one goes in).
# OUT: where the program goes (default ./QXInstaller.exe; a folder, or a name ending in "/":
#   QXInstaller.exe in it).
# Steps, each one line of progress or more:
#   packages  installs what is missing (scripts/install-packages.sh)
#   pack      the trees packed (or the archives taken) into build-release/payload/
#   check     tools/payload_check.py, the build's own check of what the installer can unpack
#   build     the shipped 32-bit program with that payload, in build-release/ (never build/)
#   install   the real program and window, driven the quick way under Wine into a fresh game
#             folder D:\Games\Unturned holding an Unturned.exe; the installed tree is compared
#             name for name and byte for byte with the archives as Python's zipfile reads
#             them, and the help document must be written beside the program and removed
#             again (installer/tests, QuickWay). Where this machine runs no 32-bit Windows
#             code (or with QX_FORCE_64=1), the 64-bit twin of the program, built from the same
#             payload in build-release-x64/, is installed instead, and the report says so.
#   publish   the program, unchanged, to OUT
# then a report: each archive's entries and bytes, the install check, the program's path and
# size, the wall time, and as the last line its SHA-256 as scripts/build.sh prints it.
# A failure stops at its step with one line on stderr, "release failed at STEP: CAUSE", exit
# code 1, and nothing new at OUT (an older program there stays as it was).
# QX_RELEASE_BUILD names another folder for build-release/. QX_RELEASE_SKIP_INSTALL=1 (for the
# release's own test, which installs once) skips the install step; the report says so.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
begun=$SECONDS

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: scripts/release.sh TRANSLATION [OUT]" >&2
  exit 2
fi
fail() {
  local step=$1
  shift
  echo "release failed at $step: $*" >&2
  exit 1
}
say() { echo "$1: $2"; }
first_error() {  # the first error a log names (the payload check's, CMake's, a compiler's), else its last line
  if grep -q '^payload check: ' "$1"; then
    grep -m1 '^payload check: ' "$1"
  elif grep -q 'CMake Error' "$1"; then
    awk '/CMake Error/ { found = 1; next } found && NF { sub(/^ +/, ""); print; exit }' "$1"
  else
    grep -m1 -E 'error:|Error:' "$1" || grep -m1 -iE 'error|failed' "$1" || tail -n 1 "$1"
  fi
}

translation=$(realpath -m -- "$1")
out=$(realpath -m -- "${2:-$PWD/QXInstaller.exe}")
if [ -d "$out" ] || [[ ${2:-} == */ ]]; then out="$out/QXInstaller.exe"; fi
build=$(realpath -m -- "${QX_RELEASE_BUILD:-$here/build-release}")
payload="$build/payload"
logs="$build/logs"
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3

mkdir -p "$logs" || fail start "cannot make $logs"
# One release at a time in a build folder. The Wine processes that may outlive a step (the
# wineserver, the display) are started without the lock's descriptor (9>&-).
exec 9> "$build/release.lock"
flock -n 9 || fail start "another release is running in $build"
staged="$build/release/QXInstaller.exe"
rm -rf "$build/release"
published=""
session=""
cleanup() {
  [ -n "$published" ] && rm -f "$published"
  [ -n "$session" ] && bash "$here/scripts/wine-session.sh" stop "$session" > /dev/null 2>&1
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- packages ------------------------------------------------------------------------------
# Their messages go to stdout: stderr holds the one line of a failure.
bash "$here/scripts/install-packages.sh" 2>&1 || fail packages "scripts/install-packages.sh failed (see above)"
# Which program the install runs: the shipped one, or where this machine runs no 32-bit
# Windows code the 64-bit twin (scripts/machine.sh, whose own failure becomes our line).
path=$(source "$here/scripts/machine.sh"; choose_path "$here" >&2
       printf '%s\n%s' "$QX_TARGET_BITS" "${QX_BITS_REASON:-the 64-bit path was chosen by the caller}") \
  2> "$logs/machine.err" || fail packages "$(tail -n 1 "$logs/machine.err")"
QX_TARGET_BITS=${path%%$'\n'*}
QX_BITS_REASON=${path#*$'\n'}
if [ "$QX_TARGET_BITS" = 64 ]; then
  say release "64-bit path: $QX_BITS_REASON; the install runs the 64-bit twin built from the same payload (OUT gets the shipped 32-bit program)"
fi

# --- pack ----------------------------------------------------------------------------------
say release "$translation -> $out"
"$python" "$here/scripts/release_payload.py" pack "$translation" "$payload" \
  "$here/payload/data/获取游戏目录.docx" 2> "$logs/pack.err" ||
  fail pack "$(tail -n 1 "$logs/pack.err")"

# --- check ---------------------------------------------------------------------------------
if ! "$python" "$here/tools/payload_check.py" "$payload" 2> "$logs/check.err"; then
  # The line names the translator's own file where the payload holds a copy of it.
  cause=$(tail -n 1 "$logs/check.err")
  while IFS=$'\t' read -r name source; do
    cause=${cause//"$payload/$name"/"$source"}
  done < "$payload.sources"
  fail check "$cause"
fi
say check "the installer's extraction rules pass every entry; the help document is a Word package"

# --- build ---------------------------------------------------------------------------------
# The Debian sources another tree of this checkout fetched already are copied, not fetched.
seed_sources() {
  local tree=$1 other p
  [ -f "$tree/_sources/minizip.unpacked" ] && [ -f "$tree/_sources/libjpeg-turbo.unpacked" ] && return 0
  for other in "$here/build" "$here/build-x64" "$build" "$build-x64"; do
    if [ "$other" != "$tree" ] && [ -f "$other/_sources/minizip.unpacked" ] &&
       [ -f "$other/_sources/libjpeg-turbo.unpacked" ]; then
      mkdir -p "$tree/_sources"
      for p in minizip libjpeg-turbo; do
        cp -a "$other/_sources/$p" "$other/_sources/$p.unpacked" "$tree/_sources/"
      done
      return 0
    fi
  done
}
# build_tree TREE TOOLCHAIN WHAT TARGET...: configures TREE for the payload and builds the
# targets, printing make's progress in steps of ten per cent.
build_tree() {
  local tree=$1 toolchain=$2 what=$3
  shift 3
  seed_sources "$tree"
  say build "$what in $tree"
  cmake -S "$here" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DPAYLOAD_DIR="$payload" > "$logs/configure-$(basename "$tree").log" 2>&1 ||
    fail build "configuring $tree failed: $(first_error "$logs/configure-$(basename "$tree").log")"
  local log="$logs/build-$(basename "$tree").log" shown=-10 percent line status
  cmake --build "$tree" --parallel "$(nproc)" --target "$@" 2>&1 | tee "$log" |
    while IFS= read -r line; do
      if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
        percent=${BASH_REMATCH[1]}
        if [ "$percent" -ge $((shown + 10)) ]; then
          shown=$percent
          say build "$percent %"
        fi
      fi
    done
  status=${PIPESTATUS[0]}
  [ "$status" = 0 ] || fail build "building $tree failed: $(first_error "$log") (log: $log)"
}
# Where the shipped program itself is installed, its tree also builds the install's driver.
install_targets=(qx-installer installer_e2e_tests fake_game)
if [ "${QX_RELEASE_SKIP_INSTALL:-0}" = 1 ] || [ "$QX_TARGET_BITS" = 64 ]; then install_targets=(qx-installer); fi
build_tree "$build" "$here/cmake/toolchain-i686-w64-mingw32.cmake" "the shipped 32-bit program" \
  "${install_targets[@]}"
mkdir -p "$build/release" && cp "$build/installer/QXInstaller.exe" "$staged" ||
  fail build "the program was not built ($build/installer/QXInstaller.exe)"

# --- install -------------------------------------------------------------------------------
if [ "${QX_RELEASE_SKIP_INSTALL:-0}" = 1 ]; then
  install_result="NOT RUN (QX_RELEASE_SKIP_INSTALL=1): do not publish this program"
else
  tree=$build
  installed=$staged
  if [ "$QX_TARGET_BITS" = 64 ]; then
    tree="$build-x64"
    build_tree "$tree" "$here/cmake/toolchain-x86_64-w64-mingw32.cmake" "the 64-bit twin (x86_64) for the install," \
      installer_e2e_tests fake_game
    installed="$tree/installer/QXInstaller.exe"
  fi
  total=$("$python" "$here/scripts/release_payload.py" entries "$payload")
  say install "starting Wine (a virtual display, the prefix of $tree)"
  session=$tree
  bash "$here/scripts/wine-session.sh" start "$tree" > "$logs/session.log" 2>&1 9>&- ||
    fail install "the Wine session did not start: $(first_error "$logs/session.log") (log: $logs/session.log)"
  drives=$(build=$tree; source "$here/scripts/wine-env.sh" "$tree" > /dev/null 2>&1; echo "$WINE_TEST_DRIVES_ROOT")
  game="$drives/release_install/d/Games/Unturned"
  say install "the program installs into D:\\Games\\Unturned the quick way ($total entries)"
  (
    export WINE_TEST_NAME=release_install WINE_TEST_DRIVES="d|r" \
      WINE_TEST_FILES="$installed|$tree/installer/fake_game.exe" \
      WINE_TEST_PREPARE="$python|$here/installer/tests/prepare_drives.py|--reference|$payload" \
      WINE_TEST_LOCALE=zh_CN.UTF-8 QX_EXPECTED_CODE_PAGE=936
    exec timeout 1200 bash "$here/scripts/wine-run.sh" "$tree" "$tree/installer/installer_e2e_tests.exe" \
      --gtest_filter=QuickWayAnswered/QuickWay.InstallsEveryEntryAndOffersTheGame/Yes
  ) > "$logs/install.log" 2>&1 < /dev/null 9>&- &
  runner=$!
  shown=0
  while kill -0 "$runner" 2> /dev/null; do
    sleep 2
    # Entries lie below the five target folders; the archives and the game beside them.
    done_entries=$(find "$game" -mindepth 2 2> /dev/null | wc -l)
    if [ "$done_entries" -gt "$shown" ]; then
      shown=$done_entries
      say install "$done_entries of $total entries unpacked"
    fi
  done
  wait "$runner"
  status=$?
  bash "$here/scripts/wine-session.sh" stop "$tree" > /dev/null 2>&1
  session=""
  if [ "$status" = 124 ]; then
    fail install "the installation did not end within 20 minutes (log: $logs/install.log)"
  elif [ "$status" != 0 ]; then
    cause=$("$python" "$here/scripts/release_payload.py" install-fault "$logs/install.log")
    fail install "$cause (log: $logs/install.log; the game folder stays in $game)"
  elif ! grep -q '^\[  PASSED  \] 1 test\.' "$logs/install.log"; then
    fail install "the install check ran no test (log: $logs/install.log)"
  fi
  install_result="passed: D:\\Games\\Unturned holds exactly what the five archives hold ($total entries,"
  install_result+=" name for name and byte for byte), no archive is left there, the help document was"
  install_result+=" written beside the program and removed again, and the game offered at the end was started"
  if [ "$QX_TARGET_BITS" = 64 ]; then
    install_result="$install_result (by the 64-bit twin built from the same payload: $QX_BITS_REASON)"
  fi
fi

# --- publish -------------------------------------------------------------------------------
mkdir -p "$(dirname "$out")" || fail publish "cannot make the folder of $out"
published=$(mktemp "$(dirname "$out")/.QXInstaller.XXXXXX") || fail publish "cannot write in $(dirname "$out")"
cp "$staged" "$published" && chmod 755 "$published" && mv -f "$published" "$out" ||
  fail publish "cannot write $out"
published=""

# --- report --------------------------------------------------------------------------------
echo
echo "Release of $translation"
"$python" "$here/scripts/release_payload.py" figures "$payload" | sed 's/^/  /'
echo "  install check: $install_result"
echo "  program: $out, $(stat -c %s "$out") bytes"
elapsed=$((SECONDS - begun))
echo "  wall time: $((elapsed / 60)) min $((elapsed % 60)) s"
(cd "$(dirname "$out")" && sha256sum "$(basename "$out")")
