#pragma once
// Letter classification for the Korean particle rules, which read a word by
// its last letter and pass over the symbols after it.

namespace Velmora::Ossward::Localization {

// Whether a code point is a letter (general category L), from a range table
// generated once from the Unicode character database.
bool IsLetter(char32_t c);

}  // namespace Velmora::Ossward::Localization
