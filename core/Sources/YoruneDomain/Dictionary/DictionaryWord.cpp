/*
 * Checks, compares, prints and hashes one dictionary word. Validity is not enforced on
 * construction, so isValid has to be called before relying on it, while comparison and hashing
 * work on any contents. Equality and the hash treat texts by canonical equivalence and have to
 * stay in step for hashed containers to work.
 */
#include "YoruneDomain/Dictionary/DictionaryWord.h"

#include <cstdint>
#include <sstream>

#include "YoruneDomain/Dictionary/ReadingNormalization.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/StoredText.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

// The length tests come first and also reject an empty reading or word.
bool DictionaryWord::isValid() const {
  const auto readingLength = text::count(reading);
  if (readingLength < 1 || readingLength > DefaultSettings::maximumImportedReadingLength) {
    return false;
  }
  const auto wordLength = text::count(word);
  if (wordLength < 1 || wordLength > DefaultSettings::maximumImportedWordLength) return false;
  return ReadingNormalization::isNormalizedReading(reading) && !hasTabOrLineBreak(word);
}

bool DictionaryWord::operator==(const DictionaryWord& other) const {
  return wordClass == other.wordClass && text::canonicallyEqual(reading, other.reading) &&
         text::canonicallyEqual(word, other.word);
}

std::string description(const DictionaryWord& word) {
  std::ostringstream out;
  out << "DictionaryWord(readingLength: " << text::characterCount(word.reading)
      << ", wordLength: " << text::characterCount(word.word) << ", class: " << name(word.wordClass)
      << ")";
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const DictionaryWord& word) {
  return out << description(word);
}

}  // namespace yorune

std::size_t std::hash<yorune::DictionaryWord>::operator()(
    const yorune::DictionaryWord& word) const noexcept {
  std::size_t seed = static_cast<std::size_t>(word.wordClass);
  // Hashes the canonical form because equality ignores how a character is composed: "が" as one
  // scalar or as "か" with a combining mark must give the same hash. A field mixed in here has to
  // take part in operator== as well.
  yorune::hashCombine(seed, yorune::text::canonicalHash(word.reading));
  yorune::hashCombine(seed, yorune::text::canonicalHash(word.word));
  return seed;
}
