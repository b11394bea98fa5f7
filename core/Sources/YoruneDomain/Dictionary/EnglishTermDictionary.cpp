/*
 * Files each term under its lowercased letters and, when those read as something else in romaji,
 * under that reading too. Terms enter one by one or by merging whole indexes, and lookups and
 * respelling only read them. The order of adding carries meaning: lookups return terms in that
 * order and respelling picks the first. termsForKeys ignores case, while respelling changes only
 * runs already in lowercase.
 */
#include "YoruneDomain/Dictionary/EnglishTermDictionary.h"

#include <algorithm>

#include "YoruneDomain/Dictionary/ReadingNormalization.h"
#include "YoruneDomain/Script/TextLines.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

bool isASCIILetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The line without White_Space characters at either end.
std::string_view trimmedWhiteSpace(std::string_view line) {
  // Trims whole characters, since white space such as the ideographic space takes several bytes.
  // The result is a view into the argument and is valid only as long as that text.
  while (const std::optional<std::string_view> first = text::firstCharacter(line)) {
    if (!text::isWhitespace(*first)) break;
    line.remove_prefix(first->size());
  }
  while (const std::optional<std::string_view> last = text::lastCharacter(line)) {
    if (!text::isWhitespace(*last)) break;
    line.remove_suffix(last->size());
  }
  return line;
}

bool holds(const std::vector<std::string>& terms, std::string_view term) {
  return std::find(terms.begin(), terms.end(), term) != terms.end();
}

}  // namespace

EnglishTermDictionary::EnglishTermDictionary(std::span<const std::string> terms) {
  for (const std::string& term : terms) add(term);
}

EnglishTermDictionary EnglishTermDictionary::fromText(std::string_view text) {
  std::vector<std::string> terms;
  for (const std::string& line : nonEmptyLines(text)) {
    const std::string_view term = trimmedWhiteSpace(line);
    // The empty test guards front(), which needs at least one character. Because trimming came
    // first, an indented "#" also marks a comment.
    if (term.empty() || term.front() == '#') continue;
    terms.emplace_back(term);
  }
  return EnglishTermDictionary(terms);
}

bool EnglishTermDictionary::isValidTerm(std::string_view term) {
  // ASCII letters are one byte a character.
  return DefaultSettings::englishTermLengthRange.contains(static_cast<std::int64_t>(term.size())) &&
         std::all_of(term.begin(), term.end(), isASCIILetter);
}

// Validation precedes the index access, which creates a missing entry. A rejected term therefore
// leaves no empty list behind, and isEmpty can rely on the index alone.
void EnglishTermDictionary::add(const std::string& term) {
  if (!isValidTerm(term)) return;
  const std::string key = text::lowercased(term);
  std::vector<std::string>& terms = byKeys_[key];
  // Returning here also protects the reading index, which is filled without a check of its own: a
  // term already under its key has been through both steps.
  if (holds(terms, term)) return;
  terms.push_back(term);
  const std::optional<std::string> reading = ReadingNormalization::normalized(key);
  // A reading equal to the key adds nothing, as termsForReading also looks among the keys.
  if (reading && *reading != key) byReading_[*reading].push_back(term);
}

std::int64_t EnglishTermDictionary::count() const {
  std::int64_t total = 0;
  for (const auto& [key, terms] : byKeys_) total += static_cast<std::int64_t>(terms.size());
  return total;
}

// Terms already in `index` keep their places and new ones go behind them, so the first term used
// for respelling changes only for keys that were absent.
void EnglishTermDictionary::mergeInto(Index& index, const Index& other) {
  for (const auto& [key, terms] : other) {
    std::vector<std::string>& merged = index[key];
    for (const std::string& term : terms) {
      if (!holds(merged, term)) merged.push_back(term);
    }
  }
}

EnglishTermDictionary EnglishTermDictionary::merging(const EnglishTermDictionary& other) const {
  EnglishTermDictionary result = *this;
  // Both indexes have to be merged, or the added terms would be found by their letters but not by
  // their reading.
  mergeInto(result.byKeys_, other.byKeys_);
  mergeInto(result.byReading_, other.byReading_);
  return result;
}

std::vector<std::string> EnglishTermDictionary::termsForKeys(std::string_view keys) const {
  const auto found = byKeys_.find(text::lowercased(keys));
  return found == byKeys_.end() ? std::vector<std::string>{} : found->second;
}

std::vector<std::string> EnglishTermDictionary::termsForReading(std::string_view reading,
                                                                ReadingLookup lookup) const {
  std::vector<std::string> result;
  if (lookup.includesRomajiReadings) {
    // Readings are stored in NFC, so kana typed with separate voicing marks has to be composed
    // before the search.
    if (const auto found = byReading_.find(text::nfc(reading)); found != byReading_.end()) {
      result = found->second;
    }
  }
  // An empty reading passes this test but finds nothing, because terms have at least two letters
  // and so no key is empty. A capital ends the lookup here; the reading is not lowercased.
  const bool lowercaseLetters =
      std::all_of(reading.begin(), reading.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  if (!lowercaseLetters) return result;
  if (const auto found = byKeys_.find(std::string(reading)); found != byKeys_.end()) {
    for (const std::string& term : found->second) {
      if (!holds(result, term)) result.push_back(term);
    }
  }
  return result;
}

// With the term "GitHub", "use github." becomes "use GitHub.", while "github2" and "Github" stay
// as they are because a digit or capital rules out the whole run.
std::optional<std::string> EnglishTermDictionary::applyingTerms(std::string_view to) const {
  std::string result;
  result.reserve(to.size());
  bool replaced = false;
  std::string_view run;
  std::size_t runStart = 0;
  const auto endRun = [&] {
    if (run.empty()) return;
    const bool lowercase =
        std::all_of(run.begin(), run.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    const auto found = lowercase ? byKeys_.find(std::string(run)) : byKeys_.end();
    // A first term that is itself lowercase equals the run and does not count as a replacement, so
    // text made up of such terms gives none.
    if (found != byKeys_.end() && !found->second.empty() && found->second.front() != run) {
      result += found->second.front();
      replaced = true;
    } else {
      result += run;
    }
    run = {};
  };
  for (text::Characters::Iterator it = text::Characters(to).begin();
       it != text::Characters(to).end(); ++it) {
    const std::string_view character = *it;
    const bool alphanumeric =
        character.size() == 1 &&
        (isASCIILetter(character[0]) || (character[0] >= '0' && character[0] <= '9'));
    if (alphanumeric) {
      if (run.empty()) runStart = it.offset();
      // Letters and digits take one byte each, so the run ends one byte past the current offset.
      // It is a view into `to`, extended without copying.
      run = to.substr(runStart, it.offset() + 1 - runStart);
      continue;
    }
    endRun();
    result += character;
  }
  // Writes out a run that reaches the end of the text, which no following character has closed.
  endRun();
  if (!replaced) return std::nullopt;
  return result;
}

std::string description(const EnglishTermDictionary& dictionary) {
  return "EnglishTermDictionary(count: " + std::to_string(dictionary.count()) + ")";
}

std::ostream& operator<<(std::ostream& out, const EnglishTermDictionary& dictionary) {
  return out << description(dictionary);
}

}  // namespace yorune
