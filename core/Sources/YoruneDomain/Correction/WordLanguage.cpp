/*
 * Works out from the text before the insertion point which context the next word has, and decodes,
 * cleans, compares and encodes the user's word lists and rules. Decoding reads each settings
 * member separately, then clamps, so a decoded value holds lowercased, valid and unrepeated
 * entries. The fields can be edited directly and the other methods do not clamp, so
 * clampToValidRanges has to run after such an edit to restore that state. The printed forms give
 * lengths and counts only, which keeps the user's words out of any output.
 */
#include "YoruneDomain/Correction/WordLanguage.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "YoruneDomain/Correction/LanguageCues.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

WordLanguageContext wordLanguageContext(std::optional<std::string_view> precedingText) {
  if (!precedingText) return WordLanguageContext::sentenceStart;
  std::string_view rest = *precedingText;
  bool skippedWhitespace = false;
  // Walks back one character at a time. Only whitespace continues the loop, so the nearest other
  // character decides the context, and running out of text counts as a sentence start.
  while (const std::optional<std::string_view> last = text::lastCharacter(rest)) {
    const std::string_view c = *last;
    if (c == " " || c == "\t" || c == "\u3000") {
      skippedWhitespace = true;
      // Drops the whole character by its byte length: the ideographic space takes three bytes in
      // UTF-8, and removing one would leave a broken character at the end.
      rest.remove_suffix(c.size());
      continue;
    }
    // Skipped whitespace makes no difference here: Japanese text followed by a space still gives
    // afterJapanese.
    if (LanguageCues::isJapanese(c)) return WordLanguageContext::afterJapanese;
    // Ends the search at a character such as "é". Past this test the character is one ASCII byte,
    // so looking at c[0] alone is enough below.
    if (c.size() != 1 || static_cast<unsigned char>(c[0]) >= 0x80) {
      return WordLanguageContext::sentenceStart;
    }
    const char ascii = c[0];
    const bool alphanumeric = (ascii >= 'a' && ascii <= 'z') || (ascii >= 'A' && ascii <= 'Z') ||
                              (ascii >= '0' && ascii <= '9');
    if (!alphanumeric) return WordLanguageContext::sentenceStart;
    // With "use " before the insertion point the space is skipped and "e" found, giving
    // afterEnglish; with "use" the letter touches the insertion point, giving afterJapanese.
    return skippedWhitespace ? WordLanguageContext::afterEnglish
                             : WordLanguageContext::afterJapanese;
  }
  return WordLanguageContext::sentenceStart;
}

bool WordLanguageRule::isValid() const { return WordLanguageSettings::isValidWord(word); }

// Takes the word as stored, neither lowercased nor checked for validity; clampToValidRanges does
// both once the whole rule list has been read.
WordLanguageRule WordLanguageRule::decode(const JSONValue& value) {
  const decoding::Record record(value);
  return {.word = record.string("word"),
          .context = record.enumeration<WordLanguageContext>("context", "WordLanguageContext"),
          .language = record.enumeration<WordLanguage>("language", "WordLanguage")};
}

JSONValue WordLanguageRule::encode() const {
  return decoding::ObjectBuilder()
      .set("word", word)
      .set("context", context)
      .set("language", language)
      .build();
}

// Order matters in all three lists: the same words in another sequence compare unequal.
bool WordLanguageSettings::operator==(const WordLanguageSettings& other) const {
  return std::ranges::equal(englishWords, other.englishWords, text::CanonicalEqual{}) &&
         std::ranges::equal(japaneseWords, other.japaneseWords, text::CanonicalEqual{}) &&
         rules == other.rules && usesContext == other.usesContext &&
         avoidsOffensive == other.avoidsOffensive;
}

bool WordLanguageRule::operator==(const WordLanguageRule& other) const {
  return text::canonicallyEqual(word, other.word) && context == other.context &&
         language == other.language;
}

std::ostream& operator<<(std::ostream& out, const WordLanguageRule& rule) {
  return out << "WordLanguageRule(wordLength: " << text::characterCount(rule.word)
             << ", context: " << name(rule.context) << ", language: " << name(rule.language) << ")";
}

bool WordLanguageSettings::isValidWord(std::string_view word) {
  const std::size_t length = text::characterCount(word);
  // The lower bound is needed because the letter test below is true for an empty word.
  if (length < 1 ||
      length > static_cast<std::size_t>(DefaultSettings::maximumWordLanguageWordLength)) {
    return false;
  }
  // Tests bytes, not characters: each byte of a multi-byte UTF-8 character lies outside both
  // letter ranges, so such a word is rejected.
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

namespace {

constexpr auto kMaximumEntries =
    static_cast<std::size_t>(DefaultSettings::maximumWordLanguageEntries);

// Invalid words and repeats are dropped before counting, so they do not use up the limit: "Git",
// "git", "c++" leaves just "git".
void clampWords(std::vector<std::string>& words) {
  std::vector<std::string> kept;
  std::unordered_set<std::string> seen;
  for (const std::string& word : words) {
    std::string lowered = text::lowercased(word);
    // The validity test comes first, so only valid words enter the set, and in lowercase, which
    // makes "Git" and "git" repeats of each other.
    if (!WordLanguageSettings::isValidWord(lowered) || !seen.insert(lowered).second) continue;
    kept.push_back(std::move(lowered));
    if (kept.size() == kMaximumEntries) break;
  }
  words = std::move(kept);
}

// A word list as stored: the default (empty) unless every element is a string.
std::vector<std::string> wordList(const decoding::Record& record, std::string_view key) {
  return record.tolerant(key, std::vector<std::string>{}, [](const JSONValue& value) {
    return decoding::list(value, decoding::string);
  });
}

}  // namespace

void WordLanguageSettings::clampToValidRanges() {
  clampWords(englishWords);
  clampWords(japaneseWords);

  // Lowercasing has to come before the search for repeats, which compares the words byte by byte.
  for (WordLanguageRule& rule : rules) rule.word = text::lowercased(rule.word);
  // Of rules for the same word and context only the last counts, so it is the one kept.
  std::vector<bool> keep(rules.size(), false);
  std::unordered_set<std::string> seen;
  // Runs from the end so that the last of several repeats is the first to enter the set and is
  // kept. The decrement inside the condition lets the unsigned index reach 0 and stop without
  // wrapping, also for an empty list.
  for (std::size_t index = rules.size(); index-- > 0;) {
    const WordLanguageRule& rule = rules[index];
    if (!rule.isValid()) continue;
    // A valid word holds only letters, so the tab separates word and context unambiguously. The
    // language is left out of the key: "go" after English as English and then as Japanese are
    // repeats, and the Japanese one stays.
    keep[index] = seen.insert(rule.word + '\t' + std::string(name(rule.context))).second;
  }
  std::vector<WordLanguageRule> kept;
  // A second, forward pass keeps the surviving rules in their original order. Beyond the limit it
  // is the rules at the end that are dropped.
  for (std::size_t index = 0; index < rules.size() && kept.size() < kMaximumEntries; ++index) {
    if (keep[index]) kept.push_back(std::move(rules[index]));
  }
  rules = std::move(kept);
}

// Only `words` is lowercased; the entries of the other list are compared as they stand apart from
// NFC, so that list must already be lowercase, as it is after clamping. Adding "Git" to the
// English list then removes "git" from the Japanese one.
void WordLanguageSettings::removeFromOtherList(std::span<const std::string> words,
                                               WordLanguage addedTo) {
  std::unordered_set<std::string> removed;
  for (const std::string& word : words) removed.insert(text::nfc(text::lowercased(word)));
  std::vector<std::string>& other = addedTo == WordLanguage::english ? japaneseWords : englishWords;
  std::erase_if(other, [&](const std::string& word) { return removed.contains(text::nfc(word)); });
}

WordLanguageSettings WordLanguageSettings::decode(const JSONValue& value) {
  const decoding::Record record(value);
  WordLanguageSettings result;
  result.englishWords = wordList(record, "englishWords");
  result.japaneseWords = wordList(record, "japaneseWords");
  result.rules = record.tolerant("rules", std::vector<WordLanguageRule>{}, [](const JSONValue& v) {
    return decoding::tolerantList(v, WordLanguageRule::decode);
  });
  result.usesContext = record.tolerant("usesContext", true, decoding::boolean);
  result.avoidsOffensive = record.tolerant("avoidsOffensive", true, decoding::boolean);
  // Has to follow the reading of all members, since the list readers accept strings of any length
  // and content.
  result.clampToValidRanges();
  return result;
}

JSONValue WordLanguageSettings::encode() const {
  return decoding::ObjectBuilder()
      .set("englishWords", decoding::encodeList(englishWords, JSONValue::string))
      .set("japaneseWords", decoding::encodeList(japaneseWords, JSONValue::string))
      .set("rules",
           decoding::encodeList(rules, [](const WordLanguageRule& rule) { return rule.encode(); }))
      .set("usesContext", usesContext)
      .set("avoidsOffensive", avoidsOffensive)
      .build();
}

std::string description(const WordLanguageSettings& settings) {
  return "WordLanguageSettings(englishWords: " + std::to_string(settings.englishWords.size()) +
         ", japaneseWords: " + std::to_string(settings.japaneseWords.size()) +
         ", rules: " + std::to_string(settings.rules.size()) + ")";
}

std::ostream& operator<<(std::ostream& out, const WordLanguageSettings& settings) {
  return out << description(settings);
}

}  // namespace yorune
