/*
 * Checks the JSON layer in both directions through two small records, Slot and Profile, whose
 * VisitFields templates list their fields once for writing and reading alike. Written text is
 * compared with exact strings or read back into a fresh Profile, so text and values are both
 * covered. The reading tests start from a default Profile and look at what a read changed, what it
 * skipped and what it left alone. A table of bad values runs through one parameterised test, which
 * expects a failed read, a message naming the member and an untouched record.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace {
namespace Json = Velmora::Ossward::Engine::Json;

enum class Kind { Staff, Armor, Ring };
// The position in the array is the enumerator's value, so the order must follow Kind: Armor is 1
// and n[1] is "Armor".
std::span<const std::string_view> EnumNames(Kind) {
  static constexpr std::string_view n[] = {"Staff", "Armor", "Ring"};
  return n;
}

struct Slot {
  std::string id;
  int level = 0;
};
template <class V>
void VisitFields(Slot& r, V& v) {
  v("id", r.id);
  v("level", r.level);
}

struct Profile {
  // Most defaults differ from zero, false or empty, so a default that was kept can be told from a
  // field that was cleared.
  int version = 3;
  std::int64_t ticks = 0;
  float ratio = 0.25f;
  bool tutorial = true;
  std::string name = "Revenant";
  Kind kind = Kind::Staff;
  std::vector<int> stars;
  std::vector<Slot> slots;
};
template <class V>
void VisitFields(Profile& r, V& v) {
  // The order of these calls is the order of members in the text; swapping two would break the
  // exact string expected below.
  v("version", r.version);
  v("ticks", r.ticks);
  v("ratio", r.ratio);
  v("tutorial", r.tutorial);
  v("name", r.name);
  v("kind", r.kind);
  v("stars", r.stars);
  v("slots", r.slots);
}

TEST(Json, WritesDeclarationOrderCompactly) {
  Profile p;
  p.ticks = 5;
  // 0.1f is not exactly a tenth, yet "0.1" is expected: the shortest text that reads back as the
  // same float.
  p.ratio = 0.1f;
  p.name = "a\"b\\c\n";
  p.kind = Kind::Armor;
  p.stars = {3, 0};
  p.slots = {{"staff_1", 2}};
  EXPECT_EQ(Json::WriteCompact(p),
            R"({"version":3,"ticks":5,"ratio":0.1,"tutorial":true,"name":"a\"b\\c\n","kind":1,"stars":[3,0],)"
            R"("slots":[{"id":"staff_1","level":2}]})");
  EXPECT_NE(Json::WriteCompact(p, {Json::EnumStyle::Name}).find(R"("kind":"Armor")"), std::string::npos);
}

TEST(Json, Int64RoundTripsToTheLastDigit) {
  // Ticks are odd values far above 2^53, where a double would round them.
  for (const std::int64_t ticks : {std::numeric_limits<std::int64_t>::max(), std::int64_t{638712345678901235},
                                   std::int64_t{9007199254740993}, std::numeric_limits<std::int64_t>::min()}) {
    Profile p;
    p.ticks = ticks;
    const std::string text = Json::WriteCompact(p);
    // The digits are checked in the text too, so errors in writing and reading that cancel out
    // cannot pass.
    EXPECT_NE(text.find(std::to_string(ticks)), std::string::npos) << text;
    Profile back;
    ASSERT_TRUE(Json::Read(text, back)) << text;
    EXPECT_EQ(back.ticks, ticks);
  }
}

TEST(Json, FloatsRoundTripExactlyThroughTheirShortestForm) {
  // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216. 3.4e38
  // lies just under the largest float.
  for (const float f : {0.1f, 1.0f / 3, 1e-7f, 3.4e38f, -2.5f, 16777217.0f}) {
    Profile p;
    p.ratio = f;
    Profile back;
    const std::string text = Json::WriteCompact(p);
    ASSERT_TRUE(Json::Read(text, back)) << text;
    EXPECT_EQ(back.ratio, f) << text;
  }
}

TEST(Json, ReadsMembersInAnyOrderSkipsUnknownAndKeepsDefaultsForMissing) {
  Profile p;
  // The writer gives kind as a number by default, while this text gives its name: the reader takes
  // both.
  const auto r = Json::Read(R"({"slots":[{"level":4,"id":"x","extra":[1,{"a":2}]}],"future":{"deep":true},)"
                            R"("name":"Bone","ticks":7,"kind":"Ring"})",
                            p);
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(p.name, "Bone");
  EXPECT_EQ(p.ticks, 7);
  EXPECT_EQ(p.kind, Kind::Ring);
  ASSERT_EQ(p.slots.size(), 1u);
  EXPECT_EQ(p.slots[0].id, "x");
  EXPECT_EQ(p.slots[0].level, 4);
  EXPECT_EQ(p.version, 3);
  EXPECT_TRUE(p.tutorial);
}

// The member is the full path the message must quote, such as stars[1] or slots[0].level.
struct BadNumberCase {
  const char* text;
  const char* member;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const BadNumberCase& c, std::ostream* os) { *os << c.member << " in " << c.text; }

class JsonBadNumbers : public ::testing::TestWithParam<BadNumberCase> {};

TEST_P(JsonBadNumbers, FailTheReadNamingTheMemberAndLeaveTheRecordAlone) {
  Profile p;
  // Several cases put a valid name before the bad version, so a reader that stored fields as it
  // went would overwrite this.
  p.name = "unchanged";
  const auto r = Json::Read(GetParam().text, p);
  EXPECT_FALSE(r);
  EXPECT_NE(r.message.find(std::string("\"") + GetParam().member + "\""), std::string::npos) << r.message;
  EXPECT_EQ(p.name, "unchanged");
  EXPECT_EQ(p.version, 3);
}

INSTANTIATE_TEST_SUITE_P(Engine, JsonBadNumbers,
                         ::testing::Values(BadNumberCase{R"({"name":"x","version":3.5})", "version"},
                                           BadNumberCase{R"({"name":"x","version":2.0})", "version"},
                                           BadNumberCase{R"({"name":"x","version":2147483648})", "version"},
                                           BadNumberCase{R"({"name":"x","version":-2147483649})", "version"},
                                           BadNumberCase{R"({"name":"x","version":"3"})", "version"},
                                           BadNumberCase{R"({"ticks":9223372036854775808})", "ticks"},
                                           BadNumberCase{R"({"ticks":1e3})", "ticks"},
                                           BadNumberCase{R"({"ratio":1e39})", "ratio"},
                                           BadNumberCase{R"({"tutorial":1})", "tutorial"},
                                           BadNumberCase{R"({"stars":[1,2.5]})", "stars[1]"},
                                           BadNumberCase{R"({"slots":[{"id":"a","level":"x"}]})", "slots[0].level"},
                                           BadNumberCase{R"({"kind":"Sword"})", "kind"}));

TEST(Json, MalformedTextFailsWithAMessageAndNeverThrows) {
  for (const std::string& text : {std::string("{\"version\":"), std::string("[1,2]"), std::string("\xff\xfe"),
                                  std::string(300, '[') + std::string(300, ']'), std::string("")}) {
    Profile p;
    Json::ReadResult r;
    // r is declared outside because the macro wraps its statement in a block of its own.
    EXPECT_NO_THROW(r = Json::Read(text, p));
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.message.empty());
  }
}

TEST(Json, NullMembersKeepTheDefault) {
  Profile p;
  ASSERT_TRUE(Json::Read(R"({"version":null,"stars":[null,2]})", p));
  EXPECT_EQ(p.version, 3);
  // A null element still takes its place, with int's zero: two elements in, two out.
  EXPECT_EQ(p.stars, (std::vector<int>{0, 2}));
}

}  // namespace
