/*
 * Drives the localization settings and localized strings without the game's selectors or particle
 * formatter. A test usually starts the service with a selector that answers one fixed code;
 * strings then look up the selected locale's table, and push a new text to their subscriber when a
 * variable, the reference or the locale changes. The delivered texts are kept in order, so that a
 * test can count deliveries as well as read the last. The settings and the log are process-wide,
 * so the fixture restores them after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedString.h"

namespace Velmora::Ossward::Engine {
namespace {

const std::filesystem::path kData = OSSWARD_TEST_DATA_DIR;

class FixedSelector final : public IStartupLocaleSelector {
 public:
  // The vector is borrowed, not owned, and has to outlive the selector, which writes to it when
  // asked.
  FixedSelector(std::string code, std::vector<std::string>* asked) : m_Code(std::move(code)), m_Asked(asked) {}
  // Notes the question before looking for an answer, so that refusals are recorded too. The result
  // points into the caller's list, or is null.
  const Locale* GetStartupLocale(const std::vector<Locale>& available) override {
    m_Asked->push_back(m_Code);
    for (const auto& l : available)
      if (l.code == m_Code) return &l;
    return nullptr;
  }

 private:
  std::string m_Code;
  std::vector<std::string>* m_Asked;
};

class LocalizationServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LocalizationSettings::Reset();
    // The sink captures the fixture, so TearDown has to remove it before the fixture is destroyed.
    m_Sink = Log::AddSink([this](Log::Level, std::string_view line) { logged.emplace_back(line); });
    Log::SetEchoToStderr(false);
  }
  void TearDown() override {
    Log::RemoveSink(m_Sink);
    Log::SetEchoToStderr(true);
    LocalizationSettings::Reset();
  }
  void Start(const char* code = "en") {
    LocalizationSettings::AddStartupSelector(std::make_unique<FixedSelector>(code, &asked));
    // ASSERT in a helper leaves only the helper; the calling test goes on after a failure here.
    ASSERT_TRUE(LocalizationSettings::Initialize(kData / "tables"));
  }
  static void Select(const char* code) {
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale(code));
  }

  std::vector<std::string> logged;
  std::vector<std::string> asked;

 private:
  int m_Sink = 0;
};

// Collects every delivery of one string.
struct Received {
  std::vector<std::string> texts;
  // Declared after texts and so destroyed before it: the subscription ends while the vector it
  // writes to still exists.
  ScopedConnection connection;
  void Watch(LocalizedString& s) {
    // The callback holds this object's address, so a Received must not be copied or moved while it
    // watches.
    connection = s.SubscribeChanged([this](const std::string& t) { texts.push_back(t); });
  }
  // Needs at least one delivery, since back() on an empty vector is undefined. Subscribing
  // supplies the first one.
  const std::string& Last() const { return texts.back(); }
};

TEST_F(LocalizationServiceTest, InitializationIsDoneOnlyAfterInitialize) {
  EXPECT_FALSE(LocalizationSettings::InitializationOperation().IsDone());
  EXPECT_FALSE(LocalizationSettings::SelectedLocaleAsync().IsDone());
  Start("ko");
  EXPECT_TRUE(LocalizationSettings::InitializationOperation().IsDone());
  auto selected = LocalizationSettings::SelectedLocaleAsync();
  ASSERT_TRUE(selected.IsDone());
  ASSERT_NE(selected.Result(), nullptr);
  EXPECT_EQ(selected.Result()->code, "ko");
  ASSERT_EQ(LocalizationSettings::AvailableLocales().size(), 2u);
  EXPECT_EQ(LocalizationSettings::AvailableLocales()[1].name, "English");
  EXPECT_EQ(LocalizationSettings::GetLocale("fr"), nullptr);
}

TEST_F(LocalizationServiceTest, StartupSelectorsAreAskedInOrderAndTheFirstAnswerWins) {
  struct Case {
    std::vector<std::string> selectors;
    std::vector<std::string> expectAsked;
    const char* expectLocale;
  } cases[] = {
      {{"en", "ko"}, {"en"}, "en"},
      {{"fr", "en"}, {"fr", "en"}, "en"},
      {{"fr", "de"}, {"fr", "de"}, "ko"},  // nobody answers: the first available
      {{}, {}, "ko"},
  };
  for (const auto& c : cases) {
    // Drops the selectors of the previous case, which would otherwise be asked first. The list of
    // questions belongs to the fixture and is cleared separately.
    LocalizationSettings::Reset();
    asked.clear();
    for (const auto& code : c.selectors)
      LocalizationSettings::AddStartupSelector(std::make_unique<FixedSelector>(code, &asked));
    LocalizationSettings::Initialize(kData / "tables");
    // With "fr" then "en", the first finds nothing and the second answers, so both are noted; with
    // "en" then "ko", the second is not asked at all.
    EXPECT_EQ(asked, c.expectAsked);
    ASSERT_NE(LocalizationSettings::SelectedLocale(), nullptr);
    EXPECT_EQ(LocalizationSettings::SelectedLocale()->code, c.expectLocale);
  }
}

TEST_F(LocalizationServiceTest, SubscribingDeliversAtOnceAndVariablesReformat) {
  Start();
  LocalizedString s("UI", "gold");
  // Set before anyone subscribes, so the first delivery already carries the formatted 1,500.
  s.SetVariable("gold", IntVariable(1500));
  Received r;
  r.Watch(s);
  ASSERT_EQ(r.texts.size(), 1u);
  EXPECT_EQ(r.Last(), "1,500 gold");
  s.FindInt("gold")->SetValue(2500);
  EXPECT_EQ(r.Last(), "2,500 gold");
  s.FindInt("gold")->SetValue(2500);  // same value: no delivery
  EXPECT_EQ(r.texts.size(), 2u);
  s.SetReference("UI", "greet");
  EXPECT_EQ(r.Last(), "Hello, {name}!");  // a variable it lacks stays as written
  s.SetVariable("name", std::make_unique<LocalizedString>("Game", "unit.apple.name"));
  EXPECT_EQ(r.Last(), "Hello, Apple!");
  s.FindNested("name")->SetReference("Game", "unit.sword.name");
  EXPECT_EQ(r.Last(), "Hello, Sword!");
  // The five are 1,500, 2,500, the greeting with its open placeholder, Apple and Sword.
  EXPECT_EQ(r.texts.size(), 5u);
}

TEST_F(LocalizationServiceTest, ReplacingAFloatByAnIntReformats) {
  Start();
  LocalizedString s("UI", "value");
  s.SetVariable("value", FloatVariable(2.25f));
  Received r;
  r.Watch(s);
  // 2.25 is shown with one decimal, rounded up to 2.3.
  EXPECT_EQ(r.Last(), "Value 2.3");
  s.SetVariable("value", IntVariable(7));
  EXPECT_EQ(r.Last(), "Value 7");
  EXPECT_EQ(s.FindFloat("value"), nullptr);
  ASSERT_NE(s.FindInt("value"), nullptr);
  // The variable that took the float's place must report its changes to the string as well, not
  // just be read once.
  s.FindInt("value")->SetValue(8);
  EXPECT_EQ(r.Last(), "Value 8");
}

TEST_F(LocalizationServiceTest, LocaleSwitchRedeliversEverySubscribedStringWithNestedParts) {
  Start();
  LocalizedString region("UI", "stage_select.region");
  region.SetVariable("region", IntVariable(2));
  region.SetVariable("name", std::make_unique<LocalizedString>("UI", "chapter.1.name"));
  LocalizedString summon("UI", "summon");
  summon.SetVariable("unit", std::make_unique<LocalizedString>("Game", "unit.apple.name"));
  Received a, b;
  a.Watch(region);
  b.Watch(summon);
  EXPECT_EQ(a.Last(), "Region 2: The Barrow");
  EXPECT_EQ(b.Last(), "Summon Apple");

  std::vector<std::string> changedTo;
  // Records the change of locale itself, apart from the texts that follow from it.
  ScopedConnection c = LocalizationSettings::SelectedLocaleChanged.Connect(
      [&](const Locale* l) { changedTo.push_back(l ? l->code : "null"); });
  Select("ko");
  EXPECT_EQ(changedTo, std::vector<std::string>{"ko"});
  EXPECT_EQ(a.Last(), "지역 2: 무덤");
  EXPECT_EQ(b.Last(), "사과 소환하세요");  // "josa" is not registered in the bare service
  Select("ko");                            // no change, no delivery
  // One text from subscribing and one from the switch; selecting the same locale again adds none.
  EXPECT_EQ(a.texts.size(), 2u);
  EXPECT_EQ(changedTo.size(), 1u);
}

TEST_F(LocalizationServiceTest, AnUnsubscribedStringMissesChangesAndCatchesUpOnSubscribe) {
  Start();
  LocalizedString s("UI", "chapter.1.name");
  Received r;
  r.Watch(s);
  r.connection.Disconnect();
  Select("ko");
  // Language and reference both change while nobody listens, so the text after subscribing again
  // has to reflect the two together.
  s.SetReference("UI", "chapter.2.name");
  ASSERT_EQ(r.texts.size(), 1u);
  EXPECT_EQ(r.Last(), "The Barrow");  // kept its last text
  r.Watch(s);
  EXPECT_EQ(r.Last(), "잿빛 들판");
}

// A missing entry and a missing table end alike, with the bare key as the text, so an empty
// reference gives an empty text. An entry that exists but cannot be parsed shows its own text
// instead of its key.
TEST_F(LocalizationServiceTest, MissingEntriesShowTheirKey) {
  Start("ko");
  LocalizedString s("UI", "only_en");
  EXPECT_EQ(s.GetLocalizedString(), "only_en");
  s.SetReference("NoSuchTable", "x.y");
  EXPECT_EQ(s.GetLocalizedString(), "x.y");
  s.SetReference("", "");
  EXPECT_EQ(s.GetLocalizedString(), "");
  s.SetReference("UI", "broken");  // does not parse: shown as written
  EXPECT_EQ(s.GetLocalizedString(), "잘못 {brace");
}

TEST_F(LocalizationServiceTest, NestingStopsAtTheDepthLimit) {
  Start();
  LocalizedString root("UI", "nest");
  LocalizedString* at = &root;
  // Two levels more than the limit, so that the limit and not the end of the chain stops the
  // nesting. Without it the result would have MaxDepth + 3 pairs of brackets, counting the root.
  for (int i = 0; i < LocalizedString::MaxDepth + 2; ++i) {
    at->SetVariable("inner", std::make_unique<LocalizedString>("UI", "nest"));
    // The string just handed over is owned by its parent; the pointer is only borrowed to hang the
    // next level on it.
    at = at->FindNested("inner");
  }
  const std::string text = root.GetLocalizedString();
  // A limit of 2 would give "[[{inner}]]": one pair of brackets per level formatted, then the
  // placeholder as written.
  const std::string expected =
      std::string(LocalizedString::MaxDepth, '[') + "{inner}" + std::string(LocalizedString::MaxDepth, ']');
  EXPECT_EQ(text, expected);
}

TEST_F(LocalizationServiceTest, DestroyingAStringDuringDeliveryIsSafe) {
  Start();
  auto doomed = std::make_unique<LocalizedString>("UI", "chapter.2.name");
  LocalizedString killer("UI", "chapter.1.name");
  Received r;
  int calls = 0;
  // Subscribed before the doomed string, so that it is told of the switch first. Its first call
  // comes from subscribing, the second from "ko", where it destroys the other string, and the
  // third from "en".
  ScopedConnection k = killer.SubscribeChanged([&](const std::string&) {
    if (++calls == 2) doomed.reset();
  });
  // This connection outlives its string and is let go at the end of the test, which must work
  // although the string is gone.
  r.Watch(*doomed);
  Select("ko");
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(r.texts.size(), 1u);  // destroyed before its turn
  Select("en");
  EXPECT_EQ(calls, 3);
}

TEST_F(LocalizationServiceTest, BadFilesAreLoggedAndLeaveTheServiceUsable) {
  // Faulty entries and tables do not make the start fail as long as a usable locale remains; a
  // missing list or folder does, as the calls below show.
  EXPECT_TRUE(LocalizationSettings::Initialize(kData / "broken"));
  ASSERT_EQ(LocalizationSettings::AvailableLocales().size(), 1u);  // no code, duplicate: skipped
  LocalizedString s("UI", "greet");
  // One bad member costs the whole table, so even a key like this one shows as itself.
  EXPECT_EQ(s.GetLocalizedString(), "greet");  // the table had a non-string member
  EXPECT_GE(logged.size(), 4u);

  LocalizationSettings::Reset();
  EXPECT_FALSE(LocalizationSettings::Initialize(kData / "nolist"));
  EXPECT_TRUE(LocalizationSettings::AvailableLocales().empty());
  EXPECT_EQ(LocalizationSettings::SelectedLocale(), nullptr);
  // The string was made before the reset and still works: with no locale selected it falls back to
  // its key.
  EXPECT_EQ(s.GetLocalizedString(), "greet");
  LocalizationSettings::Reset();
  EXPECT_FALSE(LocalizationSettings::Initialize(kData / "nowhere"));
}

TEST_F(LocalizationServiceTest, ALocaleListWithoutUsableTableNamesLoadsBothTables) {
  struct Case {
    const char* dir;
    bool reported;
  } cases[] = {
      {"defaulttables", false},  // no "tables": the two tables every game text names
      {"badtablelist", true},    // "tables" that is not a list: said so, then the same
  };
  for (const auto& c : cases) {
    LocalizationSettings::Reset();
    logged.clear();
    // Read directly first, because the table names and the problems can be seen here; the same
    // folder is then started as a whole.
    const auto list = LocalizationSettings::ReadLocaleList(kData / c.dir / "locales.json");
    EXPECT_EQ(list.tables, (std::vector<std::string>{"UI", "Game"})) << c.dir;
    EXPECT_EQ(list.problems.empty(), !c.reported) << c.dir;
    ASSERT_TRUE(LocalizationSettings::Initialize(kData / c.dir)) << c.dir;
    // The open placeholder shows that the table was loaded, since a failed lookup would give just
    // "greet".
    EXPECT_EQ(LocalizedString("UI", "greet").GetLocalizedString(), "Hello, {name}!") << c.dir;
    EXPECT_EQ(LocalizedString("Game", "unit.ghoul.name").GetLocalizedString(), "Ghoul") << c.dir;
  }
}

TEST_F(LocalizationServiceTest, AnUnofferedLocaleIsNotSelected) {
  Start();
  Locale french{"fr", "Français"};
  LocalizationSettings::SetSelectedLocale(&french);
  // Null is ignored like an unoffered locale, so the selection stays as it was.
  LocalizationSettings::SetSelectedLocale(nullptr);
  EXPECT_EQ(LocalizationSettings::SelectedLocale()->code, "en");
  Locale copy{"ko", "copy"};
  LocalizationSettings::SetSelectedLocale(&copy);
  // The copy is matched by its code and the service keeps its own entry, so the selection does not
  // depend on the caller's object staying alive.
  EXPECT_EQ(LocalizationSettings::SelectedLocale(), LocalizationSettings::GetLocale("ko"));
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
