/*
 * Chooses between the two forms of a Korean particle from the last readable sound of the word
 * before it. Choose splits and normalises the pair, GetFinalSound classifies the word, and
 * Fallback writes both forms when no sound can be read. Text is decoded to code points for
 * trimming and classification, then compared and returned as UTF-8. Nothing is stored between
 * calls.
 */
#include "localization/KoreanJosa.h"

#include <algorithm>
#include <vector>

#include "engine/text/TextLayout.h"
#include "localization/UnicodeLetters.h"

namespace Velmora::Ossward::Localization {
namespace {

bool IsWhiteSpace(char32_t c) {
  return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Text made only of white space gives an empty string, because the second loop stops at b.
std::u32string Trim(std::u32string s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsWhiteSpace(s[b])) ++b;
  while (e > b && IsWhiteSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Writes one to four bytes by the size of the code point. 을 (U+C744) takes the three-byte branch
// and becomes EC 9D 84.
std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Invariant lower case as far as the Latin rule can tell: besides A to Z,
// only the dotted capital I and the Kelvin sign lower-case into a to z; any
// other letter stays outside that range either way.
char32_t LowerForLatinRule(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
  if (c == 0x0130) return U'i';
  if (c == 0x212A) return U'k';
  return c;
}

bool IsAfterConsonantForm(std::string_view form) {
  const auto& forms = KoreanJosa::AfterConsonantForms;
  return std::find(forms.begin(), forms.end(), form) != forms.end();
}

}  // namespace

std::string KoreanJosa::Attach(std::string_view word, std::string_view pair) {
  return std::string(word) + Choose(word, pair);
}

std::string KoreanJosa::Choose(std::string_view word, std::string_view pair) {
  if (pair.empty()) return {};
  std::vector<std::string_view> pieces;
  // Empty pieces are kept, so "을/" still counts as two, the second one empty.
  std::size_t start = 0;
  for (std::size_t slash; (slash = pair.find('/', start)) != std::string_view::npos; start = slash + 1)
    pieces.push_back(pair.substr(start, slash - start));
  pieces.push_back(pair.substr(start));
  if (pieces.size() != 2) return std::string(pair);

  // Trimming lets a pair be written with spaces, as in "을 / 를".
  std::string a = Encode(Trim(Engine::DecodeUtf8(pieces[0])));
  std::string b = Encode(Trim(Engine::DecodeUtf8(pieces[1])));
  // Afterwards a is the after-consonant form: "를/을" is swapped to 을 and 를. A pair with neither
  // form in the table keeps its written order.
  if (IsAfterConsonantForm(b) && !IsAfterConsonantForm(a)) std::swap(a, b);

  switch (GetFinalSound(word)) {
    case FinalSound::Vowel: return b;
    case FinalSound::Consonant: return a;
    // 서울 therefore gives 서울로 but 서울을.
    case FinalSound::Rieul:
      // A final ㄹ takes 로 like a vowel; every other particle keeps its
      // after-consonant form.
      return a == "으로" ? b : a;
    case FinalSound::Unknown: break;
  }
  return Fallback(a, b);
}

KoreanJosa::FinalSound KoreanJosa::GetFinalSound(std::string_view word) {
  const std::u32string chars = Engine::DecodeUtf8(word);
  // Runs backwards and stops at the first syllable, digit or letter, so "서울!" is judged by 울.
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
    const char32_t c = *it;
    if (c >= HangulBase && c <= HangulLast) {
      // Finals repeat every 28 code points. For 울 (50872) the offset is 6840, and 6840 % 28 is 8,
      // the slot of ㄹ.
      const int slot = static_cast<int>((c - HangulBase) % JongseongCount);
      if (slot == 0) return FinalSound::Vowel;
      return slot == JongseongRieul ? FinalSound::Rieul : FinalSound::Consonant;
    }
    if (c >= U'0' && c <= U'9') return DigitFinalSound(c);
    // Any letter ends the search; one outside a to z gives Unknown rather than a look further
    // left.
    if (IsLetter(c)) return LatinFinalSound(LowerForLatinRule(c));
  }
  return FinalSound::Unknown;
}

std::string KoreanJosa::Fallback(std::string_view afterConsonant, std::string_view afterVowel) {
  const std::string_view a = afterConsonant, b = afterVowel;
  // When the short form is the tail of the long one, only the extra part goes in brackets: 으로 and
  // 로 give "(으)로". Forms of equal length, such as 을 and 를, skip this and give "을(를)". An empty
  // second form gives "(을)".
  if (b.size() < a.size() && a.substr(a.size() - b.size()) == b)
    return "(" + std::string(a.substr(0, a.size() - b.size())) + ")" + std::string(b);
  return std::string(a) + "(" + std::string(b) + ")";
}

// The table is indexed by digit and follows the Korean readings: 3 is read 삼 and counts as a
// consonant.
KoreanJosa::FinalSound KoreanJosa::DigitFinalSound(char32_t digit) {
  // 영 일 이 삼 사 오 육 칠 팔 구
  static constexpr FinalSound kByDigit[] = {
      FinalSound::Consonant, FinalSound::Rieul,     FinalSound::Vowel, FinalSound::Consonant, FinalSound::Vowel,
      FinalSound::Vowel,     FinalSound::Consonant, FinalSound::Rieul, FinalSound::Rieul,     FinalSound::Vowel};
  // Must precede the lookup, since digit - U'0' is used as an index without another check.
  if (digit < U'0' || digit > U'9') return FinalSound::Unknown;
  return kByDigit[digit - U'0'];
}

// Expects lower case; a capital falls through to Unknown.
KoreanJosa::FinalSound KoreanJosa::LatinFinalSound(char32_t letter) {
  if (letter == U'l') return FinalSound::Rieul;
  if (letter == U'm' || letter == U'n') return FinalSound::Consonant;
  if (letter >= U'a' && letter <= U'z') return FinalSound::Vowel;
  return FinalSound::Unknown;
}

}  // namespace Velmora::Ossward::Localization
