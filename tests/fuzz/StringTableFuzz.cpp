// libFuzzer target for the string tables and what the screens do with their
// texts: any bytes must parse as a table or be refused with a message, and
// every entry of a table that parses must format, with every kind of value
// the screens hand over (whole numbers, reals, nested texts in Hangul, Latin
// and digits), in Korean and English with the Korean particles registered,
// without a crash. Korean particles are also asked directly for any word.
// Seeds: tests/fuzz/corpus/string_table (the shipped tables among them).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/localization/Locale.h"
#include "engine/localization/SmartString.h"
#include "engine/localization/StringTable.h"
#include "fuzz/FuzzSupport.h"
#include "localization/JosaFormatter.h"
#include "localization/KoreanJosa.h"

using namespace Velmora::Ossward;

namespace {

const Engine::SmartFormatter& Formatter() {
  static const auto formatter = [] {
    auto f = std::make_unique<Engine::SmartFormatter>();
    f->Add(std::make_unique<Localization::JosaFormatter>());
    return f;
  }();
  return *formatter;
}

// A value for every name, its kind picked from the name so that one text
// meets ints, floats and strings across runs.
std::optional<Engine::FormatValue> ValueFor(std::string_view name) {
  if (name.empty()) return std::nullopt;
  switch (static_cast<unsigned char>(name.back()) % 7) {
    case 0: return Engine::FormatValue{0};
    case 1: return Engine::FormatValue{std::numeric_limits<int>::min()};
    case 2: return Engine::FormatValue{1234567};
    case 3: return Engine::FormatValue{12.5f};
    case 4: return Engine::FormatValue{-std::numeric_limits<float>::max()};
    case 5: return Engine::FormatValue{std::string("해골 궁수")};
    default: return Engine::FormatValue{std::string("Bone 3")};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = Fuzz::AsText(data, size);
  static const Engine::Locale korean{"ko", "한국어"};
  static const Engine::Locale english{"en", "English"};

  // The bytes as one smart-string text, and as a word before every particle pair.
  for (const Engine::Locale* locale : {&korean, &english}) (void)Formatter().Format(text, ValueFor, locale);
  for (std::string_view form : Localization::KoreanJosa::AfterConsonantForms) {
    (void)Localization::KoreanJosa::Choose(text, std::string(form) + "/x");
    (void)Localization::KoreanJosa::Attach(text, "을/를");
  }

  // The bytes as a whole table file.
  Engine::StringTable table("UI", "ko");
  std::string error;
  if (!Engine::StringTable::Parse(text, table, error)) {
    if (error.empty()) std::abort();  // a refusal must say why
    return 0;
  }
  for (const auto& [key, entry] : table.Entries()) {
    if (table.Find(key) != &entry) std::abort();
    for (const Engine::Locale* locale : {&korean, &english}) (void)Formatter().Format(entry, ValueFor, locale);
  }
  return 0;
}
