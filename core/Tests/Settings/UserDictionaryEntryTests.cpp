/*
 * Covers a user dictionary entry, from its validity rules and lookup reading to its JSON form, and
 * the operations that edit a list of entries. The editing functions change the caller's vector in
 * place and report the outcome through a result code or a count. Two entries are the same word
 * when reading and word agree; word class and comment play no part, and add, remove and merge are
 * each tested against that rule. A list holds at most 10000 entries, which the helpers below make
 * cheap to reach.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/UserDictionaryEntry.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/JSONValue.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

using UserDictionaryEditing::AddResult;
using Entry = UserDictionaryEntry;

// Appends a whole UTF-8 character each time, so count is in characters, not bytes; zero or less
// gives an empty string.
std::string repeated(std::string_view character, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += character;
  return text;
}

// Distinct valid entries: readings of up to four kana from a small alphabet.
std::vector<Entry> numberedEntries(int count) {
  static constexpr std::string_view kana[] = {"あ", "い", "う", "え", "お",
                                              "か", "き", "く", "け", "こ"};
  std::vector<Entry> entries;
  for (int i = 0; i < count; ++i) {
    std::string reading;
    // Writes i in base ten with the lowest digit first, one kana for each digit. The test for an
    // empty reading makes 0 yield "あ" instead of nothing; 12 yields "う" and then "い". Without
    // leading zeros no two numbers share a reading, and 9999 needs four kana.
    for (int n = i; reading.empty() || n > 0; n /= 10) reading += kana[n % 10];
    entries.push_back({reading, "語" + std::to_string(i), WordClass::noun, ""});
  }
  return entries;
}

TEST(UserDictionaryEntry, Validity) {
  struct Case {
    const char* label;
    Entry entry;
    bool valid;
  };
  // Each limit is tested at its last accepted length and one beyond. Lengths are in characters: 32
  // kana take 96 bytes in UTF-8 and still pass. Tabs and line breaks are refused in a comment, yet
  // a tab and U+2028 are accepted in a word.
  const Case cases[] = {
      {"plain", {"とうきょう", "東京", WordClass::place, ""}, true},
      {"romaji reading", {"toukyou", "東京", WordClass::place, ""}, true},
      {"reading 32", {repeated("あ", 32), "語", WordClass::noun, ""}, true},
      {"reading 33", {repeated("あ", 33), "語", WordClass::noun, ""}, false},
      {"word 64", {"あ", repeated("語", 64), WordClass::noun, ""}, true},
      {"word 65", {"あ", repeated("語", 65), WordClass::noun, ""}, false},
      {"comment 128", {"あ", "語", WordClass::noun, repeated("注", 128)}, true},
      {"comment 129", {"あ", "語", WordClass::noun, repeated("注", 129)}, false},
      {"comment tab", {"あ", "語", WordClass::noun, "a\tb"}, false},
      {"comment LS", {"あ", "語", WordClass::noun, "a\u2028b"}, false},
      {"comment CRLF", {"あ", "語", WordClass::noun, "a\r\nb"}, false},
      {"word tab and LS", {"あ", "語\t\u2028", WordClass::noun, ""}, true},
      {"reading does not normalise", {"東京", "東京", WordClass::noun, ""}, false},
      {"empty reading", {"", "語", WordClass::noun, ""}, false},
      {"empty word", {"あ", "", WordClass::noun, ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.entry.isValid(), c.valid);
  }
}

// The lookup reading folds katakana into hiragana and is nullopt when the reading cannot be turned
// into kana, as with kanji. Romaji counts as a kana reading only if it converts completely, so the
// digit in "tokyo2" spoils it.
TEST(UserDictionaryEntry, LookupReadingAndKana) {
  EXPECT_EQ((Entry{"トウキョウ", "東京", WordClass::noun, ""}.lookupReading()), "とうきょう");
  EXPECT_TRUE((Entry{"toukyou", "東京", WordClass::noun, ""}.hasKanaReading()));
  EXPECT_FALSE((Entry{"tokyo2", "東京", WordClass::noun, ""}.hasKanaReading()));
  EXPECT_FALSE((Entry{"東京", "東京", WordClass::noun, ""}.hasKanaReading()));
  EXPECT_EQ((Entry{"東京", "東京", WordClass::noun, ""}.lookupReading()), std::nullopt);
  // Two spellings of が are one reading.
  EXPECT_TRUE((Entry{"が", "蛾", WordClass::noun, "x"}.isSameWord(
      Entry{"か\u3099", "蛾", WordClass::place, ""})));
  // The description gives lengths in place of the reading, word and comment, so the entry's own
  // text does not appear in it.
  EXPECT_EQ(description(Entry{"とうきょう", "東京", WordClass::place, "首都"}),
            "UserDictionaryEntry(readingLength: 5, wordLength: 2, class: place, commentLength: 2)");
}

TEST(UserDictionaryEntry, JSONForm) {
  const Entry entry{"とうきょう", "東京", WordClass::place, ""};
  EXPECT_EQ(entry.encode().compactText(),
            R"({"reading":"とうきょう","word":"東京","wordClass":"place"})");
  // An empty comment is left out of the JSON, so this also checks that a missing member reads back
  // as an empty comment.
  EXPECT_EQ(Entry::decode(entry.encode()), entry);
  const Entry commented{"とうきょう", "東京", WordClass::place, "首都"};
  EXPECT_EQ(Entry::decode(commented.encode()), commented);

  struct Case {
    const char* json;
    WordClass wordClass;
  };
  // An unknown class name becomes noun, whereas a missing or null class becomes properNoun. A null
  // comment reads as empty, and the unknown member "x" is ignored.
  const Case classes[] = {
      {R"({"reading":"あ","word":"亜","wordClass":"properName"})", WordClass::noun},
      {R"({"reading":"あ","word":"亜"})", WordClass::properNoun},
      {R"({"reading":"あ","word":"亜","wordClass":null,"comment":null,"x":1})",
       WordClass::properNoun},
  };
  for (const Case& c : classes) {
    SCOPED_TRACE(c.json);
    const Entry decoded = Entry::decode(JSONValue::parse(c.json));
    EXPECT_EQ(decoded.wordClass, c.wordClass);
    EXPECT_EQ(decoded.comment, "");
  }

  EXPECT_TRUE(
      test::failsDecoding([] { return Entry::decode(JSONValue::parse(R"({"word":"亜"})")); },
                          decoding::missingKeyMessage("reading")));
  // A member of the wrong type is an error, even for wordClass and comment, which may be absent.
  // The number passed to the message builder stands for the kind of value found.
  EXPECT_TRUE(test::failsDecoding(
      [] { return Entry::decode(JSONValue::parse(R"({"reading":"あ","word":1})")); },
      decoding::typeMismatchMessage(decoding::kStringType, JSONValue::number(1))));
  EXPECT_TRUE(test::failsDecoding(
      [] {
        return Entry::decode(JSONValue::parse(R"({"reading":"あ","word":"亜","wordClass":1})"));
      },
      decoding::typeMismatchMessage(decoding::kStringType, JSONValue::number(1))));
  EXPECT_TRUE(test::failsDecoding(
      [] {
        return Entry::decode(JSONValue::parse(R"({"reading":"あ","word":"亜","comment":[]})"));
      },
      decoding::typeMismatchMessage(decoding::kStringType, JSONValue::array())));
}

TEST(UserDictionaryEditing, AddTrimsReplacesInPlaceAndReportsDuplicates) {
  std::vector<Entry> list{{"あ", "亜", WordClass::noun, ""}};
  // Trimming covers ASCII spaces, the tab and the ideographic space U+3000, and the blank comment
  // becomes empty.
  EXPECT_EQ(
      UserDictionaryEditing::add({"  とうきょう\u3000", "\t東京 ", WordClass::place, " "}, list),
      AddResult::added);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1], (Entry{"とうきょう", "東京", WordClass::place, ""}));
  // An entry after the one being edited shows that a replacement keeps its place: the checks below
  // still find it at index 1.
  list.push_back({"い", "伊", WordClass::noun, ""});

  EXPECT_EQ(UserDictionaryEditing::add({"とうきょう", "東京", WordClass::place, ""}, list),
            AddResult::alreadyRegistered);
  // A different class or comment replaces the stored entry and is reported as added too, so the
  // result alone does not tell a replacement from a new entry. The size stays at 3.
  EXPECT_EQ(UserDictionaryEditing::add({"とうきょう", "東京", WordClass::noun, ""}, list),
            AddResult::added);
  EXPECT_EQ(list[1].wordClass, WordClass::noun);
  EXPECT_EQ(UserDictionaryEditing::add({"とうきょう", "東京", WordClass::noun, "首都"}, list),
            AddResult::added);
  EXPECT_EQ(list[1].comment, "首都");
  EXPECT_EQ(list.size(), 3u);

  EXPECT_EQ(UserDictionaryEditing::add({"東京", "東京", WordClass::noun, ""}, list),
            AddResult::invalid);
  // A reading of blanks becomes empty once trimmed and is refused, and the list is left as it was.
  EXPECT_EQ(UserDictionaryEditing::add({"  ", "東京", WordClass::noun, ""}, list),
            AddResult::invalid);
  EXPECT_EQ(list.size(), 3u);
}

TEST(UserDictionaryEditing, AddToAFullListOnlyReplaces) {
  std::vector<Entry> list = numberedEntries(10000);
  const std::vector<Entry> before = list;
  // "ん" is not in the alphabet of numberedEntries, so this entry matches nothing stored and would
  // need a new place.
  EXPECT_EQ(UserDictionaryEditing::add({"ん", "新", WordClass::noun, ""}, list), AddResult::full);
  EXPECT_EQ(list, before);
  // A word already in the list is still replaced when the list is full, since the size does not
  // grow.
  EXPECT_EQ(UserDictionaryEditing::add({list[5].reading, list[5].word, WordClass::place, ""}, list),
            AddResult::added);
  EXPECT_EQ(list[5].wordClass, WordClass::place);
  EXPECT_EQ(list.size(), 10000u);
}

TEST(UserDictionaryEditing, RemoveMatchesReadingAndWordOnly) {
  std::vector<Entry> list{{"あ", "亜", WordClass::noun, "注"},
                          {"い", "伊", WordClass::noun, ""},
                          {"あ", "阿", WordClass::noun, ""}};
  // The first entry goes although its class and comment differ from the one given. "阿" stays,
  // because sharing the reading alone is not enough.
  UserDictionaryEditing::remove(std::vector<Entry>{{"あ", "亜", WordClass::place, "別"}}, list);
  EXPECT_EQ(list, (std::vector<Entry>{{"い", "伊", WordClass::noun, ""},
                                      {"あ", "阿", WordClass::noun, ""}}));
}

TEST(UserDictionaryEditing, MergeKeepsEverythingStored) {
  const Entry a{"あ", "亜", WordClass::noun, ""};
  // Same word as `a` but with another class and comment. Where add would replace the stored entry,
  // merge keeps it, whether the match was stored earlier or came in the same batch.
  const Entry aPrime{"あ", "亜", WordClass::place, "別"};
  const Entry invalid{"東京", "東京", WordClass::noun, ""};
  const Entry untrimmed{" い", "伊", WordClass::noun, ""};

  std::vector<Entry> list;
  // Merged entries are stored as they come, untrimmed.
  EXPECT_EQ(UserDictionaryEditing::merge(std::vector<Entry>{a, aPrime, invalid, untrimmed}, list),
            2);
  EXPECT_EQ(list, (std::vector<Entry>{a, untrimmed}));
  EXPECT_EQ(UserDictionaryEditing::merge(std::vector<Entry>{aPrime}, list), 0);
  EXPECT_EQ(list, (std::vector<Entry>{a, untrimmed}));

  // Past the cap nothing more is appended, and nothing stored moves.
  std::vector<Entry> nearlyFull = numberedEntries(9999);
  const std::vector<Entry> incoming{{"ん", "新", WordClass::noun, ""},
                                    {"んん", "新新", WordClass::noun, ""}};
  // One place is free, so the first entry is appended and the second dropped; the result counts
  // what was appended, not what was offered.
  EXPECT_EQ(UserDictionaryEditing::merge(incoming, nearlyFull), 1);
  EXPECT_EQ(nearlyFull.size(), 10000u);
  EXPECT_EQ(nearlyFull.back(), incoming[0]);
  EXPECT_EQ(nearlyFull.front(), numberedEntries(1).front());
}

}  // namespace
}  // namespace yorune
