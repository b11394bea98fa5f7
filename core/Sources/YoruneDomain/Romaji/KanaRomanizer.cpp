/*
 * Works out which keys type a given kana text by turning the standard romaji table around.
 * `spellings` reduces the table to one preferred spelling for each kana text, and the resulting
 * map is built once and shared by the functions below. `keys` walks the text, taking the longest
 * run of kana the map knows at each position, and handles っ and ん itself. Its result is then typed
 * back through the same table and rejected if the reading differs.
 */
#include "YoruneDomain/Romaji/KanaRomanizer.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "YoruneDomain/Romaji/Composition.h"
#include "YoruneDomain/Romaji/RomajiTable.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

using SpellingMap =
    std::unordered_map<std::string, std::string, text::CanonicalHash, text::CanonicalEqual>;

// First letters of spellings that stand in for a plainer one ("ca" for "ka", "xa" for "a").
bool isAlternativeHead(std::string_view keys) {
  if (keys.empty()) return false;
  const char head = keys.front();
  return head == 'c' || head == 'q' || head == 'x' || head == 'l' || head == 'f' || head == 'j';
}

// Leaves out entries whose keys hold digits, an apostrophe or other symbols, so these are never
// offered as a spelling.
bool isSpellableKeys(std::string_view keys) {
  for (const std::string_view character : text::Characters(keys)) {
    if (!text::isLetter(character) && character != "-") return false;
  }
  return true;
}

// Checks each scalar and not just each character: the range runs from ぁ to ゖ, so a kana followed
// by a combining sound mark (U+3099) is refused. ー lies outside the range and is let through by
// name.
bool isSpellableKana(std::string_view kana) {
  for (const std::string_view character : text::Characters(kana)) {
    if (character == "ー") continue;
    std::size_t offset = 0;
    while (offset < character.size()) {
      const char32_t scalar = text::decodeScalar(character, offset);
      if (scalar < 0x3041 || scalar > 0x3096) return false;
    }
  }
  return true;
}

// Whether `candidate` is the better spelling of the same kana than `recorded`. The order of the
// table's entries never matters: shortest first, then one without an alternative head, then the
// smallest in code-point order.
bool isBetterSpelling(std::string_view candidate, std::string_view recorded) {
  // "si" beats "shi" by length, "ka" beats "ca" by its head, and "sha" beats "sya" by byte order.
  // Equal spellings give false, so the recorded one stays.
  const std::size_t candidateLength = text::characterCount(candidate);
  const std::size_t recordedLength = text::characterCount(recorded);
  if (candidateLength != recordedLength) return candidateLength < recordedLength;
  const bool candidateAlternative = isAlternativeHead(candidate);
  const bool recordedAlternative = isAlternativeHead(recorded);
  if (candidateAlternative != recordedAlternative) return recordedAlternative;
  return candidate < recorded;
}

// Several keys can type the same kana, so each new candidate is weighed against the one recorded
// so far.
SpellingMap spellings(const RomajiTable& table) {
  SpellingMap map;
  for (const auto& [keys, kana] : table.entries()) {
    if (!isSpellableKeys(keys) || !isSpellableKana(kana)) continue;
    const auto recorded = map.find(kana);
    if (recorded == map.end()) {
      map.emplace(kana, keys);
    } else if (isBetterSpelling(keys, recorded->second)) {
      recorded->second = keys;
    }
  }
  return map;
}

const SpellingMap& standardSpellings() {
  static const SpellingMap map = spellings(*RomajiTable::standard());
  return map;
}

// Counted in characters, as is the run length in `keys`, whose search it bounds.
std::size_t standardLongest() {
  static const std::size_t longest = [] {
    std::size_t length = 0;
    for (const auto& [kana, keys] : standardSpellings()) {
      length = std::max(length, text::characterCount(kana));
    }
    // At least 1, so that `keys` would still try single characters if the map were empty.
    return length == 0 ? std::size_t{1} : length;
  }();
  return longest;
}

// Spellings before which っ cannot be written by doubling the first letter. "n" belongs here
// because "nn" is how ん is typed, so っ before な needs "xtu". Counting empty keys as well keeps
// `keys` from reading the first letter of an empty text.
bool startsWithoutConsonant(std::string_view keys) {
  if (keys.empty()) return true;
  const char head = keys.front();
  return head == 'a' || head == 'i' || head == 'u' || head == 'e' || head == 'o' || head == 'n' ||
         head == '-';
}

}  // namespace

std::optional<std::string> KanaRomanizer::spelling(std::string_view of) {
  // Answered before the map is consulted, so these two spellings are fixed whatever the table
  // holds.
  if (of == "っ") return "xtu";
  if (of == "ん") return "nn";
  const SpellingMap& map = standardSpellings();
  const auto found = map.find(of);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> KanaRomanizer::keys(std::string_view kana) {
  const std::vector<std::string_view> characters = text::characters(kana);
  const SpellingMap& map = standardSpellings();
  const std::size_t longest = standardLongest();
  std::string result;
  bool smallTsu = false;
  std::size_t i = 0;
  while (i < characters.size()) {
    const std::string_view character = characters[i];
    if (character == "っ") {
      // Only the last っ of a run can become a doubled consonant, so an earlier one is written out:
      // "っっか" gives "xtu", then "k" and "ka".
      if (smallTsu) result += "xtu";
      smallTsu = true;
      ++i;
      continue;
    }
    if (character == "ん") {
      // ん has no consonant to double, so "っん" gives "xtunn".
      if (smallTsu) result += "xtu";
      smallTsu = false;
      result += "nn";
      ++i;
      continue;
    }
    const std::string* found = nullptr;
    std::size_t matched = 0;
    // Longest first, so that きゃ is tried as one unit before き alone. The smaller of the two limits
    // keeps the run inside the text.
    for (std::size_t length = std::min(characters.size() - i, longest); length > 0; --length) {
      // The characters are adjacent in `kana`, so one view spans them.
      const std::string_view& last = characters[i + length - 1];
      const std::string_view run(
          character.data(), static_cast<std::size_t>(last.data() + last.size() - character.data()));
      const auto spelled = map.find(run);
      if (spelled != map.end()) {
        found = &spelled->second;
        matched = length;
        break;
      }
    }
    // One character without a spelling fails the whole text; no partial keys are returned.
    if (found == nullptr) return std::nullopt;
    if (smallTsu) {
      if (startsWithoutConsonant(*found)) {
        result += "xtu";
      } else {
        result += found->front();
      }
    }
    result += *found;
    smallTsu = false;
    i += matched;
  }
  // A っ at the end has nothing after it to double, so it is written out here.
  if (smallTsu) result += "xtu";
  // The greedy spelling can still type something else (a symbol sequence, a doubled letter the
  // buffer does not double), so only keys that type the text back count.
  if (!text::canonicallyEqual(typedReading(result, RomajiTable::standard()), kana)) {
    return std::nullopt;
  }
  return result;
}

const std::vector<std::string>& KanaRomanizer::singleKana() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> kana;
    // The map yields its entries in no fixed order, hence the sort before the list is kept.
    for (const auto& [kanaText, keys] : standardSpellings()) {
      if (text::characterCount(kanaText) == 1) kana.push_back(kanaText);
    }
    // UTF-8 byte order is code-point order.
    std::stable_sort(kana.begin(), kana.end());
    // Added after the sort, so the list as a whole is not ordered and cannot be searched by
    // bisection.
    kana.emplace_back("っ");
    kana.emplace_back("ん");
    return kana;
  }();
  return list;
}

}  // namespace yorune
