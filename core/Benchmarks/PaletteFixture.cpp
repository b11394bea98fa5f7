/*
 * Fills one vector of items in three passes, emoji, then symbols, then kaomoji, and derives the
 * synonyms from it before moving it into the catalog. Each pass runs until the vector reaches a
 * given size, not for a fixed number of its own, so a later pass makes up what an earlier one
 * couldn't supply. A running salt numbers the items across all passes and varies some of their
 * fields. Nothing is random: the result depends only on the count and on ICU's data.
 */
#include "PaletteFixture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <utility>

#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/usetiter.h>

#include "YoruneDomain/Palette/PaletteItem.h"
#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune::bench {
namespace {

using Kind = PaletteItem::Kind;

// A code point without a name gives length 0, and a name too long for the buffer gives a failure
// status; both become "symbol". The string is built from the length, so it doesn't depend on a
// terminator.
std::string characterName(UChar32 c) {
  char buffer[256];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_charName(c, U_UNICODE_CHAR_NAME, buffer, sizeof buffer, &status);
  if (U_FAILURE(status) || length <= 0) return "symbol";
  return std::string(buffer, static_cast<std::size_t>(length));
}

// Names, readings, keywords and shortcodes from an English name: 10 to 25 keys an item.
void describe(PaletteItem& item, const std::string& englishName, std::uint32_t salt) {
  std::vector<std::string> words = paletteWords(englishName);
  // The code below takes the first and last word, so there must be at least one. Only the derived
  // keys are cut to four words; englishName keeps the full name.
  if (words.empty()) words = {"item"};
  if (words.size() > 4) words.resize(4);
  item.englishName = englishName;
  std::string reading;
  for (const auto& word : words) reading += paletteKana(word);
  item.nameReading = reading;
  item.japaneseName = KanaWidth::katakana(reading);
  item.readings.clear();
  for (const auto& word : words) item.readings.push_back(paletteKana(word));
  item.readings.push_back(paletteKana(words.front()) + paletteKana(std::to_string(salt % 7)));
  item.keywords = words;
  item.keywords.push_back(KanaWidth::katakana(paletteKana(words.back())));
  std::string code;
  for (const auto& word : words) code += (code.empty() ? "" : "_") + word;
  // For "crying face" with salt 23 these are "crying_face" and "crying3". The digit sets apart
  // many items that share a first word.
  item.shortcodes = {code, words.front() + std::to_string(salt % 10)};
}

// Appends an item for each code point of `pattern` with a name of its own until `items` holds
// `end`.
void addNamedCharacters(const char16_t* pattern, Kind kind, PaletteCategory category,
                        std::size_t end, std::uint32_t& salt, std::vector<PaletteItem>& items) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeSet set{icu::UnicodeString(pattern), status};
  // The size is tested before the iterator advances, so a list that is already full takes nothing.
  // A set that runs out first leaves the list short of `end`.
  for (icu::UnicodeSetIterator it(set); items.size() < end && it.next();) {
    // A set can hold strings besides code points, and for those getCodepoint gives no character.
    if (it.isString()) continue;
    PaletteItem item;
    item.kind = kind;
    item.category = category;
    item.text = text::fromScalar(static_cast<char32_t>(it.getCodepoint()));
    describe(item, characterName(it.getCodepoint()), salt++);
    items.push_back(std::move(item));
  }
}

}  // namespace

std::string paletteKana(std::string_view word) {
  static const char* const kana[26] = {"あ", "ぶ", "く", "ど", "え", "ふ", "ぐ", "は", "い",
                                       "じ", "か", "る", "ま", "ん", "お", "ぷ", "け", "ら",
                                       "す", "と", "う", "ゔ", "わ", "こ", "や", "ず"};
  std::string result;
  for (char c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Only a to z may index the table, so digits, spaces and the bytes of non-ASCII characters are
    // dropped here. "Cat 2" gives くあと.
    if (c >= 'a' && c <= 'z') result += kana[c - 'a'];
  }
  return result;
}

std::vector<std::string> paletteWords(std::string_view name) {
  std::vector<std::string> words;
  std::string current;
  for (char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      current += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    } else if (!current.empty()) {
      // A moved-from string has an unspecified value, so it must be cleared before the next word
      // is collected.
      words.push_back(std::move(current));
      current.clear();
    }
  }
  // A word that ends with the name has no separator after it to push it.
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

std::span<const std::string_view> paletteScatteredWords() {
  // Chosen from the 5,000-item catalog: each is a whole word of at most six names and lies
  // scattered (in order, never side by side) in 170 to 770 other items.
  static constexpr std::array<std::string_view, 31> kWords = {
      "hot",   "bed",   "owl",    "leg",    "tree",   "door",    "beer",   "wine",
      "nail",  "rose",  "goat",   "bird",   "salt",   "gear",    "enter",  "radio",
      "brain", "bread", "robot",  "earth",  "globe",  "night",   "tiger",  "tower",
      "stone", "eagle", "orange", "ballet", "roller", "letters", "rooster"};
  return kWords;
}

PaletteFixture paletteFixture(std::size_t itemCount) {
  std::vector<PaletteItem> items;
  std::uint32_t salt = 0;
  // The shares of 5,000 items: every emoji, symbols, and 600 kaomoji.
  const std::size_t kaomojiCount = itemCount * 600 / 5000;
  // For 5,000 items the emoji stop at 2,000, the symbols fill up to 4,400 and the last 600 are
  // kaomoji. The emoji figure is an upper limit, since ICU's set may hold fewer.
  const std::size_t emojiCount = itemCount * 2 / 5;

  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeSet emoji(icu::UnicodeString(u"[:RGI_Emoji:]"), status);
  // The set gives a fixed order by UTF-8 bytes and answers below whether a toned variant exists.
  std::set<std::string> all;
  for (icu::UnicodeSetIterator it(emoji); it.next();) {
    std::string text;
    it.getString().toUTF8String(text);
    all.insert(text);
  }
  const char* const tones[] = {"\U0001F3FB", "\U0001F3FC", "\U0001F3FD", "\U0001F3FE",
                               "\U0001F3FF"};
  for (const std::string& text : all) {
    if (items.size() >= emojiCount) break;
    const auto scalars = text::scalars(text);
    if (std::any_of(scalars.begin(), scalars.end(),
                    [](char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; })) {
      continue;  // a variant, listed under its base
    }
    PaletteItem item;
    item.kind = Kind::emoji;
    item.category = PaletteCategory::smileys;
    item.text = text;
    item.version = EmojiVersion{static_cast<std::int64_t>(salt % 16), 0};
    // The name comes from the first code point alone, so sequences that begin alike share their
    // English name and differ in text and salt.
    describe(item, characterName(static_cast<UChar32>(scalars.front())), salt++);
    // Appending a tone to the end forms a variant only for a single code point; longer sequences
    // get none. Tones are stored as a full set of five or not at all.
    if (scalars.size() == 1) {
      std::vector<std::string> variants;
      for (const char* tone : tones) {
        if (all.contains(text + tone)) variants.push_back(text + tone);
      }
      if (variants.size() == 5) item.skinTones = variants;
    }
    items.push_back(std::move(item));
  }

  const std::size_t symbolsEnd = itemCount - kaomojiCount;
  // The general categories of this call and the next don't overlap, and both leave out [:Emoji:],
  // so no character is added twice. The second call adds something only if the first stops short
  // of symbolsEnd.
  addNamedCharacters(u"[[:Sm:][:So:][:Sc:]-[:Emoji:]]", Kind::symbol, PaletteCategory::misc,
                     symbolsEnd, salt, items);
  // Letters, digits and signs of every script but the ideographic and syllabic ones, whose
  // names are mostly numbers.
  addNamedCharacters(
      u"[[:L:][:N:][:P:][:Sk:]-[:Ideographic:]-[:Hangul:]-[:Emoji:]-[:Tangut:]-[:Yi:]-[:Nushu:]"
      u"-[:Khitan_Small_Script:]]",
      Kind::symbol, PaletteCategory::misc, symbolsEnd, salt, items);

  const char* const eyes[] = {"^", "o", "T", "-", ">", "ﾟ", "･", "´", "`", "*"};
  const char* const mouths[] = {"_", "ω", "▽", "∀", "д", "o", "ε", "ー"};
  const char* const moods[] = {"happy face",   "crying face",  "surprised look", "angry stare",
                               "sleepy smile", "waving hello", "shy blush",      "cat face"};
  for (std::size_t i = 0; items.size() < itemCount; ++i) {
    PaletteItem item;
    item.kind = Kind::kaomoji;
    item.category = PaletteCategory::joy;
    const std::string eye = eyes[i % 10];
    const std::string eye2 = eyes[(i / 10) % 10];
    // Ten left eyes, ten right eyes and eight mouths give 800 faces. For i = 123 the indices are
    // 3, 2 and 1, which makes "(-ωT)"; i = 923 gives the same face with one "ﾉ" after it.
    item.text = "(" + eye + mouths[(i / 100) % 8] + eye2 + ")";
    // A wave for each round through the faces, so that every text differs.
    for (std::size_t round = 0; round < i / 800; ++round) item.text += "ﾉ";
    describe(item, moods[i % 8], salt++);
    items.push_back(std::move(item));
  }

  std::string synonymText;
  for (std::size_t i = 0; i < items.size(); i += 3) {
    if (items[i].kind != Kind::emoji) continue;
    const std::string& reading = items[i].readings.front();
    // Each chosen emoji gives two lines: its first English word, leading to itself and the item
    // seven places on (wrapping at the end), and its katakana reading, leading to itself alone.
    synonymText += items[i].keywords.front() + "\t" + reading + "\t" + items[i].text + " " +
                   items[(i + 7) % items.size()].text + "\n";
    synonymText += KanaWidth::katakana(reading) + "\t" + reading + "\t" + items[i].text + "\n";
  }
  return {PaletteCatalog(std::move(items)), EmojiSynonyms::fromText(synonymText)};
}

}  // namespace yorune::bench
