#pragma once

// The word classes shared by the user dictionary, imported dictionaries and the term dictionary.

#include <array>
#include <string_view>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// Stored by case name; the declaration order is the display order.
enum class WordClass {
  noun,
  properNoun,
  personName,
  surname,
  givenName,
  organization,
  place,
  symbol,
  suruNoun,
  adjectivalNoun,
  adverb,
  interjection,
  abbreviation,
};

constexpr std::array<std::string_view, 13> caseNames(WordClass) {
  return {"noun",         "properNoun",   "personName",  "surname",  "givenName",
          "organization", "place",        "symbol",      "suruNoun", "adjectivalNoun",
          "adverb",       "interjection", "abbreviation"};
}

/// The Japanese label shown for the class ("名詞", "固有名詞", ..., "短縮よみ").
std::string_view partOfSpeechName(WordClass wordClass);

/// False only for `abbreviation`, whose words stand for a whole text and never join a sentence.
bool joinsSentences(WordClass wordClass);

/// The class a part-of-speech label of a word list stands for, such as "固有名詞" or "名詞サ変";
/// spaces and ideographic spaces anywhere in the label are ignored. Never fails: a label that
/// names nothing known, the empty label included, gives `noun`.
WordClass wordClassForPartOfSpeech(std::string_view partOfSpeech);

namespace DefaultSettings {
/// The class of a stored user word whose class name names no class.
inline constexpr WordClass userWordClass = WordClass::noun;
/// The class of a stored user word that has no class at all, as older files wrote them.
inline constexpr WordClass legacyUserWordClass = WordClass::properNoun;
}  // namespace DefaultSettings

}  // namespace yorune
