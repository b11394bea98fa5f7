/*
 * Measures how far apart two kana sound by cutting each one's romaji spelling into a consonant and
 * a final vowel and comparing the two halves separately. Canonically equal characters are settled
 * first, so even a character without a spelling has distance 0 to itself. Other pairs go through
 * the split and then the consonant rules, and nothing is kept between calls.
 */
#include "YoruneDomain/Correction/KanaPhonetics.h"

#include <string>

#include "YoruneDomain/Romaji/KanaRomanizer.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

struct Parts {
  std::string consonant;
  /// The vowel letter, or 0 for none.
  char vowel = 0;
};

bool isVowel(char letter) {
  return letter == 'a' || letter == 'i' || letter == 'u' || letter == 'e' || letter == 'o';
}

std::optional<Parts> parts(std::string_view character) {
  // Uppercase consonants cannot clash with a spelling's lowercase letters.
  if (character == "っ") return Parts{"q", 0};
  if (character == "ん") return Parts{"N", 0};
  if (character == "ー") return Parts{"H", 0};
  const std::optional<std::string> spelling = KanaRomanizer::spelling(character);
  if (!spelling || spelling->empty()) return std::nullopt;
  if (!isVowel(spelling->back())) return Parts{*spelling, 0};
  std::string consonant = spelling->substr(0, spelling->size() - 1);
  // Puts a spelling such as fu in the same group as ha, so the two differ by the vowel alone: 0 +
  // 1 = 1.
  if (consonant == "f") consonant = "h";
  return Parts{consonant, spelling->back()};
}

std::string_view unvoiced(std::string_view consonant) {
  if (consonant == "g") return "k";
  if (consonant == "z" || consonant == "j") return "s";
  if (consonant == "d") return "t";
  // All three reduce to h, so b against p is also a pair and gives 0.5, just like b against h.
  if (consonant == "b" || consonant == "p" || consonant == "v") return "h";
  return consonant;
}

bool isGlide(std::string_view consonant) { return consonant == "y" || consonant == "w"; }

double consonantDistance(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  if ((a.empty() && isGlide(b)) || (b.empty() && isGlide(a))) return 0.5;
  const auto withY = [](std::string_view longer, std::string_view shorter) {
    return longer.size() == shorter.size() + 1 && longer.starts_with(shorter) &&
           longer.back() == 'y';
  };
  if (withY(a, b) || withY(b, a)) return 0.5;
  if (unvoiced(a) == unvoiced(b)) return 0.5;
  return 1;
}

}  // namespace

std::optional<double> KanaPhonetics::distance(std::string_view a, std::string_view b) {
  if (text::canonicallyEqual(a, b)) return 0.0;
  const std::optional<Parts> first = parts(a);
  const std::optional<Parts> second = parts(b);
  if (!first || !second) return std::nullopt;
  return consonantDistance(first->consonant, second->consonant) +
         (first->vowel == second->vowel ? 0.0 : 1.0);
}

}  // namespace yorune
