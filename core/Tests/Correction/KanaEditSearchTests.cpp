/*
 * Checks the search that corrects a reading by editing its kana, stage by stage and then as a
 * whole. Edits are generated inside given position ranges with a cost each, ranked by plausibility
 * and cost, filtered by what the engine leaves unconverted, and finally scored by a model. The
 * engine, the plausibility and the model are passed in as callables, so the tests replace them
 * with small lambdas that also record or count calls. Ranges are half-open and count kana.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/KanaEditSearch.h"
#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

using KanaEditSearch::Edit;

// Returns the first edit giving this reading, or nothing, which the tests use to show that an edit
// is never produced.
std::optional<Edit> editFor(const std::vector<Edit>& edits, std::string_view reading) {
  for (const Edit& edit : edits) {
    if (edit.reading == reading) return edit;
  }
  return std::nullopt;
}

std::vector<Edit> editsOf(std::string_view reading, std::vector<PositionRange> ranges,
                          const KanaEditSearch::Costs& costs = {}) {
  return KanaEditSearch::edits(reading, ranges, costs);
}

TEST(KanaEditSearchEdits, StaysInsideTheRangesClippedToTheReading) {
  EXPECT_TRUE(editsOf("かきく", {}).empty());
  // None of these leaves a position to edit: one starts at the end of the reading, one is empty,
  // one ends at 0 and one is reversed.
  EXPECT_TRUE(editsOf("かきく", {{3, 9}, {2, 2}, {-4, 0}, {2, 1}}).empty());
  EXPECT_EQ(editsOf("かきく", {{-2, 9}}), editsOf("かきく", {{0, 3}}));
  for (const Edit& edit : editsOf("かきくけこ", {{2, 3}})) {
    SCOPED_TRACE(edit.reading);
    EXPECT_TRUE(text::hasPrefix(edit.reading, "かき"));
    EXPECT_TRUE(text::hasSuffix(edit.reading, "こ"));
  }
}

TEST(KanaEditSearchEdits, ChargesEachKindOfEdit) {
  struct Case {
    const char* reading;
    PositionRange range;
    const char* edited;
    std::optional<double> cost;  // none: never produced
    PositionRange changed;
  };
  // A substitution costs 0.5 per unit of phonetic distance, so a voicing pair costs 0.25, and a
  // distance of 2 is not tried. The changed range refers to the edited reading: a deletion has no
  // kana of its own there, so it covers the neighbours of the gap, {0, 2} for "かく" but {0, 1} when
  // the first kana goes.
  const Case cases[] = {
      {"かき", {0, 2}, "さき", 0.5, {0, 1}},       // consonant apart: distance 1
      {"かき", {0, 2}, "がき", 0.25, {0, 1}},      // a voicing pair: distance 0.5
      {"かき", {0, 2}, "しき", std::nullopt, {}},  // consonant and vowel apart: distance 2
      {"かきく", {0, 3}, "きく", 1.0, {0, 1}},
      {"かきく", {0, 3}, "かく", 1.0, {0, 2}},
      {"かた", {0, 2}, "かった", 1.0, {1, 2}},  // a special mora needs no similar neighbour
      {"かきく", {0, 2}, "きかく", 1.0, {0, 2}},
      {"かきく", {0, 2}, "かくき", std::nullopt, {}},  // not across the end of the range
      {"か", {0, 1}, "", std::nullopt, {}},            // the only kana is never deleted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reading) + " to " + c.edited);
    const auto edit = editFor(editsOf(c.reading, {c.range}), c.edited);
    ASSERT_EQ(edit.has_value(), c.cost.has_value());
    if (edit) {
      EXPECT_EQ(edit->cost, *c.cost);
      EXPECT_EQ(edit->changed, c.changed);
    }
  }
}

TEST(KanaEditSearchEdits, InsertsOnlyBesideASimilarSpelling) {
  const auto edits = editsOf("かた", {{0, 2}});
  // "ka" is one key from "ta" and "a", so た and あ may go next to か; "ki" is one key from "ka".
  EXPECT_TRUE(editFor(edits, "かあた"));
  EXPECT_TRUE(editFor(edits, "かきた"));
  // "ん" and "ー" are accepted without a similar neighbour, and the end of the range is a valid
  // place to insert.
  EXPECT_TRUE(editFor(edits, "かんた"));
  EXPECT_TRUE(editFor(edits, "かたー"));
  EXPECT_FALSE(editFor(edits, "かもた"));  // "mo" is two keys from both neighbours
}

TEST(KanaEditSearchEdits, NeverGivesTheReadingAndCapsWhatSoundsAlike) {
  KanaEditSearch::Costs costly;
  // At the default rate both substitutions below would cost 0.5 and the cap would not show. At
  // 2.0, "こえ" pays the full price while "こお" is held at 0.5.
  costly.substitutionPerDifference = 2.0;
  const auto edits = editsOf("こう", {{0, 2}}, costly);
  EXPECT_FALSE(editFor(edits, "こう"));
  const auto alike = editFor(edits, "こお");  // pronounced like こう
  ASSERT_TRUE(alike);
  EXPECT_EQ(alike->cost, 0.5);
  EXPECT_EQ(editFor(edits, "こえ")->cost, 2.0);
}

TEST(KanaEditSearchRankedEdits, AcceptsOnlyEditsTheEngineConvertsWhereTheyChange) {
  const auto flat = [](std::string_view) { return 0.0; };
  int calls = 0;
  const auto none = [&](std::string_view) {
    ++calls;
    return std::vector<PositionRange>{};
  };
  const std::vector<PositionRange> middle{{2, 3}};
  // A limit of 0 or an empty list of ranges must return before the engine is asked anything.
  EXPECT_TRUE(KanaEditSearch::rankedEdits("かきくけ", middle, 0, flat, none).empty());
  EXPECT_TRUE(KanaEditSearch::rankedEdits("かきくけ", {}, 12, flat, none).empty());
  EXPECT_EQ(calls, 0);

  const auto all = KanaEditSearch::rankedEdits("かきくけ", middle, 1000, flat, none);
  ASSERT_FALSE(all.empty());
  for (std::size_t i = 1; i < all.size(); ++i) {
    // With a flat plausibility the order falls back to rising cost, then to the reading.
    EXPECT_TRUE(all[i - 1].edit.cost < all[i].edit.cost ||
                (all[i - 1].edit.cost == all[i].edit.cost &&
                 all[i - 1].edit.reading < all[i].edit.reading));
  }
  EXPECT_EQ(KanaEditSearch::rankedEdits("かきくけ", middle, 3, flat, none),
            std::vector(all.begin(), all.begin() + 3));

  struct Case {
    std::vector<PositionRange> unconverted;
    bool keepsChangeAtTwo;
  };
  // An edit is dropped when its changed range overlaps an unconverted one. {2, 5} overlaps {2, 3};
  // {3, 5} merely touches it and {0, 0} is empty, so both let the edit through.
  const Case cases[] = {{{{2, 5}}, false}, {{{3, 5}}, true}, {{{0, 0}}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unconverted.front().lowerBound);
    const auto leaves = [&](std::string_view) { return c.unconverted; };
    const auto ranked = KanaEditSearch::rankedEdits("かきくけ", middle, 1000, flat, leaves);
    const bool keeps = std::any_of(ranked.begin(), ranked.end(), [](const auto& edit) {
      return edit.edit.changed == PositionRange{2, 3};
    });
    EXPECT_EQ(keeps, c.keepsChangeAtTwo);
    for (const auto& edit : ranked) EXPECT_FALSE(edit.edit.changed.overlaps(c.unconverted.front()));
  }
}

TEST(KanaEditSearchScoredCorrections, ScoresEveryRankedEditInOneCall) {
  const std::vector<KanaEditSearch::RankedEdit> ranked{{{"がき", 0.25, {0, 1}}, "gaki"},
                                                       {{"かぎ", 0.25, {1, 2}}, "kagi"},
                                                       {{"さき", 0.5, {0, 1}}, "saki"}};
  std::vector<std::string> asked;
  const auto model = [&](std::span<const std::string> keys) {
    asked.assign(keys.begin(), keys.end());
    // Two scores answer three keys: "kagi" is explicitly unscored and "saki" has no entry, and
    // both are left out rather than treated as zero.
    return std::vector<std::optional<double>>{-3.0, std::nullopt};
  };
  const auto corrections = KanaEditSearch::scoredCorrections(ranked, 2.0, model);
  EXPECT_EQ(asked, (std::vector<std::string>{"gaki", "kagi", "saki"}));
  ASSERT_EQ(corrections.size(), 1u);
  // The edit's cost is multiplied by the weight, 0.25 * 2.0 = 0.5, and taken off the model's
  // score: -3.0 - 0.5 = -3.5.
  EXPECT_EQ(
      corrections[0],
      (ReadingCorrection{
          .keys = "gaki", .reading = "ガキ", .score = -3.5, .cost = 0.5, .isReadingEdit = true}));
  int calls = 0;
  const auto counting = [&](std::span<const std::string>) {
    ++calls;
    return std::vector<std::optional<double>>{};
  };
  EXPECT_TRUE(KanaEditSearch::scoredCorrections({}, 2.0, counting).empty());
  EXPECT_EQ(calls, 0);
}

TEST(KanaEditSearchCorrections, GivesReadingEditsInKatakana) {
  const auto plausibility = [](std::string_view text) {
    return text::contains(text, "った") ? 5.0 : 0.0;
  };
  const auto none = [](std::string_view) { return std::vector<PositionRange>{}; };
  const auto model = [](std::span<const std::string> keys) {
    return std::vector<std::optional<double>>(keys.size(), -1.0);
  };
  const std::vector<PositionRange> whole{{0, 2}};
  const auto corrections =
      KanaEditSearch::corrections("かた", whole, 12, 2.0, plausibility, none, model);
  ASSERT_EQ(corrections.size(), 12u);
  // The plausibility ranking decides the order, not the final score: "カッタ" scores -1.0 - 1.0 * 2.0
  // = -3.0, below the -2.0 of a substitution costing 0.5, yet it stays first.
  EXPECT_EQ(corrections.front().reading, "カッタ");
  EXPECT_EQ(corrections.front().keys, "katta");
  for (const ReadingCorrection& correction : corrections) {
    EXPECT_TRUE(correction.isReadingEdit);
    // Converting to katakana again changes nothing, which shows that the reading is already in
    // that script.
    EXPECT_EQ(correction.reading, KanaWidth::katakana(correction.reading));
  }
}

}  // namespace
}  // namespace yorune
