/*
 * Keeps one process-wide state: locales, string tables, the selection and the subscribed strings.
 * Initialize reads the locale list, loads each table for each locale and picks a start-up locale,
 * then raises the change event and refreshes the subscribers; SetSelectedLocale repeats those last
 * two steps when the selection changes. Locale and table pointers handed out point into the
 * state's own vectors, so Initialize and Reset invalidate earlier ones. Both leave the
 * subscriptions in place.
 */
#include "engine/localization/LocalizationSettings.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedString.h"

namespace Velmora::Ossward::Engine::LocalizationSettings {
namespace {

struct State {
  std::vector<std::unique_ptr<IStartupLocaleSelector>> selectors;
  SmartFormatter formatter;
  std::vector<Locale> locales;
  std::vector<StringTable> tables;
  const Locale* selected = nullptr;
  bool initialized = false;
  // Subscribed strings in subscription order; a removed one leaves a null
  // until no re-delivery is running.
  std::vector<LocalizedString*> registry;
  // A depth and not a flag, because a string's refresh may change the locale and start another
  // delivery inside the first.
  int delivering = 0;
};

State& S() {
  // Built on first use, so a string registered during static initialization finds it ready.
  static State s;
  return s;
}

// The table "UI" for the code "ko" is read from "UI.ko.json". A table is added even when its file
// is missing or unreadable, so GetTable still finds one for that pair.
void LoadTable(const std::filesystem::path& dir, const std::string& table, const std::string& code) {
  StringTable loaded(table, code);
  const auto file = dir / (table + "." + code + ".json");
  auto text = Files::ReadAllText(file.string());
  if (!text) {
    Log::Warning("Localization: table " + file.string() + " is missing; its entries show their keys");
  } else if (std::string error; !StringTable::Parse(*text.value, loaded, error)) {
    Log::Warning("Localization: table " + file.string() + " is unreadable (" + error +
                 "); its entries show their keys");
  }
  S().tables.push_back(std::move(loaded));
}

void Deliver() {
  auto& s = S();
  ++s.delivering;
  // Strings subscribed during delivery were given their text already.
  const std::size_t count = s.registry.size();
  // Goes by index because a refresh may register another string, and growing the vector would
  // invalidate iterators. Removals during delivery only write nulls, so the count stays within
  // bounds.
  for (std::size_t i = 0; i < count; ++i)
    if (LocalizedString* str = s.registry[i]) str->Refresh();
  // Only the outermost delivery compacts the list; doing it in a nested one would shift entries
  // under the outer loop's index.
  if (--s.delivering == 0) std::erase(s.registry, nullptr);
}

}  // namespace

LocaleList ReadLocaleList(const std::filesystem::path& file) {
  LocaleList out;
  auto fail = [&](std::string message) {
    out.ok = false;
    out.problems.push_back(std::move(message));
    return out;
  };
  auto text = Files::ReadAllText(file.string());
  if (!text) return fail("cannot read " + file.string() + ": " + text.message);
  Json::Value doc;
  if (auto r = Json::Parse(*text.value, doc); !r) return fail(file.string() + " is not valid JSON: " + r.message);
  const auto list = doc.is_object() ? doc.find("locales") : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array())
    return fail(file.string() + " has no \"locales\" list");
  for (const auto& entry : *list) {
    const auto code = entry.is_object() ? entry.find("code") : entry.end();
    if (!entry.is_object() || code == entry.end() || !code->is_string() || code->get<std::string>().empty()) {
      out.problems.push_back("a locale in " + file.string() + " has no code; skipped");
      continue;
    }
    // The name starts as the code, so a locale without a usable name still has something to show.
    Locale locale{code->get<std::string>(), code->get<std::string>()};
    if (auto name = entry.find("name"); name != entry.end() && name->is_string())
      locale.name = name->get<std::string>();
    const bool duplicate =
        std::any_of(out.locales.begin(), out.locales.end(), [&](const Locale& l) { return l.code == locale.code; });
    // GetLocale stops at the first match, so a second entry with the same code could not be
    // reached by code.
    if (duplicate) {
      out.problems.push_back("locale \"" + locale.code + "\" is listed twice in " + file.string() +
                             "; the first is kept");
      continue;
    }
    out.locales.push_back(std::move(locale));
  }
  const auto t = doc.find("tables");
  // An empty array is taken as written and loads no tables; the fallback is for an absent or
  // wrongly typed entry.
  if (t != doc.end() && t->is_array()) {
    for (const auto& name : *t) {
      if (name.is_string()) {
        out.tables.push_back(name.get<std::string>());
      } else {
        out.problems.push_back("a table name in " + file.string() + " is not a string; skipped");
      }
    }
  } else {
    // Without a usable list every text would show its key; the two tables
    // every game text names are the safe reading.
    if (t != doc.end())
      out.problems.push_back("\"tables\" in " + file.string() + " is not a list; \"UI\" and \"Game\" are loaded");
    out.tables = {"UI", "Game"};
  }
  return out;
}

void AddStartupSelector(std::unique_ptr<IStartupLocaleSelector> selector) {
  if (selector) S().selectors.push_back(std::move(selector));
}

void AddFormatter(std::unique_ptr<ISmartFormatter> formatter) { S().formatter.Add(std::move(formatter)); }

bool Initialize(const std::filesystem::path& tablesDir) {
  auto& s = S();
  LocaleList list = ReadLocaleList(tablesDir / "locales.json");
  for (const auto& problem : list.problems) {
    if (list.ok) {
      Log::Warning("Localization: " + problem);
    } else {
      Log::Error("Localization: " + problem);
    }
  }
  const bool ok = list.ok;
  const std::vector<std::string> tables = std::move(list.tables);
  // Cleared before the locales are replaced, since it points into the old list.
  s.selected = nullptr;
  s.locales = std::move(list.locales);
  s.tables.clear();
  // Every locale's tables are loaded up front, so two locales with two tables read four files and
  // a later switch reads none.
  for (const auto& locale : s.locales)
    for (const auto& table : tables) LoadTable(tablesDir, table, locale.code);

  const Locale* startup = nullptr;
  // An answer whose code isn't in the list counts as no answer, and the next selector is asked.
  for (auto& selector : s.selectors) {
    // A selector may answer a copy; only the service's own entries count.
    if (const Locale* answer = selector->GetStartupLocale(s.locales)) startup = GetLocale(answer->code);
    if (startup) break;
  }
  // With no locales at all the start-up locale stays null, and the event below is raised with
  // null.
  if (!startup && !s.locales.empty()) startup = &s.locales.front();
  // Set even when the list could not be read, so waiting callers see the operation as done. It and
  // the selection are in place before the event, so handlers read the new state.
  s.initialized = true;
  s.selected = startup;
  SelectedLocaleChanged.Raise(startup);
  Deliver();
  return ok;
}

// The result is a snapshot: one taken before Initialize keeps saying not done, so callers have to
// ask again.
AsyncResult<void> InitializationOperation() { return AsyncResult<void>(S().initialized); }
bool IsInitialized() { return S().initialized; }

const std::vector<Locale>& AvailableLocales() { return S().locales; }

const Locale* GetLocale(std::string_view code) {
  for (const auto& l : S().locales)
    if (l.code == code) return &l;
  return nullptr;
}

const Locale* SelectedLocale() { return S().selected; }

void SetSelectedLocale(const Locale* locale) {
  if (!locale) return;
  const Locale* own = GetLocale(locale->code);
  if (!own) {
    Log::Warning("Localization: locale \"" + locale->code + "\" is not offered; the selection stays");
    return;
  }
  auto& s = S();
  // Choosing the current locale again raises no event and refreshes nothing.
  if (own == s.selected) return;
  s.selected = own;
  SelectedLocaleChanged.Raise(own);
  Deliver();
}

AsyncResult<const Locale*> SelectedLocaleAsync() { return AsyncResult<const Locale*>(S().initialized, S().selected); }

const StringTable* GetTable(std::string_view table, const Locale* locale) {
  if (!locale) return nullptr;
  for (const auto& t : S().tables)
    if (t.Name() == table && t.LocaleCode() == locale->code) return &t;
  return nullptr;
}

// No selection, no such table and no such key all give null alike.
const std::string* FindEntry(std::string_view table, std::string_view key) {
  const StringTable* t = GetTable(table, S().selected);
  return t ? t->Find(key) : nullptr;
}

const SmartFormatter& Formatter() { return S().formatter; }

// Raises no event and refreshes no string, so subscribers keep their present text until the next
// delivery.
void Reset() {
  auto& s = S();
  s.selectors.clear();
  s.formatter.Reset();
  s.locales.clear();
  s.tables.clear();
  s.selected = nullptr;
  s.initialized = false;
}

namespace Detail {

void Register(LocalizedString* str) {
  auto& r = S().registry;
  // A string registered twice is kept once, so a delivery refreshes it once.
  if (std::find(r.begin(), r.end(), str) == r.end()) r.push_back(str);
}

// The registry holds plain pointers it doesn't own, so a string must be unregistered before it is
// destroyed. Unknown strings are ignored.
void Unregister(LocalizedString* str) {
  auto& s = S();
  auto it = std::find(s.registry.begin(), s.registry.end(), str);
  if (it == s.registry.end()) return;
  // Erasing now would move later strings down one place, and the running loop would skip one.
  if (s.delivering > 0) {
    *it = nullptr;
  } else {
    s.registry.erase(it);
  }
}

}  // namespace Detail
}  // namespace Velmora::Ossward::Engine::LocalizationSettings
