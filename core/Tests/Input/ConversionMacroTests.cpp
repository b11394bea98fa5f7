/*
 * Checks conversion macros, patterns such as 「{text}」 that turn a converted word and its reading
 * into further results. A macro is decoded from JSON, judged by isValid() and filled in by
 * apply(). ConversionMacros::results() runs a list in order and leaves out macros that are
 * disabled or invalid and results that add nothing new. The last test holds the built-in list to
 * its ids, its order and its results for one word.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/ConversionMacro.h"
#include "YoruneDomain/Support/UUIDText.h"

#include "../Support/DecodingAssertions.h"

namespace yorune {
namespace {

// The macros made by macro() share this id. That does no harm in the lists below, since results()
// drops repeats by their result and not by id.
constexpr const char* uuid = "6A0C9E10-1B2D-4F3A-8C5D-000000000001";

ConversionMacro macro(std::string pattern, bool isEnabled = true) {
  return {uuid, std::move(pattern), isEnabled};
}

TEST(ConversionMacro, Validity) {
  EXPECT_TRUE(macro("「{text}」").isValid());
  EXPECT_TRUE(macro("{reading|romaji}").isValid());
  EXPECT_TRUE(macro("{text").isValid());  // a plain substring test
  // 115 characters and the 5 of "{text" make 120, the longest pattern accepted. The first invalid
  // one below has 121.
  EXPECT_TRUE(macro(std::string(115, 'x') + "{text").isValid());
  // The tab and each kind of line break fail even though {text} is present. {date} alone lacks
  // text and reading, {Text} shows that case counts, and the last macro has a good pattern but an
  // id that is no UUID.
  const ConversionMacro invalid[] = {
      macro(std::string(116, 'x') + "{text"),
      macro("{text}\t"),
      macro("{text}\n"),
      macro("{text}\r\n"),
      macro("{text}\u2028"),
      macro("{text}\u0085"),
      macro("{date}"),
      macro("{Text}"),
      {"not-a-uuid", "{text}", true},
  };
  for (const ConversionMacro& m : invalid) {
    SCOPED_TRACE(m);
    EXPECT_FALSE(m.isValid());
  }
  // A plain {reading} counts as annotating the reading; one that goes through the romaji filter
  // does not.
  EXPECT_TRUE(macro("{text}（{reading}）").annotatesReading());
  EXPECT_FALSE(macro("{reading|romaji}").annotatesReading());
  EXPECT_EQ(description(macro("「{text}」")), "ConversionMacro(patternLength: 8)");
}

TEST(ConversionMacro, Results) {
  const TextTemplate::Values values;
  // Nine macros give five results. {text} returns the word itself, 【{text}】 is disabled, the
  // second 「{text}」 repeats the first and "bad" is not a valid id.
  const std::vector<ConversionMacro> macros{macro("「{text}」"),          macro("{text}"),
                                            macro("【{text}】", false),   macro("「{text}」"),
                                            macro("{text}（{reading}）"), macro("{reading|romaji}"),
                                            {"bad", "<{text}>", true},    macro("[{pick:}]{text}"),
                                            macro("{date}{text}")};
  // The values hold neither a time nor a random source, so {date} and {pick:} stay in the results
  // as written.
  EXPECT_EQ(ConversionMacros::results("東京", "とうきょう", macros, values, true),
            (std::vector<std::string>{"「東京」", "東京（とうきょう）", "toukyou", "[{pick:}]東京",
                                      "{date}東京"}));
  // A katakana word read as the same word in hiragana skips the macros that annotate it.
  EXPECT_EQ(ConversionMacros::results("トウキョウ", "とうきょう", macros, values, true),
            (std::vector<std::string>{"「トウキョウ」", "toukyou", "[{pick:}]トウキョウ",
                                      "{date}トウキョウ"}));
  // The last argument turns the skipping on. With false the annotated reading comes back, which
  // makes five again.
  EXPECT_EQ(ConversionMacros::results("トウキョウ", "とうきょう", macros, values, false).size(),
            5u);
  // Results equal to the word, empty results and canonical duplicates are dropped.
  TextTemplate::Values picking;
  // Always taking the lower bound picks the first choice, so the results are the same in each run.
  picking.random = [](ClosedRange<std::int64_t> range) { return range.lowerBound; };
  // For か the first two patterns pick an empty choice and give か itself. The last two differ only
  // in how é is encoded, so the earlier spelling alone remains.
  const std::vector<ConversionMacro> duplicates{macro("{pick:,x}{text}"), macro("{pick:}{text}"),
                                                macro("{text}\u00E9"), macro("{text}e\u0301")};
  EXPECT_EQ(ConversionMacros::results("か", "か", duplicates, picking, false),
            (std::vector<std::string>{"か\u00E9"}));
  const std::vector<ConversionMacro> plain{macro("{text}")};
  EXPECT_TRUE(ConversionMacros::results("が", "が", plain, values, false).empty());
  const std::vector<ConversionMacro> decomposed{macro("{text}が")};
  EXPECT_EQ(ConversionMacros::results("か", "か", decomposed, values, false),
            std::vector<std::string>{"かが"});
  // With an empty word the first two results are empty and dropped, which leaves the é once.
  EXPECT_TRUE(ConversionMacros::results("", "", duplicates, picking, false).size() == 1);
}

TEST(ConversionMacro, AppliesWithItsOwnTextAndReading) {
  TextTemplate::Values values;
  // apply() must take the text and the reading from its arguments; "other" would appear in the
  // result if the value set here won. The time does come from the values, and March gives 03.
  values.text = "other";
  values.now = CalendarDate{2024, 3, 5, 3, 0, 0, 0, 32400};
  EXPECT_EQ(macro("{text}{reading} {date:MM}").apply("東京", "とうきょう", values),
            "東京とうきょう 03");
}

TEST(ConversionMacro, Coding) {
  // The flag is false because a missing one decodes as true, and a round trip that lost it would
  // then go unnoticed.
  const ConversionMacro stored{uuid, "「{text}」", false};
  EXPECT_EQ(stored.encode(), JSONValue::parse(R"({"id": "6A0C9E10-1B2D-4F3A-8C5D-000000000001",)"
                                              R"( "isEnabled": false, "pattern": "「{text}」"})"));
  EXPECT_EQ(ConversionMacro::decode(stored.encode()), stored);
  // Counts the calls of the id maker, which must run once for the missing id. The unknown key is
  // ignored and the missing flag becomes true.
  int made = 0;
  const ConversionMacro fresh =
      ConversionMacro::decode(JSONValue::parse(R"({"pattern": "{text}", "extra": 1})"), [&] {
        ++made;
        return std::string("ID");
      });
  EXPECT_EQ(fresh, (ConversionMacro{"ID", "{text}", true}));
  EXPECT_EQ(made, 1);
  // A null id is treated as missing, and without an id maker of the caller's own a UUID is
  // generated.
  const ConversionMacro generated =
      ConversionMacro::decode(JSONValue::parse(R"({"pattern": "{text}", "id": null})"));
  EXPECT_TRUE(isUUIDText(generated.id));
  EXPECT_TRUE(test::failsDecoding(
      [] { return ConversionMacro::decode(JSONValue::parse(R"({"id": "x"})")); },
      "No value associated with key \"pattern\"."));
  EXPECT_TRUE(test::failsDecoding(
      [] {
        // The number 1 is not accepted for true.
        return ConversionMacro::decode(
            JSONValue::parse(R"({"pattern": "{text}", "isEnabled": 1})"));
      },
      "Expected to decode Bool but found number instead."));
  // Validity is the settings clamp's concern, not the reader's.
  EXPECT_FALSE(ConversionMacro::decode(JSONValue::parse(R"({"pattern": "plain"})")).isValid());
}

TEST(ConversionMacroPresets, AreTheBuiltInList) {
  const auto& all = DefaultSettings::conversionMacros();
  const auto& added = DefaultSettings::addedMacros();
  // Both sizes are asserted because the lines below index into the lists.
  ASSERT_EQ(all.size(), 23u);
  ASSERT_EQ(added.size(), 14u);
  // The same address on a second call shows that the list is not rebuilt, so the reference held in
  // all stays good.
  EXPECT_EQ(&all, &DefaultSettings::conversionMacros());
  std::set<std::string> ids;
  int enabled = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(all[i].id);
    EXPECT_TRUE(all[i].isValid());
    ids.insert(all[i].id);
    if (all[i].isEnabled) ++enabled;
    // The first nine are switched on. The 14 added ones follow, switched off and in their own
    // order, so all[9] is added[0].
    EXPECT_EQ(all[i].isEnabled, i < 9);
    if (i >= 9) {
      EXPECT_EQ(all[i], added[i - 9]);
    }
  }
  EXPECT_EQ(ids.size(), 23u);
  EXPECT_EQ(enabled, 9);
  EXPECT_EQ(all.front().id, "6A0C9E10-1B2D-4F3A-8C5D-000000000001");
  // The ids count in hexadecimal: the tenth ends in 0A and the 23rd in 17.
  EXPECT_EQ(all[9].id, "6A0C9E10-1B2D-4F3A-8C5D-00000000000A");
  EXPECT_EQ(all.back().id, "6A0C9E10-1B2D-4F3A-8C5D-000000000017");
  EXPECT_EQ(all[10].pattern, "“{text}”");
  EXPECT_EQ(all[11].pattern, "\"{text}\"");
  EXPECT_EQ(all[8].pattern, "`{text}`");
  EXPECT_EQ(text::characterCount(all[19].pattern), 50u);

  TextTemplate::Values values;
  std::vector<ConversionMacro> everyOne = all;
  // results() leaves out disabled macros, so all are switched on, in a copy because the built-in
  // list is shared.
  for (ConversionMacro& m : everyOne) m.isEnabled = true;
  const std::vector<std::string> results =
      ConversionMacros::results("東京", "とうきょう", everyOne, values, false);
  // 20 results for 23 macros: the other three give back the word itself and are dropped. The last
  // entry percent-encodes the six UTF-8 bytes of 東京.
  const std::vector<std::string> expected{
      "「東京」",
      "『東京』",
      "【東京】",
      "（東京）",
      "東京（とうきょう）",
      "|東京《とうきょう》",
      "<ruby>東京<rt>とうきょう</rt></ruby>",
      "**東京**",
      "`東京`",
      "〈東京〉",
      "“東京”",
      "\"東京\"",
      "東京（トウキョウ）",
      "toukyou",
      "[[rb:東京 > とうきょう]]",
      "\\ruby{東京}{とうきょう}",
      "《《東京》》",
      "#東京",
      "~~東京~~",
      "[東京](https://ja.wikipedia.org/wiki/%E6%9D%B1%E4%BA%AC)"};
  EXPECT_EQ(results, expected);  // the three number filters leave 東京 as it is
}

}  // namespace
}  // namespace yorune
