/*
 * Builds a lookup table from tab-separated text and answers which emoji suit a converted word.
 * Parsing normalizes each word and reading to NFC before they become a key, and lookups normalize
 * their arguments the same way, so plain string hashing and equality are enough inside the map. A
 * query tries the word as written, then its hiragana form, and joins the two lists in that order.
 * Both stream operators print counts and flags rather than the texts.
 */
#include "YoruneDomain/Palette/EmojiSynonyms.h"

#include <algorithm>

#include "YoruneDomain/Script/TextLines.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {}  // namespace

bool EmojiWord::operator==(const EmojiWord& other) const {
  if (isNoun != other.isNoun || !text::canonicallyEqual(text, other.text)) return false;
  // A missing hiragana text differs from a present but empty one; past this line both are present
  // or both absent.
  if (hiraganaText.has_value() != other.hiraganaText.has_value()) return false;
  return !hiraganaText || text::canonicallyEqual(*hiraganaText, *other.hiraganaText);
}

std::ostream& operator<<(std::ostream& out, const EmojiWord& word) {
  return out << "EmojiWord(length: " << text::characterCount(word.text)
             << ", isNoun: " << (word.isNoun ? "true" : "false") << ")";
}

std::size_t EmojiSynonyms::KeyHash::operator()(const Key& key) const {
  std::size_t seed = std::hash<std::string>{}(key.word);
  hashCombine(seed, std::hash<std::string>{}(key.reading));
  return seed;
}

EmojiSynonyms EmojiSynonyms::fromText(std::string_view text) {
  EmojiSynonyms result;
  // The texts of each list so far, so that merging lines stays linear.
  std::unordered_map<Key, PaletteTextSet, KeyHash> seen;
  for (const std::string& line : nonEmptyLines(text)) {
    // `front()` needs a non-empty line, which the line splitter provides.
    if (line.front() == '#' || !text::isValidUTF8(line)) continue;
    const std::size_t firstTab = line.find('\t');
    if (firstTab == std::string::npos) continue;
    const std::size_t secondTab = line.find('\t', firstTab + 1);
    if (secondTab == std::string::npos) continue;
    const std::string_view whole(line);
    const std::string_view word = whole.substr(0, firstTab);
    // For "ab TAB cd TAB x" the tabs are at 2 and 5, so the reading starts at 3 and is 5 - 2 - 1 =
    // 2 bytes long.
    const std::string_view reading = whole.substr(firstTab + 1, secondTab - firstTab - 1);
    std::string_view emojiField = whole.substr(secondTab + 1);
    // Without a third tab `find` gives npos and `substr` keeps the whole rest; with one, later
    // fields are ignored.
    emojiField = emojiField.substr(0, emojiField.find('\t'));
    if (word.empty() || reading.empty()) continue;

    std::vector<std::string_view> emoji;
    for (std::size_t start = 0; start < emojiField.size();) {
      std::size_t end = emojiField.find(' ', start);
      if (end == std::string_view::npos) end = emojiField.size();
      if (end > start) emoji.push_back(emojiField.substr(start, end - start));
      start = end + 1;
    }
    // Leaving before the maps are indexed keeps keys with empty lists out of the table.
    if (emoji.empty()) continue;

    Key key{text::nfc(word), text::nfc(reading)};
    // This must come before the next line, which moves `key` away.
    PaletteTextSet& listed = seen[key];
    std::vector<std::string>& list = result.emoji_[std::move(key)];
    for (std::string_view entry : emoji) {
      if (listed.emplace(entry).second) list.emplace_back(entry);
    }
  }
  return result;
}

const std::vector<std::string>* EmojiSynonyms::list(std::string_view word,
                                                    std::string_view reading) const {
  const auto found = emoji_.find(Key{text::nfc(word), text::nfc(reading)});
  // The pointer refers into the table, so it holds only while that entry exists.
  return found == emoji_.end() ? nullptr : &found->second;
}

std::vector<std::string> EmojiSynonyms::emoji(std::string_view reading,
                                              const EmojiWord& word) const {
  std::vector<std::string> result;
  if (emoji_.empty()) return result;
  // A stored list holds no repeats, so only the second list is checked against the first.
  const std::vector<std::string>* first = list(word.text, reading);
  if (first != nullptr) result = *first;
  const std::vector<std::string>* second =
      word.hiraganaText ? list(*word.hiraganaText, reading) : nullptr;
  // Equal pointers mean both texts normalized to the same key, so the second list would add
  // nothing.
  if (second == nullptr || second == first) return result;
  const PaletteTextSet seen(result.begin(), result.end());
  for (const std::string& entry : *second) {
    if (!seen.contains(entry)) result.push_back(entry);
  }
  return result;
}

PaletteTextSet EmojiSynonyms::allEmoji() const {
  PaletteTextSet result;
  for (const auto& [key, list] : emoji_) result.insert(list.begin(), list.end());
  return result;
}

std::ostream& operator<<(std::ostream& out, const EmojiSynonyms& synonyms) {
  return out << "EmojiSynonyms(emoji: " << synonyms.allEmoji().size() << ")";
}

}  // namespace yorune
