/*
 * Folds kana text to hiragana and spells it in Latin letters in one pass from left to right. At
 * each position a pair of characters is looked up before a single one, and what neither table
 * knows is copied as it stands. The lookup tables are hash maps built from the two constant arrays
 * on first use and shared by later calls. Two signs have no romaji of their own: っ is remembered
 * in a flag until the next character is spelled, and ー reads the end of the text written so far.
 */
#include "YoruneDomain/Romaji/HepburnRomanizer.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "YoruneDomain/Script/KanaWidth.h"

namespace yorune {
namespace {

// Not reversible: じ and ぢ both give "ji", ず and づ both "zu". The small vowels and ゃ, ゅ, ょ are here
// for when they form no digraph, so "かぁ" gives "kaa". っ and ー are absent because `romaji` handles
// them before any lookup. The array size must match the list: a larger one still compiles and adds
// a pair of empty texts.
constexpr std::array<std::pair<std::string_view, std::string_view>, 85> kMonographs{{
    {"あ", "a"},  {"い", "i"},  {"う", "u"},  {"え", "e"},  {"お", "o"},   {"か", "ka"},
    {"き", "ki"}, {"く", "ku"}, {"け", "ke"}, {"こ", "ko"}, {"さ", "sa"},  {"し", "shi"},
    {"す", "su"}, {"せ", "se"}, {"そ", "so"}, {"た", "ta"}, {"ち", "chi"}, {"つ", "tsu"},
    {"て", "te"}, {"と", "to"}, {"な", "na"}, {"に", "ni"}, {"ぬ", "nu"},  {"ね", "ne"},
    {"の", "no"}, {"は", "ha"}, {"ひ", "hi"}, {"ふ", "fu"}, {"へ", "he"},  {"ほ", "ho"},
    {"ま", "ma"}, {"み", "mi"}, {"む", "mu"}, {"め", "me"}, {"も", "mo"},  {"や", "ya"},
    {"ゆ", "yu"}, {"よ", "yo"}, {"ら", "ra"}, {"り", "ri"}, {"る", "ru"},  {"れ", "re"},
    {"ろ", "ro"}, {"わ", "wa"}, {"ゐ", "i"},  {"ゑ", "e"},  {"を", "o"},   {"ん", "n"},
    {"が", "ga"}, {"ぎ", "gi"}, {"ぐ", "gu"}, {"げ", "ge"}, {"ご", "go"},  {"ざ", "za"},
    {"じ", "ji"}, {"ず", "zu"}, {"ぜ", "ze"}, {"ぞ", "zo"}, {"だ", "da"},  {"ぢ", "ji"},
    {"づ", "zu"}, {"で", "de"}, {"ど", "do"}, {"ば", "ba"}, {"び", "bi"},  {"ぶ", "bu"},
    {"べ", "be"}, {"ぼ", "bo"}, {"ぱ", "pa"}, {"ぴ", "pi"}, {"ぷ", "pu"},  {"ぺ", "pe"},
    {"ぽ", "po"}, {"ぁ", "a"},  {"ぃ", "i"},  {"ぅ", "u"},  {"ぇ", "e"},   {"ぉ", "o"},
    {"ゃ", "ya"}, {"ゅ", "yu"}, {"ょ", "yo"}, {"ゎ", "wa"}, {"ゕ", "ka"},  {"ゖ", "ke"},
    {"ゔ", "vu"},
}};

// Each key must be exactly two characters, since `romaji` joins no more than that. Without its
// entry here, "きゃ" would be spelled one kana at a time as "kiya".
constexpr std::array<std::pair<std::string_view, std::string_view>, 64> kDigraphs{{
    {"きゃ", "kya"}, {"きゅ", "kyu"}, {"きょ", "kyo"}, {"にゃ", "nya"}, {"にゅ", "nyu"},
    {"にょ", "nyo"}, {"ひゃ", "hya"}, {"ひゅ", "hyu"}, {"ひょ", "hyo"}, {"みゃ", "mya"},
    {"みゅ", "myu"}, {"みょ", "myo"}, {"りゃ", "rya"}, {"りゅ", "ryu"}, {"りょ", "ryo"},
    {"ぎゃ", "gya"}, {"ぎゅ", "gyu"}, {"ぎょ", "gyo"}, {"びゃ", "bya"}, {"びゅ", "byu"},
    {"びょ", "byo"}, {"ぴゃ", "pya"}, {"ぴゅ", "pyu"}, {"ぴょ", "pyo"}, {"しゃ", "sha"},
    {"しゅ", "shu"}, {"しょ", "sho"}, {"ちゃ", "cha"}, {"ちゅ", "chu"}, {"ちょ", "cho"},
    {"じゃ", "ja"},  {"じゅ", "ju"},  {"じょ", "jo"},  {"ぢゃ", "ja"},  {"ぢゅ", "ju"},
    {"ぢょ", "jo"},  {"しぇ", "she"}, {"ちぇ", "che"}, {"じぇ", "je"},  {"いぇ", "ye"},
    {"てぃ", "ti"},  {"でぃ", "di"},  {"とぅ", "tu"},  {"どぅ", "du"},  {"てゅ", "tyu"},
    {"でゅ", "dyu"}, {"ふぁ", "fa"},  {"ふぃ", "fi"},  {"ふぇ", "fe"},  {"ふぉ", "fo"},
    {"ふゅ", "fyu"}, {"うぃ", "wi"},  {"うぇ", "we"},  {"うぉ", "wo"},  {"ゔぁ", "va"},
    {"ゔぃ", "vi"},  {"ゔぇ", "ve"},  {"ゔぉ", "vo"},  {"つぁ", "tsa"}, {"つぃ", "tsi"},
    {"つぇ", "tse"}, {"つぉ", "tso"}, {"くぁ", "kwa"}, {"ぐぁ", "gwa"},
}};

template <std::size_t N>
HepburnRomanizer::Table makeTable(
    const std::array<std::pair<std::string_view, std::string_view>, N>& pairs) {
  HepburnRomanizer::Table table;
  // If a kana were listed twice, the later pair would win.
  for (const auto& [kana, romaji] : pairs) table.insert_or_assign(std::string(kana), romaji);
  return table;
}

// Expects one lowercase letter; "n" counts as a consonant here, so `romaji` needs its own test for
// ん.
bool isVowel(std::string_view character) {
  return character == "a" || character == "i" || character == "u" || character == "e" ||
         character == "o";
}

}  // namespace

// The local static is built once, on the first call, even with several threads, and the returned
// reference stays valid for later callers.
const HepburnRomanizer::Table& HepburnRomanizer::monographs() {
  static const Table table = makeTable(kMonographs);
  return table;
}

const HepburnRomanizer::Table& HepburnRomanizer::digraphs() {
  static const Table table = makeTable(kDigraphs);
  return table;
}

// For example, "がっこう" becomes "ga", then "k" for the っ, "ko" and "u", which joins to "gakkou".
std::string HepburnRomanizer::romaji(std::string_view from) {
  // The views in `characters` point into `folded`, so it must stay alive and unchanged until the
  // loop ends.
  const std::string folded = KanaWidth::hiragana(from);
  const std::vector<std::string_view> characters = text::characters(folded);
  const Table& single = monographs();
  const Table& pairs = digraphs();
  std::string result;
  // A flag and not a count: "っっか" gives "kka", with a single extra consonant.
  bool smallTsu = false;
  std::size_t i = 0;
  while (i < characters.size()) {
    const std::string_view character = characters[i];
    if (character == "っ") {
      smallTsu = true;
      ++i;
      continue;
    }
    if (character == "ー") {
      // The vowel is taken from the romaji already written, not from the kana. "かー" gives "kaa", a
      // further ー adds one more "a", while "んー" gives "n-" because "n" is no vowel.
      const std::optional<std::string_view> last = text::lastCharacter(result);
      if (last && isVowel(*last)) {
        result += *last;
      } else {
        result += '-';
      }
      // A っ just before ー is forgotten, so it cannot double the consonant of a later kana.
      smallTsu = false;
      ++i;
      continue;
    }
    const std::string* found = nullptr;
    std::size_t step = 1;
    if (i + 1 < characters.size()) {
      // The two characters are adjacent in `folded`, so one view spans them.
      const std::string_view pair(character.data(), character.size() + characters[i + 1].size());
      const auto digraph = pairs.find(pair);
      if (digraph != pairs.end()) {
        found = &digraph->second;
        // Skips the second kana of the pair too, which would otherwise be spelled again on its
        // own.
        step = 2;
      }
    }
    if (found == nullptr) {
      const auto monograph = single.find(character);
      if (monograph != single.end()) found = &monograph->second;
    }
    if (found == nullptr) {
      // A small tsu before a character without romaji has nothing to double and is lost.
      result += character;
      smallTsu = false;
      ++i;
      continue;
    }
    const std::string& spelled = *found;
    // The test against "n" compares the whole spelling, so only ん is exempt: "っな" still gives
    // "nna". For "ch" the added letter is "t", so "まっちゃ" gives "matcha", not "maccha".
    if (smallTsu && !spelled.empty() && !isVowel(spelled.substr(0, 1)) && spelled != "n") {
      result += spelled.starts_with("ch") ? 't' : spelled.front();
    }
    result += spelled;
    smallTsu = false;
    i += step;
  }
  // A っ that ends the text has written nothing: "あっ" gives "a".
  return result;
}

}  // namespace yorune
