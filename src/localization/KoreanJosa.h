#pragma once
// Korean particles (josa) that take one form after a final consonant and
// another after a vowel: 을/를, 이/가, 은/는, 과/와, 으로/로 and the rest.
// Names and numbers are filled into sentences at run time, so the form has
// to be chosen from the word that precedes it.

#include <array>
#include <string>
#include <string_view>

namespace Velmora::Ossward::Localization {

class KoreanJosa {
 public:
  enum class FinalSound { Unknown = 0, Vowel = 1, Consonant = 2, Rieul = 3 };

  static constexpr char32_t HangulBase = 44032;  // U+AC00 가
  static constexpr char32_t HangulLast = 55203;  // U+D7A3 힣
  static constexpr int JongseongCount = 28;      // final slots per syllable; 0 is none
  static constexpr int JongseongRieul = 8;       // the slot of a final ㄹ

  // Forms used after a consonant; a pair written the other way round is
  // recognised by them.
  static constexpr std::array<std::string_view, 10> AfterConsonantForms = {"이", "을",   "은",   "과",   "으로",
                                                                           "아", "이나", "이랑", "이라", "이며"};

  // The word followed by the particle form that fits it.
  static std::string Attach(std::string_view word, std::string_view pair);
  // `pair` is "after-consonant/after-vowel", e.g. "을/를". Anything but two
  // pieces comes back unchanged; an empty pair gives "".
  static std::string Choose(std::string_view word, std::string_view pair);
  // By the last Hangul syllable, digit or letter; punctuation, spaces and
  // symbols after it are skipped.
  static FinalSound GetFinalSound(std::string_view word);
  // Both forms in one, for a word whose final sound cannot be read:
  // "(으)로", "(이)나", "을(를)", "과(와)".
  static std::string Fallback(std::string_view afterConsonant, std::string_view afterVowel);
  static FinalSound DigitFinalSound(char32_t digit);
  static FinalSound LatinFinalSound(char32_t lowerCaseLetter);
};

}  // namespace Velmora::Ossward::Localization
