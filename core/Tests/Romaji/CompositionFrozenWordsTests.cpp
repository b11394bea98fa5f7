/*
 * Checks how a Composition freezes typed keys as a fixed word, cuts itself at a boundary, and
 * drops reading that has been committed. A freeze names where the word starts, both in raw keys
 * and in kana, replaces what follows with the word, and then types the replayed keys again.
 * Boundaries pair a key offset with a kana offset at points where the two line up. Key tracking
 * can be lost, by a deletion for instance; the raw keys are then std::nullopt, and answers that
 * need them are too, until a freeze starts tracking anew.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Romaji/Composition.h"

namespace yorune {
namespace {

using Boundary = Composition::Boundary;
using ReadingRange = Composition::ReadingRange;

Composition fresh() { return Composition(RomajiTable::standard(), SymbolSequenceSet::standard()); }

Composition typed(std::string_view keys) {
  Composition composition = fresh();
  composition.insertRomaji(keys);
  return composition;
}

// Freezes the whole buffer as one word. The word may differ from its keys in case or spelling, and
// nothing is replayed after it.
Composition frozen(std::string_view keys, std::string_view word) {
  Composition composition = typed(keys);
  composition.freeze({.rawStart = 0, .kanaStart = 0, .keys = keys, .as = word, .replaying = ""});
  return composition;
}

TEST(CompositionFreeze, AnEnglishWordKeepsTheKanaOfItsKeys) {
  const Composition composition = frozen("kanji", "kanji");
  EXPECT_EQ(composition.kana(), "kanji");
  EXPECT_EQ(composition.pending(), "");
  EXPECT_EQ(composition.rawKeys(), "kanji");
  // The word is one block: the boundaries its keys had inside it are gone, and only its start and
  // end remain.
  EXPECT_EQ(composition.boundaries(), (std::vector<Boundary>{{0, 0}, {5, 5}}));
  EXPECT_EQ(composition.conversionReadingWithFrozenWordsAsKana(), "かんじ");
  EXPECT_EQ(composition.romajiReading(ReadingRange{0, 5}), "かんじ");
  // The range counts characters of the kana text, where the frozen word stands as Latin letters: 1
  // to 3 of "kanji" is "an".
  EXPECT_EQ(composition.romajiReading(ReadingRange{1, 3}), "あん");
  EXPECT_EQ(composition.boundaryAfterEnglish(), (Boundary{5, 5}));
  // A word equal to its keys is no correction, which is reported as std::nullopt and not as 0.
  EXPECT_EQ(composition.correctedWordKeyEdits(), std::nullopt);
}

TEST(CompositionFreeze, AnEnglishWordReadsAsRomajiOnlyWhenItsKeysResolve) {
  struct Case {
    const char* keys;
    std::optional<std::string> reading;
  };
  // A last "n" may stand for "ん", so "kan" and "n" resolve. In "kanj" the "j" still waits for a
  // vowel, and one such rest leaves the whole reading without a value.
  const Case cases[] = {
      {"kanji", "かんじ"},  {"kan", "かん"},          {"kanj", std::nullopt},
      {"kz", std::nullopt}, {"script", std::nullopt}, {"n", "ん"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(frozen(c.keys, c.keys).conversionReadingWithFrozenWordsAsKana(), c.reading);
  }
}

TEST(CompositionFreeze, CaseDoesNotMatterForTheWordButDoesForTheKeys) {
  EXPECT_EQ(frozen("kanji", "Kanji").conversionReadingWithFrozenWordsAsKana(), "かんじ");
  const Composition capital = frozen("Kanji", "Kanji");
  EXPECT_EQ(capital.conversionReadingWithFrozenWordsAsKana(), "かんじ");
  // The conversion reading folds the case of the keys, but this one takes them as typed, and the
  // capital "K" has no romaji reading.
  EXPECT_EQ(capital.romajiReading(ReadingRange{0, 5}), std::nullopt);
}

TEST(CompositionFreeze, CorrectedWordsKeepTheLargestKeyEditDistance) {
  Composition composition = typed("helo");
  composition.freeze(
      {.rawStart = 0, .kanaStart = 0, .keys = "helo", .as = "hello", .replaying = ""});
  EXPECT_EQ(composition.correctedWordKeyEdits(), 1);
  EXPECT_EQ(composition.conversionReadingWithFrozenWordsAsKana(), std::nullopt);
  // The offsets drift apart: "helo" is four keys but shows five characters. These keys were not in
  // the buffer before; freezing at its end appends them.
  composition.freeze(
      {.rawStart = 4, .kanaStart = 5, .keys = "wrd", .as = "world", .replaying = ""});
  // The largest distance is kept, not the sum: "helo" lacks one letter, "wrd" lacks two, and the
  // third word does not raise the 2.
  EXPECT_EQ(composition.correctedWordKeyEdits(), 2);
  composition.freeze({.rawStart = 7, .kanaStart = 10, .keys = "teh", .as = "the", .replaying = ""});
  EXPECT_EQ(composition.correctedWordKeyEdits(), 2);
  EXPECT_EQ(composition.kana(), "helloworldthe");
  EXPECT_EQ(composition.rawKeys(), "helowrdteh");
  EXPECT_EQ(composition.boundaries(), (std::vector<Boundary>{{0, 0}, {4, 5}, {7, 10}, {10, 13}}));
}

TEST(CompositionFreeze, AWordWithoutRomajiReadingExtendsToALaterAlignmentPoint) {
  EXPECT_EQ(frozen("script", "script").conversionReadingWithFrozenWordsAsKana(), std::nullopt);

  // "kanj" does not resolve alone, so its range grows to the next boundary, behind the replayed
  // "i", and "kanji" is read as a whole. The displayed kana still shows "い" by itself.
  Composition composition = typed("kanj");
  composition.freeze(
      {.rawStart = 0, .kanaStart = 0, .keys = "kanj", .as = "kanj", .replaying = "i"});
  EXPECT_EQ(composition.kana(), "kanjい");
  EXPECT_EQ(composition.conversionReadingWithFrozenWordsAsKana(), "かんじ");
}

TEST(CompositionFreeze, ReplaysTheKeysTypedAfterTheWord) {
  Composition composition = typed("kanjika");
  composition.freeze(
      {.rawStart = 0, .kanaStart = 0, .keys = "kanji", .as = "kanji", .replaying = "ka"});
  EXPECT_EQ(composition.kana(), "kanjiか");
  EXPECT_EQ(composition.rawKeys(), "kanjika");
  // The replayed "ka" is ordinary romaji again: two keys for one kana, hence 7 against 6.
  EXPECT_EQ(composition.boundaries(), (std::vector<Boundary>{{0, 0}, {5, 5}, {7, 6}}));
  EXPECT_EQ(composition.conversionReadingWithFrozenWordsAsKana(), "かんじか");
}

TEST(CompositionFreeze, LaterFreezesDropWordsThatDoNotEndBeforeThem) {
  Composition composition = typed("kanjikana");
  composition.freeze(
      {.rawStart = 0, .kanaStart = 0, .keys = "kanji", .as = "kanji", .replaying = "kana"});
  composition.freeze(
      {.rawStart = 5, .kanaStart = 5, .keys = "kana", .as = "kana", .replaying = ""});
  EXPECT_EQ(composition.conversionReadingWithFrozenWordsAsKana(), "かんじかな");
  // This word starts inside the first one, which ends at 5. Everything from 3 on is replaced and
  // both earlier words are forgotten, so the "kan" left over is plain text and stays Latin in the
  // reading, while "JI" still turns into "じ".
  composition.freeze({.rawStart = 3, .kanaStart = 3, .keys = "ji", .as = "JI", .replaying = ""});
  EXPECT_EQ(composition.kana(), "kanJI");
  EXPECT_EQ(composition.conversionReadingWithFrozenWordsAsKana(), "kanじ");
}

TEST(CompositionFreeze, TurnsKeyTrackingBackOn) {
  Composition composition = typed("kaki");
  composition.deleteBackward();
  ASSERT_EQ(composition.rawKeys(), std::nullopt);
  // The keys of the "か" in front are no longer known. Tracking starts with the new word, so its
  // end pairs two keys with three characters.
  composition.freeze({.rawStart = 0, .kanaStart = 1, .keys = "ku", .as = "ku", .replaying = ""});
  EXPECT_EQ(composition.kana(), "かku");
  EXPECT_EQ(composition.rawKeys(), "ku");
  EXPECT_EQ(composition.boundaries(), (std::vector<Boundary>{{0, 0}, {2, 3}}));
}

TEST(CompositionFreeze, PositionsOutsideTheBufferClamp) {
  Composition before = typed("ki");
  // Negative starts count as 0, so the word replaces all of "ki". Starts past the end, as below,
  // count as the end, so the word is appended.
  before.freeze({.rawStart = -5, .kanaStart = -5, .keys = "ka", .as = "ka", .replaying = ""});
  EXPECT_EQ(before.kana(), "ka");
  EXPECT_EQ(before.rawKeys(), "ka");
  EXPECT_EQ(before.boundaries(), (std::vector<Boundary>{{0, 0}, {2, 2}}));
  EXPECT_EQ(before.romajiReading(ReadingRange{0, 2}), "か");

  Composition after = typed("ki");
  after.freeze({.rawStart = 99, .kanaStart = 99, .keys = "ka", .as = "ka", .replaying = ""});
  EXPECT_EQ(after.kana(), "きka");
  EXPECT_EQ(after.rawKeys(), "kika");
  EXPECT_EQ(after.boundaries(), (std::vector<Boundary>{{0, 0}, {2, 1}, {4, 3}}));
  EXPECT_EQ(after.romajiReading(ReadingRange{1, 3}), "か");
}

TEST(CompositionFreeze, DropsAmbiguitiesWhoseFormReachesIntoTheWord) {
  Composition composition = typed("kannya");
  composition.setNasalReading(0, true);
  ASSERT_EQ(composition.kana(), "かんにゃ");
  // The word starts between "に" and "ゃ": switching the reading back would rewrite it.
  composition.freeze({.rawStart = 5, .kanaStart = 3, .keys = "ya", .as = "ya", .replaying = ""});
  EXPECT_EQ(composition.kana(), "かんにya");
  EXPECT_TRUE(composition.nasalAmbiguities().empty());
  // With no ambiguity left, index 0 refers to nothing and the call changes nothing.
  composition.setNasalReading(0, false);
  EXPECT_EQ(composition.kana(), "かんにya");

  // Here the ambiguous "あ" ends at kana 3, exactly where the word starts, so it can still be
  // switched without touching the word.
  Composition kept = typed("kannaka");
  kept.freeze({.rawStart = 5, .kanaStart = 3, .keys = "ka", .as = "ka", .replaying = ""});
  EXPECT_EQ(kept.nasalAmbiguities().size(), 1u);
}

// Two compositions with the same text and keys are equal even when only one holds frozen words or
// a correction count. Code that compares them to detect a change will not notice a freeze of this
// kind.
TEST(CompositionFreeze, FrozenWordsAreNotPartOfEquality) {
  Composition withWord = typed("ka");
  withWord.freeze({.rawStart = 2, .kanaStart = 1, .keys = "x", .as = "x", .replaying = ""});
  Composition literal = typed("ka");
  literal.insertLiteral("x", "x");
  EXPECT_EQ(withWord, literal);

  Composition corrected = typed("ka");
  corrected.freeze({.rawStart = 2, .kanaStart = 1, .keys = "y", .as = "x", .replaying = ""});
  Composition plain = typed("ka");
  plain.insertLiteral("x", "y");
  EXPECT_EQ(corrected.correctedWordKeyEdits(), 1);
  EXPECT_EQ(corrected, plain);
}

TEST(CompositionTruncation, CutsAtABoundaryAndLeavesTheOriginal) {
  const Composition original = typed("kaki");
  const Composition cut = original.truncated({2, 1});
  EXPECT_EQ(cut.kana(), "か");
  EXPECT_EQ(cut.rawKeys(), "ka");
  EXPECT_EQ(cut.boundaries(), (std::vector<Boundary>{{0, 0}, {2, 1}}));
  EXPECT_EQ(original.kana(), "かき");
  // The copy shares the romaji table with the original instead of building another.
  EXPECT_EQ(cut.table().get(), original.table().get());

  // Letters still waiting for a vowel are dropped by a cut, even when its key offset lies behind
  // them.
  Composition pending = typed("kakik");
  const Composition same = pending.truncated({5, 2});
  EXPECT_EQ(same.pending(), "");
  EXPECT_EQ(same.kana(), "かき");
}

TEST(CompositionTruncation, BoundariesOutsideTheBufferClamp) {
  const Composition original = typed("kaki");
  const Composition all = original.truncated({100, 100});
  EXPECT_EQ(all, original);
  const Composition none = original.truncated({-1, -7});
  EXPECT_EQ(none, fresh());
}

TEST(CompositionTruncation, DropsWordsAndCorrectionsPastTheCut) {
  Composition composition = typed("kahelo");
  composition.freeze(
      {.rawStart = 2, .kanaStart = 1, .keys = "helo", .as = "hello", .replaying = ""});
  // The word spans keys 2 to 6 and characters 1 to 6. A cut at its end keeps it and its
  // correction, and a cut at its start loses both.
  EXPECT_EQ(composition.truncated({6, 6}).correctedWordKeyEdits(), 1);
  EXPECT_EQ(composition.truncated({2, 1}).correctedWordKeyEdits(), std::nullopt);

  Composition english = frozen("kanji", "kanji");
  EXPECT_EQ(english.truncated({0, 0}).conversionReadingWithFrozenWordsAsKana(), std::nullopt);

  // The ambiguous kana follows "かん" and ends at 3, so the cut at {6, 3} keeps it and the one at
  // {4, 2} removes it.
  const Composition nasal = typed("kannyaka").truncated({6, 3});
  EXPECT_EQ(nasal.nasalAmbiguities().size(), 1u);
  EXPECT_TRUE(typed("kannyaka").truncated({4, 2}).nasalAmbiguities().empty());
}

TEST(CompositionReadingPrefix, DropsCommittedReading) {
  Composition kaki = typed("kaki");
  // The count is in characters of the reading. The keys of the rest are not worked out again, so
  // tracking is off afterwards.
  kaki.dropReadingPrefix(1);
  EXPECT_EQ(kaki.kana(), "き");
  EXPECT_EQ(kaki.rawKeys(), std::nullopt);

  Composition intoPending = typed("kaky");
  // One kana and one pending letter are dropped, and the remaining "y" goes too, since it cannot
  // stand for the rest of "ky".
  intoPending.dropReadingPrefix(2);
  EXPECT_TRUE(intoPending.isEmpty());
  EXPECT_EQ(intoPending.rawKeys(), std::nullopt);

  const auto table = RomajiTable::standard(std::vector<RomajiRule>{{"ka", "カ"}});
  const auto sequences = std::make_shared<const SymbolSequenceSet>(
      std::vector<SymbolRule>{{SymbolRule::Kind::sequence, "->", "⇨", true}});
  Composition whole(table, sequences);
  whole.insertRomaji("kaky");
  // One kana and two pending letters are the whole reading, so the result equals a new
  // composition. Equality does not cover the table, so the pointers are checked apart.
  whole.dropReadingPrefix(3);
  EXPECT_EQ(whole, fresh());
  EXPECT_EQ(whole.table().get(), table.get());
  EXPECT_EQ(whole.symbolSequences().get(), sequences.get());
  whole.insertRomaji("ka");
  EXPECT_EQ(whole.kana(), "カ");
}

TEST(CompositionReadingPrefix, ADoubledNStillWaitingKeepsItsPlace) {
  // "か" is committed while "nn" waits for its vowel.
  Composition composition = typed("kakann");
  // The place of the waiting "ん" has to move along with the kana: the "あ" typed next stands at 2,
  // where it would have been at 3 without the drop.
  composition.dropReadingPrefix(1);
  composition.insertRomaji("a");
  EXPECT_EQ(composition.kana(), "かんあ");
  EXPECT_EQ(composition.nasalAmbiguities(),
            (std::vector<Composition::NasalAmbiguity>{{2, "あ", "な", false, std::nullopt}}));

  // Dropping into the pending letters takes the "ん" with it, so the kana typed next follows no
  // "ん" and holds no ambiguity.
  const auto table = RomajiTable::standard(std::vector<RomajiRule>{{"kyq", "かあいう"}});
  Composition gone(table, SymbolSequenceSet::standard());
  gone.insertRomaji("kannky");
  gone.dropReadingPrefix(3);
  gone.insertRomaji("kyq");
  EXPECT_EQ(gone.kana(), "かあいう");
  EXPECT_TRUE(gone.nasalAmbiguities().empty());
}

TEST(CompositionReadingPrefix, MovesWordsAndAmbiguities) {
  Composition composition = typed("kannakanji");
  composition.freeze(
      {.rawStart = 5, .kanaStart = 3, .keys = "kanji", .as = "kanji", .replaying = ""});
  ASSERT_EQ(composition.nasalAmbiguities().size(), 1u);
  // The ambiguous "あ" moves from 2 to 0. The next drop removes that kana and its ambiguity with
  // it.
  composition.dropReadingPrefix(2);
  EXPECT_EQ(composition.kana(), "あkanji");
  ASSERT_EQ(composition.nasalAmbiguities().size(), 1u);
  EXPECT_EQ(composition.nasalAmbiguities()[0].kanaIndex, 0);
  // The Latin letters of a frozen word do not count as unresolved romaji, which must still hold
  // after the word has moved.
  EXPECT_FALSE(composition.containsInvalidRomaji());
  composition.dropReadingPrefix(1);
  EXPECT_TRUE(composition.nasalAmbiguities().empty());
  EXPECT_EQ(composition.kana(), "kanji");
}

TEST(CompositionReadingPrefix, NegativeCountsClampToZero) {
  Composition composition = typed("kaki");
  composition.dropReadingPrefix(-3);
  EXPECT_EQ(composition.kana(), "かき");
  // Even a call that drops nothing turns key tracking off.
  EXPECT_EQ(composition.rawKeys(), std::nullopt);
}

TEST(CompositionBoundaryAfterEnglish, FindsTheEndOfTheLastEnglishText) {
  // Without English text the answer is the start of the buffer, not std::nullopt.
  EXPECT_EQ(typed("kaki").boundaryAfterEnglish(), (Boundary{0, 0}));
  Composition literal = typed("ka");
  literal.insertLiteral("A", "A");
  literal.insertRomaji("ki");
  EXPECT_EQ(literal.boundaryAfterEnglish(), (Boundary{3, 2}));
  Composition untracked = typed("ka");
  // A literal given without keys ends tracking, so the end of "A" has no key offset to report.
  untracked.insertLiteral("A", std::nullopt);
  EXPECT_EQ(untracked.boundaryAfterEnglish(), std::nullopt);
}

TEST(CompositionSpelledKeys, SpellsNaRowReadingsWithAnExtraN) {
  Composition composition = typed("kanna");
  EXPECT_EQ(composition.spelledKeys(0), "kanna");
  composition.setNasalReading(0, true);
  // Reading the kana as "な" takes "nn" for the "ん" and another "n" for the "な", one more than was
  // typed.
  EXPECT_EQ(composition.spelledKeys(0), "kannna");
  // The argument counts typed keys, not spelled ones: key 4 of "kanna" is "a". Values outside are
  // clamped.
  EXPECT_EQ(composition.spelledKeys(4), "a");
  EXPECT_EQ(composition.spelledKeys(-3), "kannna");
  EXPECT_EQ(composition.spelledKeys(99), "");
  composition.deleteBackward();
  EXPECT_EQ(composition.spelledKeys(0), std::nullopt);
}

TEST(CompositionRomajiReading, NeedsAFrozenWordAndSpellableKeys) {
  const Composition composition = frozen("kanji", "kanji");
  // Empty and reversed ranges have no reading. Ends outside the text are clamped first.
  EXPECT_EQ(composition.romajiReading(ReadingRange{2, 2}), std::nullopt);
  EXPECT_EQ(composition.romajiReading(ReadingRange{3, 1}), std::nullopt);
  EXPECT_EQ(composition.romajiReading(ReadingRange{-4, 99}), "かんじ");
  EXPECT_EQ(typed("kanji").romajiReading(ReadingRange{0, 3}), std::nullopt);

  Composition before = typed("ka");
  before.freeze({.rawStart = 2, .kanaStart = 1, .keys = "ki", .as = "ki", .replaying = ""});
  // The range holds only the "か" typed before the word, and without a frozen word in it there is
  // nothing to read.
  EXPECT_EQ(before.romajiReading(ReadingRange{0, 1}), std::nullopt);
  EXPECT_EQ(before.romajiReading(ReadingRange{0, 3}), "かき");
  // A digit cannot be spelled as romaji, so the range has no reading.
  EXPECT_EQ(frozen("ka1", "ka1").romajiReading(ReadingRange{0, 3}), std::nullopt);
}

}  // namespace
}  // namespace yorune
