#pragma once
// Checks the string tables as authored, for the content checker and the
// tests: every locale of locales.json has every table, the locales hold the
// same keys, every entry parses, every placeholder names a variable its key
// is given and a format or formatter that exists and fits the variable's
// kind, "josa" appears only in Korean, a text shows the variables a screen
// gives it for the player to read, no text uses a retired spelling or term,
// and the keys the screens look up are all there.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Ossward::Localization {

struct TableProblem {
  std::string file;  // relative to the localization folder
  std::string key;   // empty for a problem of the whole file
  std::string message;
};

// The variables the screens hand to a key (none for most).
std::set<std::string> VariablesOf(std::string_view table, std::string_view key);
// What a variable of a key carries: a whole number, a real, or a text (a
// nested localized string), which takes no number format.
enum class VariableKind { Integer, Real, Text };
VariableKind KindOf(std::string_view key, std::string_view variable);
// The variables a key's text must show: the figure an item description is
// given is the only place the player reads what the piece or staff does.
std::set<std::string> RequiredVariablesOf(std::string_view table, std::string_view key);
// The fixed "UI" keys the screens look up.
const std::vector<std::string>& RequiredUiKeys();

// A spelling or term the texts no longer use, with the one they use instead.
// A word in lower case is refused in any case ("Armor", "armored"); one with
// capitals only as written ("BOSS" but not "Boss").
struct RetiredTerm {
  std::string_view language;  // a locale code prefix, "en"
  std::string_view word;
  std::string_view instead;
  bool AnyCase() const;
};
const std::vector<RetiredTerm>& RetiredTerms();

// `extraUiKeys`: keys built from content (daily missions, achievements,
// chapters) that must exist too.
std::vector<TableProblem> CheckStringTables(const std::filesystem::path& localizationDir,
                                            const std::vector<std::string>& extraUiKeys = {});

}  // namespace Velmora::Ossward::Localization
