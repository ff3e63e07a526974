// libFuzzer target for the profile reader: any bytes must either be refused
// or give a record that survives migration, a write and a read unchanged.
// Seeds: tests/progress/data/profile/corpus.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "progress/PlayerProfile.h"
#include "progress/ProfileStore.h"

using Velmora::Ossward::Progress::PlayerProfile;
using Velmora::Ossward::Progress::ProfileStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  PlayerProfile profile;
  std::string error;
  if (!PlayerProfile::FromJson(ProfileStore::RenameLegacyFields(std::move(text)), profile, error)) {
    if (error.empty()) std::abort();  // a refusal must say why
    return 0;
  }
  ProfileStore::Migrate(profile);
  const std::string written = profile.ToJson();
  PlayerProfile back;
  if (!PlayerProfile::FromJson(written, back, error)) std::abort();
  if (!(back == profile)) std::abort();
  if (back.ToJson() != written) std::abort();
  return 0;
}
