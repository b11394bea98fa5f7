/*
 * Tests which emoji are offered for a reading and an optional word, and in what order. A small
 * fixed catalog pins single rules by hand; then plainEmoji, a slow and direct version of the same
 * choice, is compared with the index over generated items. In both, synonyms of the word join the
 * reading matches that suit it, and the sort and the limit come last. A change to the ranking
 * rules therefore has to be made in plainEmoji as well.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Palette/EmojiRelevance.h"
#include "YoruneDomain/Palette/FuzzyMatch.h"
#include "YoruneDomain/Palette/PaletteSearch.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

using Texts = std::vector<std::string>;
using Ranking = PaletteSearch::Ranking;

PaletteItem emoji(std::string text, std::string name, std::string nameReading,
                  Texts readings = {}) {
  return {.kind = PaletteItem::Kind::emoji,
          .category = PaletteCategory::nature,
          .text = std::move(text),
          .japaneseName = std::move(name),
          .nameReading = std::move(nameReading),
          .readings = std::move(readings)};
}

class PaletteEmojiTest : public testing::Test {
 protected:
  // Positions matter here, since equal points fall back to catalog order. 🐾 is a symbol read ねこ
  // and later an emoji read あしあと, so a search that ignored the kind would list it for ねこ.
  PaletteSearch index{PaletteCatalog({
                          emoji("🐱", "猫の顔", "ねこのかお", {"ねこ"}),
                          emoji("🐈", "猫", "ねこ", {"ネコ"}),
                          {.kind = PaletteItem::Kind::symbol,
                           .category = PaletteCategory::misc,
                           .text = "🐾",
                           .japaneseName = "ねこ",
                           .nameReading = "ねこ"},
                          emoji("😺", "笑う猫", "わらうねこ", {"ねこ"}),
                          emoji("🐯", "虎", "とら", {"ねこ"}),
                          emoji("🐾", "足跡", "あしあと"),
                      }),
                      EmojiSynonyms::fromText("猫\tねこ\t🦁 🐯 🐱 🐯\n")};

  Texts find(std::string reading, std::optional<EmojiWord> word, Ranking ranking = {},
             std::int64_t limit = 10) const {
    Texts texts;
    for (const auto& item : index.emoji(reading, word, ranking, limit)) texts.push_back(item.text);
    return texts;
  }
};

TEST_F(PaletteEmojiTest, WithoutAWordListsEveryReadingMatch) {
  // The name match 🐈 (3 points) first, then the others by catalog order; the symbol is no emoji.
  EXPECT_EQ(find("ネコ", std::nullopt), (Texts{"🐈", "🐱", "😺", "🐯"}));
  EXPECT_EQ(find("ねこ", std::nullopt, {}, 2), (Texts{"🐈", "🐱"}));
  EXPECT_TRUE(find("ねこ", std::nullopt, {}, 0).empty());
  // A limit below one gives an empty list, even with synonyms at hand.
  EXPECT_TRUE(find("ねこ", EmojiWord{.text = "猫"}, {}, -1).empty());
  EXPECT_TRUE(find("いぬ", std::nullopt).empty());
}

TEST(PaletteEmoji, ReadingsAreKeyedUnderCanonicalEquivalence) {
  // が composed and as か with a combining voiced mark are one reading: every item holding either
  // spelling is found by either, and 🦋 counts it once, as its name reading.
  const PaletteSearch index(PaletteCatalog({
                                emoji("🦟", "蚊", "か", {"が"}),
                                emoji("🦋", "蛾", "が", {"か\u3099"}),
                                emoji("🐝", "蜂", "か\u3099"),
                            }),
                            EmojiSynonyms());
  // Katakana and hiragana, composed or not, make one key. 🦋 and 🐝 match by name reading and keep
  // their catalog order; 🦟 holds が only as a further reading, so it comes last although it is
  // first in the catalog.
  for (const std::string reading : {"が", "か\u3099", "ガ", "カ\u3099"}) {
    SCOPED_TRACE(reading);
    Texts texts;
    for (const auto& item : index.emoji(reading, std::nullopt, {}, 10)) texts.push_back(item.text);
    EXPECT_EQ(texts, (Texts{"🦋", "🐝", "🦟"}));
  }
}

// 🐯 is named 虎 and would not suit 猫 by its name; it is listed because synonyms are not judged.
TEST_F(PaletteEmojiTest, WithAWordSynonymsLeadAndReadingMatchesAreJudged) {
  // 🦁 names no item and leaves no gap; 🐯 and 🐱 are synonyms, listed once at their places;
  // of the reading matches 🐈 (equal name) and 😺 (猫 at a word boundary of 笑う猫) pass.
  EXPECT_EQ(find("ねこ", EmojiWord{.text = "猫", .isNoun = true}), (Texts{"🐯", "🐱", "🐈", "😺"}));
}

TEST_F(PaletteEmojiTest, RanksLearnedThenOrderThenPoints) {
  Ranking pinned;
  pinned.pinned = {"🐯"};
  // A pin (40) beats a name match (3) among reading matches.
  EXPECT_EQ(find("ねこ", std::nullopt, pinned), (Texts{"🐯", "🐈", "🐱", "😺"}));
  Ranking used;
  // One use is worth log2(2) * 20 = 20 points, more than the 3 of a name match.
  used.usage = {{"😺", 1.0}};
  EXPECT_EQ(find("ねこ", std::nullopt, used), (Texts{"😺", "🐈", "🐱", "🐯"}));
  // A learned reading match comes before every synonym that is not learned.
  Ranking learned;
  learned.learned = {"😺"};
  EXPECT_EQ(find("ねこ", EmojiWord{.text = "猫", .isNoun = true}, learned),
            (Texts{"😺", "🐯", "🐱", "🐈"}));
}

// The emoji choice written plainly: every reading match judged first, then one stable sort.
Texts plainEmoji(const PaletteCatalog& catalog, const EmojiSynonyms& synonyms,
                 const std::string& reading, const std::optional<EmojiWord>& word,
                 const Ranking& ranking, std::int64_t limit) {
  // Must come before the cast to size_t at the end, where a negative limit would turn into a huge
  // one.
  if (limit < 1) return {};
  const auto& items = catalog.items();
  const auto key = FuzzyMatch::normalized(reading);
  std::vector<std::size_t> synonymIndices;
  if (word) {
    // Collects item positions in synonym order, skipping texts that no emoji item has. An item's
    // place in this list later becomes its rank, so a skipped text leaves no gap and a repeated
    // one keeps its first place.
    for (const auto& text : synonyms.emoji(reading, *word)) {
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == PaletteItem::Kind::emoji && items[i].text == text) {
          if (std::find(synonymIndices.begin(), synonymIndices.end(), i) == synonymIndices.end()) {
            synonymIndices.push_back(i);
          }
          break;
        }
      }
    }
  }
  struct Pair {
    std::size_t index;
    bool isName;
  };
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != PaletteItem::Kind::emoji) continue;
    // Without the check for empty, an empty reading would match each item that has no name
    // reading.
    if (FuzzyMatch::normalized(items[i].nameReading) == key && !items[i].nameReading.empty()) {
      pairs.push_back({i, true});
      // A name match settles the item: it is listed once, as a name match, even if its other
      // readings match too.
      continue;
    }
    for (const auto& r : items[i].readings) {
      if (!r.empty() && FuzzyMatch::normalized(r) == key) {
        pairs.push_back({i, false});
        break;
      }
    }
  }
  std::vector<Pair> candidates;
  // Synonyms enter unjudged and with isName false, so they get no name points even where the name
  // reading equals the key.
  for (std::size_t i : synonymIndices) candidates.push_back({i, false});
  for (const Pair& p : pairs) {
    // With a word given, a reading match is dropped if it is already in as a synonym, which would
    // list it twice, or if it does not suit the word. Without a word each one passes.
    if (word &&
        (std::find(synonymIndices.begin(), synonymIndices.end(), p.index) != synonymIndices.end() ||
         !EmojiRelevance::matches(items[p.index], reading, *word))) {
      continue;
    }
    candidates.push_back(p);
  }
  struct Ranked {
    std::size_t index;
    bool learned;
    std::size_t order;
    double points;
  };
  std::vector<Ranked> ranked;
  for (const Pair& c : candidates) {
    const std::string& text = items[c.index].text;
    double points = c.isName ? 3 : 0;
    // A use of 1 gives 20 points, 3 gives 40, and from 7 on the value is held at 60. Counts of
    // zero or less add nothing and never reach log2.
    if (const auto u = ranking.usage.find(text); u != ranking.usage.end() && u->second > 0) {
      points += std::min(std::log2(u->second + 1) * 20, 60.0);
    }
    if (ranking.pinned.contains(text)) points += 40;
    // For an item that is no synonym, find gives the end, so its order is the list's length, one
    // behind the last synonym. Without a word the list is empty and each order is 0.
    const auto at = std::find(synonymIndices.begin(), synonymIndices.end(), c.index);
    ranked.push_back({c.index, ranking.learned.contains(text),
                      static_cast<std::size_t>(at - synonymIndices.begin()), points});
  }
  // Synonyms have distinct orders, so points rank only the items behind them. The catalog position
  // as last key makes the order complete, so it does not depend on how the candidates were
  // gathered.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.learned != b.learned) return a.learned;
    if (a.order != b.order) return a.order < b.order;
    if (a.points != b.points) return a.points > b.points;
    return a.index < b.index;
  });
  Texts result;
  for (std::size_t r = 0; r < ranked.size() && r < static_cast<std::size_t>(limit); ++r) {
    result.push_back(items[ranked[r].index].text);
  }
  return result;
}

TEST(PaletteEmojiOracle, EqualsThePlainChoice) {
  const Texts names = {"猫", "ねこ", "猫の顔", "子猫", "ネコ科", "笑う猫", "ねこじゃらし", "犬"};
  const Texts readings = {"ねこ", "ネコ", "いぬ", "こねこ"};
  std::vector<PaletteItem> items;
  std::string synonymText;
  for (int i = 0; i < 120; ++i) {
    // Each item gets a scalar of its own, so a text leads to exactly one item.
    PaletteItem item = emoji(text::fromScalar(0x1F400 + static_cast<char32_t>(i)),
                             names[static_cast<std::size_t>(i) % names.size()],
                             readings[static_cast<std::size_t>(i * 7 / 3) % readings.size()],
                             {readings[static_cast<std::size_t>(i) % readings.size()]});
    if (i % 5 == 0) item.keywords = {"猫"};
    if (i % 9 == 0) item.kind = PaletteItem::Kind::symbol;
    if (i % 11 == 0) {
      // Each of these lines has the same word and reading, so they merge into one synonym list.
      // Items 0 and 99 are symbols by the step above, so the list also holds texts that name no
      // emoji item.
      synonymText +=
          "猫\tねこ\t" + item.text + " " + text::fromScalar(0x1F400 + (i * 13) % 120) + "\n";
    }
    items.push_back(std::move(item));
  }
  const PaletteCatalog catalog(std::move(items));
  const EmojiSynonyms synonyms = EmojiSynonyms::fromText(synonymText);
  const PaletteSearch index(catalog, synonyms);
  Ranking ranking;
  for (int i = 0; i < 120; i += 7) ranking.usage[catalog.items()[i].text] = 0.5 + i % 3;
  // The boosts overlap on purpose: item 14 is both used and pinned, and items 33 and 22, as
  // multiples of 11, are in the synonym list too.
  ranking.pinned = {catalog.items()[14].text, catalog.items()[33].text};
  ranking.learned = {catalog.items()[40].text, catalog.items()[22].text};
  const std::optional<EmojiWord> words[] = {
      std::nullopt, EmojiWord{.text = "猫", .isNoun = true},
      EmojiWord{.text = "猫", .isNoun = false, .hiraganaText = "ねこ"},
      EmojiWord{.text = "ネコ", .isNoun = true}};
  for (const auto& word : words) {
    // No item is read とら, so that reading checks the empty result.
    for (const std::string reading : {"ねこ", "ネコ", "いぬ", "とら"}) {
      // The small limits check that the cut keeps the same leading items as a full sort.
      for (const std::int64_t limit : {1, 3, 100}) {
        SCOPED_TRACE(reading + (word ? " " + word->text : "") + " " + std::to_string(limit));
        Texts ours;
        for (const auto& item : index.emoji(reading, word, ranking, limit))
          ours.push_back(item.text);
        EXPECT_EQ(ours, plainEmoji(catalog, synonyms, reading, word, ranking, limit));
      }
    }
  }
}

}  // namespace
}  // namespace yorune
