/*
 * Smoke checks for JSON reading and writing, rounding and clamping, and events. The JSON tests use
 * two small records of their own, which a VisitFields function describes to the library field by
 * field. That one description serves both reading and writing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/Event.h"
#include "common/Numeric.h"
#include "common/Random.h"
#include "engine/core/Json.h"

namespace {
using namespace Velmora::Ossward;
namespace Json = Engine::Json;

enum class Kind { Staff, Armor };
// Names are matched to members by position, so this array must keep the order of the enum. It is
// static because the returned span only points at it.
std::span<const std::string_view> EnumNames(Kind) {
  static constexpr std::string_view n[] = {"Staff", "Armor"};
  return n;
}
struct Inner {
  std::string id;
  int level = 0;
};
template <class V>
void VisitFields(Inner& r, V& v) {
  v("id", r.id);
  v("level", r.level);
}
struct Rec {
  int version = 3;
  std::int64_t ticks = 0;
  float ratio = 0.25f;
  Kind kind = Kind::Staff;
  std::vector<Inner> list;
};
template <class V>
void VisitFields(Rec& r, V& v) {
  v("version", r.version);
  v("ticks", r.ticks);
  v("ratio", r.ratio);
  v("kind", r.kind);
  v("list", r.list);
}

TEST(JsonSmoke, RoundTripKeepsOrderAndInt64) {
  Rec r;
  // The largest 64-bit value. Passing through a double would round it up to 9223372036854775808,
  // so this proves that integers stay integers.
  r.ticks = 9223372036854775807LL;
  r.ratio = 0.1f;
  r.kind = Kind::Armor;
  r.list = {{"a", 1}};
  const auto text = Json::WriteCompact(r);
  // An enum is written as its number unless EnumStyle::Name is asked for. The ratio appears as
  // 0.1, not with the digits a float widened to double would show.
  EXPECT_EQ(text, R"({"version":3,"ticks":9223372036854775807,"ratio":0.1,"kind":1,"list":[{"id":"a","level":1}]})");
  Rec back;
  ASSERT_TRUE(Json::Read(text, back));
  EXPECT_EQ(back.ticks, r.ticks);
  EXPECT_EQ(Json::WriteCompact(r, {Json::EnumStyle::Name}).find("\"Armor\"") != std::string::npos, true);
}

TEST(JsonSmoke, StrictIntegers) {
  Rec r;
  auto res = Json::Read(R"({"version":3.5})", r);
  EXPECT_FALSE(res);
  EXPECT_NE(res.message.find("version"), std::string::npos);
  // 4294967296 is 2 to the power 32: cut down to 32 bits it would quietly become 0, so it is
  // refused.
  EXPECT_FALSE(Json::Read(R"({"version":4294967296})", r));
  EXPECT_FALSE(Json::Read(R"({"list":[{"level":"x"}]})", r));
  // Unknown members are ignored, and null leaves a field as it was, here 3.
  EXPECT_TRUE(Json::Read(R"({"zzz":1,"version":null})", r));
  EXPECT_EQ(r.version, 3);
}

TEST(Numeric, RoundsTiesToEvenAndClampsLowFirst) {
  EXPECT_EQ(RoundToEven(2.5f), 2);
  EXPECT_EQ(RoundToEven(3.5f), 4);
  EXPECT_EQ(RoundToEven(std::nanf("")), 0);
  EXPECT_EQ(RoundToEven(1e30f), 2147483647);
  EXPECT_EQ(Clamp(5.0f, 40.0f, 10.0f), 40.0f);
}

TEST(EventSmoke, RemovedDuringRaiseIsSkipped) {
  Event<int> e;
  int calls = 0;
  // Declared ahead of both handlers because the first one captures it by reference; it is assigned
  // before the event is raised.
  Connection second;
  e.Connect([&](int) { second.Disconnect(); ++calls; });
  second = e.Connect([&](int) { calls += 100; });
  e.Raise(1);
  EXPECT_EQ(calls, 1);
}
}  // namespace
