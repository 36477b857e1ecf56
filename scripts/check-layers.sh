#!/usr/bin/env bash
# Checks the #include lines of the project's sources against its layers:
#   engine (kernel <- platform <- ui) <- sdk, level <- core <- activities <- board <- ui
#   <- monetization <- redpacket <- screens <- maptool <- gallery <- app
#   (bench, like the tests, sits on top: it times the app's own play)
# A file may include its own layer and the layers below it. A source folder that is not in
# the table, or an include of a project folder that is not in it, fails the check too, so a
# new folder gets its layer before it gets code. Tests are not checked: they include what
# they test.
#
#   check-layers.sh [ROOT]     checks the tree at ROOT (default: the repository)
#   check-layers.sh --self-test  plants upward includes (the board into ui and into the HUD,
#                                the ads into a screen) and an unknown folder in a copy of the
#                                table's folders and expects the check to fail on each
set -u

# Folder (longest match wins) and its layer.
folders=(
  "engine/platform:engine_platform" "engine/ui:engine_ui" "engine:engine_kernel"
  "sdk:sdk" "board/level:level" "core:core"
  "activities:activities" "board:board"
  "ui:ui"
  "monetization:monetization" "redpacket:redpacket"
  "screens:screens"
  "maptool:maptool"
  "gallery:gallery"
  "app:app" "tools/reward-server:tools" "tools/sound-render:tools" "tools/level-report:level_tools" "tools/level-generator:level_tools" "bench:bench"
)
# Layer and the layers it may include, into ALLOWED. The helpers set variables rather than
# print, so that the check forks no subshell per include line.
allowed() {
  local below="engine_kernel engine_platform engine_ui sdk level core"
  case "$1" in
    engine_kernel)   ALLOWED="engine_kernel" ;;
    engine_platform) ALLOWED="engine_kernel engine_platform" ;;
    engine_ui)       ALLOWED="engine_kernel engine_platform engine_ui" ;;
    sdk)             ALLOWED="engine_kernel engine_platform engine_ui sdk" ;;
    level)           ALLOWED="engine_kernel engine_platform engine_ui level" ;;
    core)            ALLOWED="$below" ;;
    activities)      ALLOWED="$below activities" ;;
    board)           ALLOWED="$below activities board" ;;
    ui)              ALLOWED="$below activities board ui" ;;
    monetization)    ALLOWED="$below activities board ui monetization" ;;
    redpacket)       ALLOWED="$below activities board ui monetization redpacket" ;;
    screens)         ALLOWED="$below activities board ui monetization redpacket screens" ;;
    maptool)         ALLOWED="$below activities board ui monetization redpacket screens maptool" ;;
    gallery)         ALLOWED="$below activities board ui monetization redpacket screens maptool gallery" ;;
    app)             ALLOWED="$below activities board ui monetization redpacket screens maptool gallery app" ;;
    tools)           ALLOWED="engine_kernel engine_platform tools" ;;
    level_tools)     ALLOWED="engine_kernel engine_platform engine_ui level level_tools" ;;
    bench)           ALLOWED="$below activities board ui monetization redpacket screens maptool gallery app bench" ;;
    *)               ALLOWED="" ;;
  esac
}

# The layer of a path relative to the root into LAYER_OF, "" when no folder of the table
# holds it.
layer_of() {
  local path=$1 bestlen=0 entry dir
  LAYER_OF=""
  for entry in "${folders[@]}"; do
    dir=${entry%%:*}
    case "$path" in
      "$dir"/*) if [ ${#dir} -gt $bestlen ]; then LAYER_OF=${entry#*:}; bestlen=${#dir}; fi ;;
    esac
  done
}

check() {
  local root=$1 failed=0 file layer inc target tlayer
  cd "$root" || { echo "check-layers: no folder $root"; return 2; }
  while IFS= read -r file; do
    file=${file#./}
    layer_of "$file"
    layer=$LAYER_OF
    if [ -z "$layer" ]; then
      echo "check-layers: $file: its folder has no layer in the table"
      failed=1
      continue
    fi
    local may
    allowed "$layer"
    may=" $ALLOWED "
    while IFS= read -r inc; do
      # A path next to the including file belongs to its folder.
      local here=.
      [ "${file#*/}" != "$file" ] && here=${file%/*}
      if [ -e "$here/$inc" ] && [ "${inc#*/}" = "$inc" ]; then continue; fi
      target=$inc
      # Only paths into the project's folders are checked; system and library headers pass.
      [ -e "$target" ] || [ -d "${target%%/*}" ] || continue
      layer_of "$target"
      tlayer=$LAYER_OF
      if [ -z "$tlayer" ]; then
        echo "check-layers: $file includes \"$inc\", a folder with no layer in the table"
        failed=1
      elif [ "${may#* $tlayer }" = "$may" ]; then
        echo "check-layers: $file ($layer) includes \"$inc\" ($tlayer), a layer above it"
        failed=1
      fi
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/p' "$file")
  # Build folders (./build, and any other folder that holds a CMakeCache.txt) hold generated
  # and copied sources of no layer.
  done < <(find . \( -path ./build -o -path ./.git -o -path ./tests -o -path ./data \) -prune -o \
                -type d -exec test -e '{}/CMakeCache.txt' \; -prune -o \
                \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print | sort)
  return $failed
}

self_test() {
  local tmp status=0
  tmp=$(mktemp -d) || return 2
  trap 'rm -rf "$tmp"' RETURN
  mkdir -p "$tmp/core" "$tmp/ui" "$tmp/engine"
  printf '#include "engine/Log.h"\n' > "$tmp/core/Fine.cpp"
  printf '#pragma once\n' > "$tmp/ui/Popup.h"
  printf '#pragma once\n' > "$tmp/engine/Log.h"
  if ! check "$tmp" > /dev/null; then echo "check-layers self-test: a clean tree fails"; status=1; fi
  printf '#include "ui/Popup.h"\n' > "$tmp/core/Upward.cpp"
  if check "$tmp" > /dev/null; then echo "check-layers self-test: an upward include passes"; status=1; fi
  rm "$tmp/core/Upward.cpp"
  # Inside the game: the board below the HUD, the ads below the screens that show them.
  mkdir -p "$tmp/board" "$tmp/screens/hud" "$tmp/monetization"
  printf '#pragma once\n' > "$tmp/screens/hud/CPanelGameUI.h"
  printf '#include "ui/Popup.h"\n' > "$tmp/monetization/Shop.cpp"
  if ! check "$tmp" > /dev/null; then echo "check-layers self-test: the ads including ui's popups fail"; status=1; fi
  printf '#include "screens/hud/CPanelGameUI.h"\n' > "$tmp/board/Upward.cpp"
  if check "$tmp" > /dev/null; then echo "check-layers self-test: the board including the HUD passes"; status=1; fi
  rm "$tmp/board/Upward.cpp"
  printf '#include "ui/Popup.h"\n' > "$tmp/board/Upward.cpp"
  if check "$tmp" > /dev/null; then echo "check-layers self-test: the board including ui's popups passes"; status=1; fi
  rm "$tmp/board/Upward.cpp"
  printf '#include "screens/hud/CPanelGameUI.h"\n' > "$tmp/monetization/Upward.cpp"
  if check "$tmp" > /dev/null; then echo "check-layers self-test: the ads including a screen passes"; status=1; fi
  rm "$tmp/monetization/Upward.cpp"
  # A second build folder anywhere in the tree is no source folder.
  mkdir -p "$tmp/out/debug/gen"
  : > "$tmp/out/debug/CMakeCache.txt"
  printf '#include "ui/Popup.h"\n' > "$tmp/out/debug/gen/Copied.cpp"
  if ! check "$tmp" > /dev/null; then echo "check-layers self-test: a build folder's files are checked"; status=1; fi
  rm -r "$tmp/out"
  mkdir -p "$tmp/newfolder"
  printf '#include "engine/Log.h"\n' > "$tmp/newfolder/Thing.cpp"
  if check "$tmp" > /dev/null; then echo "check-layers self-test: a folder without a layer passes"; status=1; fi
  [ $status -eq 0 ] && echo "check-layers self-test: upward includes (into ui and the HUD from the board, into a screen from the ads) and unknown folders fail, build folders are skipped"
  return $status
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
  exit $?
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
if check "$root"; then
  echo "check-layers: every include goes to its own layer or one below"
  exit 0
fi
exit 1
