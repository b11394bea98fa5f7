/*
 * Covers a dictionary that tells words with the same reading apart. Tab-separated lines are parsed
 * into entries grouped by reading, a typed word and its reading are matched to the best entry even
 * when inflected, and the result is a note with numbered senses and the other words of the group.
 * The tests follow that path from part-of-speech names, note formatting and sense parsing to the
 * lookups themselves. Dictionary texts are written inline, so a lookup depends only on the lines
 * above it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Notes/HomophoneNote.h"
#include "YoruneDomain/Notes/UsageDictionary.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

using Sense = HomophoneNote::Sense;

TEST(PartOfSpeech, NamesAndExactLookup) {
  const auto cases = allCases<PartOfSpeech>();
  ASSERT_EQ(cases.size(), 11u);
  EXPECT_EQ(partOfSpeechName(PartOfSpeech::noun), "名詞");
  EXPECT_EQ(partOfSpeechName(PartOfSpeech::suffix), "接尾辞");
  for (const PartOfSpeech partOfSpeech : cases) {
    SCOPED_TRACE(name(partOfSpeech));
    EXPECT_EQ(partOfSpeechNamed(partOfSpeechName(partOfSpeech)), partOfSpeech);
  }
  // Lookup is exact: a trailing space or the English identifier finds nothing.
  EXPECT_EQ(partOfSpeechNamed("名詞 "), std::nullopt);
  EXPECT_EQ(partOfSpeechNamed("noun"), std::nullopt);
  EXPECT_EQ(name(MeaningPlacement::below), "below");
  EXPECT_EQ(UsageDictionary::godanRows().size(), 9u);
  // The う row begins with わ, not あ, as in 会わない from 会う.
  EXPECT_EQ(UsageDictionary::godanRows().at("う"), "わいうえお");
}

TEST(HomophoneNote, TextAndLimits) {
  const HomophoneNote note("書く", PartOfSpeech::verb,
                           {{"文字を記す", "手紙を書く"}, {"絵をかく", std::nullopt}},
                           {"描く", "掻く"});
  EXPECT_EQ(note.text(),
            "書く(動詞): 1. 文字を記す。例「手紙を書く」　2. 絵をかく　ほかに 描く・掻く");
  EXPECT_EQ(description(note), "HomophoneNote(others: 2)");

  // A limit of 0 still keeps one sense, so a note is never without a meaning. A single sense is
  // printed without its number.
  const HomophoneNote one = note.limited({.senseLimit = 0});
  EXPECT_EQ(one.senses.size(), 1u);
  EXPECT_EQ(one.text(), "書く(動詞): 文字を記す。例「手紙を書く」　ほかに 描く・掻く");
  const HomophoneNote bare = note.limited(
      {.senseLimit = 5, .partOfSpeech = false, .examples = false, .homophones = false});
  EXPECT_EQ(bare.text(), "書く: 1. 文字を記す　2. 絵をかく");
  EXPECT_EQ(bare.word, "書く");

  // The short constructor taking one meaning and an optional example must equal a list with that
  // one sense.
  EXPECT_EQ(HomophoneNote("清算", std::nullopt, "けりをつける", std::nullopt, {}),
            HomophoneNote("清算", std::nullopt, {{"けりをつける", std::nullopt}}, {}));
}

TEST(Homophone, StemEndsAtTheFirstHiraganaCharacter) {
  struct Case {
    const char* word;
    const char* stem;
  };
  // For 取り扱う the stem stops before り, so the later 扱 is not part of it. A word starting with
  // hiragana has an empty stem, and katakana does not end one.
  const Case cases[] = {
      {"書く", "書"}, {"取り扱う", "取"},       {"清算", "清算"},
      {"ひらく", ""}, {"カタカナ", "カタカナ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ((UsageGuide::Homophone{c.word, std::nullopt, {}}.stem()), c.stem);
  }
}

TEST(UsageDictionary, SensesField) {
  struct Case {
    const char* field;
    std::vector<Sense> expected;
  };
  // The doubled backslash puts a literal backslash and n in the field, which separates senses. A
  // leading number goes only if a space follows its dot, a closed 〈〉 label is removed, and ※ lines
  // are dropped. Brackets become an example only directly after 。, with nested brackets kept
  // whole. At most five senses remain, and if none has a meaning, the raw field becomes the only
  // sense.
  const Case cases[] = {
      {"1. 文字を記す。「手紙を書く」\\n2. 絵をかく。\\n※古語",
       {{"文字を記す", "手紙を書く"}, {"絵をかく", std::nullopt}}},
      {"〈比喩〉大げさに言う。", {{"大げさに言う", std::nullopt}}},
      {"〈比喩大げさ", {{"〈比喩大げさ", std::nullopt}}},
      {"12. 意味", {{"意味", std::nullopt}}},
      {"12.意味", {{"12.意味", std::nullopt}}},
      {"「例」のみ", {{"「例」のみ", std::nullopt}}},
      {"意味「例」", {{"意味「例」", std::nullopt}}},
      {"意味。「外「内」外」。後", {{"意味", "外「内」外"}}},
      {"意味。「閉じない", {{"意味。「閉じない", std::nullopt}}},
      {"a\\nb\\nc\\nd\\ne\\nf\\ng",
       {{"a", std::nullopt},
        {"b", std::nullopt},
        {"c", std::nullopt},
        {"d", std::nullopt},
        {"e", std::nullopt}}},
      {"※だけ\\n。 。", {{"※だけ\\n。 。", std::nullopt}}},
      {"", {{"", std::nullopt}}},
      {"。「例」", {{"。「例」", std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(UsageDictionary::senses(c.field), c.expected);
  }
}

TEST(UsageDictionary, ReaderSkipsMalformedLines) {
  // Three of these lines yield entries. Too few fields, an empty word, an empty reading, a leading
  // # and a blank line are skipped. An empty conjugation is kept, and 名詞 with a trailing space
  // leaves the part of speech unset without losing the line. The sixth column changes nothing, so
  // the last two entries are equal.
  const UsageDictionary dictionary(
      "# comment\tx\ty\tz\n"
      "せいさん\t清算\t名詞\n"
      "せいさん\t\t*\t意味\n"
      "\t清算\t*\t意味\n"
      "せいさん\t清算\t\t貸し借りを整理する\t名詞\n"
      "せいさん\t精算\t*\t計算し直す\t名詞 \n"
      "\r\n"
      "せいさん\t精算\t*\t計算し直す\t名詞 \textra\n");
  ASSERT_EQ(dictionary.groups().size(), 1u);
  const auto& group = dictionary.groups().at("せいさん");
  ASSERT_EQ(group.size(), 3u);
  EXPECT_EQ(group[0].partOfSpeech, PartOfSpeech::noun);
  EXPECT_EQ(group[1].partOfSpeech, std::nullopt);
  EXPECT_EQ(group[1], group[2]);
  ASSERT_EQ(dictionary.entriesByInitial().at("せ").size(), 3u);
  EXPECT_EQ(dictionary.entriesByInitial().at("せ")[0].conjugation, "");
  EXPECT_EQ(UsageDictionary(), UsageDictionary(""));
  EXPECT_NE(UsageDictionary(), dictionary);
}

TEST(UsageDictionary, NotesForInflectedForms) {
  const UsageDictionary dictionary(
      "かく\t書く\t五段・カ行\t1. 文字を記す。「手紙を書く」\\n2. 絵をかく。\t動詞\n"
      "かく\t描く\t五段・カ行\t絵や図をえがく\t動詞\n"
      "かく\t掻く\t五段・カ行\tつめでこする\t動詞\n"
      "せいさん\t清算\t*\t貸し借りを整理する\t名詞\n"
      "せいさん\t精算\t*\t計算し直す\t名詞\n"
      "おもい\t重い\t形容詞\t目方が多い\t形容詞\n"
      "あま\t余\t*\t残り\t名詞\n"
      "あまり\t余り\t*\t残ったもの\t名詞\n"
      "うけつけ\t受け付け\t*\t受けること\t名詞\n"
      "ひらく\tひらく\t五段・カ行\t開く\t動詞\n");
  const auto written = dictionary.note("書いた", "かいた");
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->text(),
            "書く(動詞): 1. 文字を記す。例「手紙を書く」　2. 絵をかく　ほかに 描く・掻く");
  EXPECT_TRUE(dictionary.note("書かない", "かかない").has_value());
  // The れ after the stem is not in the カ row, so 書れる is no form of 書く, whereas the い of 書いた and
  // the か of 書かない are accepted.
  EXPECT_EQ(dictionary.note("書れる", "かれる"), std::nullopt);
  EXPECT_EQ(dictionary.note("描く", "かく")->word, "描く");

  // Text after an uninflected word is allowed, so する does not prevent the match.
  const auto settled = dictionary.note("清算する", "せいさんする");
  ASSERT_TRUE(settled.has_value());
  EXPECT_EQ(settled->word, "清算");
  EXPECT_EQ(settled->others, std::vector<std::string>{"精算"});
  // The typed reading stops short of せいさん, or is empty, so the entry's reading is not covered.
  // Below, the word typed in kana lacks the written stem 清算.
  EXPECT_EQ(dictionary.note("清算", "せいさ"), std::nullopt);
  EXPECT_EQ(dictionary.note("清算", ""), std::nullopt);
  EXPECT_EQ(dictionary.note("せいさん", "せいさん"), std::nullopt);

  // Not a five-row verb: only the okurigana before the last must agree.
  EXPECT_EQ(dictionary.note("重かった", "おもかった")->word, "重い");
  EXPECT_EQ(dictionary.note("重かった", "おもかった")->others, std::vector<std::string>{});

  // "*" okurigana must be typed whole; the longer match wins over the one without okurigana.
  EXPECT_EQ(dictionary.note("余り", "あまり")->word, "余り");
  EXPECT_EQ(dictionary.note("余る", "あまる")->word, "余");

  // The stem ends at the first hiragana character, so okurigana holding a kanji, and a word of
  // hiragana only, never match their own line.
  EXPECT_EQ(dictionary.note("受け付け", "うけつけ"), std::nullopt);
  EXPECT_EQ(dictionary.note("ひらく", "ひらく"), std::nullopt);
}

TEST(UsageDictionary, EqualScoresKeepTheEarlierLine) {
  const UsageDictionary dictionary(
      "あう\t会う\t五段・ワ行\t人と顔を合わせる\n"
      "あう\t合う\t五段・ワ行\t一致する\n");
  // Neither word begins the other's stem, so each finds itself; a decomposed reading matches.
  EXPECT_EQ(dictionary.note("合った", "あった")->word, "合う");
  EXPECT_EQ(dictionary.note("会った", "あった")->word, "会う");
  const UsageDictionary twice(
      "かく\t書く\t五段・カ行\t一\n"
      "かく\t書く\t五段・カ行\t二\n");
  // The same word listed twice gives the senses of its first line and is not named among its own
  // homophones.
  const auto note = twice.note("書く", "かく");
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(note->senses.front().meaning, "一");
  EXPECT_EQ(note->others, std::vector<std::string>{});
  // The typed reading spells が as か plus a combining mark, and it still has to match the single
  // character in the dictionary line.
  EXPECT_EQ(UsageDictionary("がく\t学\t*\t学ぶこと\n").note("学", "か\u3099く")->word, "学");
}

}  // namespace
}  // namespace yorune
