/*
 * Parses the sound list from JSON and looks entries up by id. Load() appends entries to the public
 * list in document order, and the first Find() builds an index from it that later lookups share.
 * Resource() registers the loader with the asset system before asking for the catalogue.
 */
#include "audio/SoundCatalog.h"

#include "engine/core/Assets.h"

namespace Velmora::Ossward::Audio {

const SoundCatalog::Entry* SoundCatalog::Find(std::string_view id) const {
  // The index is built once, so entries added to sounds after the first lookup are not found.
  // Entries without a clip are left out, which makes a silent sound look the same as an unknown
  // id: null. Of two entries with the same id and a clip, the later wins.
  if (!m_Built) {
    for (const auto& e : sounds)
      if (e.clip) m_ById[e.id] = e;
    m_Built = true;
  }
  auto it = m_ById.find(id);
  return it == m_ById.end() ? nullptr : &it->second;
}

bool SoundCatalog::TryGet(std::string_view id, Entry& out) const {
  const Entry* e = Find(id);
  if (!e) return false;
  out = *e;
  return true;
}

bool SoundCatalog::Load(const Engine::Json::Value& document, SoundCatalog& into, std::string& error) {
  if (!document.is_object()) {
    error = "must be an object with a \"sounds\" list";
    return false;
  }
  const auto list = document.find("sounds");
  if (list == document.end()) return true;  // created empty
  if (!list->is_array()) {
    error = "\"sounds\" must be a list";
    return false;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& item = (*list)[i];
    const std::string where = "sounds[" + std::to_string(i) + "]";
    if (!item.is_object()) {
      error = where + " must be an object";
      return false;
    }
    // A missing id or volume is no error; the field keeps the default of Entry.
    Entry e;
    if (auto id = item.find("id"); id != item.end()) {
      if (!id->is_string()) {
        error = where + ".id must be a string";
        return false;
      }
      e.id = id->get<std::string>();
    }
    if (auto volume = item.find("volume"); volume != item.end()) {
      if (!volume->is_number()) {
        error = where + ".volume must be a number";
        return false;
      }
      e.volume = volume->get<float>();
    }
    if (auto clip = item.find("clip"); clip != item.end() && !clip->is_null()) {
      if (!clip->is_string()) {
        error = where + ".clip must be a file name";
        return false;
      }
      // A clip that is not found leaves the entry silent, not the catalogue.
      if (!clip->get_ref<const std::string&>().empty()) e.clip = Engine::AudioClips::Load(clip->get<std::string>());
    }
    // Entries go in one by one, so a failure at sounds[2] leaves the first two in the catalogue.
    into.sounds.push_back(std::move(e));
  }
  return true;
}

void SoundCatalog::RegisterType() { Engine::Assets::RegisterType<SoundCatalog>(Folder, &SoundCatalog::Load); }

const SoundCatalog* SoundCatalog::Resource() {
  RegisterType();
  return Engine::Assets::Load<SoundCatalog>(ResourceName);
}

}  // namespace Velmora::Ossward::Audio
