/*
 * Checks PlayerProfile as a plain record, in memory and as JSON text, without touching the disk.
 * FullProfile builds a filled record that ToJson writes and FromJson must read back equal, while
 * KeysOf compares the written member order with FieldOrder. The parameterized suite feeds FromJson
 * bad documents and expects false, a message that names the trouble and an untouched target. The
 * last tests cover the keyed lists and the accessors built on them. The tests share only
 * constants, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "progress/PlayerProfile.h"

namespace Velmora::Ossward::Progress {
namespace {

constexpr Data::ItemKind Staff = Data::ItemKind::Staff;
constexpr Data::ItemKind Armor = Data::ItemKind::Armor;

// Compared as a sequence, so a new, renamed or moved member in ToJson must be matched here at the
// same position. The order is not alphabetical, so the comparison works only while Json::Value
// iterates members as they stand in the text.
const std::vector<std::string> FieldOrder = {"version",
                                             "gold",
                                             "gems",
                                             "heroLevel",
                                             "heroExp",
                                             "highestCleared",
                                             "bossesDefeated",
                                             "units",
                                             "skills",
                                             "skillPoints",
                                             "skillOffer",
                                             "skillOfferFreeReroll",
                                             "stars",
                                             "items",
                                             "equippedStaffs",
                                             "equippedArmor",
                                             "extraArmorSlot",
                                             "nextItemUid",
                                             "noAds",
                                             "adGemClaimedTicks",
                                             "totals",
                                             "dailyDate",
                                             "daily",
                                             "dailyClaimed",
                                             "dailyChestClaimed",
                                             "attendanceCount",
                                             "attendanceDate",
                                             "achievementTiers",
                                             "achievementExtraTiers",
                                             "seenEnemies",
                                             "seenItems",
                                             "starterKitGiven"};

// Returns the top-level keys only; members of nested objects are not visited. The parse check is
// an EXPECT because gtest's ASSERT macros return void and cannot be used in a function that
// returns a value.
std::vector<std::string> KeysOf(const std::string& json) {
  Engine::Json::Value v;
  EXPECT_TRUE(Engine::Json::Parse(json, v));
  std::vector<std::string> keys;
  for (auto it = v.begin(); it != v.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Every field away from its default, so a field the codec forgets shows up.
PlayerProfile FullProfile() {
  PlayerProfile p;
  p.version = 3;
  p.gold = 123456;
  // Below zero so that the round trip also shows that the codec neither clamps nor refuses
  // negative amounts.
  p.gems = -7;
  p.heroLevel = 17;
  p.heroExp = 2047;
  p.highestCleared = 58;
  p.bossesDefeated = 4;
  p.units = {{"skeleton", 12}, {"ghoul", 3}};
  p.skills = {{"bone_wall", 2}, {"armor_mastery", 1}};
  p.skillPoints = 5;
  p.skillOffer = {"bone_wall", "soul_siphon"};
  p.skillOfferFreeReroll = true;
  p.stars = {{"1", 7}, {"120", 3}};
  // The uids tie the next fields together: the slots below name items 1 and 9, and nextItemUid is
  // one above the highest.
  p.items = {{1, Staff, "soul_bolt", 3}, {9, Armor, "mana_helm", 0}};
  p.equippedStaffs = {1, 0, 0};
  p.equippedArmor = {9, 0};
  p.extraArmorSlot = true;
  p.nextItemUid = 10;
  p.noAds = true;
  // Doubles of this size are 128 apart, so an odd number survives only if the codec keeps it as a
  // 64-bit integer all the way.
  p.adGemClaimedTicks = 639012345678901235LL;  // beyond 2^53, odd
  // Totals and daily share the key "Victories" with different values, 88 and 2, so a codec that
  // swapped the two lists would fail the comparison. The two achievement lists do the same with
  // "slayer".
  p.totals = {{"Victories", 88}, {"GachaDraws", 11}};
  p.dailyDate = "2026-12-27";
  p.daily = {{"Victories", 2}};
  p.dailyClaimed = 5;
  p.dailyChestClaimed = true;
  p.attendanceCount = 6;
  p.attendanceDate = "2026-12-26";
  p.achievementTiers = {{"slayer", 2}};
  p.achievementExtraTiers = {{"slayer", 1}};
  p.seenEnemies = {"footman", "\xEC\x82\xAC\xEC\x88\x98\xEB\xAC\xB8 \"gate\"\\"};  // UTF-8 and escapes
  p.seenItems = {"soul_bolt", "mana_helm"};
  p.starterKitGiven = true;
  return p;
}

TEST(ProfileRecordTest, NewProfileHasTheTableDefaults) {
  const PlayerProfile p;
  EXPECT_EQ(p.version, 3);
  EXPECT_EQ(p.heroLevel, 1);
  EXPECT_EQ(p.nextItemUid, 1);
  EXPECT_EQ(p.gold, 0);
  EXPECT_EQ(p.adGemClaimedTicks, 0);
  EXPECT_TRUE(p.dailyDate.empty());
  EXPECT_TRUE(p.items.empty());
  EXPECT_FALSE(p.starterKitGiven);
}

TEST(ProfileRecordTest, NewProfileWritesEveryFieldInOrderCompactly) {
  const std::string json = PlayerProfile().ToJson();
  EXPECT_EQ(KeysOf(json), FieldOrder);
  // No string in a new profile holds white space, so any found here would come from formatting.
  EXPECT_EQ(json.find_first_of(" \t\r\n"), std::string::npos);
  // Empty lists and strings are written out as [] and "", not left out or written as null.
  EXPECT_NE(json.find("\"units\":[]"), std::string::npos);
  EXPECT_NE(json.find("\"dailyDate\":\"\""), std::string::npos);
  EXPECT_NE(json.find("\"attendanceDate\":\"\""), std::string::npos);
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.back(), '}');

  PlayerProfile back;
  // Starts away from the default, so the final comparison fails if FromJson leaves the old value
  // in place.
  back.gold = 99;
  std::string error;
  ASSERT_TRUE(PlayerProfile::FromJson(json, back, error)) << error;
  EXPECT_EQ(back, PlayerProfile());
}

TEST(ProfileRecordTest, FullProfileRoundTripsExactly) {
  const PlayerProfile p = FullProfile();
  const std::string json = p.ToJson();
  EXPECT_EQ(KeysOf(json), FieldOrder);
  // The search starts at seenItems because an enemy id before it contains a space inside its
  // string.
  EXPECT_EQ(json.find_first_of(" \t\r\n", json.find("\"seenItems\"")), std::string::npos);
  EXPECT_NE(json.find("\"adGemClaimedTicks\":639012345678901235,"), std::string::npos);
  // The kind is stored as its number, so reordering the values of ItemKind would change what
  // existing files mean.
  EXPECT_NE(json.find("{\"uid\":9,\"kind\":1,\"id\":\"mana_helm\",\"enhancement\":0}"), std::string::npos);
  EXPECT_NE(json.find("{\"id\":\"120\",\"level\":3}"), std::string::npos);

  PlayerProfile back;
  std::string error;
  ASSERT_TRUE(PlayerProfile::FromJson(json, back, error)) << error;
  EXPECT_EQ(back, p);
  // These checks repeat part of the comparison above without relying on PlayerProfile's own
  // operator==.
  EXPECT_EQ(back.adGemClaimedTicks, 639012345678901235LL);
  EXPECT_EQ(back.items[1].kind, Armor);
  EXPECT_EQ(back.seenEnemies[1], p.seenEnemies[1]);
}

TEST(ProfileRecordTest, ReadingTakesMembersInAnyOrderAndSkipsUnknownOnes) {
  PlayerProfile p;
  std::string error;
  // Unknown members are skipped both at the top level, even with nested content, and inside an
  // item. Version 2 is reported as read, not raised to 3.
  ASSERT_TRUE(PlayerProfile::FromJson(
      R"({"futureField":{"a":[1,2]},"items":[{"enhancement":2,"id":"x","kind":0,"uid":4,"extra":true}],)"
      R"("gold":5,"version":2})",
      p, error))
      << error;
  EXPECT_EQ(p.gold, 5);
  EXPECT_EQ(p.version, 2);
  ASSERT_EQ(p.items.size(), 1u);
  EXPECT_EQ(p.items[0], (ItemEntry{4, Staff, "x", 2}));
}

TEST(ProfileRecordTest, AbsentMembersTakeNewProfileValuesButAbsentVersionIsZero) {
  PlayerProfile p;
  std::string error;
  // A null member counts as absent, so heroLevel becomes 1 as in a new profile. Inside a list null
  // is an error instead, as the NullItem case shows.
  ASSERT_TRUE(PlayerProfile::FromJson(R"({"gold":3,"heroLevel":null})", p, error)) << error;
  PlayerProfile expected;
  expected.version = 0;
  expected.gold = 3;
  EXPECT_EQ(p, expected);
}

// The name becomes part of the gtest test name, so it must be unique and hold only letters, digits
// or underscores.
struct BadDocument {
  const char* name;
  const char* text;
  const char* messagePart;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const BadDocument& c, std::ostream* os) { *os << c.name; }

class ProfileRecordRejects : public ::testing::TestWithParam<BadDocument> {};

// The target starts full, so a reader that stored fields while still parsing would be caught: the
// Truncated case offers a good gold of 1 before it breaks, and gold must still be 123456.
TEST_P(ProfileRecordRejects, LeavesTheRecordUnchangedAndSaysWhy) {
  PlayerProfile p = FullProfile();
  std::string error;
  EXPECT_FALSE(PlayerProfile::FromJson(GetParam().text, p, error));
  EXPECT_EQ(p, FullProfile());
  EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << error;
}

// The number cases sit one step outside the range: 2147483648 is one above the largest 32-bit int,
// and 9223372036854775808 is 2^63, one above the largest 64-bit one. A float is refused for an
// integer even when whole, as 1.0 is. Errors inside lists must give the position, such as
// stars[0].level. In IllFormedUtf8 the byte C3 opens a two-byte sequence that 28 cannot continue.
INSTANTIATE_TEST_SUITE_P(
    , ProfileRecordRejects,
    ::testing::Values(
        BadDocument{"Empty", "", "parse"}, BadDocument{"TopLevelNull", "null", "not an object"},
        BadDocument{"TopLevelArray", "[]", "not an object"}, BadDocument{"GarbageAfter", R"({"gold":1}x)", "parse"},
        BadDocument{"Truncated", R"({"gold":1,"units":[{"id":"a")", "parse"},
        BadDocument{"IntTooLarge", R"({"gold":2147483648})", "gold"},
        BadDocument{"IntTooSmall", R"({"gems":-2147483649})", "gems"},
        BadDocument{"LongTooLarge", R"({"adGemClaimedTicks":9223372036854775808})", "adGemClaimedTicks"},
        BadDocument{"FloatForInt", R"({"gold":1.5})", "gold"},
        BadDocument{"WholeFloatForInt", R"({"gold":1.0})", "gold"},
        BadDocument{"StringForInt", R"({"gold":"5"})", "gold"}, BadDocument{"BoolForInt", R"({"gold":true})", "gold"},
        BadDocument{"IntForBool", R"({"noAds":1})", "noAds"},
        BadDocument{"NumberForString", R"({"dailyDate":20261227})", "dailyDate"},
        BadDocument{"ObjectForList", R"({"units":{}})", "units"},
        BadDocument{"WrongEntryType", R"({"units":[5]})", "units[0]"},
        BadDocument{"EntryLevelFloat", R"({"stars":[{"id":"1","level":0.5}]})", "stars[0].level"},
        BadDocument{"KindOutOfRange", R"({"items":[{"uid":1,"kind":2,"id":"a","enhancement":0}]})", "kind"},
        BadDocument{"KindNegative", R"({"items":[{"uid":1,"kind":-1,"id":"a","enhancement":0}]})", "kind"},
        BadDocument{"KindAsName", R"({"items":[{"uid":1,"kind":"Armor","id":"a","enhancement":0}]})", "kind"},
        BadDocument{"IllFormedUtf8", "{\"dailyDate\":\"\xC3\x28\"}", "UTF-8"},
        BadDocument{"SlotUidFloat", R"({"equippedArmor":[1,2.5]})", "equippedArmor[1]"},
        BadDocument{"NullItem", R"({"items":[null]})", "items[0]"},
        BadDocument{"NullEntry", R"({"stars":[{"id":"1","level":1},null]})", "stars[1]"},
        BadDocument{"NullSlot", R"({"equippedStaffs":[3,null]})", "equippedStaffs[1]"},
        BadDocument{"NullSeenId", R"({"seenItems":[null]})", "seenItems[0]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The brackets balance, so only the depth can be the reason for refusal. The limit must hold under
// an unknown member too, although its value would be skipped.
TEST(ProfileRecordTest, DeepNestingIsRefusedWithoutRecursing) {
  std::string text = "{\"future\":";
  text.append(100000, '[');
  text.append(100000, ']');
  text += "}";
  PlayerProfile p;
  std::string error;
  EXPECT_FALSE(PlayerProfile::FromJson(text, p, error));
  EXPECT_NE(error.find("nests"), std::string::npos) << error;
}

// Keys compare by exact case, and a missing one reads as 0. With a duplicate key Set changes the
// entry that Get reads, so the first "a" goes from 1 to 9 and the later one keeps 3. An unknown
// key is appended.
TEST(ProfileRecordTest, KeyedListsFindTheFirstExactMatch) {
  std::vector<LevelEntry> list = {{"a", 1}, {"Victories", 2}, {"a", 3}};
  EXPECT_EQ(PlayerProfile::Get(list, "a"), 1);
  EXPECT_EQ(PlayerProfile::Get(list, "victories"), 0);
  EXPECT_EQ(PlayerProfile::Get(list, "missing"), 0);

  PlayerProfile::Set(list, "a", 9);
  EXPECT_EQ(list, (std::vector<LevelEntry>{{"a", 9}, {"Victories", 2}, {"a", 3}}));
  PlayerProfile::Set(list, "b", 4);
  EXPECT_EQ(list.back(), (LevelEntry{"b", 4}));
  EXPECT_EQ(list.size(), 4u);
}

TEST(ProfileRecordTest, AccessorsUseTheirOwnListsAndKeys) {
  PlayerProfile p;
  // Stage keys are compared as text: 5 is looked up as "5", so "05" does not match and SetStarMask
  // appends a second entry.
  p.stars = {{"05", 7}};
  EXPECT_EQ(p.StarMask(5), 0);
  p.SetStarMask(5, 3);
  EXPECT_EQ(p.StarMask(5), 3);
  EXPECT_EQ(p.stars.back(), (LevelEntry{"5", 3}));

  // The same id goes into paired lists with different values, so an accessor that used its
  // neighbour's list would return the wrong number.
  p.SetUnitLevel("skeleton", 4);
  p.SetSkillLevel("skeleton", 2);
  p.SetTotal("Victories", 10);
  p.SetDaily("Victories", 1);
  p.SetAchievementTier("slayer", 2);
  p.SetAchievementExtraTier("slayer", 1);
  EXPECT_EQ(p.StoredUnitLevel("skeleton"), 4);
  EXPECT_EQ(p.SkillLevel("skeleton"), 2);
  EXPECT_EQ(p.Total("Victories"), 10);
  EXPECT_EQ(p.Total("VICTORIES"), 0);
  EXPECT_EQ(p.Daily("Victories"), 1);
  EXPECT_EQ(p.AchievementTier("slayer"), 2);
  EXPECT_EQ(p.AchievementExtraTier("slayer"), 1);
  EXPECT_EQ(p.units, (std::vector<LevelEntry>{{"skeleton", 4}}));
  EXPECT_EQ(p.skills, (std::vector<LevelEntry>{{"skeleton", 2}}));
  EXPECT_EQ(p.achievementExtraTiers, (std::vector<LevelEntry>{{"slayer", 1}}));
}

// Ids differ by case, so "A" is added after "a", at the end of the list.
TEST(ProfileRecordTest, MarkSeenSkipsEmptyAndKnownIds) {
  std::vector<std::string> seen = {"a"};
  PlayerProfile::MarkSeen(seen, "");
  PlayerProfile::MarkSeen(seen, "a");
  PlayerProfile::MarkSeen(seen, "A");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "A"}));
}

}  // namespace
}  // namespace Velmora::Ossward::Progress
