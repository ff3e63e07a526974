/*
 * Loads each listed table in each listed locale and collects what is wrong as file, key and
 * message, so one run can report many problems. CheckStringTables drives the work: each entry goes
 * through CheckText, which asks VariablesOf what the key may show and KindOf which number formats
 * fit, then through the required variables and the retired terms. The "UI" table is also held
 * against the fixed key list. Once a table is loaded in all its locales, their key sets are
 * compared. The rules are constant tables and key prefixes, so a new screen variable has to be
 * entered in them.
 */
#include "localization/StringTableCheck.h"

#include <map>
#include <optional>

#include "engine/core/Files.h"
#include "engine/core/NumberFormat.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/SmartString.h"
#include "engine/localization/StringTable.h"

namespace Velmora::Ossward::Localization {
namespace {

using Engine::SmartString::Placeholder;

// A tail whose head is not in this set is judged as a number format, so a new formatter must be
// added here before texts can use it.
const std::set<std::string> kFormatters = {"plural", "josa"};

// Matches by prefix, so a regional code such as "ko-KR" counts as well as plain "ko".
bool IsKorean(std::string_view code) { return code.rfind("ko", 0) == 0; }

// ASCII case folding is enough: the retired English words are ASCII, and a
// Korean word has no case.
bool Contains(std::string_view text, std::string_view word, bool anyCase) {
  if (!anyCase) return text.find(word) != std::string_view::npos;
  // Only the bytes A to Z change. The bytes of a multi-byte UTF-8 character lie outside that range
  // and are compared as they are, whatever the C locale.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The sum stays on the left because the sizes are unsigned: text.size() - word.size() would wrap
  // around for a word longer than the text. Matches may start inside a word, so "armor" is found
  // in "Armored" at 0.
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < word.size() && lower(text[at + i]) == lower(word[i])) ++i;
    if (i == word.size()) return true;
  }
  return false;
}

// "D" lays out whole numbers only; a text takes no number format at all.
std::optional<std::string> FormatMisfit(const std::string& format, VariableKind kind) {
  // Returns the end of a sentence; CheckText puts the placeholder's source in front of it. A whole
  // number falls through both tests and may take any format that is valid.
  if (kind == VariableKind::Text) return "gives a text a number format";
  if (kind == VariableKind::Real && (format[0] == 'D' || format[0] == 'd'))
    return "formats a real with \"" + format + "\", which lays out whole numbers only";
  return std::nullopt;
}

// Checks the placeholders of one text, and of the nested texts of its
// formatters; `used` collects the variables it shows.
void CheckText(std::string_view text, std::string_view key, const std::set<std::string>& allowed, bool korean,
               int depth, std::vector<std::string>& problems, std::set<std::string>& used) {
  const auto parsed = Engine::SmartString::Parse(text);
  if (!parsed.ok) {
    problems.push_back("does not parse: " + parsed.error);
    // Nothing is added to `used` here, so an item description that does not parse is reported a
    // second time for never showing its figure.
    return;
  }
  for (const auto& segment : parsed.segments) {
    if (!segment.placeholder) continue;
    const Placeholder& p = *segment.placeholder;
    // Recorded before the name is checked. The set is shared with the nested calls, so a variable
    // that appears only inside a plural option still counts as shown.
    used.insert(p.name);
    if (p.name.empty()) {
      // A placeholder without a name is accepted inside a plural option, where depth is 1 or more,
      // but not in the entry itself.
      if (depth == 0) problems.push_back(p.source + " has no variable name");
    } else if (!allowed.count(p.name)) {
      problems.push_back(p.source + " names \"" + p.name + "\", which this key is not given");
    }
    if (!p.tail) continue;
    const std::string head(p.Head());
    if (kFormatters.count(head)) {
      if (head == "josa" && !korean) problems.push_back(p.source + " uses \"josa\" outside Korean");
      const auto nested = p.AfterHead();
      if (!nested || nested->empty()) {
        problems.push_back(p.source + " gives \"" + head + "\" nothing to choose from");
      } else if (head == "plural" && depth < 4) {
        for (auto option : Engine::SmartString::SplitOutsideBraces(*nested, '|'))
          CheckText(option, key, allowed, korean, depth + 1, problems, used);
      }
    } else if (!Engine::NumberFormat::IsValidFormat(*p.tail)) {
      problems.push_back(p.source + " has an unknown format \"" + *p.tail + "\"");
    } else if (!p.name.empty() && !p.tail->empty()) {
      // Reached only for a named variable with a valid, non-empty format: the kind is looked up by
      // name, and FormatMisfit judges the format by its first character.
      if (auto misfit = FormatMisfit(*p.tail, KindOf(key, p.name))) problems.push_back(p.source + " " + *misfit);
    }
  }
}

}  // namespace

// The key matters only for "percent"; the other names have the same kind wherever they appear. An
// unlisted name counts as a whole number, so a new real or text variable needs a line here.
VariableKind KindOf(std::string_view key, std::string_view variable) {
  if (variable == "unit" || variable == "name") return VariableKind::Text;
  if (variable == "value") return VariableKind::Real;
  // The lottery's odds are a real; a mission's percentage is whole.
  if (variable == "percent" && key == "shop.pool_summary") return VariableKind::Real;
  return VariableKind::Integer;
}

std::set<std::string> RequiredVariablesOf(std::string_view table, std::string_view key) {
  // Must stay within what VariablesOf allows. A variable required here but not allowed there would
  // leave no text that passes: showing it is one problem, omitting it another.
  if (table == "Game" && (key.starts_with("armor.") || key.starts_with("spell.")) && key.ends_with(".desc"))
    return {"value"};
  return {};
}

std::set<std::string> VariablesOf(std::string_view table, std::string_view key) {
  // The equipment screen and the codex give item descriptions a figure;
  // no screen gives one to a unit's or a skill's description.
  if (table == "Game")
    return (key.starts_with("armor.") || key.starts_with("spell.")) && key.ends_with(".desc")
               ? std::set<std::string>{"value"}
               : std::set<std::string>{};
  // std::less<> lets find take the string_view directly, without building a std::string for each
  // lookup.
  static const std::map<std::string, std::set<std::string>, std::less<>> byKey = {
      {"army.level", {"level"}},
      {"army.locked", {"level"}},
      {"army.stats", {"hp", "attack"}},
      {"army.upgrade", {"cost"}},
      {"army.unlock", {"cost"}},
      {"army.max_level", {"cost"}},
      {"attendance.day", {"day"}},
      {"battle.gems", {"gems"}},
      {"battle.items", {"count"}},
      {"battle.level_up", {"level"}},
      {"battle.rewards", {"gold", "exp"}},
      {"codex.stats", {"hp", "attack", "range"}},
      {"equipment.buy", {"gold"}},
      {"equipment.equip", {"gold"}},
      {"equipment.unequip", {"gold"}},
      {"equipment.sell", {"gold"}},
      {"equipment.capacity", {"count", "max"}},
      {"equipment.empty_slot", {"gems"}},
      {"equipment.open_slot", {"gems"}},
      {"equipment.enhance", {"gems", "cap"}},
      {"equipment.enhance_capped", {"gems", "cap"}},
      {"equipment.staff_stats", {"cost", "power"}},
      {"hero.level_short", {"level"}},
      {"hero.points", {"points"}},
      {"hero.reroll_free", {"gems"}},
      {"hero.reroll_gems", {"gems"}},
      {"hero.reset", {"gems"}},
      {"hero.reset_confirm", {"gems"}},
      {"hero.skill_level", {"level", "max"}},
      {"missions.today", {"done", "total"}},
      {"shop.draw_one", {"gems"}},
      {"shop.draw_ten", {"gems"}},
      {"shop.pay_gems", {"gems"}},
      {"shop.pool_summary", {"count", "percent"}},
      {"stage_select.region", {"region", "name"}},
  };
  // Exact keys come before the prefix rules below, so an entry in the map overrides them.
  if (auto it = byKey.find(key); it != byKey.end()) return it->second;
  // Has to precede the general "mission." rule, which these keys match too and which would allow
  // them count, minutes and percent instead of target.
  if (key.rfind("mission.daily.", 0) == 0) return {"target"};
  // Every stage-mission label is made with all three numbers; only the two
  // missions about a unit are given its name.
  if (key == "mission.summon_unit" || key == "mission.forbid_unit") return {"count", "minutes", "percent", "unit"};
  // The dot keeps "missions." keys out: "missions.today" gets its variables from the map, and
  // "missions.title" gets none.
  if (key.rfind("mission.", 0) == 0) return {"count", "minutes", "percent"};
  // A stage target is also given as the map names the stage, chapter and
  // place ("Clear stage 1-24"); the window gives those to the stage goal.
  if (key.rfind("achievement.", 0) == 0 && key.ends_with(".desc")) return {"target", "chapter", "place"};
  // With an empty set, each named placeholder in the text is reported.
  return {};
}

// One capital is enough to make the match exact: "BOSS" returns false at its first letter. Korean
// words hold no ASCII capitals and return true, which changes nothing for them.
bool RetiredTerm::AnyCase() const {
  for (char c : word)
    if (c >= 'A' && c <= 'Z') return false;
  return true;
}

const std::vector<RetiredTerm>& RetiredTerms() {
  // One name per thing in each language, and British spelling in English.
  static const std::vector<RetiredTerm> terms = {
      {"en", "armor", "armour"},   {"en", "defense", "defence"}, {"en", "advertisement", "ad"},
      {"en", "experience", "EXP"}, {"en", "foe", "enemy"},       {"en", "BOSS", "Boss"},
      {"ko", "수령", "받기"},      {"ko", "브루트", "거구"},
  };
  return terms;
}

const std::vector<std::string>& RequiredUiKeys() {
  // A key listed here whose text shows a variable also needs that variable in VariablesOf, or its
  // placeholder is reported.
  static const std::vector<std::string> keys = {
      "ads.test_title",
      "ads.test_body",
      "army.title",
      "army.level",
      "army.locked",
      "army.max_level",
      "army.stats",
      "army.unlock",
      "army.upgrade",
      "attendance.title",
      "attendance.day",
      "battle.card_spell",
      "battle.card_unit",
      "battle.defeat",
      "battle.double",
      "battle.double_hint",
      "battle.doubled",
      "battle.exit",
      "battle.gems",
      "battle.items",
      "battle.level_up",
      "battle.next",
      "battle.paused",
      "battle.rally",
      "battle.resume",
      "battle.retry",
      "battle.rewards",
      "battle.to_stage_select",
      "battle.victory",
      "codex.title",
      "codex.units",
      "codex.enemies",
      "codex.bosses",
      "codex.items",
      "codex.pick_hint",
      "codex.stats",
      "common.ok",
      "common.claim",
      "common.claimed",
      "equipment.armor",
      "equipment.bag",
      "equipment.bag_empty",
      "equipment.buy",
      "equipment.capacity",
      "equipment.empty_slot",
      "equipment.enhance",
      "equipment.enhance_capped",
      "equipment.equip",
      "equipment.equipped",
      "equipment.open_slot",
      "equipment.select_hint",
      "equipment.sell",
      "equipment.shop",
      "equipment.staff_stats",
      "equipment.staffs",
      "equipment.unequip",
      "hero.aura",
      "hero.learn",
      "hero.level_short",
      "hero.no_points",
      "hero.personal",
      "hero.pick_hint",
      "hero.points",
      "hero.reroll_free",
      "hero.reroll_gems",
      "hero.reset",
      "hero.reset_confirm",
      "hero.skill_level",
      "hud.cart",
      "hud.enemy_base",
      "hud.hero",
      "hud.our_points",
      "hud.their_points",
      "mission.clear_within",
      "mission.staff_kills",
      "mission.max_losses",
      "mission.hero_hp",
      "mission.summon_unit",
      "mission.forbid_unit",
      "mission.cart_hp",
      "mission.cards_left",
      "missions.title",
      "missions.daily",
      "missions.achievements",
      "missions.today",
      "missions.chest_hint",
      "missions.extra",
      "mode.destiny.name",
      "mode.escort.name",
      "mode.graveyard.name",
      "mode.destiny.hint",
      "mode.escort.hint",
      "mode.graveyard.hint",
      "quit.title",
      "quit.yes",
      "quit.no",
      "revenant.skills",
      "revenant.gear",
      "reward.title",
      "settings.title",
      "settings.music",
      "settings.sound",
      "settings.language",
      "settings.restore",
      "settings.restore_none",
      "shop.gacha",
      "shop.gems",
      "shop.gold",
      "shop.items",
      "shop.bag_full",
      "shop.bag_full_single",
      "shop.draw_one",
      "shop.draw_ten",
      "shop.pool_title",
      "shop.pool_summary",
      "shop.odds",
      "shop.result_title",
      "shop.no_ads",
      "shop.no_ads_desc",
      "shop.owned",
      "shop.gold_hint",
      "shop.pay_gems",
      "shop.gold_note",
      "stage_select.region",
      "stage_select.previous",
      "stage_select.next",
      "stage_select.coming_soon",
      "stage_select.boss",
      "tab.battle",
      "tab.army",
      "tab.revenant",
      "tab.shop",
  };
  return keys;
}

std::vector<TableProblem> CheckStringTables(const std::filesystem::path& dir,
                                            const std::vector<std::string>& extraUiKeys) {
  std::vector<TableProblem> problems;
  const auto list = Engine::LocalizationSettings::ReadLocaleList(dir / "locales.json");
  for (const auto& p : list.problems) problems.push_back({"locales.json", "", p});
  // Problems of the list are reported even when it could be read, but without a usable list there
  // are no file names to go on with.
  if (!list.ok) return problems;
  if (list.locales.empty()) problems.push_back({"locales.json", "", "lists no locale"});

  for (const auto& table : list.tables) {
    std::vector<Engine::StringTable> loaded;
    for (const auto& locale : list.locales) {
      const std::string file = table + "." + locale.code + ".json";
      // Made before the file is read, so a missing file still takes part as a table without
      // entries, and the keys the other locales hold are reported against it.
      Engine::StringTable t(table, locale.code);
      auto text = Engine::Files::ReadAllText((dir / file).string());
      std::string error;
      if (!text) {
        problems.push_back({file, "", "is missing: " + text.message});
      } else if (!Engine::StringTable::Parse(*text.value, t, error)) {
        problems.push_back({file, "", error});
      }
      for (const auto& [key, entry] : t.Entries()) {
        std::vector<std::string> found;
        // Fresh for each entry. CheckText has to fill it before the required variables are looked
        // up in it.
        std::set<std::string> used;
        CheckText(entry, key, VariablesOf(table, key), IsKorean(locale.code), 0, found, used);
        for (const auto& variable : RequiredVariablesOf(table, key))
          if (!used.count(variable)) found.push_back("never shows {" + variable + "}, the figure the screens give it");
        // The language is a prefix, so "en" terms also apply to "en-GB". An entry gets one message
        // per term it contains, however often the term occurs.
        for (const auto& term : RetiredTerms())
          if (locale.code.rfind(term.language, 0) == 0 && Contains(entry, term.word, term.AnyCase()))
            found.push_back("says \"" + std::string(term.word) + "\"; the texts say \"" + std::string(term.instead) +
                            "\"");
        for (auto& message : found) problems.push_back({file, key, std::move(message)});
      }
      if (table == "UI") {
        // Walks both lists through pointers, without copying them. RequiredUiKeys returns a
        // reference to a static, so its address stays good.
        for (const auto* required : {&RequiredUiKeys(), &extraUiKeys})
          for (const auto& key : *required)
            if (!t.Find(key)) problems.push_back({file, key, "is missing"});
      }
      // Comes last because the move empties `t`. The comparison below runs over ordered pairs, so
      // a key held by two locales and lacking in a third is reported twice for the third, once for
      // each holder.
      loaded.push_back(std::move(t));
    }
    // Keys one locale has and another lacks.
    for (const auto& a : loaded)
      for (const auto& b : loaded)
        if (&a != &b)
          for (const auto& [key, text] : a.Entries())
            if (!b.Find(key))
              problems.push_back(
                  {table + "." + b.LocaleCode() + ".json", key, "is missing (\"" + a.LocaleCode() + "\" has it)"});
  }
  return problems;
}

}  // namespace Velmora::Ossward::Localization
