#pragma once
// Smart strings: the text of a string table entry with named placeholders.
//
//   {name}                 the variable's plain text
//   {name:FORMAT}          a number format (see engine/core/NumberFormat.h)
//   {name:formatter:TEXT}  a registered formatter ("plural", "josa") with its
//                          nested text; "{}" inside TEXT is the current value
//   {{ and }} (or \{ and \}) literal braces
//
// The part after the first ':' names a formatter only when its first piece
// is a registered name; otherwise the whole tail is a number format. A
// formatter that declines falls through to the plain text. A placeholder
// whose variable is missing, or whose format does not apply, stays exactly as
// written, so the fault is easy to spot on screen.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/localization/Locale.h"

namespace Velmora::Ossward::Engine {

// The value a placeholder formats: an int, a float, or text (a nested
// localized string already formatted). Empty when there is none.
using FormatValue = std::variant<std::monostate, int, float, std::string>;

std::string ToPlainText(const FormatValue& value);

struct FormattingInfo {
  const FormatValue& current;
  std::optional<std::string_view> nestedFormat;
  std::string& output;
  const Locale* locale;
  // Formats a piece of the nested text with the same variables, "{}" being
  // the current value.
  std::function<std::string(std::string_view)> formatNested;

  std::string FormatNested(std::string_view text) const {
    return formatNested ? formatNested(text) : std::string(text);
  }
};

class ISmartFormatter {
 public:
  virtual ~ISmartFormatter() = default;
  virtual std::vector<std::string> Names() const = 0;
  // True when it wrote the output; false lets the plain text stand instead.
  virtual bool TryEvaluateFormat(FormattingInfo& info) = 0;
};

namespace SmartString {

struct Placeholder {
  std::string name;                 // empty for "{}"
  std::optional<std::string> tail;  // everything after the first ':'
  std::string source;               // as written, braces included

  // The first piece of the tail, up to its own ':' (a formatter name when
  // registered), and what follows that ':' (the formatter's nested text).
  std::string_view Head() const;
  std::optional<std::string_view> AfterHead() const;
};

struct Segment {
  std::string literal;  // text before the placeholder, braces unescaped
  std::optional<Placeholder> placeholder;
};

struct Parsed {
  bool ok = true;
  std::string error;
  std::vector<Segment> segments;
};

Parsed Parse(std::string_view text);

// Splits at `separator` outside braces, keeping empty pieces.
std::vector<std::string_view> SplitOutsideBraces(std::string_view text, char separator);

}  // namespace SmartString

using VariableResolver = std::function<std::optional<FormatValue>(std::string_view name)>;

class SmartFormatter {
 public:
  static constexpr int MaxNesting = 8;

  SmartFormatter();  // with "plural" registered

  // A later formatter with the same name replaces the earlier one.
  void Add(std::unique_ptr<ISmartFormatter> formatter);
  ISmartFormatter* Find(std::string_view name) const;
  // Back to the built-in formatters only.
  void Reset();

  // Text that does not parse comes back unchanged.
  std::string Format(std::string_view text, const VariableResolver& variables, const Locale* locale) const;

 private:
  std::string FormatAt(std::string_view text, const VariableResolver& variables, const Locale* locale,
                       const FormatValue* current, int depth) const;

  std::vector<std::unique_ptr<ISmartFormatter>> m_Formatters;
  // Names asked once at Add, newest first, so that a re-registered name wins.
  std::vector<std::pair<std::string, ISmartFormatter*>> m_ByName;
};

// "{count:plural:one|other}": English takes "one" for exactly 1, Korean
// always takes "other". A single option is used for every value.
class PluralFormatter final : public ISmartFormatter {
 public:
  std::vector<std::string> Names() const override { return {"plural"}; }
  bool TryEvaluateFormat(FormattingInfo& info) override;
};

}  // namespace Velmora::Ossward::Engine
