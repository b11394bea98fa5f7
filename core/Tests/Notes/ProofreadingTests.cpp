/*
 * Checks the proofreading tables and the Japanese notes built from them. A note comes from the
 * first kind of misuse that matches, and its text quotes the wrong form and the suggested one. The
 * separate steps are then called alone to show that each answers for its own kind only.
 */
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include <gtest/gtest.h>

#include "YoruneDomain/Notes/Proofreading.h"

namespace yorune {
namespace {

// Counts distinct non-empty texts, so a repeated or blank entry makes the total fall short of the
// expected number. For phrase pairs, the wrong form is the key, and a pair lacking either side is
// not counted.
template <class Table>
std::size_t distinctTexts(const Table& table) {
  std::set<std::string_view> texts;
  for (const auto& entry : table) {
    if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, Proofreading::Phrase>) {
      if (!entry.wrong.empty() && !entry.right.empty()) texts.insert(entry.wrong);
    } else {
      if (!entry.empty()) texts.insert(entry);
    }
  }
  return texts.size();
}

TEST(ProofreadingTables, HoldTheirEntriesOnce) {
  EXPECT_EQ(distinctTexts(Proofreading::ichidanStems), 55u);
  EXPECT_EQ(distinctTexts(Proofreading::raNukiEndings), 8u);
  EXPECT_EQ(distinctTexts(Proofreading::godanNegativeStems), 30u);
  EXPECT_EQ(distinctTexts(Proofreading::doubleHonorifics), 10u);
  EXPECT_EQ(distinctTexts(Proofreading::redundancies), 16u);
}

TEST(ProofreadingNote, NamesTheFirstMisuseFound) {
  struct Case {
    const char* text;
    std::optional<std::string> note;
  };
  // The order of the checks decides, not the place in the text: 今現在は見れない reports 見れない although the
  // redundancy comes earlier. 見れば alone is correct grammar and gives no note, but the search must
  // go on after it to find 来れる.
  const Case cases[] = {
      {"これは見れない", "「見れない」はら抜き言葉です。「見られない」が本来の形です。"},
      {"見れる", "「見れる」はら抜き言葉です。「見られる」が本来の形です。"},
      {"見れば", std::nullopt},
      {"見れば来れる", "「来れる」はら抜き言葉です。「来られる」が本来の形です。"},
      // A later occurrence of the same stem still counts.
      {"見れば見れます", "「見れます」はら抜き言葉です。「見られます」が本来の形です。"},
      {"食べれません", "「食べれません」はら抜き言葉です。「食べられません」が本来の形です。"},
      {"書かさせていただく", "「書かさせ」はさ入れ言葉です。「書かせ」が本来の形です。"},
      {"おっしゃられました", "「おっしゃられ」は二重敬語です。「おっしゃ」で十分です。"},
      {"今現在の状況", "「今現在」は重言です。「現在」で十分です。"},
      {"今現在は見れない", "「見れない」はら抜き言葉です。「見られない」が本来の形です。"},
      {"お召し上がりになる", "「お召し上がりにな」は二重敬語です。「召し上が」で十分です。"},
      {"正しい日本語です", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Proofreading::note(c.text), c.note);
  }
}

TEST(ProofreadingNote, StepsAnswerOnTheirOwn) {
  EXPECT_EQ(Proofreading::raNuki("今現在"), std::nullopt);
  EXPECT_EQ(Proofreading::saIre("読まさせる"),
            "「読まさせ」はさ入れ言葉です。「読ませ」が本来の形です。");
  EXPECT_EQ(Proofreading::phrase(Proofreading::redundancies, "重言", "馬から落馬した"),
            "「馬から落馬」は重言です。「落馬」で十分です。");
  // The text does contain a listed phrase, but in the other table; only the table passed in is
  // searched.
  EXPECT_EQ(Proofreading::phrase(Proofreading::doubleHonorifics, "二重敬語", "馬から落馬"),
            std::nullopt);
}

}  // namespace
}  // namespace yorune
