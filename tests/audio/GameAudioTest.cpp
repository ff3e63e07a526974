/*
 * Checks how the game's audio player turns requests by id into starts, volumes and fades on an
 * audio device. The fixture's tests give the player a small catalogue, make static calls or
 * clicks, step the host's clock, then read the fake device's log and the player's sources. Since
 * that log gathers every start, a test clears it just before the part it counts. Time moves only
 * when a test steps the host, so requests with no step between them share one instant. The two
 * tests at the end use a host of their own, because they load screens, destroy the player or quit
 * the application.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/GameAudio.h"
#include "audio/GameSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screens.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/headless/FakeAudioDevice.h"
#include "engine/headless/TestHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::Ossward::Audio {
namespace {

using Engine::AudioClip;
using Engine::FakeAudioDevice;

// A player over a catalogue made here, on a fake device, driven frame by
// frame in exact binary fractions of a second so that gaps compare exactly.
class GameAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<Engine::TestHost>();
    Add("hit_melee", 0.9f);
    Add("coin", 1);
    Add("wail", 1);
    Add("jingle_victory", 1);
    Add("bgm_home", 1);
    Add("bgm_battle", 0.5f);
    Add("ui_tap", 1);
    Add("ui_tab", 1);
    Add("ui_close", 1);
    for (int i = 0; i < 11; ++i) Add("fx" + std::to_string(i), 1);
    host->Step(4, 0.25f);  // unscaled time 1 s
    player = GameAudio::Instance();
    ASSERT_NE(player, nullptr);
    // The catalogue goes in by address, so it and the clips it points at must outlive the player;
    // TearDown drops the host while both still exist.
    player->SetCatalog(&catalog);
    device.ClearLog();
  }
  void TearDown() override {
    // The time scale is global, and one test leaves it at 0; without this the next test would
    // start frozen.
    Engine::Time::SetTimeScale(1);
    host.reset();
  }

  void Add(const std::string& id, float volume) {
    // The clip is named after its id, so the clip names in the device's log can be compared with
    // catalogue ids. Entries keep a raw pointer to the clip, which stays valid while the vector
    // grows because each clip has its own allocation.
    clips.push_back(std::make_unique<AudioClip>(id, "", 0.f));
    catalog.sounds.push_back({id, clips.back().get(), volume});
  }
  // Counts starts since the last ClearLog, whether or not the sound still plays.
  int Starts(const std::string& clip) const {
    int n = 0;
    for (const auto& s : device.Log()) n += s.clip == clip ? 1 : 0;
    return n;
  }
  // Advances unscaled time by exactly `seconds` in one frame.
  void Advance(float seconds) { host->Step(1, seconds); }

  // As a member, the device exists before SetUp makes the host, so the player finds it from its
  // first frame.
  FakeAudioDevice device;
  std::unique_ptr<Engine::TestHost> host;
  std::vector<std::unique_ptr<AudioClip>> clips;
  SoundCatalog catalog;
  GameAudio* player = nullptr;
};

// Every clip goes to the device ahead of its first play, once; a device
// put in later (the audio output opening after the first screen) gets them
// all again with the next frame.
TEST_F(GameAudioTest, EveryCataloguedClipIsHandedToTheDeviceAheadOnceForEachDevice) {
  // What went before was the content's own catalogue, when the player was made.
  const auto before = static_cast<std::ptrdiff_t>(device.Preloaded().size());
  Advance(0.25f);
  std::vector<std::string> ids;
  for (const auto& entry : catalog.sounds) ids.push_back(entry.id);
  // Compares only what was added after the earlier entries, and in catalogue order.
  EXPECT_EQ(std::vector<std::string>(device.Preloaded().begin() + before, device.Preloaded().end()), ids);
  Advance(0.25f);
  EXPECT_EQ(device.Preloaded().size(), before + ids.size());
  {
    // Constructing the second device is all it takes to put it in place; the next frame must
    // notice the change and hand over the whole catalogue again.
    FakeAudioDevice later;
    Advance(0.25f);
    EXPECT_EQ(later.Preloaded(), ids);
  }
  // The first device got nothing more while the second one was in place.
  EXPECT_EQ(device.Preloaded().size(), before + ids.size());
}

TEST_F(GameAudioTest, MinimumGapsById) {
  struct Case {
    const char* id;
    float after;
    bool playsAgain;
  } cases[] = {
      {"hit_melee", 0.05f, false},  // gap 0.08
      {"hit_melee", 0.078125f, false},
      {"hit_melee", 0.08f, true},  // only less than the gap skips
      {"wail", 0.25f, false},      // gap 0.5
      {"wail", 0.5f, true},
      {"coin", 0.03125f, false},  // not listed: the default 0.05
      {"coin", 0.0625f, true},
  };
  for (const auto& c : cases) {
    // Far from the previous case, so that only this pair counts.
    Advance(1);
    // Dropping the earlier log leaves one or two starts to count: the first request always plays,
    // the second only if the gap allows it. For wail, 0.25 s gives 1 start and 0.5 s gives 2.
    device.ClearLog();
    GameAudio::Play(c.id);
    Advance(c.after);
    GameAudio::Play(c.id);
    EXPECT_EQ(Starts(c.id), c.playsAgain ? 2 : 1) << c.id << " after " << c.after;
  }
}

TEST_F(GameAudioTest, ASkippedRequestDoesNotMoveTheLastStart) {
  GameAudio::Play("hit_melee");
  Advance(0.0625f);
  GameAudio::Play("hit_melee");  // skipped
  Advance(0.03125f);             // 0.09375 after the first start
  GameAudio::Play("hit_melee");
  // Measured from the first start, the third request comes after 0.09375 s, past the 0.08 gap, and
  // plays. Had the skipped request counted as a start, only 0.03125 s would have passed and the
  // total would be 1.
  EXPECT_EQ(Starts("hit_melee"), 2);
}

TEST_F(GameAudioTest, EffectVolumeIsTheEntrysTimesTheRequestAndUnknownIdsAreSilent) {
  GameAudio::Play("hit_melee", 0.5f);
  GameAudio::Play("nothing_here");
  GameAudio::Play("Coin");  // ids are case-sensitive
  // A single log entry shows that neither the unknown id nor the wrongly cased one reached the
  // device; its volume is 0.9 x 0.5 = 0.45.
  ASSERT_EQ(device.Log().size(), 1u);
  EXPECT_FLOAT_EQ(device.Log()[0].volume, 0.45f);
  EXPECT_FALSE(device.Log()[0].loop);
}

TEST_F(GameAudioTest, TimeScaleZeroFreezesNeitherFadesNorGaps) {
  Engine::Time::SetTimeScale(0);
  GameAudio::Music("bgm_home");
  GameAudio::Play("hit_melee");
  // Five frames of unscaled time, just longer than the 0.6 s fade and well past the 0.08 gap, so
  // both must be over although scaled time stood still.
  host->StepSeconds(0.625f, 0.125f);
  EXPECT_FLOAT_EQ(player->FadeProgress(), 1);
  EXPECT_FLOAT_EQ(player->MusicSource()->Volume(), GameAudio::MusicVolume);
  GameAudio::Play("hit_melee");
  EXPECT_EQ(Starts("hit_melee"), 2);
}

TEST_F(GameAudioTest, CrossFadeSampledMidwayAndNeverFadingUp) {
  GameAudio::Music("bgm_home");
  // One second outlasts the fade, so the home music stands at its full 0.55 before the switch.
  host->StepSeconds(1, 0.125f);
  Engine::AudioSource* home = player->MusicSource();
  ASSERT_TRUE(home->IsPlaying());
  EXPECT_TRUE(home->Loop());
  EXPECT_FLOAT_EQ(home->Volume(), 0.55f);

  GameAudio::Music("bgm_battle");
  Engine::AudioSource* battle = player->MusicSource();
  // A cross-fade needs two sources: the new track gets the other one while the old source keeps
  // playing and becomes the fading one.
  EXPECT_NE(battle, home);
  EXPECT_EQ(player->FadingSource(), home);
  Advance(0.3f);
  // 0.3 s is half of the 0.6 s fade. The battle music is then at 0.55 x 0.5 x 0.5 = 0.1375, the
  // home music at 0.55 x 0.5 = 0.275.
  EXPECT_NEAR(player->FadeProgress(), 0.5f, 1e-5f);
  EXPECT_NEAR(battle->Volume(), 0.55f * 0.5f * 0.5f, 1e-5f);  // the entry's volume is 0.5
  EXPECT_NEAR(home->Volume(), 0.55f * 0.5f, 1e-5f);
  EXPECT_TRUE(home->IsPlaying());

  // A new switch mid-fade: the half-faded battle music fades down from where
  // it is, never back up to 0.55 x (1 - fade).
  const float battleThen = battle->Volume();
  GameAudio::Music("bgm_home");
  EXPECT_EQ(player->FadingSource(), battle);
  Advance(0.0625f);
  // A fade-out computed from full volume would put the battle music near 0.49 here, as only about
  // a tenth of the new fade has passed. It must stay at or below the 0.1375 it had at the switch.
  EXPECT_LE(battle->Volume(), battleThen);
  host->StepSeconds(0.625f, 0.125f);
  EXPECT_FALSE(battle->IsPlaying());
  EXPECT_TRUE(player->MusicSource()->IsPlaying());
  EXPECT_FLOAT_EQ(player->MusicSource()->Volume(), 0.55f);
}

TEST_F(GameAudioTest, MusicWithThePlayingIdChangesNothing) {
  GameAudio::Music("bgm_home");
  host->StepSeconds(1, 0.125f);
  Engine::AudioSource* home = player->MusicSource();
  device.ClearLog();
  GameAudio::Music("bgm_home");
  EXPECT_EQ(player->MusicSource(), home);
  EXPECT_FLOAT_EQ(player->FadeProgress(), 1);
  // An empty log shows that the track was not started again, and the progress still at 1 that no
  // new fade began.
  EXPECT_TRUE(device.Log().empty());
  EXPECT_TRUE(home->IsPlaying());

  GameAudio::Music(std::nullopt);
  GameAudio::Music(std::nullopt);  // two nones are the same
  host->StepSeconds(1, 0.125f);
  EXPECT_FALSE(home->IsPlaying());
  EXPECT_FALSE(player->MusicId().has_value());
}

TEST_F(GameAudioTest, AMusicIdWithoutAnEntryFadesTheOldMusicOutAndPlaysNothing) {
  GameAudio::Music("bgm_home");
  host->StepSeconds(1, 0.125f);
  Engine::AudioSource* home = player->MusicSource();
  device.ClearLog();
  GameAudio::Music("bgm_nowhere");
  // The requested id is remembered even though no entry has it, so the player's music id does not
  // prove that something is playing.
  EXPECT_EQ(player->MusicId().value_or(""), "bgm_nowhere");
  EXPECT_EQ(player->FadingSource(), home);
  Advance(0.3f);
  EXPECT_NEAR(home->Volume(), 0.55f * 0.5f, 1e-5f);
  host->StepSeconds(1, 0.125f);
  EXPECT_FALSE(home->IsPlaying());
  EXPECT_FALSE(player->MusicSource()->IsPlaying());
  EXPECT_TRUE(device.Log().empty());
  GameAudio::Music("bgm_home");  // a different id again: starts afresh
  // The log was cleared after the first start of this track, so the one start counted here is the
  // new one.
  EXPECT_EQ(Starts("bgm_home"), 1);
}

TEST_F(GameAudioTest, AJingleFadesTheMusicOutAndPlaysAsAnEffect) {
  GameAudio::Music("bgm_battle");
  host->StepSeconds(1, 0.125f);
  Engine::AudioSource* battle = player->MusicSource();
  device.ClearLog();
  GameAudio::Jingle("jingle_victory");
  // The jingle leaves no music id behind. This is what lets the later request for the same track
  // count as a change and start it again, instead of being ignored as already playing.
  EXPECT_FALSE(player->MusicId().has_value());
  EXPECT_EQ(player->FadingSource(), battle);
  ASSERT_EQ(device.Log().size(), 1u);
  EXPECT_EQ(device.Log()[0].clip, "jingle_victory");
  EXPECT_FALSE(device.Log()[0].loop);
  // A started voice moves to the end of the list, so the last one is the voice that took the
  // jingle.
  EXPECT_EQ(player->VoiceSources().back()->Clip()->Name(), "jingle_victory");
  host->StepSeconds(1, 0.125f);
  EXPECT_FALSE(battle->IsPlaying());

  // The next Music starts its track from the beginning, the same track too.
  GameAudio::Music("bgm_battle");
  EXPECT_EQ(Starts("bgm_battle"), 1);
  EXPECT_TRUE(device.Log().back().loop);
}

TEST_F(GameAudioTest, TheSoundSwitchMutesEffectsNotMusicAndMutedSourcesPlayOn) {
  GameAudio::Music("bgm_home");
  GameAudio::Play("coin");
  // Held by pointer, because the jingle below takes a voice too and the last place in the list
  // then belongs to it.
  Engine::AudioSource* coin = player->VoiceSources().back();
  GameSettings::SetSoundOn(false);
  EXPECT_FALSE(GameSettings::SoundOn());
  EXPECT_TRUE(coin->Mute());
  EXPECT_TRUE(coin->IsPlaying());
  EXPECT_FALSE(player->MusicSource()->Mute());
  GameAudio::Jingle("jingle_victory");
  // The switch also reaches sounds started while it is off: they start muted rather than being
  // dropped.
  EXPECT_TRUE(device.Log().back().mute);  // the jingle is an effect

  GameSettings::SetSoundOn(true);
  EXPECT_FALSE(coin->Mute());
  EXPECT_TRUE(coin->IsPlaying());
  GameSettings::SetMusicOn(false);
  EXPECT_TRUE(player->MusicSource()->Mute());
  // The jingle left the home music fading out, so the music switch has to mute both music sources,
  // not just the current one.
  EXPECT_TRUE(player->FadingSource()->Mute());
  EXPECT_FALSE(coin->Mute());
  // The default passed is 1, so reading 0 proves that the switch was stored.
  EXPECT_EQ(Engine::Preferences::GetInt(GameSettings::MusicKey, 1), 0);
  GameSettings::SetMusicOn(true);
}

TEST_F(GameAudioTest, TheEleventhEffectTakesTheLeastRecentlyStartedVoice) {
  // Ten different ids, because the minimum gap is kept per id and repeats of one id in the same
  // instant would be skipped. All ten start at the same time, so only the list's order tells which
  // is oldest.
  for (int i = 0; i < 10; ++i) GameAudio::Play("fx" + std::to_string(i));
  Engine::AudioSource* first = nullptr;
  for (auto* v : player->VoiceSources()) {
    EXPECT_TRUE(v->IsPlaying());
    if (v->Clip()->Name() == "fx0") first = v;
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(player->VoiceSources().front(), first);
  const Engine::VoiceId cut = device.Log()[0].voice;
  GameAudio::Play("fx10");
  EXPECT_EQ(first->Clip()->Name(), "fx10");
  EXPECT_EQ(player->VoiceSources().back(), first);
  // The voice id was noted before the takeover: the source is reused, but the sound it was playing
  // must have been stopped on the device. The number playing stays at ten.
  EXPECT_FALSE(device.IsPlaying(cut));
  EXPECT_EQ(device.Playing().size(), 10u);
}

TEST_F(GameAudioTest, AnIdleVoiceIsPreferredInListOrder) {
  GameAudio::Play("fx0");
  host->StepSeconds(1.5f, 0.25f);  // fx0 has ended (1 s)
  // The voice that played fx0 went to the end of the list, so the front one is another idle voice.
  // With every voice idle, the next effect takes the front one.
  Engine::AudioSource* idleFirst = player->VoiceSources().front();
  GameAudio::Play("fx1");
  EXPECT_EQ(player->VoiceSources().back(), idleFirst);
}

TEST_F(GameAudioTest, ClickSoundByTheSelectedButtonsName) {
  // The rows fix the order of the name rules: a tab or page name wins over the close button, as in
  // Tab_CloseButton. Matching is case-sensitive, and Tablet shows that merely beginning with Tab
  // is not enough.
  struct Case {
    const char* name;
    bool button;
    bool interactable;
    const char* expected;  // "" for silence
  } cases[] = {
      {"Tab_Army", true, true, "ui_tab"},
      {"Page_Gold", true, true, "ui_tab"},
      {"ShopPage", true, true, "ui_tab"},
      {"DailyTab", true, true, "ui_tab"},
      {"Tab_CloseButton", true, true, "ui_tab"},
      {"CloseButton", true, true, "ui_close"},
      {"Tablet", true, true, "ui_tap"},
      {"closebutton", true, true, "ui_tap"},
      {"BuyButton", true, true, "ui_tap"},
      {"Tab_Army", true, false, ""},
      {"Tab_Army", false, false, ""},
  };
  for (const auto& c : cases) {
    auto* go = Engine::GameObject::Create(c.name);
    if (c.button) go->AddComponent<Engine::Button>()->SetInteractable(c.interactable);
    Advance(1);
    device.ClearLog();
    // Selects the object directly, without a click, so the sound depends only on the selection the
    // player finds in its next frame.
    Engine::EventSystem::Current().SetSelected(go);
    Advance(0.015625f);
    // The selection is cleared in the silent cases as well, for a disabled button and for an
    // object without one.
    EXPECT_EQ(Engine::EventSystem::Current().CurrentSelected(), nullptr) << c.name;
    if (*c.expected) {
      ASSERT_EQ(device.Log().size(), 1u) << c.name;
      EXPECT_EQ(device.Log()[0].clip, c.expected) << c.name;
    } else {
      EXPECT_TRUE(device.Log().empty()) << c.name;
    }
    Engine::Objects::Destroy(go);
  }
}

TEST_F(GameAudioTest, ARealTapOnAButtonSoundsByItsName) {
  auto* canvas = Engine::GameObject::Create("Canvas", nullptr, true);
  canvas->AddComponent<Engine::Canvas>();
  canvas->AddComponent<Engine::CanvasScaler>();
  canvas->AddComponent<Engine::GraphicRaycaster>();
  auto* tab = Engine::GameObject::Create("Tab_Army", &canvas->GetTransform(), true);
  tab->Rect()->SetPlacement(Engine::RectMath::Place({0.5f, 0.5f}, {0, 0}, {300, 100}));
  tab->AddComponent<Engine::Image>();
  int clicks = 0;
  tab->AddComponent<Engine::Button>()->OnClick.Connect([&clicks] { ++clicks; });
  Advance(0.25f);
  device.ClearLog();
  // Goes through the real pointer path, which needs the canvas with its raycaster and an image on
  // the button as the target.
  ASSERT_TRUE(host->Click("Canvas/Tab_Army"));
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(device.Log().size(), 1u);
  EXPECT_EQ(device.Log()[0].clip, "ui_tab");
  EXPECT_EQ(Engine::EventSystem::Current().CurrentSelected(), nullptr);
}

// Press and release in one frame, and the click takes its button away: the
// sound is still the button's own.
TEST_F(GameAudioTest, AQuickTapSoundsEvenWhenItsClickTakesTheButtonAway) {
  struct Case {
    const char* name;
    bool destroy;  // else the click disables the button
    const char* expected;
  } cases[] = {{"CloseButton", true, "ui_close"},
               {"Confirm", true, "ui_tap"},
               {"Claim", false, "ui_tap"},
               {"Tab_Daily", true, "ui_tab"}};
  for (const auto& c : cases) {
    auto* canvas = Engine::GameObject::Create("Canvas", nullptr, true);
    const Engine::Ref<Engine::GameObject> kept = canvas;  // gone once the click destroyed it
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::CanvasScaler>();
    canvas->AddComponent<Engine::GraphicRaycaster>();
    auto* go = Engine::GameObject::Create(c.name, &canvas->GetTransform(), true);
    go->Rect()->SetPlacement(Engine::RectMath::Place({0.5f, 0.5f}, {0, 0}, {300, 100}));
    go->AddComponent<Engine::Image>();
    auto* button = go->AddComponent<Engine::Button>();
    button->OnClick.Connect([c, canvas, button] {
      // Either way the button is gone or disabled once its click has run. A disabled button that
      // is merely selected stays silent, so here the sound cannot be decided from the button's
      // state after the click.
      if (c.destroy)
        Engine::Objects::Destroy(canvas);
      else
        button->SetInteractable(false);
    });
    Advance(1);
    device.ClearLog();
    ASSERT_TRUE(host->QuickTap(std::string("Canvas/") + c.name)) << c.name;
    ASSERT_EQ(device.Log().size(), 1u) << c.name;
    EXPECT_EQ(device.Log()[0].clip, c.expected) << c.name;
    EXPECT_EQ(Engine::EventSystem::Current().CurrentSelected(), nullptr) << c.name;
    // Only the Claim case leaves its canvas alive. It is removed so that the next case's path
    // leads to that case's own canvas.
    if (Engine::GameObject* left = kept.Get()) Engine::Objects::Destroy(left);
    Advance(1);
  }
}

TEST_F(GameAudioTest, NoCatalogueMeansSilenceButTheSwitchesStillWork) {
  player->SetCatalog(nullptr);
  GameAudio::Play("coin");
  GameAudio::Music("bgm_home");
  EXPECT_TRUE(device.Log().empty());
  GameSettings::SetSoundOn(false);
  // The mute switch acts on the voices themselves, so it shows on one that has never played.
  EXPECT_TRUE(player->VoiceSources().front()->Mute());
  GameSettings::SetSoundOn(true);
}

TEST(GameAudioLifeTest, OneObjectAcrossScreenLoadsAndANewOneAfterItIsDestroyed) {
  Engine::Screens::Register("AudioTestA", [] { Engine::GameObject::Create("A"); });
  Engine::Screens::Register("AudioTestB", [] { Engine::GameObject::Create("B"); });
  Engine::TestHost host;
  host.Boot("AudioTestA");
  GameAudio* first = GameAudio::Instance();
  EXPECT_EQ(GameAudio::Instance(), first);
  Engine::Screens::Load("AudioTestB");
  host.Step();
  EXPECT_EQ(host.CurrentScreen(), "AudioTestB");
  EXPECT_EQ(GameAudio::Instance(), first);
  int count = 0;
  // Counts the root objects by name, since a second player made by the screen load would not show
  // in the pointer that Instance returns.
  for (auto* root : Engine::World::Get().Roots()) count += root->Owner().Name() == GameAudio::ObjectName ? 1 : 0;
  EXPECT_EQ(count, 1);
  EXPECT_EQ(first->VoiceSources().size(), static_cast<std::size_t>(GameAudio::Voices));

  Engine::Objects::Destroy(&first->Owner());
  host.Step();
  GameAudio* second = GameAudio::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(host.Find(GameAudio::ObjectName), nullptr);
  // The first player's settings handler left with it.
  GameSettings::SetSoundOn(false);
  // The switch must reach the new player's voices; a handler left over from the destroyed player
  // would run on an object that is gone.
  EXPECT_TRUE(second->VoiceSources().front()->Mute());
  GameSettings::SetSoundOn(true);
}

TEST(GameAudioLifeTest, NotRecreatedWhileTheApplicationQuits) {
  Engine::TestHost host;
  GameAudio::Ensure();
  // Quit comes before the teardown, so that when the player is destroyed the application already
  // counts as quitting and the next Instance call returns null instead of making another.
  Engine::Application::Quit();
  Engine::World::Get().TearDownAll();
  EXPECT_EQ(GameAudio::Instance(), nullptr);
  GameAudio::Play("coin");  // harmless
  EXPECT_EQ(host.Find(GameAudio::ObjectName), nullptr);
}

}  // namespace
}  // namespace Velmora::Ossward::Audio
