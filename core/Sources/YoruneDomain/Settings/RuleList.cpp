/*
 * Reads the settings' user-edited lists out as key/value rows and merges such rows back in. On the
 * way in, each row is first normalized into the list's own element. Text, correction and romaji
 * elements then pass through the `RuleListEditing::merge` template, while symbol rows are saved
 * one by one through `SymbolRuleEditing`. Word lists take one more step, which keeps a forced word
 * out of the other language's list. The second half holds the hash index behind that template,
 * along with the validity tests and element builders the merges pass to it.
 */
#include "YoruneDomain/Settings/RuleList.h"

#include <unordered_set>

#include "YoruneDomain/Dictionary/EnglishTermDictionary.h"
#include "YoruneDomain/Script/TextLines.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Symbols/SymbolRuleEditing.h"

namespace yorune {

namespace {

// As many correction exceptions as the validation keeps.
constexpr std::int64_t maximumExceptions = 2000;

// The return type is spelled out because a deduced one would be `std::string`, and the view would
// then point into a temporary copy instead of the list element.
constexpr auto textKey = [](const std::string& text) -> std::string_view { return text; };

std::vector<RuleListRow> textRows(const std::vector<std::string>& texts) {
  std::vector<RuleListRow> result;
  result.reserve(texts.size());
  for (const std::string& text : texts) result.push_back(RuleListRow{.key = text, .value = {}});
  return result;
}

// Disabled items are left out. `mergeSymbols` marks every row it reads as enabled, so a disabled
// rule listed here would come back switched on.
std::vector<RuleListRow> symbolRows(SymbolRule::Kind kind, const Settings& settings) {
  std::vector<RuleListRow> result;
  for (const SymbolRuleEditing::Item& item : SymbolRuleEditing::items(kind, settings.symbolRules)) {
    if (item.isEnabled) result.push_back(RuleListRow{.key = item.input, .value = item.output});
  }
  return result;
}

// Turns each row into whatever `make` returns, in row order. `rows.front()` stands only inside
// `decltype` and is never evaluated, so empty `rows` are fine and give an empty vector.
template <class Make>
auto elementsOf(std::span<const RuleListRow> rows, Make make) {
  std::vector<decltype(make(rows.front()))> elements;
  elements.reserve(rows.size());
  for (const RuleListRow& row : rows) elements.push_back(make(row));
  return elements;
}

std::int64_t mergeTexts(std::span<const std::string> texts, bool (*isValid)(std::string_view),
                        std::int64_t limit, std::vector<std::string>& list) {
  return RuleListEditing::merge<std::string>(
      texts, textKey, [isValid](const std::string& text) { return isValid(text); }, limit, list);
}

// Each row is saved on its own, so a later row works on the rules as the earlier ones left them. A
// row counts only when `save` returns true, and the remaining rows are still tried after a
// refusal.
std::int64_t mergeSymbols(std::span<const RuleListRow> rows, SymbolRule::Kind kind,
                          Settings& settings) {
  std::int64_t accepted = 0;
  for (const RuleListRow& row : rows) {
    const SymbolRule rule{.kind = kind, .input = row.key, .output = row.value, .isEnabled = true};
    if (SymbolRuleEditing::save(rule, std::nullopt, settings.symbolRules)) ++accepted;
  }
  return accepted;
}

// The one path for forced words, whichever way they come in.
std::int64_t mergeMadeWords(std::span<const std::string> made, Settings& settings,
                            WordLanguage language) {
  WordLanguageSettings& words = settings.wordLanguage;
  std::vector<std::string>& list =
      language == WordLanguage::english ? words.englishWords : words.japaneseWords;
  const std::int64_t accepted = mergeTexts(made, WordLanguageSettings::isValidWord,
                                           DefaultSettings::maximumWordLanguageEntries, list);
  // Built after the merge, so it has the words that were already there and lacks those refused as
  // invalid or over the limit. Its entries are views into `list`, which must not change while the
  // set is in use.
  const std::unordered_set<std::string_view, text::CanonicalHash, text::CanonicalEqual> held(
      list.begin(), list.end());
  std::vector<std::string> forced;
  for (const std::string& word : made) {
    // A refused word stays in the other language's list: if the English list is full and "swift"
    // is new, "swift" is not held here, so a Japanese entry for it is not removed.
    if (held.contains(word)) forced.push_back(word);
  }
  words.removeFromOtherList(forced, language);
  return accepted;
}

}  // namespace

std::string_view exportFileName(RuleList list) {
  switch (list) {
    case RuleList::correctionRules:
      return "replacements.tsv";
    case RuleList::exceptions:
      return "exceptions.txt";
    case RuleList::englishWords:
      return "english-words.txt";
    case RuleList::japaneseWords:
      return "japanese-words.txt";
    case RuleList::romaji:
      return "romaji.tsv";
    case RuleList::symbolSequences:
      return "symbol-sequences.tsv";
    case RuleList::symbolReadings:
      return "symbol-readings.tsv";
    case RuleList::englishTerms:
      return "english-terms.txt";
    case RuleList::hiddenPredictions:
      return "hidden-predictions.txt";
  }
  // Reached only by a value outside the enumerators, since every one of them returns above. With
  // no `default` label, compilers that check enum switches can point out a new enumerator that has
  // no case.
  return {};
}

std::ostream& operator<<(std::ostream& out, RuleList list) { return out << name(list); }

std::vector<RuleListRow> rows(RuleList list, const Settings& settings) {
  switch (list) {
    case RuleList::correctionRules: {
      std::vector<RuleListRow> result;
      result.reserve(settings.correction.rules.size());
      for (const CorrectionRule& rule : settings.correction.rules) {
        result.push_back(RuleListRow{.key = rule.typed, .value = rule.word});
      }
      return result;
    }
    case RuleList::exceptions:
      return textRows(settings.correction.exceptions);
    case RuleList::englishWords:
      return textRows(settings.wordLanguage.englishWords);
    case RuleList::japaneseWords:
      return textRows(settings.wordLanguage.japaneseWords);
    case RuleList::romaji: {
      std::vector<RuleListRow> result;
      result.reserve(settings.customRomaji.size());
      for (const RomajiRule& rule : settings.customRomaji) {
        result.push_back(RuleListRow{.key = rule.keys, .value = rule.kana});
      }
      return result;
    }
    case RuleList::symbolSequences:
      return symbolRows(SymbolRule::Kind::sequence, settings);
    case RuleList::symbolReadings:
      return symbolRows(SymbolRule::Kind::reading, settings);
    case RuleList::englishTerms:
      return textRows(settings.englishTerms);
    case RuleList::hiddenPredictions:
      return textRows(settings.hiddenPredictions);
  }
  return {};
}

// The elements are built as separate copies before the list is touched, as
// `RuleListEditing::merge` requires. The result counts accepted rows, not added entries: two valid
// rows with the same new key count as 2 but leave one element, the later one.
std::int64_t merge(RuleList list, std::span<const RuleListRow> rows, Settings& settings) {
  // Used for the exceptions alone, whose text is taken exactly as given, surrounding spaces
  // included.
  const auto key = [](const RuleListRow& row) { return row.key; };
  const auto trimmedKey = [](const RuleListRow& row) { return trimmed(row.key); };
  switch (list) {
    case RuleList::correctionRules: {
      // Normalizing comes before the validity test and the key comparison, so rows typed " Teh"
      // and "teh" compete for one entry.
      const std::vector<CorrectionRule> elements = elementsOf(rows, [](const RuleListRow& row) {
        return RuleListEditing::correctionRule(row.key, row.value);
      });
      return RuleListEditing::merge<CorrectionRule>(
          elements, [](const CorrectionRule& rule) -> std::string_view { return rule.typed; },
          [](const CorrectionRule& rule) { return rule.isValid(); },
          DefaultSettings::maximumCorrectionRules, settings.correction.rules);
    }
    case RuleList::exceptions:
      return mergeTexts(elementsOf(rows, key), RuleListEditing::isValidException, maximumExceptions,
                        settings.correction.exceptions);
    case RuleList::englishWords:
    case RuleList::japaneseWords:
      return mergeMadeWords(
          elementsOf(rows, [](const RuleListRow& row) { return languageWord(row.key); }), settings,
          list == RuleList::englishWords ? WordLanguage::english : WordLanguage::japanese);
    case RuleList::romaji: {
      const std::vector<RomajiRule> elements = elementsOf(rows, [](const RuleListRow& row) {
        return RuleListEditing::romajiRule(row.key, row.value);
      });
      return RuleListEditing::merge<RomajiRule>(
          elements, [](const RomajiRule& rule) -> std::string_view { return rule.keys; },
          [](const RomajiRule& rule) { return rule.isValid(); },
          DefaultSettings::maximumRomajiRules, settings.customRomaji);
    }
    case RuleList::symbolSequences:
      return mergeSymbols(rows, SymbolRule::Kind::sequence, settings);
    case RuleList::symbolReadings:
      return mergeSymbols(rows, SymbolRule::Kind::reading, settings);
    // Terms are trimmed but not lowercased, and keys compare with case kept, so "iOS" and "IOS"
    // are two entries.
    case RuleList::englishTerms:
      return mergeTexts(elementsOf(rows, trimmedKey), EnglishTermDictionary::isValidTerm,
                        DefaultSettings::maximumEnglishTerms, settings.englishTerms);
    case RuleList::hiddenPredictions:
      return mergeTexts(elementsOf(rows, trimmedKey), RuleListEditing::isValidHiddenPrediction,
                        DefaultSettings::maximumHiddenPredictions, settings.hiddenPredictions);
  }
  return 0;
}

std::string languageWord(std::string_view word) { return text::lowercased(trimmed(word)); }

std::int64_t mergeLanguageWords(std::span<const std::string> words, Settings& settings,
                                WordLanguage language) {
  std::vector<std::string> made;
  made.reserve(words.size());
  for (const std::string& word : words) made.push_back(languageWord(word));
  return mergeMadeWords(made, settings, language);
}

// Canonical equivalence makes "é" as one code point equal to "e" followed by a combining acute
// accent, though their bytes differ.
bool RuleListRow::operator==(const RuleListRow& other) const {
  return text::canonicallyEqual(key, other.key) && text::canonicallyEqual(value, other.value);
}

std::ostream& operator<<(std::ostream& out, const RuleListRow& row) {
  return out << "RuleListRow(keyLength: " << text::characterCount(row.key)
             << ", valueLength: " << text::characterCount(row.value) << ")";
}

namespace RuleListEditing::detail {

namespace {

// Cutting the hash to 32 bits can make different keys collide, so a match is only a quick filter
// and `slotIndex` still compares the keys.
std::uint32_t shortHash(std::string_view key) {
  return static_cast<std::uint32_t>(text::canonicalHash(key));
}

}  // namespace

// Keys are not stored: `keyAt_` is called again on later lookups, so an indexed position must go
// on giving an equivalent key for as long as the index is used. The merge respects this by
// overwriting an element only with one of the same key.
KeyIndex::KeyIndex(std::size_t count, std::size_t capacity,
                   FunctionRef<std::string_view(std::size_t)> keyAt)
    : keyAt_(keyAt), nextDuplicate_(count, none) {
  // At most half full, so that a probe ends soon.
  std::size_t size = 16;
  while (size < 2 * capacity) size *= 2;
  // The size is a power of two, which the mask in `slotIndex` relies on. A capacity of 20 needs at
  // least 40 slots, so 16 doubles to 32 and then to 64.
  slots_.resize(size);
  for (std::size_t position = 0; position < count; ++position) {
    const std::string_view key = keyAt_(position);
    const std::uint32_t hash = shortHash(key);
    Slot& slot = slots_[slotIndex(key, hash)];
    if (slot.position == none) {
      slot = {static_cast<std::uint32_t>(position), hash};
      continue;
    }
    // The order of the duplicates does not matter: they all go together.
    nextDuplicate_[position] = nextDuplicate_[slot.position];
    // The slot keeps the first position and later ones are linked in right behind it. With one key
    // at 0, 3 and 5, the chain ends up as 0, 5, 3.
    nextDuplicate_[slot.position] = static_cast<std::uint32_t>(position);
  }
}

// Returns the slot holding `key` or, when it is absent, the empty slot where it belongs; callers
// tell the two apart by `position`.
std::size_t KeyIndex::slotIndex(std::string_view key, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t index = hash & mask;
  // Slots are never emptied again, so reaching an empty one proves the key is absent. At least
  // half of them stay empty within the capacity, so the loop ends.
  while (slots_[index].position != none) {
    const Slot& slot = slots_[index];
    if (slot.hash == hash && text::canonicallyEqual(keyAt_(slot.position), key)) break;
    // Wraps at the end of the table: with 16 slots, index 15 is followed by 0.
    index = (index + 1) & mask;
  }
  return index;
}

std::optional<std::size_t> KeyIndex::first(std::string_view key) const {
  const Slot& slot = slots_[slotIndex(key, shortHash(key))];
  if (slot.position == none) return std::nullopt;
  return slot.position;
}

void KeyIndex::takeDuplicates(std::size_t first, FunctionRef<void(std::size_t)> remove) {
  // Positions that came in through `add` have no entry in `nextDuplicate_`, which covers only the
  // initial list, and they have no duplicates to give up.
  if (first >= nextDuplicate_.size()) return;
  std::uint32_t position = nextDuplicate_[first];
  // Cutting the chain means a second imported element with the same key removes nothing, so the
  // merge does not subtract the same positions from its live count twice.
  nextDuplicate_[first] = none;
  while (position != none) {
    remove(position);
    const std::uint32_t next = nextDuplicate_[position];
    nextDuplicate_[position] = none;
    position = next;
  }
}

// The element must already be in the list, because its key is read through `keyAt_`. The key must
// be new: for one already indexed, the slot would be overwritten and its first position lost.
void KeyIndex::add(std::size_t position) {
  const std::string_view key = keyAt_(position);
  const std::uint32_t hash = shortHash(key);
  slots_[slotIndex(key, hash)] = {static_cast<std::uint32_t>(position), hash};
}

}  // namespace RuleListEditing::detail

// Counts characters rather than bytes and stops at the first one over the limit, so a very long
// text is not walked to its end. Unlike hidden predictions, tabs and line breaks are not refused
// here.
bool RuleListEditing::isValidException(std::string_view text) {
  if (text.empty()) return false;
  std::int64_t length = 0;
  for ([[maybe_unused]] const std::string_view character : text::Characters(text)) {
    if (++length > DefaultSettings::maximumExceptionLength) return false;
  }
  return true;
}

bool RuleListEditing::isValidHiddenPrediction(std::string_view text) {
  if (text.empty()) return false;
  std::int64_t length = 0;
  for (const std::string_view character : text::Characters(text)) {
    if (++length > DefaultSettings::maximumHiddenPredictionLength) return false;
    if (character == "\t" || text::isNewline(character)) return false;
  }
  return true;
}

// Only `typed`, the key, loses its case: " Teh " and " The " give "teh" and "The". Nothing is
// validated here; the merge calls `isValid` on the result.
CorrectionRule RuleListEditing::correctionRule(std::string_view typed, std::string_view word) {
  return CorrectionRule{.typed = text::lowercased(trimmed(typed)), .word = trimmed(word)};
}

RomajiRule RuleListEditing::romajiRule(std::string_view keys, std::string_view kana) {
  return RomajiRule{.keys = text::lowercased(trimmed(keys)), .kana = trimmed(kana)};
}

}  // namespace yorune
