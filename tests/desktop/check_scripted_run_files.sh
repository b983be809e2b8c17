#!/bin/sh
# After the scripted play: everything it wrote is in the build folder and
# nothing in the player's own folders.
#   $1: the build folder   $2: the home folder the play was given
#   $3: its terminal log   $4: a file made just before it started
set -eu
build="$1" home="$2" terminal="$3" started="$4"
fail() {
  echo "scripted run files: $*" >&2
  exit 1
}
left=$(find "$home" -mindepth 1 | head -n 5)
[ -z "$left" ] || fail "written into the player's home folder: $left"
for made in UserDefault.plist sausage-snack.log gorvin1.png gorvin2.png gorvin3.png; do
  [ "$build/play-writable/$made" -nt "$started" ] || fail "no new $made in $build/play-writable/"
done
album="$build/pictures/GorVin/"
# Without a desktop host (a sanitizer build) no photo is taken.
grep 'photo saved: ' "$terminal" | sed 's/.*photo saved: //' | while IFS= read -r photo; do
  case "$photo" in
    "$album"*) [ -f "$photo" ] || fail "the photo $photo is not there" ;;
    *) fail "a photo outside $album: $photo" ;;
  esac
done
