#!/usr/bin/env bash
# Remakes the README's screenshots with the game's own --screenshot, from the
# build's art: the title, stage select, a battle mid-fight, the army screen and
# the shop's lottery, in English at 960x540 under docs/screenshots/.
#
#   tools/screenshots.sh [BUILD_DIR]          # default build-test; builds ossward first
#   FULL=DIR tools/screenshots.sh             # also every shot in English and Korean
#                                             # at 1920x1080 and 2400x1080 into DIR, to check by eye
#
# The battle and the menus are seen through a player some way into the game
# (a profile written here: the whole army, a few staffs, the first region
# cleared); the battle is played by --autoplay and caught just as a staff strikes.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build-test}"
OUT=docs/screenshots
[ -d "$BUILD" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" --target ossward -j "${JOBS:-4}"
GAME="$BUILD/ossward"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# data folder per language, each with the same seasoned profile
profile() {
  python3 - "$1" <<'PY'
import json, sys
units = ["skeleton_soldier", "skeleton_archer", "zombie_brute", "ghoul", "corpse_golem", "plague_thrower",
         "death_knight", "banshee", "bone_dragon"]
staffs = ["soul_bolt", "hellfire", "black_lightning"]
items = [{"uid": i + 1, "kind": 0, "id": s, "enhancement": 3} for i, s in enumerate(staffs)]
items.append({"uid": 4, "kind": 1, "id": "bone_plate", "enhancement": 2})
profile = {"version": 3, "gold": 48200, "gems": 1260, "heroLevel": 14, "highestCleared": 13, "bossesDefeated": 1,
           "units": [{"id": u, "level": 4} for u in units], "skillPoints": 2,
           "stars": [{"id": str(n), "level": 7 if n % 3 else 3} for n in range(1, 14)],
           "items": items, "equippedStaffs": [1, 2, 3], "equippedArmor": [4], "nextItemUid": 5,
           "seenItems": staffs + ["bone_plate"], "starterKitGiven": True}
json.dump(profile, open(sys.argv[1], "w"), indent=1)
PY
}
for lang in en ko; do
  mkdir -p "$tmp/$lang"
  printf '{"settings.language":"%s"}\n' "$lang" > "$tmp/$lang/prefs.json"
  profile "$tmp/$lang/profile.json"
done

# name screen frames [extra options]
SHOTS=(
  "title Title 30"
  "stage_select StageSelect 30"
  "battle Battle 1962 --autoplay --stage 14"
  "army Army 30"
  "shop_lottery Shop 30"
)

shoot() {  # lang size file name screen frames extra...
  local lang="$1" size="$2" file="$3" screen="$5" frames="$6"
  shift 6
  # A copy of the data folder per shot, so no shot sees what another saved.
  local data="$tmp/run"
  rm -rf "$data"
  cp -r "$tmp/$lang" "$data"
  "$GAME" --screenshot "$file" --screen "$screen" --frames "$frames" --size "$size" --data-dir "$data" "$@" >/dev/null
}

mkdir -p "$OUT"
for shot in "${SHOTS[@]}"; do
  read -r -a s <<<"$shot"
  shoot en 960x540 "$OUT/${s[0]}.png" "${s[@]}"
  echo "$OUT/${s[0]}.png"
done
if [ -n "${FULL:-}" ]; then
  mkdir -p "$FULL"
  for lang in en ko; do
    for size in 1920x1080 2400x1080; do
      for shot in "${SHOTS[@]}"; do
        read -r -a s <<<"$shot"
        shoot "$lang" "$size" "$FULL/${s[0]}_${lang}_${size}.png" "${s[@]}"
      done
    done
  done
  echo "full-size shots in $FULL"
fi
