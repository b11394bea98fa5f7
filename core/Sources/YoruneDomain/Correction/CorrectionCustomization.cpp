/*
 * Checks, matches, compares and stores the user's correction settings. decode reads each member
 * apart from the others and drops entries outside the length limits, so a decoded value holds only
 * usable entries, while one filled in directly may hold others. isException and rule then scan the
 * lists on each call, folding letter case or kana script as they go. Texts are compared under
 * canonical equivalence, and the hash at the end follows the same equivalence.
 */
#include "YoruneDomain/Correction/CorrectionCustomization.h"

#include <algorithm>
#include <utility>

#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

bool CorrectionRule::isValid() const {
  const std::size_t typedLength = text::characterCount(typed);
  if (!DefaultSettings::correctionRuleTypedLength.contains(
          static_cast<std::int64_t>(typedLength))) {
    return false;
  }
  for (const std::string_view character : text::Characters(typed)) {
    // A character of more than one byte is not plain ASCII, so a letter with a combining accent is
    // refused here before the letter test looks at a single byte.
    if (character.size() != 1) return false;
    const char c = character[0];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  const std::size_t wordLength = text::characterCount(word);
  return wordLength >= 1 &&
         wordLength <= static_cast<std::size_t>(DefaultSettings::maximumCorrectionRuleWordLength);
}

// Order counts for both lists: the same rules in another order are a different customization,
// since `rule` lets the later of two matching rules win.
bool CorrectionCustomization::operator==(const CorrectionCustomization& other) const {
  return english == other.english && japanese == other.japanese &&
         repeatedKeys == other.repeatedKeys &&
         std::ranges::equal(exceptions, other.exceptions, text::CanonicalEqual{}) &&
         rules == other.rules;
}

bool CorrectionRule::operator==(const CorrectionRule& other) const {
  return text::canonicallyEqual(typed, other.typed) && text::canonicallyEqual(word, other.word);
}

std::ostream& operator<<(std::ostream& out, const CorrectionRule& rule) {
  return out << "CorrectionRule(typedLength: " << text::characterCount(rule.typed)
             << ", wordLength: " << text::characterCount(rule.word) << ")";
}

bool CorrectionCustomization::isException(std::optional<std::string_view> keys,
                                          std::string_view reading) const {
  // The keys are lowercased once, before the loop. Missing keys stay missing rather than becoming
  // an empty text, so the key test is skipped for them.
  const std::optional<std::string> lowercasedKeys =
      keys ? std::optional<std::string>(text::lowercased(*keys)) : std::nullopt;
  // Corrections carry katakana readings while exceptions are mostly written in hiragana.
  const std::string foldedReading = KanaWidth::hiragana(reading);
  for (const std::string& exception : exceptions) {
    // `decode` lets no empty exception through, but a list filled in directly may hold one.
    if (exception.empty()) continue;
    if (lowercasedKeys && text::contains(*lowercasedKeys, text::lowercased(exception))) {
      return true;
    }
    // Both sides are folded, so an exception "てすと" matches a reading that contains "テスト". A match
    // anywhere inside the reading is enough.
    if (text::contains(foldedReading, KanaWidth::hiragana(exception))) return true;
  }
  return false;
}

std::optional<CorrectionRule> CorrectionCustomization::rule(std::string_view keys) const {
  const std::string lowered = text::lowercased(keys);
  // Searching from the back makes the last of several matching rules win. With "teh" followed by
  // "TEH", the keys "Teh" give the second rule's word. Unlike an exception, a rule must match the
  // whole of the keys.
  for (auto it = rules.rbegin(); it != rules.rend(); ++it) {
    if (text::canonicallyEqual(text::lowercased(it->typed), lowered)) return *it;
  }
  return std::nullopt;
}

CorrectionCustomization CorrectionCustomization::decode(const JSONValue& value) {
  const decoding::Record record(value);
  CorrectionCustomization result;
  result.english = record.tolerant("english", true, decoding::boolean);
  result.japanese = record.tolerant("japanese", true, decoding::boolean);
  result.repeatedKeys = record.tolerant("repeatedKeys", true, decoding::boolean);

  // One element that is not a string makes the whole list unreadable.
  for (std::string& exception : record.tolerant(
           "exceptions", std::vector<std::string>{},
           [](const JSONValue& value) { return decoding::list(value, decoding::string); })) {
    // The length is checked entry by entry, so one that is empty or too long is left out without
    // costing the others, and the rest keep their order.
    const std::size_t length = text::characterCount(exception);
    if (length >= 1 &&
        length <= static_cast<std::size_t>(DefaultSettings::maximumExceptionLength)) {
      result.exceptions.push_back(std::move(exception));
    }
  }

  // Rules are more forgiving than exceptions: an element that cannot be read is lost alone, and
  // the other rules survive.
  const auto rules = [](const JSONValue& value) {
    return decoding::tolerantList(value, [](const JSONValue& element) {
      const decoding::Record fields(element);
      return CorrectionRule{.typed = fields.string("typed"), .word = fields.string("word")};
    });
  };
  for (CorrectionRule& rule : record.tolerant("rules", std::vector<CorrectionRule>{}, rules)) {
    // A rule can be readable and still unusable, such as one whose typed keys are a single letter,
    // so validity is tested after reading.
    if (rule.isValid()) result.rules.push_back(std::move(rule));
  }
  return result;
}

// Writes the lists as they stand, without checking them. An entry outside the limits is therefore
// stored but dropped by the next `decode`. The member names must stay the same as those read
// there.
JSONValue CorrectionCustomization::encode() const {
  return decoding::ObjectBuilder()
      .set("english", english)
      .set("japanese", japanese)
      .set("repeatedKeys", repeatedKeys)
      .set("exceptions", decoding::encodeList(exceptions, JSONValue::string))
      .set("rules", decoding::encodeList(rules,
                                         [](const CorrectionRule& rule) {
                                           return decoding::ObjectBuilder()
                                               .set("typed", rule.typed)
                                               .set("word", rule.word)
                                               .build();
                                         }))
      .build();
}

std::ostream& operator<<(std::ostream& out, const CorrectionCustomization& customization) {
  return out << "CorrectionCustomization(exceptions: " << customization.exceptions.size()
             << ", rules: " << customization.rules.size() << ")";
}

}  // namespace yorune

// Equality ignores differences between canonically equivalent spellings, so the hash must as well.
// Hashing raw bytes would let equal rules land in different buckets of an unordered container.
std::size_t std::hash<yorune::CorrectionRule>::operator()(
    const yorune::CorrectionRule& rule) const noexcept {
  std::size_t seed = yorune::text::canonicalHash(rule.typed);
  yorune::hashCombine(seed, yorune::text::canonicalHash(rule.word));
  return seed;
}
