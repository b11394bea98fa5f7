/*
 * Decides whether an emoji's Japanese name, keywords and readings suit a converted word. Texts are
 * split once into characters tagged with a script class, and those tags serve to find word
 * boundaries and runs of kana. `matches` applies its rules from strict to loose: equality first,
 * then a refusal, then partial matches, so moving a rule can change the result. The functions keep
 * no state.
 */
#include "YoruneDomain/Palette/EmojiRelevance.h"

#include <algorithm>
#include <array>

#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune::EmojiRelevance {
namespace {

enum class Script { hiragana, katakana, kanji, other };

constexpr std::array<Script, 2> kKanaScripts{Script::hiragana, Script::katakana};

// Only the first scalar of the character is classed. "ー" (U+30FC) lies in the katakana range, so
// it counts as katakana here even between hiragana.
Script scriptOf(std::string_view character) {
  std::size_t offset = 0;
  if (character.empty()) return Script::other;
  const char32_t c = text::decodeScalar(character, offset);
  if (c >= 0x3041 && c <= 0x309F) return Script::hiragana;
  if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return Script::katakana;
  if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || c == 0x3005 || c == 0x3006) {
    return Script::kanji;
  }
  return Script::other;
}

bool isKana(Script script) {
  return std::find(kKanaScripts.begin(), kKanaScripts.end(), script) != kKanaScripts.end();
}

// A substring test in which the empty text is found nowhere.
bool containsText(std::string_view text, std::string_view needle) {
  return !needle.empty() && text::contains(text, needle);
}

bool listContains(const std::vector<std::string>& list, std::string_view text) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& entry) { return text::canonicallyEqual(entry, text); });
}

// A text split into characters once, with each character's script class.
struct Split {
  // Views into the text given to the constructor, which must outlive the split. `scripts` runs
  // parallel to it, index for index.
  std::vector<std::string_view> characters;
  std::vector<Script> scripts;

  explicit Split(std::string_view text) : characters(text::characters(text)) {
    scripts.reserve(characters.size());
    for (std::string_view character : characters) scripts.push_back(scriptOf(character));
  }
};

// True for an empty split; `matches` has refused empty words before it asks.
bool allScripts(const Split& split, bool (*test)(Script)) {
  return std::all_of(split.scripts.begin(), split.scripts.end(), test);
}

// Edge between two characters: a boundary unless both are of one script class.
bool isEdge(Script left, Script right) {
  return left == Script::other || right == Script::other || left != right;
}

// Looks for "花" in "花火": the left side is the start of the text, but 花 and 火 are both kanji, so
// there is no right edge and the result is false. In "花の火" the hiragana の makes the edge and the
// result is true. An occurrence without edges does not end the search.
bool occursAtBoundary(const Split& word, const Split& text) {
  const std::size_t n = word.characters.size();
  const std::size_t m = text.characters.size();
  if (n == 0 || n > m) return false;
  for (std::size_t i = 0; i + n <= m; ++i) {
    bool equal = true;
    for (std::size_t k = 0; k < n && equal; ++k) {
      equal = text::canonicallyEqual(text.characters[i + k], word.characters[k]);
    }
    if (!equal) continue;
    const bool left = i == 0 || isEdge(text.scripts[i - 1], text.scripts[i]);
    const bool right = i + n == m || isEdge(text.scripts[i + n - 1], text.scripts[i + n]);
    if (left && right) return true;
  }
  return false;
}

// A run ends at a change of script as well as at a character that is not kana: "赤いハート" gives "い"
// and "ハート".
std::vector<std::string> kanaRuns(const Split& split) {
  std::vector<std::string> words;
  std::string current;
  Script currentScript = Script::other;
  for (std::size_t i = 0; i < split.characters.size(); ++i) {
    const Script script = split.scripts[i];
    if (!isKana(script) || script != currentScript) {
      if (!current.empty()) words.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before the next run is
      // collected.
      current.clear();
    }
    currentScript = script;
    if (isKana(script)) current += split.characters[i];
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

}  // namespace

bool isHiragana(std::string_view text) {
  if (text.empty()) return false;
  for (std::string_view character : text::Characters(text)) {
    // The long vowel mark lies outside the hiragana range tested below but is also written in
    // hiragana words, so it is let through first.
    if (character == "ー") continue;
    const auto first = text::firstScalar(character);
    if (!first || *first < 0x3041 || *first > 0x309F) return false;
  }
  return true;
}

bool containsKanji(std::string_view text) {
  for (std::string_view character : text::Characters(text)) {
    if (scriptOf(character) == Script::kanji) return true;
  }
  return false;
}

bool occursAtWordBoundary(std::string_view word, std::string_view text) {
  if (word.empty()) return false;
  return occursAtBoundary(Split(word), Split(text));
}

std::vector<std::string> kanaWords(std::string_view text) { return kanaRuns(Split(text)); }

// Rules 3 to 5 are plain equality and come before the refusal in rule 6, so an enclosed ideograph
// can still be accepted, but only by its full name.
bool matches(const PaletteItem& item, std::string_view reading, const EmojiWord& word) {
  const std::string& name = item.japaneseName;
  if (name.empty()) return false;                                                          // 1
  if (word.text.empty()) return false;                                                     // 2
  if (word.hiraganaText && text::canonicallyEqual(*word.hiraganaText, name)) return true;  // 3
  if (text::canonicallyEqual(word.text, name)) return true;                                // 4
  const std::string wordHiragana = KanaWidth::hiragana(word.text);
  if (text::canonicallyEqual(wordHiragana, KanaWidth::hiragana(name))) return true;  // 5
  if (const auto first = text::firstScalar(item.text);                               // 6
      first && (*first == 0x3297 || *first == 0x3299 || (*first >= 0x1F200 && *first <= 0x1F2FF))) {
    return false;
  }
  // 7: a kanji word whose reading the name reading lacks is judged by equality and nouns only.
  const Split wordSplit(word.text);
  // For a word "橋" with reading "はし" and a name reading "はな", the kanji are judged to be read
  // differently and this is true. An item without a name reading gives no evidence, so it is not a
  // mismatch. Only the name reading is converted to hiragana here; `reading` has to be hiragana
  // already to be found.
  const bool readingMismatch = std::find(wordSplit.scripts.begin(), wordSplit.scripts.end(),
                                         Script::kanji) != wordSplit.scripts.end() &&
                               !item.nameReading.empty() &&
                               !containsText(KanaWidth::hiragana(item.nameReading), reading);
  const Split nameSplit(name);
  if (!readingMismatch && occursAtBoundary(wordSplit, nameSplit)) return true;  // 8
  const std::vector<std::string> nameKanaWords = kanaRuns(nameSplit);
  const auto someKanaWord = [&](auto&& test) {
    return std::any_of(nameKanaWords.begin(), nameKanaWords.end(), test);
  };
  // Catches a word written in the other kana, which the boundary test cannot see: "ねこ" equals the
  // run "ネコ" of "ネコの顔" once both are hiragana. The whole run must be equal, not a part of it.
  if (allScripts(wordSplit, isKana) &&  // 9
      someKanaWord([&](const std::string& kana) {
        return text::canonicallyEqual(KanaWidth::hiragana(kana), wordHiragana);
      })) {
    return true;
  }
  const bool isKeyword = listContains(item.keywords, word.text);
  // Being a keyword makes up for a missing boundary: "花" is accepted for "花火" when the item lists
  // "花".
  if (!readingMismatch && isKeyword && containsText(name, word.text)) return true;  // 10
  // Does not consult `readingMismatch`, because the typed reading itself must equal a kana run of
  // the name: the noun "猫" read "ねこ" fits "ネコの顔" if it is a keyword.
  if (word.isNoun && isKeyword &&                                                   // 11
      someKanaWord([&](const std::string& kana) {
        return text::canonicallyEqual(KanaWidth::hiragana(kana), reading);
      })) {
    return true;
  }
  // Accepts a katakana word at either end of a compound: "ケーキ" in "ショートケーキ" has no script edge
  // before it, so the boundary rule fails, but it is a suffix of the run. The item must also list
  // the typed reading, which keeps chance overlaps out.
  if (allScripts(wordSplit, [](Script s) { return s == Script::katakana; }) &&  // 12
      listContains(item.readings, reading) && someKanaWord([&](const std::string& kana) {
        return text::hasPrefix(kana, word.text) || text::hasSuffix(kana, word.text);
      })) {
    return true;
  }
  return false;  // 13
}

}  // namespace yorune::EmojiRelevance
