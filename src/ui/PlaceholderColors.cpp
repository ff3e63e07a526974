/*
 * Maps a content id to a fixed colour through a small constant table, and falls back to a colour
 * for the side when the id has no row.
 */
#include "ui/PlaceholderColors.h"

namespace Velmora::Ossward::UI {
namespace {

using Engine::Color;

struct ColorRow {
  std::string_view id;
  Color color;
};

// Ids are unique here; with a duplicate, the earlier row would win, since the search stops at the
// first match.
constexpr ColorRow Colors[] = {
    {"hero", {0.55f, 0.35f, 0.85f, 1}},
    {"enemy_base", {0.55f, 0.45f, 0.40f, 1}},
    {"coffin_cart", {0.42f, 0.32f, 0.50f, 1}},
    {"skeleton_soldier", {0.86f, 0.85f, 0.76f, 1}},
    {"skeleton_archer", {0.72f, 0.80f, 0.62f, 1}},
    {"zombie_brute", {0.45f, 0.62f, 0.38f, 1}},
    {"ghoul", {0.58f, 0.72f, 0.45f, 1}},
    {"corpse_golem", {0.40f, 0.48f, 0.35f, 1}},
    {"plague_thrower", {0.62f, 0.80f, 0.22f, 1}},
    {"death_knight", {0.38f, 0.38f, 0.52f, 1}},
    {"banshee", {0.62f, 0.80f, 0.95f, 1}},
    {"bone_dragon", {0.92f, 0.88f, 0.78f, 1}},
    {"militia", {0.88f, 0.58f, 0.36f, 1}},
    {"village_guard", {0.82f, 0.48f, 0.30f, 1}},
    {"blacksmith", {0.68f, 0.34f, 0.30f, 1}},
    {"slinger", {0.92f, 0.72f, 0.45f, 1}},
    {"hunter", {0.78f, 0.64f, 0.30f, 1}},
    {"thief", {0.50f, 0.42f, 0.55f, 1}},
    {"forest_ranger", {0.55f, 0.62f, 0.30f, 1}},
    {"bottle_thrower", {0.85f, 0.45f, 0.55f, 1}},
    {"mace_monk", {0.70f, 0.50f, 0.25f, 1}},
    {"village_chief", {0.95f, 0.80f, 0.35f, 1}},
};

}  // namespace

Color PlaceholderColors::ColorFor(std::string_view definitionId, Battle::Team team) {
  // The match is exact, and the team plays no part in it: "militia" gives {0.88, 0.58, 0.36} for
  // either side. An id without a row gives UndeadDefault for the Undead team and KingdomDefault
  // for any other.
  for (const ColorRow& row : Colors)
    if (row.id == definitionId) return row.color;
  return team == Battle::Team::Undead ? UndeadDefault : KingdomDefault;
}

}  // namespace Velmora::Ossward::UI
