/*
 * Parses smart-string text into literals and placeholders, then rebuilds it with values filled in.
 * Format enters FormatAt at depth 0, which takes each value from the resolver or from the
 * enclosing placeholder and then chooses plain text, a registered formatter or a number format. A
 * formatter can send part of its own text back through FormattingInfo, which re-enters FormatAt
 * one level deeper. Parse therefore keeps a placeholder's tail raw and leaves its inner braces and
 * escapes to that later pass.
 */
#include "engine/localization/SmartString.h"

#include <algorithm>

#include "engine/core/NumberFormat.h"

namespace Velmora::Ossward::Engine {

std::string ToPlainText(const FormatValue& value) {
  if (const int* i = std::get_if<int>(&value)) return NumberFormat::Plain(static_cast<std::int64_t>(*i));
  if (const float* f = std::get_if<float>(&value)) return NumberFormat::Plain(*f);
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  return {};
}

namespace SmartString {
namespace {

bool IsBrace(char c) { return c == '{' || c == '}'; }

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string_view Placeholder::Head() const {
  if (!tail) return {};
  std::string_view t = *tail;
  return t.substr(0, t.find(':'));
}

std::optional<std::string_view> Placeholder::AfterHead() const {
  if (!tail) return std::nullopt;
  std::string_view t = *tail;
  const auto colon = t.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return t.substr(colon + 1);
}

Parsed Parse(std::string_view text) {
  Parsed result;
  std::string literal;
  const std::size_t n = text.size();
  std::size_t i = 0;
  // Drops the segments gathered so far, so a failed result never carries half of a text; FormatAt
  // then returns its whole input.
  auto fail = [&](std::string message) {
    result.ok = false;
    result.error = std::move(message);
    result.segments.clear();
    return result;
  };
  while (i < n) {
    const char c = text[i];
    if (c == '\\' && i + 1 < n && IsBrace(text[i + 1])) {
      literal.push_back(text[i + 1]);
      i += 2;
      continue;
    }
    if (c == '}') {
      if (i + 1 < n && text[i + 1] == '}') {
        literal.push_back('}');
        i += 2;
        continue;
      }
      return fail("unmatched '}' at offset " + std::to_string(i));
    }
    if (c != '{') {
      literal.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < n && text[i + 1] == '{') {
      literal.push_back('{');
      i += 2;
      continue;
    }
    // A placeholder runs to its matching brace; nested texts may hold braces.
    int depth = 1;
    // Braces are counted so that "{n:plural:one|{} items}" ends at its last brace, not at the
    // first closing one. Escaped braces are stepped over in pairs and leave the depth alone.
    std::size_t j = i + 1;
    while (j < n && depth > 0) {
      if (text[j] == '\\' && j + 1 < n && IsBrace(text[j + 1])) {
        j += 2;
        continue;
      }
      if (text[j] == '{') ++depth;
      if (text[j] == '}') --depth;
      ++j;
    }
    if (depth > 0) return fail("unclosed '{' at offset " + std::to_string(i));
    // j is one past the closing brace, so the length leaves out both braces: in "Lv. {level}" i is
    // 4 and j is 11, giving 5 characters from offset 5, "level".
    const std::string_view inner = text.substr(i + 1, j - i - 2);
    const auto colon = inner.find(':');
    Placeholder p;
    p.name = std::string(inner.substr(0, colon));
    if (colon != std::string_view::npos) p.tail = std::string(inner.substr(colon + 1));
    p.source = std::string(text.substr(i, j - i));
    // An empty name passes this check, which is what lets "{}" through.
    if (!std::all_of(p.name.begin(), p.name.end(), IsNameChar))
      return fail("bad placeholder name '" + p.name + "' at offset " + std::to_string(i));
    result.segments.push_back(Segment{std::move(literal), std::move(p)});
    literal.clear();
    i = j;
  }
  if (!literal.empty()) result.segments.push_back(Segment{std::move(literal), std::nullopt});
  return result;
}

// The pieces are views into `text`, which must outlive them, and they keep their escapes.
// "one|{n:plural:a|b}" split at '|' gives two pieces, because the second bar lies inside braces.
// Empty text gives one empty piece, so the result always has a first element.
std::vector<std::string_view> SplitOutsideBraces(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && IsBrace(text[i + 1])) {
      ++i;
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}' && depth > 0) --depth;
    if (c == separator && depth == 0) {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace SmartString

SmartFormatter::SmartFormatter() { Reset(); }

void SmartFormatter::Reset() {
  m_Formatters.clear();
  m_ByName.clear();
  Add(std::make_unique<PluralFormatter>());
}

void SmartFormatter::Add(std::unique_ptr<ISmartFormatter> formatter) {
  if (!formatter) return;
  std::vector<std::pair<std::string, ISmartFormatter*>> names;
  for (auto& n : formatter->Names()) names.emplace_back(std::move(n), formatter.get());
  // Find scans from the front, so inserting there lets the newest name win. The raw pointers
  // survive growth of m_Formatters because only the unique_ptrs move; a replaced formatter stays
  // owned until Reset.
  m_ByName.insert(m_ByName.begin(), names.begin(), names.end());
  m_Formatters.push_back(std::move(formatter));
}

ISmartFormatter* SmartFormatter::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& [n, f] : m_ByName)
    if (n == name) return f;
  return nullptr;
}

std::string SmartFormatter::Format(std::string_view text, const VariableResolver& variables,
                                   const Locale* locale) const {
  return FormatAt(text, variables, locale, nullptr, 0);
}

std::string SmartFormatter::FormatAt(std::string_view text, const VariableResolver& variables, const Locale* locale,
                                     const FormatValue* current, int depth) const {
  const auto parsed = SmartString::Parse(text);
  if (!parsed.ok) return std::string(text);
  std::string out;
  for (const auto& segment : parsed.segments) {
    out += segment.literal;
    if (!segment.placeholder) continue;
    const auto& p = *segment.placeholder;
    std::optional<FormatValue> value;
    // `current` is null for the outermost text, so "{}" there has no value and is written out as
    // it stands.
    if (p.name.empty()) {
      if (current) value = *current;
    } else if (variables) {
      value = variables(p.name);
    }
    if (!value) {
      out += p.source;
      continue;
    }
    if (!p.tail) {
      out += ToPlainText(*value);
      continue;
    }
    // The tail "plural:one|other" has the head "plural" and goes to that formatter. When the head
    // is not a registered name, the whole tail goes to NumberFormat below.
    if (ISmartFormatter* formatter = Find(p.Head())) {
      // Output is collected apart from `out`, so anything a formatter wrote before declining is
      // discarded.
      std::string written;
      const FormatValue& held = *value;
      // The callback and the views in `info` refer to locals of this loop, so a formatter must not
      // keep them after TryEvaluateFormat returns. Nested text is formatted at depths 1 to 7; at
      // depth 8 it comes back verbatim.
      FormattingInfo info{held, p.AfterHead(), written, locale, [&](std::string_view nested) {
                            if (depth + 1 >= MaxNesting) return std::string(nested);
                            return FormatAt(nested, variables, locale, &held, depth + 1);
                          }};
      if (formatter->TryEvaluateFormat(info)) {
        out += written;
      } else {
        out += ToPlainText(*value);
      }
      continue;
    }
    std::optional<std::string> formatted;
    if (const int* i = std::get_if<int>(&*value)) {
      formatted = NumberFormat::TryFormat(static_cast<std::int64_t>(*i), *p.tail);
    } else if (const float* f = std::get_if<float>(&*value)) {
      formatted = NumberFormat::TryFormat(*f, *p.tail);
    } else {
      formatted = ToPlainText(*value);  // text takes no number format
    }
    out += formatted ? *formatted : p.source;
  }
  return out;
}

bool PluralFormatter::TryEvaluateFormat(FormattingInfo& info) {
  if (!info.nestedFormat || info.nestedFormat->empty()) return false;
  double number = 0;
  if (const int* i = std::get_if<int>(&info.current)) {
    number = *i;
  } else if (const float* f = std::get_if<float>(&info.current)) {
    number = *f;
  } else {
    return false;
  }
  const auto options = SmartString::SplitOutsideBraces(*info.nestedFormat, '|');
  // Korean nouns do not inflect for number.
  const bool noPlural = info.locale && info.locale->code.rfind("ko", 0) == 0;
  // A null locale follows the one/other rule. With "one|other", 1 picks "one" while 0, 2 and 1.5
  // pick "other"; in Korean 1 picks "other" as well. The single-option case comes first, so
  // options[1] exists whenever it is read.
  std::string_view chosen;
  if (options.size() == 1) {
    chosen = options[0];
  } else if (noPlural) {
    chosen = options.back();
  } else {
    chosen = number == 1 ? options[0] : options[1];
  }
  info.output += info.FormatNested(chosen);
  return true;
}

}  // namespace Velmora::Ossward::Engine
