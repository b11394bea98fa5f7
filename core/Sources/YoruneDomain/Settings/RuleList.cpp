#include "YoruneDomain/Settings/RuleList.h"

#include "YoruneDomain/Script/TextLines.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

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
  return {};
}

std::ostream& operator<<(std::ostream& out, RuleList list) { return out << name(list); }

bool RuleListRow::operator==(const RuleListRow& other) const {
  return text::canonicallyEqual(key, other.key) && text::canonicallyEqual(value, other.value);
}

std::ostream& operator<<(std::ostream& out, const RuleListRow& row) {
  return out << "RuleListRow(keyLength: " << text::characterCount(row.key)
             << ", valueLength: " << text::characterCount(row.value) << ")";
}

namespace RuleListEditing::detail {

namespace {

std::uint32_t shortHash(std::string_view key) {
  return static_cast<std::uint32_t>(text::canonicalHash(key));
}

}  // namespace

KeyIndex::KeyIndex(std::size_t count, std::size_t capacity,
                   FunctionRef<std::string_view(std::size_t)> keyAt)
    : keyAt_(keyAt), nextDuplicate_(count, none) {
  // At most half full, so that a probe ends soon.
  std::size_t size = 16;
  while (size < 2 * capacity) size *= 2;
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
    nextDuplicate_[slot.position] = static_cast<std::uint32_t>(position);
  }
}

std::size_t KeyIndex::slotIndex(std::string_view key, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t index = hash & mask;
  while (slots_[index].position != none) {
    const Slot& slot = slots_[index];
    if (slot.hash == hash && text::canonicallyEqual(keyAt_(slot.position), key)) break;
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
  if (first >= nextDuplicate_.size()) return;
  std::uint32_t position = nextDuplicate_[first];
  nextDuplicate_[first] = none;
  while (position != none) {
    remove(position);
    const std::uint32_t next = nextDuplicate_[position];
    nextDuplicate_[position] = none;
    position = next;
  }
}

void KeyIndex::add(std::size_t position) {
  const std::string_view key = keyAt_(position);
  const std::uint32_t hash = shortHash(key);
  slots_[slotIndex(key, hash)] = {static_cast<std::uint32_t>(position), hash};
}

}  // namespace RuleListEditing::detail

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

CorrectionRule RuleListEditing::correctionRule(std::string_view typed, std::string_view word) {
  return CorrectionRule{.typed = text::lowercased(trimmed(typed)), .word = trimmed(word)};
}

RomajiRule RuleListEditing::romajiRule(std::string_view keys, std::string_view kana) {
  return RomajiRule{.keys = text::lowercased(trimmed(keys)), .kana = trimmed(kana)};
}

}  // namespace yorune
