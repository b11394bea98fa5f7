/*
 * Checks how word classes are named, parsed and derived from part-of-speech labels, which readings
 * and words a dictionary entry accepts, and how an import preview caps its rows. Parsing a class
 * name is exact and can fail, while the lookup from a label always settles on a class, with noun
 * as the fallback in these cases.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Dictionary/DictionaryWord.h"
#include "YoruneDomain/Dictionary/ImportPreview.h"
#include "YoruneDomain/Dictionary/WordClass.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

TEST(WordClass, CasesLabelsAndSentenceJoining) {
  const auto cases = allCases<WordClass>();
  ASSERT_EQ(cases.size(), 13u);
  EXPECT_EQ(name(cases.front()), "noun");
  EXPECT_EQ(partOfSpeechName(WordClass::symbol), "顔文字");
  EXPECT_EQ(partOfSpeechName(WordClass::abbreviation), "短縮よみ");
  for (const WordClass wordClass : cases) {
    SCOPED_TRACE(name(wordClass));
    EXPECT_EQ(parse<WordClass>(name(wordClass)), wordClass);
    EXPECT_FALSE(partOfSpeechName(wordClass).empty());
    // Abbreviation is the one class that does not join sentences, so a new class is expected to
    // join unless this line changes.
    EXPECT_EQ(joinsSentences(wordClass), wordClass != WordClass::abbreviation);
  }
  EXPECT_EQ(parse<WordClass>("Noun"), std::nullopt);
  EXPECT_EQ(DefaultSettings::userWordClass, WordClass::noun);
  EXPECT_EQ(DefaultSettings::legacyUserWordClass, WordClass::properNoun);
  // A name that matches no class must fail the decoding with the invalid-case message, not turn
  // into a default class.
  EXPECT_TRUE(test::failsDecoding(
      [] { return decoding::enumeration<WordClass>(JSONValue::string("properName"), "WordClass"); },
      decoding::invalidCaseMessage("WordClass")));
}

TEST(WordClass, FromPartOfSpeechLabels) {
  struct Case {
    const char* label;
    WordClass expected;
  };
  // Labels contain one another, so the more specific reading has to win: 固有名詞（地名） is a place, not
  // a proper noun. 名 alone is a given name even with spaces around it, but 名 詞 falls back to noun.
  // Extra text after a known label is tolerated, as in 副詞的, while 的副詞 with text in front is not
  // recognized.
  const Case cases[] = {
      {"固有名詞", WordClass::properNoun},
      {"名詞サ変", WordClass::suruNoun},
      {"サ変名詞", WordClass::suruNoun},
      {"人名（姓）", WordClass::surname},
      {"名前", WordClass::personName},
      {"形容詞", WordClass::noun},
      {"名 詞", WordClass::noun},
      {"名", WordClass::givenName},
      {"名詞・名前", WordClass::personName},
      {"副詞的", WordClass::adverb},
      {"形容動詞語幹", WordClass::adjectivalNoun},
      {"固有名詞（地名）", WordClass::place},
      {"", WordClass::noun},
      {"人名　名", WordClass::givenName},
      {"固有人名", WordClass::personName},
      {"駅名", WordClass::place},
      {"会社名", WordClass::organization},
      {"絵文字", WordClass::symbol},
      {"短縮よみ", WordClass::abbreviation},
      {"感動詞", WordClass::interjection},
      {"的副詞", WordClass::noun},
      {" 名 ", WordClass::givenName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(wordClassForPartOfSpeech(c.label), c.expected);
  }
}

TEST(DictionaryWord, ReadingMustAlreadyBeNormalized) {
  struct Case {
    std::string reading;
    std::string word;
    bool valid;
  };
  // Katakana, capitals and inner spaces make a reading invalid; they are not converted here. A
  // reading may have 32 characters and a word 64, one more fails, and neither may be empty. Tabs
  // and line separators are refused inside a word.
  const Case cases[] = {
      {"トウキョウ", "東京", false},
      {"Tokyo", "東京", false},
      {"toukyou", "東京", true},
      {"とうきょう-2", "東京", true},
      {"とう きょう", "東京", false},
      {"", "東京", false},
      {"とうきょう", "", false},
      {std::string(32, 'a'), "東京", true},
      {std::string(33, 'a'), "東京", false},
      {"とうきょう", std::string(64, 'x'), true},
      {"とうきょう", std::string(65, 'x'), false},
      {"とうきょう", "東\t京", false},
      {"とうきょう", "東\u2029京", false},
      {"とうきょう", "東\u0085京", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading + " / " + c.word);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((DictionaryWord{c.reading, c.word, WordClass::noun}.isValid()), c.valid);
  }
  // The description gives lengths and the class, never the reading or word itself.
  EXPECT_EQ(description(DictionaryWord{"とうきょう", "東京", WordClass::place}),
            "DictionaryWord(readingLength: 5, wordLength: 2, class: place)");
}

TEST(ImportPreview, CountsCoverTheSourceAndRowsAreCapped) {
  EXPECT_FALSE(ImportPreview().isTruncated());

  using Row = ImportPreview::Row;
  // The source has 1003 importable and 2 unreadable rows, 1005 in all, and the preview keeps 1000
  // of them, so it counts as truncated.
  std::vector<Row> rows(1005, Row{1, {"よみ", "読み"}, ImportPreview::Status::ok});
  const ImportPreview capped(ImportPreview::Kind::dictionary, ImportPreview::Format::skk,
                             {ImportPreview::Column::reading, ImportPreview::Column::word},
                             std::move(rows), 1003, 10, 2);
  EXPECT_EQ(capped.rows.size(), 1000u);
  EXPECT_TRUE(capped.isTruncated());
  EXPECT_EQ(description(capped),
            "ImportPreview(kind: dictionary, format: skk, importable: 1003, defaulted: 10, "
            "unreadable: 2)");

  // The defaulted rows are among the importable ones, so they are not counted twice.
  const ImportPreview whole(ImportPreview::Kind::userDictionary,
                            ImportPreview::Format::tabSeparated, {},
                            {Row{1, {}, ImportPreview::Status::defaultedWordClass},
                             Row{2, {}, ImportPreview::Status::unreadable}},
                            1, 1, 1);
  EXPECT_FALSE(whole.isTruncated());
  // Adding these two counts would overflow a signed 64-bit integer, yet the preview must still
  // report that rows are missing.
  const ImportPreview huge(ImportPreview::Kind::association, ImportPreview::Format::propertyList,
                           {}, {}, INT64_MAX, 0, INT64_MAX);
  EXPECT_TRUE(huge.isTruncated());
}

}  // namespace
}  // namespace yorune
