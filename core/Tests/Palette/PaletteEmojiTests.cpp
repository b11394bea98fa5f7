#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Palette/PaletteSearch.h"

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
  EXPECT_TRUE(find("ねこ", EmojiWord{.text = "猫"}, {}, -1).empty());
  EXPECT_TRUE(find("いぬ", std::nullopt).empty());
}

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
  used.usage = {{"😺", 1.0}};
  EXPECT_EQ(find("ねこ", std::nullopt, used), (Texts{"😺", "🐈", "🐱", "🐯"}));
  // A learned reading match comes before every synonym that is not learned.
  Ranking learned;
  learned.learned = {"😺"};
  EXPECT_EQ(find("ねこ", EmojiWord{.text = "猫", .isNoun = true}, learned),
            (Texts{"😺", "🐯", "🐱", "🐈"}));
}

}  // namespace
}  // namespace yorune
