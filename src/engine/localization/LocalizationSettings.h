#pragma once
// The localization service: the locales, the selected locale, the string
// tables and the smart-string formatter.
//
// Tables load synchronously in Initialize, so every asynchronous request
// is done as soon as Initialize has run (and not before, which is what lets
// a language button ignore a click made too early).
//
// content/localization/locales.json lists the locales in order and the
// tables to load for each:
//   { "locales": [ { "code": "ko", "name": "한국어" }, ... ], "tables": ["UI", "Game"] }
// and each table is read from "<Table>.<code>.json" beside it. Without a
// "tables" list, "UI" and "Game" are loaded.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Event.h"
#include "engine/localization/Locale.h"
#include "engine/localization/SmartString.h"
#include "engine/localization/StringTable.h"

namespace Velmora::Ossward::Engine {

class LocalizedString;

class IStartupLocaleSelector {
 public:
  virtual ~IStartupLocaleSelector() = default;
  // One of `available`, or null to let the next selector decide.
  virtual const Locale* GetStartupLocale(const std::vector<Locale>& available) = 0;
};

template <class T>
class AsyncResult {
 public:
  AsyncResult(bool done, T result) : m_Done(done), m_Result(std::move(result)) {}
  bool IsDone() const { return m_Done; }
  const T& Result() const { return m_Result; }

 private:
  bool m_Done;
  T m_Result;
};

template <>
class AsyncResult<void> {
 public:
  explicit AsyncResult(bool done) : m_Done(done) {}
  bool IsDone() const { return m_Done; }

 private:
  bool m_Done;
};

namespace LocalizationSettings {

// locales.json as read: the locales in order, the table names, and every
// problem found (entries skipped; when !ok, why nothing could be read).
struct LocaleList {
  bool ok = true;
  std::vector<Locale> locales;
  std::vector<std::string> tables;
  std::vector<std::string> problems;
};
LocaleList ReadLocaleList(const std::filesystem::path& file);

// Configuration, before Initialize: selectors are asked in the order added.
void AddStartupSelector(std::unique_ptr<IStartupLocaleSelector> selector);
void AddFormatter(std::unique_ptr<ISmartFormatter> formatter);

// Loads locales.json and every table, then picks the start-up locale: the
// first selector's answer, else the first available locale. Missing or
// corrupt files are logged and leave the service usable (entries then show
// their keys). False when the locale list itself could not be read.
bool Initialize(const std::filesystem::path& tablesDir);
AsyncResult<void> InitializationOperation();
bool IsInitialized();

const std::vector<Locale>& AvailableLocales();
const Locale* GetLocale(std::string_view code);  // null when not offered

const Locale* SelectedLocale();
// Takes a locale of AvailableLocales (another with the same code is mapped
// onto it; an unknown one or null is ignored). A change raises
// SelectedLocaleChanged and then re-delivers every subscribed string.
void SetSelectedLocale(const Locale* locale);
AsyncResult<const Locale*> SelectedLocaleAsync();
inline Event<const Locale*> SelectedLocaleChanged;

const StringTable* GetTable(std::string_view table, const Locale* locale);
// The entry's text in the selected locale, or null when it has none.
const std::string* FindEntry(std::string_view table, std::string_view key);

const SmartFormatter& Formatter();

// Forgets locales, tables, selectors, added formatters and the selection,
// so that tests start clean. Subscribed strings stay subscribed.
void Reset();

namespace Detail {
// Subscribed strings, re-delivered on a locale change.
void Register(LocalizedString* s);
void Unregister(LocalizedString* s);
}  // namespace Detail

}  // namespace LocalizationSettings
}  // namespace Velmora::Ossward::Engine
