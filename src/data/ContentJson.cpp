/*
 * Writes pointers to content records as asset names, and reads them back by loading the asset
 * named. The encoders differ only in where the name comes from: the record's id, the stage number
 * or a fixed name. The decoders pass their type and the wording for messages to DecodeRef, which
 * reports failures through the reader with the path of the offending value.
 */
#include "data/ContentJson.h"

#include <cstdio>

#include "data/ContentLoader.h"
#include "engine/core/Assets.h"

namespace Velmora::Ossward::Data {
namespace {

template <class T>
void EncodeRef(Json::Value& out, const T* ref, std::string name) {
  // A null pointer becomes a JSON null, and the name is then ignored.
  out = ref ? Json::Value(std::move(name)) : Json::Value(nullptr);
}

// Loads the asset a reference names. A reference that cannot be resolved
// fails the whole record: content pointing at nothing is a broken build,
// not something for the battle to discover mid-fight.
template <class T>
bool DecodeRef(const Json::Value& in, const T*& ref, Json::Reader& r, const std::string& path, std::string_view kind,
               std::string_view folder) {
  // A JSON null is refused here too, since it is not a string.
  if (!in.is_string()) return r.Fail(path, "must be the name of " + std::string(kind));
  const auto& name = in.get_ref<const std::string&>();
  // Tested before the load, so a malformed name never reaches Load and gets a message of its own.
  if (!Engine::Assets::IsValidName(name))
    return r.Fail(path, "names " + std::string(kind) + " \"" + name + "\", which is not a valid asset name");
  // T alone selects what is loaded; the folder is used only in the message below.
  const T* loaded = Engine::Assets::Load<T>(name);
  if (!loaded)
    return r.Fail(path, "names " + std::string(kind) + " \"" + name + "\", but " + std::string(folder) + "/" + name +
                            ".json could not be loaded");
  // Set only on success, so a failed decode leaves the caller's pointer as it was.
  ref = loaded;
  return true;
}

}  // namespace

std::string StageAssetName(int number) {
  char buf[32];
  // Pads to at least three digits: 7 gives "stage_007" and 120 gives "stage_120". The buffer has
  // room for any int.
  std::snprintf(buf, sizeof buf, "stage_%03d", number);
  return buf;
}

void JsonEncode(Json::Value& out, const UnitData* const& ref, const Json::Writer&) {
  // The argument is evaluated before EncodeRef can test for null, so the id must be guarded here.
  EncodeRef(out, ref, ref ? ref->id : std::string());
}
void JsonEncode(Json::Value& out, const EnemyData* const& ref, const Json::Writer&) {
  EncodeRef(out, ref, ref ? ref->id : std::string());
}
void JsonEncode(Json::Value& out, const SpellData* const& ref, const Json::Writer&) {
  EncodeRef(out, ref, ref ? ref->id : std::string());
}
void JsonEncode(Json::Value& out, const StageData* const& ref, const Json::Writer&) {
  // The name is built from the number, so a stage reads back only if its asset is named after that
  // number.
  EncodeRef(out, ref, ref ? StageAssetName(ref->number) : std::string());
}
void JsonEncode(Json::Value& out, const GoalsConfig* const& ref, const Json::Writer&) {
  // The name is fixed, whichever object the pointer refers to.
  EncodeRef(out, ref, std::string(ContentNames::Goals));
}
void JsonEncode(Json::Value& out, const ItemCatalog* const& ref, const Json::Writer&) {
  EncodeRef(out, ref, std::string(ContentNames::Items));
}

bool JsonDecode(const Json::Value& in, const UnitData*& ref, Json::Reader& r, const std::string& path) {
  return DecodeRef(in, ref, r, path, "a unit", ContentFolders::Units);
}
bool JsonDecode(const Json::Value& in, const EnemyData*& ref, Json::Reader& r, const std::string& path) {
  return DecodeRef(in, ref, r, path, "an enemy", ContentFolders::Enemies);
}
bool JsonDecode(const Json::Value& in, const SpellData*& ref, Json::Reader& r, const std::string& path) {
  return DecodeRef(in, ref, r, path, "a spell", ContentFolders::Spells);
}
bool JsonDecode(const Json::Value& in, const StageData*& ref, Json::Reader& r, const std::string& path) {
  return DecodeRef(in, ref, r, path, "a stage", ContentFolders::Stages);
}
bool JsonDecode(const Json::Value& in, const GoalsConfig*& ref, Json::Reader& r, const std::string& path) {
  // Any valid asset name is accepted here, not just the fixed one the encoder writes.
  return DecodeRef(in, ref, r, path, "a goals asset", ContentFolders::Config);
}
bool JsonDecode(const Json::Value& in, const ItemCatalog*& ref, Json::Reader& r, const std::string& path) {
  return DecodeRef(in, ref, r, path, "an item catalogue", ContentFolders::Config);
}

}  // namespace Velmora::Ossward::Data
