/*
 * Judges a typed word through a chain of tests in which the first that applies returns, so their
 * order is their priority. The user's lists and rules come first, then the lack of a reading, and
 * after that the mode, the length of the reading, the context and the plausibility. The tables of
 * offensive words stand apart from this: decide never searches them and relies on the flag in the
 * evidence, which the caller has to set.
 */
#include "YoruneDomain/Correction/WordLanguageJudge.h"

#include <algorithm>

#include "YoruneDomain/Correction/LanguageCues.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// Entries here and in the next table have to be in NFC, because the lookups normalise only their
// argument and then compare bytes.
constexpr std::array<std::string_view, 6> kOffensiveReadings = {
    "くそ", "うんこ", "ちんこ", "まんこ", "ちんちん", "きんたま",
};

constexpr std::array<std::string_view, 8> kOffensiveTexts = {
    "糞野郎", "金玉", "死ね", "気違い", "売女", "淫売", "変態野郎", "糞ったれ",
};

bool isASCII(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Canonical equality, decided by the bytes when both are ASCII (as stored words and typed keys
// are), which is their own NFC form.
bool sameWord(std::string_view entry, std::string_view word, bool wordIsASCII) {
  if (entry == word) return true;
  // Two ASCII texts with different bytes cannot be canonically equal, so the costlier comparison
  // is left out. The caller passes wordIsASCII to avoid scanning the same word again for each
  // entry.
  if (wordIsASCII && isASCII(entry)) return false;
  return text::canonicallyEqual(entry, word);
}

bool containsWord(const std::vector<std::string>& words, std::string_view word, bool wordIsASCII) {
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& entry) { return sameWord(entry, word, wordIsASCII); });
}

}  // namespace

std::span<const std::string_view> OffensiveWords::readings() { return kOffensiveReadings; }

std::span<const std::string_view> OffensiveWords::texts() { return kOffensiveTexts; }

// Compares the whole reading, so "くそ" matches but a longer reading that merely contains it does
// not.
bool OffensiveWords::isOffensiveReading(std::string_view reading) {
  return std::find(kOffensiveReadings.begin(), kOffensiveReadings.end(), text::nfc(reading)) !=
         kOffensiveReadings.end();
}

bool OffensiveWords::isOffensiveText(std::string_view text) {
  return std::find(kOffensiveTexts.begin(), kOffensiveTexts.end(), text::nfc(text)) !=
         kOffensiveTexts.end();
}

bool WordLanguageJudge::isJapanese(std::string_view character) {
  return LanguageCues::isJapanese(character);
}

WordLanguage WordLanguageJudge::decide(const Evidence& evidence,
                                       WordLanguageContext context) const {
  // Stored words are lowercase once clamped, so the keys are lowercased to meet them: "Git" finds
  // the entry "git".
  const std::string word = text::lowercased(evidence.keys);
  const bool ascii = isASCII(word);
  if (containsWord(settings.englishWords, word, ascii)) return WordLanguage::english;
  if (containsWord(settings.japaneseWords, word, ascii)) return WordLanguage::japanese;
  // Searches backwards so that the last matching rule wins even when the settings still hold
  // repeats.
  for (auto rule = settings.rules.rbegin(); rule != settings.rules.rend(); ++rule) {
    if (rule->context == context && sameWord(rule->word, word, ascii)) {
      return rule->language;
    }
  }
  // Must precede the tests below, which all assume a reading to convert to.
  if (!evidence.reading) return WordLanguage::english;
  const std::string& reading = *evidence.reading;

  switch (mode) {
    case Mode::dictionaryOnly:
      return evidence.isEnglishWord ? WordLanguage::english : WordLanguage::japanese;
    // Short words, counted in typed keys, and readings that commonly follow English are settled
    // here. Offensive words and the rest go on to the later tests.
    case Mode::japaneseFirst:
      if (!evidence.isOffensive &&
          (text::characterCount(word) <=
               static_cast<std::size_t>(DefaultSettings::maximumJapaneseFirstShortWordLength) ||
           LanguageCues::isWordAfterEnglish(reading))) {
        return WordLanguage::japanese;
      }
      break;
    case Mode::englishFirst:
      break;
  }

  const auto readingLength = text::count(reading);
  // With a limit of 2, a two-character reading is Japanese at a sentence start, but after English
  // with usesContext on it goes on to the next tests. At the default limit of 0 no reading with
  // text in it counts as short.
  if (readingLength <= japaneseReadingLength && !evidence.isOffensive &&
      !(settings.usesContext && context == WordLanguageContext::afterEnglish)) {
    return WordLanguage::japanese;
  }

  // For a known English word the context outranks offensiveness: avoidsOffensive is consulted only
  // at a sentence start or with usesContext off.
  if (evidence.isEnglishWord) {
    if (settings.usesContext && context != WordLanguageContext::sentenceStart) {
      return context == WordLanguageContext::afterEnglish ? WordLanguage::english
                                                          : WordLanguage::japanese;
    }
    if (settings.avoidsOffensive && evidence.isOffensive) return WordLanguage::english;
    return mode == Mode::englishFirst ? WordLanguage::english : WordLanguage::japanese;
  }
  // A word that is not known English is Japanese in this mode whatever its plausibility. In
  // englishFirst it has to reach the minimum, and a missing plausibility means English.
  if (mode == Mode::japaneseFirst) return WordLanguage::japanese;
  return evidence.plausibilityPerCharacter &&
                 *evidence.plausibilityPerCharacter >=
                     DefaultSettings::minimumJapanesePlausibilityPerCharacter
             ? WordLanguage::japanese
             : WordLanguage::english;
}

}  // namespace yorune
