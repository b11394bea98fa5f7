/*
 * Exercises PaletteUsage, which keeps the history of palette picks together with pins, skin tones
 * and one frequent row per cell shape. Most tests fill its public maps directly or through
 * record(), then look at what a score, a prune, a row refresh or a decode leaves behind. Times are
 * passed in as plain seconds, so decay and ranking are checked without a clock. The later tests go
 * through encode() and decode(), where a value that does not fit costs its own key or entry and
 * the rest still loads.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Palette/PaletteUsage.h"
#include "YoruneDomain/Settings/DefaultSettings.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

using Texts = std::vector<std::string>;
using Query = PaletteSearch::Query;

// Both are in seconds. Decay rests on the distance between two times, so the tests move away from
// kNow in whole days.
constexpr double kDay = 86400;
constexpr double kNow = 1.7e9;

// Lets any text into the row, so that weight, count and exclusion alone decide the result.
constexpr auto acceptAll = [](std::string_view) { return true; };

PaletteUsage withWeights(std::vector<std::pair<std::string, double>> weights) {
  PaletteUsage usage;
  for (auto& [text, weight] : weights) usage.records[text] = {weight, kNow};
  return usage;
}

TEST(PaletteUsage, DecaysWeightsWithAHalfLifeOfTwoWeeks) {
  PaletteUsage usage;
  usage.record("🐱", std::nullopt, kNow);
  usage.record("🐱", std::nullopt, kNow);
  // Two uses at the same moment add 1 each. One half-life of 14 days later the sum of 2 counts as
  // 1.
  EXPECT_DOUBLE_EQ(usage.score("🐱", kNow), 2);
  EXPECT_DOUBLE_EQ(usage.score("🐱", kNow + 14 * kDay), 1);
  // The old weight is decayed to the new time before the use is added: 2 halves to 1, plus 1 makes
  // 2 again.
  usage.record("🐱", std::nullopt, kNow + 14 * kDay);
  EXPECT_DOUBLE_EQ(usage.records.at("🐱").weight, 2);
  // A record dated after now keeps its full weight.
  EXPECT_DOUBLE_EQ(usage.score("🐱", kNow), 2);
  EXPECT_EQ(usage.score("🐶", kNow), 0);
  // An empty text is ignored as a whole: it adds no record, and no choice either, although the
  // query has a usable key.
  usage.record("", Query{"neko", ""}, kNow);
  EXPECT_EQ(usage.records.size(), 1u);
  EXPECT_TRUE(usage.choices.empty());
  // The last record is dated 14 days after kNow, so day 28 is one half-life on and the weight of 2
  // scores 1.
  const auto scores = usage.scores(kNow + 28 * kDay);
  EXPECT_DOUBLE_EQ(scores.at("🐱"), 1);
}

TEST(PaletteUsage, LearnsChoicesPickedTwice) {
  PaletteUsage usage;
  usage.record("🐱", Query{"", ""}, kNow);  // empty learning key: a use, no pick
  EXPECT_EQ(usage.records.size(), 1u);
  EXPECT_TRUE(usage.choices.empty());
  // The key is the typed text with its case folded, so "Neko" and "NEKO" count for the same key.
  // One pick is not enough to be learned; the second one is. The kana given with the second pick
  // plays no part, because typed text comes first.
  usage.record("🐱", Query{"Neko", ""}, kNow);
  EXPECT_TRUE(usage.learnedChoices(Query{"neko", ""}).empty());
  usage.record("🐱", Query{"NEKO", "ねこ"}, kNow);
  EXPECT_EQ(usage.learnedChoices(Query{"neko", ""}), (PaletteTextSet{"🐱"}));
  // Without typed text the kana is the key, as given.
  usage.record("🐈", Query{"", "ネコ"}, kNow);
  usage.record("🐈", Query{"", "ネコ"}, kNow);
  EXPECT_EQ(usage.learnedChoices(Query{"", "ネコ"}), (PaletteTextSet{"🐈"}));
  // Kana keys are not folded: what was learned for katakana is not found under hiragana.
  EXPECT_TRUE(usage.learnedChoices(Query{"", "ねこ"}).empty());
}

TEST(PaletteUsage, PrunesTheLightestRecordAndTheSmallestKeys) {
  PaletteUsage usage;
  // Fills the map to its limit of 500 with weights from 2 to 501, so a new record of weight 1 is
  // lighter than each of them.
  for (int i = 0; i < 500; ++i) usage.records["t" + std::to_string(i)] = {2.0 + i, kNow};
  // Makes "t7" the lightest of the old records. It must survive, which shows that exactly one
  // record goes, and that a record just added gets no protection.
  usage.records["t7"] = {1.5, kNow};
  usage.record("new", std::nullopt, kNow);  // weight 1: the lightest
  EXPECT_EQ(usage.records.size(), 500u);
  EXPECT_FALSE(usage.records.contains("new"));
  EXPECT_TRUE(usage.records.contains("t7"));

  // Each of these 300 keys has a total of 3. "k3" is then lowered to 1 to tie with the new key
  // "zz".
  for (int i = 0; i < 300; ++i) usage.choices["k" + std::to_string(i)] = {{"a", 2}, {"b", 1}};
  usage.choices["k3"] = {{"a", 1}};
  usage.record("a", Query{"zz", ""}, kNow);  // a 301st key with a total of 1
  EXPECT_EQ(usage.choices.size(), 300u);
  // Ties of total 1 go by text: "k3" stays before "zz".
  EXPECT_TRUE(usage.choices.contains("k3"));
  EXPECT_FALSE(usage.choices.contains("zz"));
}

TEST(PaletteUsage, SaturatesCounts) {
  PaletteUsage usage;
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  usage.choices["neko"] = {{"🐱", kMax}};
  // One more pick on the largest 64-bit value would be signed overflow, so the count has to stop
  // there.
  usage.record("🐱", Query{"neko", ""}, kNow);
  EXPECT_EQ(usage.choices.at("neko").at("🐱"), kMax);
  // Written and read back, the count stays a readable count near the limit.
  const auto decoded = PaletteUsage::decode(usage.encode());
  ASSERT_TRUE(decoded.choices.contains("neko"));
  // The bound leaves room for rounding: doubles just below 2^63 lie 1024 apart, so a count that
  // passes through one may come back slightly smaller, but must not land on 2^63, which no longer
  // fits.
  EXPECT_GT(decoded.choices.at("neko").at("🐱"), kMax - 2048);
  // Totals of one key saturate too while pruning.
  for (int i = 0; i < 301; ++i) usage.choices["k" + std::to_string(i)] = {{"a", kMax}, {"b", kMax}};
  // There are 302 keys now, "neko" included, and adding two maximal counts would overflow. A use
  // without a query still prunes the choices.
  usage.record("a", std::nullopt, kNow);
  EXPECT_EQ(usage.choices.size(), 300u);
}

TEST(PaletteUsage, PinsAtMostThirtySix) {
  PaletteUsage usage;
  // "p0" is alone in the square row and between two others in the wide row, which shows both
  // outcomes of pinning it.
  usage.frequentRows[PaletteCellShape::square] = {"p0"};
  usage.frequentRows[PaletteCellShape::wide] = {"x", "p0", "y"};
  for (int i = 0; i < 36; ++i) EXPECT_TRUE(usage.pin("p" + std::to_string(i)));
  // Pinned texts leave the frequent rows; a row left empty goes.
  EXPECT_FALSE(usage.frequentRows.contains(PaletteCellShape::square));
  EXPECT_EQ(usage.frequentRows.at(PaletteCellShape::wide), (Texts{"x", "y"}));
  EXPECT_FALSE(usage.encode().objectValue()->contains("frequentRow"));
  // The result tells whether the text is pinned after the call. With 36 pins a new text is
  // refused, while "p3" is already there and answers true without being added twice.
  EXPECT_FALSE(usage.pin("p36"));
  EXPECT_TRUE(usage.pin("p3"));
  EXPECT_EQ(usage.pinned.size(), 36u);
  EXPECT_FALSE(usage.pin(""));
  // Unpinning closes the gap, so the order of the other pins holds and "p4" moves to index 3.
  usage.unpin("p3");
  EXPECT_FALSE(usage.isPinned("p3"));
  EXPECT_EQ(usage.pinned[3], "p4");
  // Room again, but "" is never added: the answer is whether "" is pinned.
  EXPECT_FALSE(usage.pin(""));
  // Goes round pin(), which would not add the empty text, to show that the answer follows the
  // list.
  usage.pinned.push_back("");
  EXPECT_TRUE(usage.pin(""));
}

// A tone set for one text wins over the default. SkinTone::none is such a choice too, so it hides
// the default, while std::nullopt removes the choice and lets the default apply again.
TEST(PaletteUsage, KeepsSkinTones) {
  PaletteUsage usage;
  usage.defaultSkinTone = SkinTone::medium;
  EXPECT_EQ(usage.skinTone("👍"), std::nullopt);
  EXPECT_EQ(usage.effectiveSkinTone("👍"), SkinTone::medium);
  usage.setSkinTone(SkinTone::none, "👍");
  EXPECT_EQ(usage.skinTone("👍"), SkinTone::none);
  EXPECT_EQ(usage.effectiveSkinTone("👍"), SkinTone::none);
  usage.setSkinTone(std::nullopt, "👍");
  EXPECT_EQ(usage.skinTone("👍"), std::nullopt);
}

TEST(PaletteUsage, RefreshesTheFrequentRow) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, double>> weights;
    // The row before the refresh, in column order. When it is empty, the shape gets no entry at
    // all.
    Texts stored;
    // Signed and 64 bits wide, so negative and huge counts can be passed as they are.
    std::int64_t count;
    PaletteTextSet excluding;
    Texts expected;
  };
  // A newcomer takes a column only when it weighs more than 1.2 times the text it replaces:
  // against B at 1, C fails with 1.2 and succeeds with 1.3. Free columns have no such bar: C at
  // 4.5 cannot oust B at 4, whose limit is 4.8, but fills the third column. The cut to the count
  // comes first: C, B, A becomes C, B, and then A at 3 takes the column of C, giving A, B. A
  // weight of 0 earns no place even when there is room.
  const Case cases[] = {
      {"fresh row by weight, ties by text",
       {{"b", 2}, {"a", 2}, {"c", 5}, {"z", 0}},
       {},
       5,
       {},
       {"c", "a", "b"}},
      {"B stays against a newcomer of at most 1.2 times",
       {{"A", 10}, {"B", 1}, {"C", 1.2}},
       {"A", "B"},
       2,
       {},
       {"A", "B"}},
      {"B gives way to a clearly better newcomer",
       {{"A", 10}, {"B", 1}, {"C", 1.3}},
       {"A", "B"},
       2,
       {},
       {"A", "C"}},
      {"texts keep their columns", {{"A", 1}, {"B", 9}}, {"A", "B"}, 2, {}, {"A", "B"}},
      {"a newcomer tried on, then appended",
       {{"A", 10}, {"B", 4}, {"C", 4.5}, {"D", 4.2}},
       {"A", "B"},
       3,
       {},
       {"A", "B", "C"}},
      {"forgotten text drops out", {{"A", 3}, {"C", 1}}, {"A", "B", "C"}, 3, {}, {"A", "C"}},
      {"excluded text drops out",
       {{"A", 3}, {"B", 2}, {"C", 1}},
       {"A", "B", "C"},
       3,
       {"B"},
       {"A", "C"}},
      {"row cut to the count, then C replaced",
       {{"A", 3}, {"B", 2}, {"C", 1}},
       {"C", "B", "A"},
       2,
       {},
       {"A", "B"}},
      {"count 0 empties", {{"A", 3}}, {"A"}, 0, {}, {}},
      {"negative count empties", {{"A", 3}}, {"A"}, -4, {}, {}},
      {"huge count sizes nothing",
       {{"A", 3}},
       {},
       std::numeric_limits<std::int64_t>::max(),
       {},
       {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaletteUsage usage = withWeights(c.weights);
    if (!c.stored.empty()) usage.frequentRows[PaletteCellShape::square] = c.stored;
    EXPECT_EQ(
        usage.refreshFrequentRow(c.count, kNow, c.excluding, PaletteCellShape::square, acceptAll),
        c.expected);
    // The refresh also stores its result, and an empty row is removed rather than kept as an empty
    // list.
    EXPECT_EQ(usage.frequentRows.contains(PaletteCellShape::square), !c.expected.empty());
  }
  PaletteUsage usage = withWeights({{"A", 3}, {"(^^)", 2}, {"B", 1}});
  usage.frequentRows[PaletteCellShape::square] = {"A", "(^^)", "B"};
  // The refused text outweighs "B" and was in the stored row, yet it drops out, and the others
  // close up.
  const auto refused = [](std::string_view text) { return text != "(^^)"; };
  EXPECT_EQ(usage.refreshFrequentRow(3, kNow, {}, PaletteCellShape::square, refused),
            (Texts{"A", "B"}));
}

TEST(PaletteUsage, ForgetsAndClearsTheHistoryOnly) {
  PaletteUsage usage;
  usage.record("🐱", Query{"neko", ""}, kNow);
  usage.record("🐈", Query{"cat", ""}, kNow);
  usage.record("🐱", Query{"cat", ""}, kNow);
  usage.pin("🐱");
  usage.setSkinTone(SkinTone::dark, "🐱");
  usage.frequentRows[PaletteCellShape::square] = {"🐈", "🐱"};
  usage.forget("🐱");
  EXPECT_FALSE(usage.records.contains("🐱"));
  // "neko" held no other text, so the key goes with it, while "cat" keeps its other choice. Pins
  // and skin tones are settings rather than history and stay.
  EXPECT_FALSE(usage.choices.contains("neko"));
  EXPECT_EQ(usage.choices.at("cat").size(), 1u);
  EXPECT_TRUE(usage.isPinned("🐱"));
  EXPECT_EQ(usage.skinTone("🐱"), SkinTone::dark);
  usage.lastKind = PaletteItem::Kind::symbol;
  usage.clearHistory();
  EXPECT_TRUE(usage.records.empty());
  EXPECT_TRUE(usage.choices.empty());
  EXPECT_TRUE(usage.frequentRows.empty());
  EXPECT_TRUE(usage.isPinned("🐱"));
  EXPECT_EQ(usage.lastKind, PaletteItem::Kind::symbol);
  // The printed form gives counts only and shows none of the texts.
  EXPECT_EQ(testing::PrintToString(usage), "PaletteUsage(records: 0, queries: 0, pinned: 1)");
}

TEST(PaletteUsage, ReadsTheFileKeyByKey) {
  std::string pins;
  // Builds the quoted list "p0","p1" and so on, with a comma before each item but the first.
  for (int i = 0; i < 40; ++i) pins += (i ? ",\"p" : "\"p") + std::to_string(i) + "\"";
  struct Case {
    std::string name;
    std::string json;
    std::function<void(const PaletteUsage&)> check;
  };
  // Damage is contained per key. One entry that cannot be read empties the map it belongs to, even
  // where its neighbours are good, and the other keys still load. A negative weight can be read,
  // so it drops alone, and 0 stays. For counts, 1e3 is the whole number 1000, while 2.5 is no
  // whole number and 1e19 exceeds the 64-bit limit of about 9.2e18.
  const Case cases[] = {
      {"pins cut to 36", "{\"pinned\": [" + pins + "]}",
       [](const PaletteUsage& u) { EXPECT_EQ(u.pinned.size(), 36u); }},
      {"one bad record empties the records only",
       R"({"records": {"a": {"weight": 1, "updatedAt": 2}, "b": {"weight": 1}},
           "pinned": ["x"], "defaultSkinTone": "dark"})",
       [](const PaletteUsage& u) {
         EXPECT_TRUE(u.records.empty());
         EXPECT_EQ(u.pinned, (Texts{"x"}));
         EXPECT_EQ(u.defaultSkinTone, SkinTone::dark);
       }},
      {"negative weights dropped after reading",
       R"({"records": {"a": {"weight": -1, "updatedAt": 2}, "b": {"weight": 0, "updatedAt": 2}}})",
       [](const PaletteUsage& u) {
         EXPECT_EQ(u.records.size(), 1u);
         EXPECT_TRUE(u.records.contains("b"));
       }},
      {"unknown kind and tone", R"({"lastKind": "Emoji", "defaultSkinTone": "pale"})",
       [](const PaletteUsage& u) {
         EXPECT_EQ(u.lastKind, std::nullopt);
         EXPECT_EQ(u.defaultSkinTone, SkinTone::none);
       }},
      {"counts are whole 64-bit numbers",
       R"({"choices": {"a": {"x": 1e3, "y": -2}}, "skinTones": {"x": "light"}})",
       [](const PaletteUsage& u) {
         EXPECT_EQ(u.choices.at("a").at("x"), 1000);
         EXPECT_EQ(u.choices.at("a").at("y"), -2);
         EXPECT_EQ(u.skinTones.at("x"), SkinTone::light);
       }},
      {"a fraction empties the choices", R"({"choices": {"a": {"x": 2.5}, "b": {"x": 1}}})",
       [](const PaletteUsage& u) { EXPECT_TRUE(u.choices.empty()); }},
      {"beyond 64 bits empties the choices", R"({"choices": {"a": {"x": 1e19}}})",
       [](const PaletteUsage& u) { EXPECT_TRUE(u.choices.empty()); }},
      {"a bad tone empties the tones", R"({"skinTones": {"x": "light", "y": "grey"}})",
       [](const PaletteUsage& u) { EXPECT_TRUE(u.skinTones.empty()); }},
      {"rows; an empty or bad row is none",
       R"({"frequentRow": ["a", "b"], "wideFrequentRow": [], "pinned": [1]})",
       [](const PaletteUsage& u) {
         EXPECT_EQ(u.frequentRows.at(PaletteCellShape::square), (Texts{"a", "b"}));
         EXPECT_FALSE(u.frequentRows.contains(PaletteCellShape::wide));
         EXPECT_TRUE(u.pinned.empty());
       }},
      {"nulls and other forms give defaults",
       R"({"records": null, "choices": [], "pinned": "x", "lastKind": 3, "extra": 1})",
       [](const PaletteUsage& u) { EXPECT_EQ(u, PaletteUsage()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(PaletteUsage::decode(JSONValue::parse(c.json)));
  }
  // Only the outermost value is strict: when it is not an object, decoding throws.
  EXPECT_TRUE(test::failsDecoding([] { return PaletteUsage::decode(JSONValue::parse("[]")); },
                                  "Expected to decode Dictionary<String, Any> but found array(0) "
                                  "instead."));
}

TEST(PaletteUsage, WritesWhatItReads) {
  PaletteUsage usage;
  usage.record("🐱", Query{"neko", ""}, kNow);
  usage.record("(^^)", std::nullopt, kNow);
  usage.pin("★");
  usage.setSkinTone(SkinTone::mediumDark, "👍");
  usage.frequentRows[PaletteCellShape::square] = {"🐱"};
  usage.lastKind = PaletteItem::Kind::kaomoji;
  const JSONValue encoded = usage.encode();
  EXPECT_EQ(PaletteUsage::decode(encoded), usage);
  EXPECT_EQ(encoded.objectValue()->count("wideFrequentRow"), 0u);

  // An unused PaletteUsage still writes its maps, pins and default tone. Rows and the last kind
  // are left out until they hold something.
  PaletteUsage bare;
  const JSONValue bareEncoded = bare.encode();
  const auto& object = *bareEncoded.objectValue();
  for (const char* key : {"records", "choices", "pinned", "skinTones", "defaultSkinTone"}) {
    EXPECT_TRUE(object.contains(key)) << key;
  }
  for (const char* key : {"frequentRow", "wideFrequentRow", "lastKind"}) {
    EXPECT_FALSE(object.contains(key)) << key;
  }
}

// A NaN time makes the weight computed from it NaN. NaN compares false with each number, so
// sorting by a bare comparison would break the strict weak order that std::sort requires; both the
// row and the pruning must rank such weights explicitly.
TEST(PaletteUsage, ANonFiniteTimeCostsOnlyItsOwnRecords) {
  PaletteUsage usage = withWeights({{"a", 3}, {"b", 2}});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  usage.record("c", std::nullopt, nan);
  usage.record("a", std::nullopt, nan);
  EXPECT_TRUE(std::isnan(usage.records.at("a").weight));
  // NaN weights rank lowest, so the row holds the finite ones only, in a sound order.
  EXPECT_EQ(usage.refreshFrequentRow(3, kNow, {}, PaletteCellShape::square, acceptAll),
            (Texts{"b"}));
  // Pruning sorts NaN weights too.
  for (int i = 0; i < 510; ++i)
    usage.record("t" + std::to_string(i), std::nullopt, i % 2 ? nan : kNow);
  EXPECT_EQ(usage.records.size(), 500u);

  // The bytes \xff and \xfe never occur in valid UTF-8, and JSON has no form for NaN or infinity.
  // Such entries must fall out one by one, because a single bad record read back would empty all
  // of them.
  PaletteUsage stored = withWeights({{"good", 1}, {"\xff", 1}});
  stored.records["bad"] = {nan, kNow};
  stored.records["later"] = {1, std::numeric_limits<double>::infinity()};
  stored.pinned = {"\xfe", "pin"};
  const JSONValue encoded = stored.encode();
  EXPECT_NO_THROW((void)encoded.prettyText());
  const PaletteUsage decoded = PaletteUsage::decode(encoded);
  // Of four records only "good" has valid text, a finite weight and a finite time.
  EXPECT_EQ(decoded.records.size(), 1u);
  EXPECT_TRUE(decoded.records.contains("good"));
  EXPECT_EQ(decoded.pinned, (Texts{"pin"}));
}

}  // namespace
}  // namespace yorune
