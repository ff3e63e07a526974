/*
 * Converts between text and JSON values, reporting library exceptions as a failed result or as the
 * text null. Parse measures nesting first, so the parser only sees documents within the limit.
 */
#include "engine/core/Json.h"

namespace Velmora::Ossward::Engine::Json {

namespace {
// Nesting depth outside strings, stopping as soon as the limit is passed.
bool TooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '[' || c == '{') {
      // Exactly 256 open brackets pass; the 257th is refused.
      if (++depth > MaxDepth) return true;
    } else if (c == ']' || c == '}')
      --depth;
  }
  return false;
}
}  // namespace

ReadResult Parse(std::string_view text, Value& out) {
  if (TooDeep(text)) return {false, "the document nests deeper than " + std::to_string(MaxDepth) + " levels"};
  try {
    // A parse that throws never reaches the assignment, so out keeps its old value.
    out = Value::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    return {false, e.what()};
  }
  return {};
}

std::string Dump(const Value& v) {
  try {
    return v.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  } catch (const std::exception&) {
    return "null";
  }
}

}  // namespace Velmora::Ossward::Engine::Json
