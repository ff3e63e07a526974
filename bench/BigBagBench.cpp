// The equipment screen built for the largest bag the profile loader takes
// (PlayerProfile::MaxItems items, one row each), on the real screen with the
// shipped content: the screen load and its first frame, which build, lay out
// and register every row. It must stay under 100 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screens.h"
#include "engine/headless/TestHost.h"
#include "engine/ui/RectTransform.h"
#include "localization/LocaleSelectors.h"
#include "progress/PlayerProfile.h"
#include "progress/ProfileStore.h"
#include "screens/RegisterScreens.h"

namespace {
using namespace Velmora::Ossward;

Progress::PlayerProfile FullBag(std::size_t items) {
  Progress::PlayerProfile p;
  p.starterKitGiven = true;
  const char* const ids[] = {"soul_bolt", "bone_mend", "sage_hood", "bone_plate", "mana_helm"};
  for (std::size_t i = 0; i < items; ++i) {
    const bool armor = i % 5 >= 2;
    p.items.push_back({static_cast<int>(i) + 1, armor ? Data::ItemKind::Armor : Data::ItemKind::Staff, ids[i % 5],
                       static_cast<int>(i % 10)});
  }
  p.nextItemUid = static_cast<int>(items) + 1;
  return p;
}

void BM_EquipmentScreenWithAFullBag(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  Engine::TestHost::Options options;
  options.content = OSSWARD_CONTENT_DIR;
  Engine::TestHost host(options);
  Localization::StartLocalization(std::filesystem::path(OSSWARD_CONTENT_DIR) / "localization");
  UI::RegisterAllScreens();
  const auto items = static_cast<std::size_t>(state.range(0));
  Progress::ProfileStore::UseInMemory(FullBag(items));
  host.Boot("Equipment");
  Engine::GameObject* content = host.Find("Equipment/List/Content");
  if (!content || content->GetTransform().ChildCount() < static_cast<int>(items)) {
    state.SkipWithError("the equipment list did not show every item");
    Progress::ProfileStore::Unload();
    return;
  }
  for (auto _ : state) {
    Engine::Screens::Load("Equipment");
    host.Step();
  }
  state.counters["rows"] = static_cast<double>(host.Require("Equipment/List/Content").GetTransform().ChildCount());
  Progress::ProfileStore::Unload();
}
BENCHMARK(BM_EquipmentScreenWithAFullBag)
    ->Arg(1000)
    ->Arg(static_cast<long>(Progress::PlayerProfile::MaxItems))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
