/*
 * Converts between word classes and Japanese part-of-speech labels. Writing a label is a plain
 * table, while reading one strips spaces and then runs ordered substring tests in which the first
 * match wins. Each label the table gives reads back as its own class, so a changed label needs a
 * matching test.
 */
#include "YoruneDomain/Dictionary/WordClass.h"

#include <initializer_list>
#include <string>

#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

bool containsAny(std::string_view text, std::initializer_list<std::string_view> needles) {
  for (std::string_view needle : needles) {
    if (text::contains(text, needle)) return true;
  }
  return false;
}

void removeAll(std::string& text, std::string_view needle) {
  // The search resumes at the cut, so a match that starts there once the text closes up goes too.
  // The needle must not be empty, or the loop would never end.
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at)) {
    text.erase(at, needle.size());
  }
}

}  // namespace

std::string_view partOfSpeechName(WordClass wordClass) {
  switch (wordClass) {
    case WordClass::noun:
      return "名詞";
    case WordClass::properNoun:
      return "固有名詞";
    case WordClass::personName:
      return "人名";
    case WordClass::surname:
      return "姓";
    case WordClass::givenName:
      return "名";
    case WordClass::organization:
      return "組織";
    case WordClass::place:
      return "地名";
    case WordClass::symbol:
      return "顔文字";
    case WordClass::suruNoun:
      return "名詞サ変";
    case WordClass::adjectivalNoun:
      return "名詞形動";
    case WordClass::adverb:
      return "副詞";
    case WordClass::interjection:
      return "感動詞";
    case WordClass::abbreviation:
      return "短縮よみ";
  }
  return "";
}

bool joinsSentences(WordClass wordClass) { return wordClass != WordClass::abbreviation; }

WordClass wordClassForPartOfSpeech(std::string_view partOfSpeech) {
  // Working on the NFC form lets the removals below cut bytes without splitting a character.
  std::string label = text::nfc(partOfSpeech);
  removeAll(label, " ");
  removeAll(label, "\u3000");

  if (containsAny(label, {"人名", "名前"})) {
    if (text::contains(label, "姓")) return WordClass::surname;
    // "人名" and "名詞" contain "名" themselves, so they go before the test for a given name: "固有名詞人名名"
    // shrinks to "名" and gives `givenName`, "固有名詞人名" to nothing and gives `personName`.
    for (std::string_view part : {"人名", "名前", "固有", "名詞"}) removeAll(label, part);
    return text::contains(label, "名") ? WordClass::givenName : WordClass::personName;
  }
  if (text::contains(label, "姓")) return WordClass::surname;
  // Compared whole, since "名詞" also contains "名".
  if (label == "名") return WordClass::givenName;
  if (containsAny(label, {"地名", "駅"})) return WordClass::place;
  if (containsAny(label, {"組織", "会社", "団体"})) return WordClass::organization;
  // Comes after places and organizations so that "固有名詞地名" gives `place`.
  if (text::contains(label, "固有")) return WordClass::properNoun;
  if (containsAny(label, {"記号", "顔文字", "絵文字"})) return WordClass::symbol;
  if (text::contains(label, "短縮")) return WordClass::abbreviation;
  if (containsAny(label, {"サ変", "さ変"})) return WordClass::suruNoun;
  if (containsAny(label, {"形動", "形容動詞"})) return WordClass::adjectivalNoun;
  // Only a prefix counts here: "名詞副詞可能" stays `noun`.
  if (text::hasPrefix(label, "副詞")) return WordClass::adverb;
  if (text::hasPrefix(label, "感動詞")) return WordClass::interjection;
  return WordClass::noun;
}

}  // namespace yorune
