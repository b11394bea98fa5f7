#include "YoruneDomain/Romaji/RomajiTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <sstream>
#include <utility>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/HashCombine.h"

namespace yorune {
namespace {

struct FiveVowelRow {
  std::string_view consonant;
  std::array<std::string_view, 5> kana;
};

struct ContractedRow {
  std::string_view prefix;
  std::string_view head;
};

struct KeyKana {
  std::string_view keys;
  std::string_view kana;
};

#include "YoruneDomain/Romaji/StandardRomajiTable.inc"

constexpr std::array<std::string_view, 5> kVowels{"a", "i", "u", "e", "o"};

// False when no text canonically equivalent to `text` is ASCII. Such a text decomposes to ASCII,
// so each of its scalars does: ASCII itself, or one of the three whose decomposition is one ASCII
// scalar (GREEK QUESTION MARK, GREEK VARIA, KELVIN SIGN). An ill-formed byte reads as U+FFFD.
bool mayBeEquivalentToASCII(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t scalar = text::decodeScalar(text, offset);
    if (scalar >= 0x80 && scalar != 0x037E && scalar != 0x1FEF && scalar != 0x212A) return false;
  }
  return true;
}

// Later steps overwrite earlier entries with the same keys.
RomajiTable::Entries makeStandardEntries() {
  RomajiTable::Entries entries;
  for (const FiveVowelRow& row : kFiveVowelRows) {
    for (std::size_t v = 0; v < kVowels.size(); ++v) {
      if (row.kana[v].empty()) continue;
      entries.insert_or_assign(std::string(row.consonant) + std::string(kVowels[v]),
                               std::string(row.kana[v]));
    }
  }
  for (const ContractedRow& row : kContractedRows) {
    for (std::size_t v = 0; v < kVowels.size(); ++v) {
      entries.insert_or_assign(std::string(row.prefix) + std::string(kVowels[v]),
                               std::string(row.head) + std::string(kSmallVowelKana[v]));
    }
  }
  for (const KeyKana& pair : kFurtherPairs) {
    entries.insert_or_assign(std::string(pair.keys), std::string(pair.kana));
  }
  return entries;
}

// Sets `kana` for `keys`, keeping the spelling of a key already there.
void setEntry(RomajiTable::Entries& entries, const std::string& keys, const std::string& kana) {
  const auto found = entries.find(keys);
  if (found != entries.end()) {
    found->second = kana;
  } else {
    entries.emplace(keys, kana);
  }
}

}  // namespace

bool RomajiRule::isValidKeyCharacter(std::string_view character) {
  if (character.size() != 1) return false;
  const char c = character.front();
  return ascii::isLowercaseLetter(c) || c == '-' || c == '\'';
}

bool RomajiRule::isValid() const {
  const std::size_t keysLength = text::characterCount(keys);
  if (keysLength < 1 ||
      keysLength > static_cast<std::size_t>(DefaultSettings::maximumRomajiKeysLength)) {
    return false;
  }
  for (std::string_view character : text::Characters(keys)) {
    if (!isValidKeyCharacter(character)) return false;
  }
  const std::size_t kanaLength = text::characterCount(kana);
  return kanaLength >= 1 &&
         kanaLength <= static_cast<std::size_t>(DefaultSettings::maximumRomajiKanaLength);
}

RomajiRule RomajiRule::decode(const JSONValue& value) {
  const decoding::Record record(value);
  return RomajiRule{.keys = record.string("keys"), .kana = record.string("kana")};
}

JSONValue RomajiRule::encode() const {
  return decoding::ObjectBuilder().set("keys", keys).set("kana", kana).build();
}

bool RomajiRule::operator==(const RomajiRule& other) const {
  return text::canonicallyEqual(keys, other.keys) && text::canonicallyEqual(kana, other.kana);
}

std::string description(const RomajiRule& rule) {
  std::ostringstream out;
  out << "RomajiRule(keysLength: " << text::characterCount(rule.keys)
      << ", kanaLength: " << text::characterCount(rule.kana) << ")";
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const RomajiRule& rule) {
  return out << description(rule);
}

RomajiTable::RomajiTable(Entries entries) : entries_(std::move(entries)) {
  for (const auto& [key, kana] : entries_) {
    const std::vector<std::size_t> ends = text::characterBoundaries(key);
    // `ends` holds 0, each boundary and the end: the proper prefixes end at the inner ones.
    const std::size_t length = ends.size() - 1;
    longestKey_ = std::max(longestKey_, static_cast<std::int64_t>(length));
    for (std::size_t i = 1; i + 1 < ends.size(); ++i) prefixes_.emplace(key.substr(0, ends[i]));
  }
  for (const auto& [key, kana] : entries_) {
    IndexEntry& entry = index_[key];
    entry.kana = kana;
    // The buffer adds the counts of simple kana instead of counting its text on every key.
    if (text::isSimpleText(kana)) {
      entry.simpleKanaLength = text::count(kana);
      std::size_t offset = 0;
      while (offset < kana.size()) entry.kanaEnd = text::decodeScalar(kana, offset);
    }
    if (entry.simpleKanaLength < 1 || kana.find('\r') != std::string::npos) hasSimpleKana_ = false;
  }
  for (const std::string& prefix : prefixes_) index_[prefix].isPrefix = true;

  std::size_t capacity = 16;
  while (capacity < 2 * index_.size()) capacity *= 2;
  slotShift_ = 64 - std::countr_zero(capacity);
  slotKeys_.assign(capacity, 0);
  slotEntries_.assign(capacity, IndexEntry{});
  for (const auto& [key, entry] : index_) {
    // An ASCII text is its own NFC form, so a key is found by the NFC form it is equivalent to.
    const std::string normalized = text::nfc(key);
    if (!ascii::isASCII(normalized)) asciiIndex_ = false;
    const std::optional<std::uint64_t> packed = packedASCII(normalized);
    if (!packed) continue;
    std::size_t slot = slotOf(*packed);
    while (slotKeys_[slot] != 0) slot = (slot + 1) & (capacity - 1);
    slotKeys_[slot] = *packed;
    slotEntries_[slot] = entry;
  }
  buildSteps();
}

void RomajiTable::buildSteps() {
  // Sorted, so that the steps are numbered alike whatever order the index holds its keys in.
  std::map<std::string, const IndexEntry*> texts;
  for (const auto& [key, entry] : index_) {
    std::string normalized = text::nfc(key);
    const auto isASCII = [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return byte < 0x80;
    };
    if (!normalized.empty() && std::all_of(normalized.begin(), normalized.end(), isASCII)) {
      texts.emplace(std::move(normalized), &entry);
    }
  }
  std::uint8_t classes = 0;
  for (const auto& [text, entry] : texts) {
    for (const char c : text) {
      std::uint8_t& byteClass = stepClasses_[static_cast<unsigned char>(c)];
      if (byteClass == 0) byteClass = ++classes;
    }
  }
  stepStride_ = std::size_t{classes} + 1;
  for (const auto& [text, entry] : texts) {
    // A shorter text that is neither key nor prefix (a key that is ASCII only once normalized
    // may leave one out) gets an empty step, as `lookup` finds nothing there either.
    std::uint32_t node = 0;
    for (const char c : text) {
      std::uint32_t next = child(node, c);
      if (next == 0) {
        next = static_cast<std::uint32_t>(steps_.size());
        steps_.push_back(Step{});
        if (steps_[node].row_ < 0) {
          steps_[node].row_ = static_cast<std::int32_t>(stepChildren_.size() / stepStride_);
          stepChildren_.resize(stepChildren_.size() + stepStride_, 0);
        }
        stepChildren_[static_cast<std::size_t>(steps_[node].row_) * stepStride_ +
                      stepClasses_[static_cast<unsigned char>(c)]] = next;
      }
      node = next;
    }
    Step& step = steps_[node];
    if (entry->kana) {
      step.hasKana_ = true;
      step.kanaOffset_ = static_cast<std::uint32_t>(stepKana_.size());
      step.kanaBytes_ = static_cast<std::uint32_t>(entry->kana->size());
      stepKana_ += *entry->kana;
    }
    step.isPrefix_ = entry->isPrefix;
    step.simpleKanaLength_ = static_cast<std::int32_t>(entry->simpleKanaLength);
    step.kanaEnd_ = entry->kanaEnd;
  }
}

std::optional<std::uint64_t> RomajiTable::packedASCII(std::string_view keys) {
  if (keys.empty() || keys.size() > 7) return std::nullopt;
  std::uint64_t packed = keys.size();
  for (const char c : keys) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return std::nullopt;
    packed = (packed << 8) | byte;
  }
  return packed;
}

std::size_t RomajiTable::slotOf(std::uint64_t packed) const {
  return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ULL) >> slotShift_);
}

RomajiTable::Lookup RomajiTable::lookup(std::string_view keys) const {
  if (const std::optional<std::uint64_t> packed = packedASCII(keys)) {
    const std::size_t mask = slotKeys_.size() - 1;
    for (std::size_t slot = slotOf(*packed); slotKeys_[slot] != 0; slot = (slot + 1) & mask) {
      if (slotKeys_[slot] != *packed) continue;
      const IndexEntry& entry = slotEntries_[slot];
      return {entry.kana ? &*entry.kana : nullptr, entry.isPrefix, entry.simpleKanaLength,
              entry.kanaEnd};
    }
    return {};
  }
  return lookupIndex(keys);
}

RomajiTable::Lookup RomajiTable::lookupIndex(std::string_view keys) const {
  // Typed letters outside ASCII (a letter with a combining mark) are no key of a table of ASCII
  // keys: told without the NFC form that the hash would make.
  if (asciiIndex_ && !mayBeEquivalentToASCII(keys)) return {};
  const auto found = index_.find(keys);
  if (found == index_.end()) return {};
  return {found->second.kana ? &*found->second.kana : nullptr, found->second.isPrefix,
          found->second.simpleKanaLength, found->second.kanaEnd};
}

const std::shared_ptr<const RomajiTable>& RomajiTable::standard() {
  static const std::shared_ptr<const RomajiTable> table =
      std::make_shared<const RomajiTable>(makeStandardEntries());
  return table;
}

std::shared_ptr<const RomajiTable> RomajiTable::standard(std::span<const RomajiRule> adding) {
  if (adding.empty()) return standard();
  Entries entries = standard()->entries();
  for (const RomajiRule& rule : adding) {
    if (rule.isValid()) setEntry(entries, rule.keys, rule.kana);
  }
  return std::make_shared<const RomajiTable>(std::move(entries));
}

bool RomajiTable::operator==(const RomajiTable& other) const {
  if (entries_.size() != other.entries_.size()) return false;
  return std::all_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
    const auto found = other.entries_.find(entry.first);
    return found != other.entries_.end() && text::canonicallyEqual(entry.second, found->second);
  });
}

std::string description(const RomajiTable& table) {
  return "RomajiTable(entries: " + std::to_string(table.entries().size()) + ")";
}

std::ostream& operator<<(std::ostream& out, const RomajiTable& table) {
  return out << description(table);
}

}  // namespace yorune

std::size_t std::hash<yorune::RomajiRule>::operator()(
    const yorune::RomajiRule& rule) const noexcept {
  std::size_t seed = yorune::text::canonicalHash(rule.keys);
  yorune::hashCombine(seed, yorune::text::canonicalHash(rule.kana));
  return seed;
}
