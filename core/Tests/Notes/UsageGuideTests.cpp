/*
 * Pins the built-in homophone table, the notes looked up from it, the precedence of a caller's
 * dictionary over that table, and the fixed notes on misused phrases. A lookup takes a word with
 * its reading and gives an optional note, so both the content and the absence of notes are
 * checked. Expected texts are whole sentences, so rewording the data means changing them here too.
 */
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Notes/UsageGuide.h"

namespace yorune {
namespace {

TEST(UsageGuide, BuiltInGroups) {
  const auto& groups = UsageGuide::homophoneGroups();
  ASSERT_EQ(groups.size(), 29u);
  std::size_t words = 0;
  for (const UsageGuide::Group& group : groups) {
    SCOPED_TRACE(group.reading);
    words += group.words.size();
    for (const UsageGuide::Homophone& homophone : group.words) {
      EXPECT_EQ(homophone.partOfSpeech, std::nullopt);
      // Asserted rather than expected, because the next line indexes senses[0].
      ASSERT_EQ(homophone.senses.size(), 1u);
      EXPECT_EQ(homophone.senses[0].example, std::nullopt);
    }
  }
  EXPECT_EQ(words, 91u);
  EXPECT_EQ(groups[0].reading, "せいさん");
  EXPECT_EQ(groups[0].words[0].word, "清算");
  EXPECT_EQ(groups[0].words[0].senses[0].meaning, "貸し借りを整理してけりをつける");
  EXPECT_EQ(groups[28].words[1].word, "贈る");
  // Compares addresses: repeated calls must hand back the same object, not an equal copy.
  EXPECT_EQ(&groups, &UsageGuide::homophoneGroups());
}

TEST(UsageGuide, HomophoneNotesFromTheBuiltInGroups) {
  struct Case {
    const char* word;
    const char* reading;
    std::optional<std::string> noteWord;
  };
  // Inflected and compound forms lead to a base entry, as 取った to 取る. An empty reading gives no
  // note even for 清算, which is in the table.
  const Case cases[] = {
      {"取った", "とった", "取る"},         {"清算書", "せいさんしょ", "清算"},
      {"開けた", "あけた", "開ける"},       {"会えた", "あえた", "会う"},
      {"対照的", "たいしょうてき", "対照"}, {"取引", "とりひき", std::nullopt},
      {"取り消し", "とりけし", "取る"},     {"猫", "ねこ", std::nullopt},
      {"清算", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const auto note = UsageGuide::homophoneNote(c.word, c.reading, nullptr);
    ASSERT_EQ(note.has_value(), c.noteWord.has_value());
    if (note) {
      EXPECT_EQ(note->word, *c.noteWord);
    }
  }
  const auto taken = UsageGuide::homophoneNote("取った", "とった", nullptr);
  EXPECT_EQ(taken->others, (std::vector<std::string>{"撮る", "採る", "執る", "捕る"}));
  EXPECT_EQ(taken->text(), "取る: 手に持つ・手に入れる　ほかに 撮る・採る・執る・捕る");
}

TEST(UsageGuide, TheDictionaryAnswersFirst) {
  const UsageDictionary knows("せいさん\t清算\t*\t辞書の意味\n");
  EXPECT_EQ(UsageGuide::homophoneNote("清算", "せいさん", &knows)->senses[0].meaning, "辞書の意味");
  // A dictionary that lacks the pair does not end the lookup, which goes on to the built-in table.
  const UsageDictionary other("ねこ\t猫\t*\t動物\n");
  EXPECT_EQ(UsageGuide::homophoneNote("清算", "せいさん", &other)->senses[0].meaning,
            "貸し借りを整理してけりをつける");
}

TEST(UsageGuide, MisuseNotes) {
  EXPECT_EQ(UsageGuide::misuseNote("それは的を得る意見だ"),
            "「的を得る」は「的を射る」が本来の形とされます");
  // The earlier row of the table wins, wherever the phrases stand in the text.
  EXPECT_EQ(UsageGuide::misuseNote("的を得る、汚名挽回"),
            "「汚名挽回」は「汚名返上」か「名誉挽回」が本来の形です");
  EXPECT_EQ(UsageGuide::misuseNote(""), std::nullopt);
  EXPECT_EQ(UsageGuide::misuseNote("的を射る"), std::nullopt);
  EXPECT_EQ(UsageGuide::misuseNote("役不足"),
            "「役不足」は本来は「力量に比べて役目が軽すぎる」という意味です。力が足りない意味なら"
            "「力不足」です。");
}

}  // namespace
}  // namespace yorune
