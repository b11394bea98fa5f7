/*
 * Checks how a Composition turns romaji keys, kana and literal text into a kana buffer while
 * keeping its raw keys, boundaries, tails and nasal ambiguities in step with it. Most tests build
 * a buffer through fresh or typed, apply edits and compare the visible state, often from a table
 * of cases. Raw keys are optional: an empty string means tracked with nothing typed, while nullopt
 * means the tracking was lost and returns only once the buffer is empty. The random scripts near
 * the end check counts and positions under mixed input, and compare keys typed singly with the
 * same keys typed as one text.
 */
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Romaji/Composition.h"
#include "YoruneDomain/Romaji/CompositionText.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/SymbolRule.h"

namespace yorune {
namespace {

using Boundary = Composition::Boundary;
using NasalAmbiguity = Composition::NasalAmbiguity;

// The default arguments are evaluated at each call, so a test can swap in its own romaji table or
// sequence set and leave the other one standard.
Composition fresh(
    std::shared_ptr<const RomajiTable> table = RomajiTable::standard(),
    std::shared_ptr<const SymbolSequenceSet> sequences = SymbolSequenceSet::standard()) {
  return Composition(std::move(table), std::move(sequences));
}

// The keys go in as one text through a single insertRomaji call. Tests that need a state between
// two keys have to start from fresh, or call insertRomaji again on the result.
Composition typed(
    std::string_view keys, std::shared_ptr<const RomajiTable> table = RomajiTable::standard(),
    std::shared_ptr<const SymbolSequenceSet> sequences = SymbolSequenceSet::standard()) {
  Composition composition = fresh(std::move(table), std::move(sequences));
  composition.insertRomaji(keys);
  return composition;
}

// Well-formed keys are viewed where they lie, so they are not read from a temporary text.
static_assert(std::is_constructible_v<compositionText::WellFormed, const std::string&> &&
              std::is_constructible_v<compositionText::WellFormed, std::string_view>);
static_assert(!std::is_constructible_v<compositionText::WellFormed, std::string>);

// The list of boundaries is not empty even in a new buffer: it starts with {0, 0}, the point where
// no key has produced any kana yet.
TEST(CompositionCreation, StartsEmptyWithKeyTrackingOn) {
  const Composition composition = fresh();
  EXPECT_TRUE(composition.isEmpty());
  EXPECT_EQ(composition.kana(), "");
  EXPECT_EQ(composition.pending(), "");
  EXPECT_EQ(composition.rawKeys(), std::string());
  EXPECT_FALSE(composition.containsInvalidRomaji());
  EXPECT_EQ(composition.boundaries(), (std::vector<Boundary>{{0, 0}}));
  EXPECT_TRUE(composition.nasalAmbiguities().empty());
  EXPECT_EQ(composition.correctedWordKeyEdits(), std::nullopt);
}

// Compares the pointers and not the contents, so a null argument has to lead to the one shared
// standard table and not to an equal copy of it.
TEST(CompositionCreation, NullTablesStandForTheStandardOnes) {
  const Composition composition(nullptr, nullptr);
  EXPECT_EQ(composition.table().get(), RomajiTable::standard().get());
  EXPECT_EQ(composition.symbolSequences().get(), SymbolSequenceSet::standard().get());
}

// A boundary pairs a number of raw keys with the number of kana they produced, and is added only
// where both sides are settled. "kanji" gives {2, 1} for か, {3, 2} once the "j" settles the "n" as
// ん, and {5, 3} for じ. Keys that still wait add none.
TEST(CompositionRomaji, TypesKeysIntoKana) {
  struct Case {
    const char* keys;
    const char* kana;
    const char* pending;
    std::vector<Boundary> boundaries;
    bool invalid;
  };
  // The doubled consonant shows why a boundary can lag behind the kana: "kk" already shows っ, but
  // the second "k" still waits, so the next boundary comes only with "kka" as {3, 2}. Invalid
  // letters behave alike: "kz" leaves the letter "k" in the kana without a boundary, and "kzo"
  // closes both at {3, 2}.
  const Case cases[] = {
      {"ka", "か", "", {{0, 0}, {2, 1}}, false},
      {"kak", "か", "k", {{0, 0}, {2, 1}}, false},
      {"KA", "か", "", {{0, 0}, {2, 1}}, false},
      {"kk", "っ", "k", {{0, 0}}, false},
      {"kka", "っか", "", {{0, 0}, {3, 2}}, false},
      {"nk", "ん", "k", {{0, 0}, {1, 1}}, false},
      {"na", "な", "", {{0, 0}, {2, 1}}, false},
      {"n", "", "n", {{0, 0}}, false},
      {"nn", "ん", "", {{0, 0}, {2, 1}}, false},
      {"nnn", "ん", "n", {{0, 0}, {2, 1}}, false},
      {"kz", "k", "z", {{0, 0}}, true},
      {"nyz", "ny", "z", {{0, 0}}, true},
      {"kzo", "kぞ", "", {{0, 0}, {3, 2}}, true},
      {"tcha", "っちゃ", "", {{0, 0}, {4, 3}}, false},
      {"kanji", "かんじ", "", {{0, 0}, {2, 1}, {3, 2}, {5, 3}}, false},
      {"xtsu", "っ", "", {{0, 0}, {4, 1}}, false},
      {"shinbun", "しんぶ", "n", {{0, 0}, {3, 1}, {4, 2}, {6, 3}}, false},
      {"n'", "ん", "", {{0, 0}, {2, 1}}, false},
      {"z-", "〜", "", {{0, 0}, {2, 1}}, false},
      {"-", "ー", "", {{0, 0}, {1, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Composition composition = typed(c.keys);
    EXPECT_EQ(composition.kana(), c.kana);
    EXPECT_EQ(composition.pending(), c.pending);
    // Raw keys keep the case as typed, so "KA" stays "KA" although its kana is か.
    EXPECT_EQ(composition.rawKeys(), std::string(c.keys));
    EXPECT_EQ(composition.boundaries(), c.boundaries);
    EXPECT_EQ(composition.containsInvalidRomaji(), c.invalid);
  }
}

// A waiting "n" is the one letter the two readings treat differently here: conversion closes it as
// ん, since the word may end there, while the display still shows the typed letter. A waiting "k"
// stays a letter in both.
TEST(CompositionRomaji, ReadingsReadALoneNAsN) {
  const Composition n = typed("kan");
  EXPECT_EQ(n.conversionReading(), "かん");
  EXPECT_EQ(n.displayReading(), "かn");
  const Composition k = typed("kak");
  EXPECT_EQ(k.conversionReading(), "かk");
  EXPECT_EQ(k.displayReading(), "かk");
}

TEST(CompositionRomaji, KeysAreTypedOneCharacterAtATime) {
  Composition composition = fresh();
  composition.insertRomaji("");
  EXPECT_EQ(composition, fresh());
  composition.insertRomaji("Ka");
  EXPECT_EQ(composition, typed("Ka"));
  EXPECT_EQ(composition.rawKeys(), "Ka");
  EXPECT_EQ(composition.kana(), "か");
}

// The rule "kaa" makes "ka" the start of a longer key, so か is held back until the next key
// decides. With "a" the rule matches; with "k" the held "ka" falls out as plain letters and marks
// the buffer invalid, not as か. The user rules for "n" and "nn" have no effect, so ん still comes
// out.
TEST(CompositionRomaji, UserRulesWaitOnLongerKeysAndNeverReplaceTheNRules) {
  const auto table =
      RomajiTable::standard(std::vector<RomajiRule>{{"kaa", "かあ"}, {"nn", "X"}, {"n", "Y"}});
  Composition waiting = typed("ka", table);
  EXPECT_EQ(waiting.kana(), "");
  EXPECT_EQ(waiting.pending(), "ka");
  waiting.insertRomaji("a");
  EXPECT_EQ(waiting.kana(), "かあ");

  const Composition fallen = typed("kak", table);
  EXPECT_EQ(fallen.kana(), "ka");
  EXPECT_EQ(fallen.pending(), "k");
  EXPECT_TRUE(fallen.containsInvalidRomaji());

  EXPECT_EQ(typed("nn", table).kana(), "ん");
  EXPECT_EQ(typed("n", table).conversionReading(), "ん");
  EXPECT_EQ(typed("nk", table).kana(), "ん");
}

// Deletion removes the last character shown, then turns a letter or ん that only the removed key
// had settled back into pending romaji. From "kanj", shown as かんj, the "j" goes and ん reopens as
// "n", leaving か with "n" pending. A finished kana goes as a whole, so "kaki" leaves か and not
// "k".
TEST(CompositionDeletion, ReopensWhatTheLastKeyResolved) {
  struct Case {
    const char* keys;
    const char* kana;
    const char* pending;
  };
  const Case cases[] = {
      {"kk", "", "k"},   {"nk", "", "n"},    {"kz", "", "k"},     {"kzo", "", "k"},
      {"kak", "か", ""}, {"kaki", "か", ""}, {"kanj", "か", "n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Composition composition = typed(c.keys);
    composition.deleteBackward();
    EXPECT_EQ(composition.kana(), c.kana);
    EXPECT_EQ(composition.pending(), c.pending);
    // After a deletion the typed keys no longer match the buffer one to one, so the raw keys are
    // given up instead of being trimmed.
    EXPECT_EQ(composition.rawKeys(), std::nullopt);
  }
}

// The invalid flag is not worked out again from what is left: after one deletion only "k" remains,
// yet the flag stays set. Emptying the buffer is what resets the flag, restarts key tracking and
// brings the boundaries back to {0, 0}. One more deletion on the empty buffer changes nothing.
TEST(CompositionDeletion, InvalidRomajiStaysUntilTheBufferEmpties) {
  Composition composition = typed("kz");
  composition.deleteBackward();
  EXPECT_TRUE(composition.containsInvalidRomaji());
  EXPECT_EQ(composition.rawKeys(), std::nullopt);
  composition.deleteBackward();
  EXPECT_TRUE(composition.isEmpty());
  EXPECT_FALSE(composition.containsInvalidRomaji());
  EXPECT_EQ(composition.rawKeys(), std::string());
  EXPECT_EQ(composition.boundaries(), (std::vector<Boundary>{{0, 0}}));
  composition.deleteBackward();
  EXPECT_EQ(composition, fresh());
}

TEST(CompositionDeletion, LettersAfterLiteralTextStayLetters) {
  Composition composition = fresh();
  composition.insertLiteral("k", "k");
  // The literal "k" is text and not pending romaji, so this "a" becomes あ on its own and does not
  // join it to か.
  composition.insertRomaji("a");
  composition.insertRomaji("z");
  composition.insertRomaji("o");
  EXPECT_EQ(composition.kana(), "kあぞ");
  composition.deleteBackward();
  composition.deleteBackward();
  // The literal "k" lies before the English end, so it is not reopened as pending romaji.
  EXPECT_EQ(composition.kana(), "k");
  EXPECT_EQ(composition.pending(), "");
}

// A single mark merges into the character before it only when the pair has a combined kana;
// otherwise it stays as a character, as in あ゛. Two marks handed in as one text are not a mark to
// combine, so か゛゛ keeps all three characters.
TEST(CompositionKana, TypesKanaAndCombinesMarks) {
  struct Case {
    const char* before;
    const char* typed;
    const char* kana;
  };
  const Case cases[] = {
      {"か", "゛", "が"}, {"は", "゜", "ぱ"},   {"う", "゛", "ゔ"},       {"あ", "゛", "あ゛"},
      {"", "゛", "゛"},   {"か", "゜", "か゜"}, {"か", "゛゛", "か゛゛"}, {"か", "き", "かき"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + c.typed);
    Composition composition = fresh();
    if (*c.before) composition.insertKana(c.before);
    composition.insertKana(c.typed);
    EXPECT_EQ(composition.kana(), c.kana);
    // Kana arrives without the keys that made it, so one insertKana call is enough to end key
    // tracking.
    EXPECT_EQ(composition.rawKeys(), std::nullopt);
  }
}

// Letters still waiting are settled before the kana is added, or they would end up behind it. A
// lone "n" closes as ん and leaves the buffer valid, while a lone "k" has no kana, stays as a
// letter and sets the invalid flag.
TEST(CompositionKana, FlushesPendingLettersFirst) {
  Composition n = typed("kan");
  n.insertKana("か");
  EXPECT_EQ(n.kana(), "かんか");
  EXPECT_FALSE(n.containsInvalidRomaji());

  Composition k = typed("kak");
  k.insertKana("い");
  EXPECT_EQ(k.kana(), "かkい");
  EXPECT_TRUE(k.containsInvalidRomaji());
  EXPECT_EQ(k.pending(), "");
}

// A literal given with its raw key extends both sides, so "ka" followed by １ gets the boundary {3,
// 2}. A literal without a key ends the tracking, and a later literal that does bring one cannot
// restore it, because the gap remains.
TEST(CompositionLiteral, KeepsTheAlignmentWithARawKey) {
  Composition composition = typed("ka");
  composition.insertLiteral("１", "1");
  EXPECT_EQ(composition.kana(), "か１");
  EXPECT_EQ(composition.rawKeys(), "ka1");
  EXPECT_EQ(composition.boundaries(), (std::vector<Boundary>{{0, 0}, {2, 1}, {3, 2}}));

  composition.insertLiteral("!", std::nullopt);
  EXPECT_EQ(composition.rawKeys(), std::nullopt);
  composition.insertLiteral("?", "?");
  EXPECT_EQ(composition.rawKeys(), std::nullopt);
  EXPECT_EQ(composition.kana(), "か１!?");
}

// The "-" first types ー, and the tail ＜ー then merges into one arrow, which the next ＞ extends to
// ↔. Merging shortens the kana but not the keys, so the boundaries {1, 1}, {2, 1} and {3, 1} all
// stay at one kana while the key count grows.
TEST(CompositionSymbols, MergesSequencesAfterRomajiAndLiterals) {
  Composition composition = fresh();
  composition.insertLiteral("＜", "<");
  composition.insertRomaji("-");
  EXPECT_EQ(composition.kana(), "←");
  composition.insertLiteral("＞", ">");
  EXPECT_EQ(composition.kana(), "↔");
  EXPECT_EQ(composition.rawKeys(), "<->");
  EXPECT_EQ(composition.boundaries(), (std::vector<Boundary>{{0, 0}, {1, 1}, {2, 1}, {3, 1}}));
}

TEST(CompositionSymbols, MergesOnePerKeyWithUserSequences) {
  const auto arrows = std::make_shared<const SymbolSequenceSet>(std::vector<SymbolRule>{
      {SymbolRule::Kind::sequence, "->>", "⇉", true},
      {SymbolRule::Kind::sequence, "-->", "⟶", true},
  });
  Composition triple = fresh(RomajiTable::standard(), arrows);
  triple.insertRomaji("-");
  triple.insertLiteral("＞", ">");
  EXPECT_EQ(triple.kana(), "→");
  // By now the kana holds → and no longer ー＞, so the three-key sequence has to be recognised
  // through the arrow that its first two keys already merged into.
  triple.insertLiteral("＞", ">");
  EXPECT_EQ(triple.kana(), "⇉");

  Composition dashes = fresh(RomajiTable::standard(), arrows);
  dashes.insertRomaji("-");
  dashes.insertRomaji("-");
  dashes.insertLiteral("＞", ">");
  // "ーー＞" becomes "ー→" through "ー＞", and one match a key leaves it so.
  EXPECT_EQ(dashes.kana(), "ー→");
}

// The same two characters would merge into → if typed as keys. Kana input skips the sequences.
TEST(CompositionSymbols, KanaInputMergesNothing) {
  Composition composition = fresh();
  composition.insertKana("ー");
  composition.insertKana("＞");
  EXPECT_EQ(composition.kana(), "ー＞");
}

// The replacement changes the kana and leaves the key "-" and the boundary {1, 1} alone. What the
// buffer shows is not enough to allow it: after "-a" and a deletion the kana is a lone ー again,
// but the raw keys are gone and the call returns false.
TEST(CompositionLongVowel, ReplacesOnlyALoneTypedDash) {
  Composition dash = typed("-");
  EXPECT_TRUE(dash.replaceLeadingLongVowel("〜"));
  EXPECT_EQ(dash.kana(), "〜");
  EXPECT_EQ(dash.rawKeys(), "-");
  EXPECT_EQ(dash.boundaries(), (std::vector<Boundary>{{0, 0}, {1, 1}}));

  Composition two = typed("--");
  EXPECT_FALSE(two.replaceLeadingLongVowel("〜"));
  EXPECT_EQ(two.kana(), "ーー");

  Composition left = typed("-a");
  left.deleteBackward();
  EXPECT_EQ(left.kana(), "ー");
  EXPECT_FALSE(left.replaceLeadingLongVowel("〜"));
}

// "nn" followed by a vowel or "y" can mean ん plus that vowel, or ん plus a な-row kana typed with
// one "n" too few. "kanna" is read as かんあ and records index 2 with the other form な. A third "n"
// settles the question, as in "kannna", and a consonant such as "k" raises none, so both record
// nothing.
TEST(CompositionNasal, RecordsAmbiguitiesAfterADoubledN) {
  struct Case {
    const char* keys;
    const char* kana;
    std::vector<NasalAmbiguity> ambiguities;
  };
  const Case cases[] = {
      {"kanna", "かんあ", {{2, "あ", "な", false, std::nullopt}}},
      {"kannya", "かんや", {{2, "や", "にゃ", false, std::nullopt}}},
      {"kannyo", "かんよ", {{2, "よ", "にょ", false, std::nullopt}}},
      {"kannna", "かんな", {}},
      {"nnka", "んか", {}},
      {"kannka", "かんか", {}},
      {"kannnya", "かんにゃ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Composition composition = typed(c.keys);
    EXPECT_EQ(composition.kana(), c.kana);
    EXPECT_EQ(composition.nasalAmbiguities(), c.ambiguities);
  }
}

// Switching the reading replaces the form in place and moves what follows by the difference in
// length. な is as long as あ, but にゃ is one character longer than や, so from "kannyaka" the
// boundaries {6, 3} and {8, 4} become {6, 4} and {8, 5}. The earlier boundaries and the key counts
// stay.
TEST(CompositionNasal, SetNasalReadingRewritesAndShiftsLaterPositions) {
  Composition na = typed("kanna");
  na.setNasalReading(0, true);
  EXPECT_EQ(na.kana(), "かんな");
  EXPECT_TRUE(na.nasalAmbiguities()[0].usesNaRow);
  EXPECT_EQ(na.nasalAmbiguities()[0].currentForm(), "な");
  na.setNasalReading(0, false);
  EXPECT_EQ(na.kana(), "かんあ");

  Composition nya = typed("kannyaka");
  EXPECT_EQ(nya.boundaries(), (std::vector<Boundary>{{0, 0}, {2, 1}, {4, 2}, {6, 3}, {8, 4}}));
  nya.setNasalReading(0, true);
  EXPECT_EQ(nya.kana(), "かんにゃか");
  EXPECT_EQ(nya.boundaries(), (std::vector<Boundary>{{0, 0}, {2, 1}, {4, 2}, {6, 4}, {8, 5}}));
}

// In かんやかんあ the second ambiguity sits at index 5. Turning や into にゃ pushes it to 6; with the old
// index the second switch would look for あ in the wrong place.
TEST(CompositionNasal, LaterAmbiguitiesMoveWithAnEarlierOne) {
  Composition composition = typed("kannyakanna");
  ASSERT_EQ(composition.nasalAmbiguities().size(), 2u);
  EXPECT_EQ(composition.nasalAmbiguities()[1].kanaIndex, 5);
  composition.setNasalReading(0, true);
  EXPECT_EQ(composition.nasalAmbiguities()[1].kanaIndex, 6);
  composition.setNasalReading(1, true);
  EXPECT_EQ(composition.kana(), "かんにゃかんな");
}

TEST(CompositionNasal, ASwitchWhileADoubledNWaitsKeepsTheWatchAfterIt) {
  // The application may judge the first ambiguity while "nn" still waits for its vowel.
  Composition composition = typed("kannyakann");
  // The buffer grows from かんやかん to かんにゃかん here, so the position remembered for the waiting "nn"
  // has to move from 5 to 6. Otherwise the "a" typed next would not be recorded as an ambiguity at
  // index 6.
  composition.setNasalReading(0, true);
  composition.insertRomaji("a");
  EXPECT_EQ(composition.kana(), "かんにゃかんあ");
  EXPECT_EQ(composition.nasalAmbiguities(),
            (std::vector<NasalAmbiguity>{{2, "や", "にゃ", true, std::nullopt},
                                         {6, "あ", "な", false, std::nullopt}}));
  composition.setNasalReading(1, true);
  EXPECT_EQ(composition.kana(), "かんにゃかんな");
}

// "kannu" records う at index 2, and the mark then turns that う into ゔ. As the recorded form is no
// longer found there, the switch changes neither the kana nor usesNaRow, so the flag keeps
// describing the text.
TEST(CompositionNasal, SetNasalReadingLeavesAFormNoLongerInPlace) {
  Composition composition = typed("kannu");
  ASSERT_EQ(composition.nasalAmbiguities().size(), 1u);
  composition.insertKana("゛");
  EXPECT_EQ(composition.kana(), "かんゔ");
  composition.setNasalReading(0, true);
  EXPECT_EQ(composition.kana(), "かんゔ");
  EXPECT_FALSE(composition.nasalAmbiguities()[0].usesNaRow);
}

TEST(CompositionNasal, IndicesOutOfRangeChangeNothing) {
  Composition composition = typed("kanna");
  const Composition before = composition;
  // The buffer has one ambiguity, so 1 is the first index past the end. The value 2 to the power
  // 40 has only zeros in its low 32 bits: an index narrowed to 32 bits would become 0 and wrongly
  // hit the valid entry.
  for (const std::int64_t index : {std::int64_t{-1}, std::int64_t{1}, std::int64_t{1} << 40}) {
    SCOPED_TRACE(index);
    composition.setNasalReading(index, true);
    composition.markNasalEvaluated(index, "です");
    EXPECT_EQ(composition, before);
  }
  composition.markNasalEvaluated(0, "です");
  EXPECT_EQ(composition.nasalAmbiguities()[0].evaluatedFollowingText, "です");
}

// An evaluation holds only for the text that followed when it was made, so deleting the last か
// clears it but keeps the ambiguity, whose あ is still there. The next deletion removes あ itself,
// and the ambiguity goes with it.
TEST(CompositionNasal, DeletionDropsBrokenAmbiguitiesAndForgetsEvaluations) {
  Composition composition = typed("kannaka");
  composition.markNasalEvaluated(0, "か");
  composition.deleteBackward();
  ASSERT_EQ(composition.nasalAmbiguities().size(), 1u);
  EXPECT_EQ(composition.nasalAmbiguities()[0].evaluatedFollowingText, std::nullopt);
  composition.deleteBackward();
  EXPECT_EQ(composition.kana(), "かん");
  EXPECT_TRUE(composition.nasalAmbiguities().empty());
}

// The count is the text length minus the end of the current form: かんにゃです has 6 characters and にゃ
// ends at 4, which leaves 2. For かん it is 2 minus 4, so the count can be negative, while the text
// is cut off at empty. An index before the start yields the whole text.
TEST(CompositionNasal, FollowingTextAndCount) {
  const NasalAmbiguity ambiguity{2, "や", "にゃ", true, std::nullopt};
  EXPECT_EQ(ambiguity.followingCount("かんにゃです"), 2);
  EXPECT_EQ(ambiguity.followingText("かんにゃです"), "です");
  EXPECT_EQ(ambiguity.followingCount("かん"), -2);
  EXPECT_EQ(ambiguity.followingText("かん"), "");
  const NasalAmbiguity outside{-5, "あ", "な", false, std::nullopt};
  EXPECT_EQ(outside.followingText("かんあ"), "かんあ");
  EXPECT_EQ(description(ambiguity), "NasalAmbiguity(kanaIndex: 2, usesNaRow: true)");
}

TEST(CompositionText, CountsCharactersNotScalars) {
  Composition composition = fresh();
  composition.insertKana("か\u3099");  // a decomposed "が" is one character
  composition.insertRomaji("ka");
  EXPECT_EQ(composition.kana(), "か\u3099か");
  // The lone combining mark joins the か before it, so the length stays 2 and the next deletion
  // removes letter and mark together.
  composition.insertKana("\u3099");
  EXPECT_EQ(description(composition), "Composition(length: 2)");
  composition.deleteBackward();
  EXPECT_EQ(composition.kana(), "か\u3099");
  composition.insertLiteral("👍🏽", "x");
  composition.insertLiteral("＜", "<");
  composition.insertRomaji("-");
  EXPECT_EQ(composition.kana(), "か\u3099👍🏽←");
  composition.deleteBackward();
  composition.deleteBackward();
  EXPECT_EQ(composition.kana(), "か\u3099");
}

// The ill-formed bytes count one by one: か, two from the literal, one from the romaji, one from
// the kana and the final ゛ make six characters, so exactly six deletions must empty the buffer.
TEST(CompositionText, IllFormedBytesAreCharactersOfTheirOwn) {
  Composition composition = typed("ka");
  composition.insertLiteral("\xE3\x81", "\xFF");
  composition.insertRomaji("\x80");
  composition.insertKana("\xE3");
  composition.insertKana("゛");
  EXPECT_EQ(composition.kana().substr(0, 3), "か");
  for (int i = 0; i < 6; ++i) composition.deleteBackward();
  EXPECT_EQ(composition, fresh());
}

// Bytes of one scalar handed in over several calls must not join behind the buffer's back: the
// kept counts, boundaries and tails stay on the characters the text layer finds.
TEST(CompositionText, IllFormedBytesInPiecesNeverJoinIntoOneCharacter) {
  // Joined first and read afterwards, the pieces would form valid characters: E3 81 9C is one ぜ.
  // Handed in separately they must stay three replacement characters, so the expected count is
  // taken piece by piece and not from the joined text.
  const std::vector<std::vector<std::string_view>> cases = {
      {"\xE3\x81", "\x9C"},
      {"\xE3", "\x81", "\x9C"},
      {"a\xF0\x9F", "\x98\x80", "ka"},
      {"n\xC3", "\xA9n"},
  };
  for (const auto& pieces : cases) {
    std::string joined;
    std::int64_t characters = 0;  // each piece on its own, each ill-formed byte one U+FFFD
    for (const std::string_view piece : pieces) {
      joined += piece;
      characters += text::count(text::repairedUTF8(piece));
    }
    SCOPED_TRACE(::testing::PrintToString(joined));
    Composition composition = fresh();
    for (const std::string_view piece : pieces) composition.insertRomaji(piece);
    ASSERT_TRUE(composition.rawKeys().has_value());
    const std::string& keys = *composition.rawKeys();
    EXPECT_TRUE(text::isValidUTF8(keys));
    EXPECT_EQ(text::count(keys), characters);
    for (const Boundary& boundary : composition.boundaries()) {
      EXPECT_LE(boundary.rawCount, text::count(keys));
      EXPECT_LE(boundary.kanaCount, text::count(composition.kana()));
    }
    for (const Composition::Tail& tail : composition.tails()) {
      // A tail holds the keys from its rawStart to the end of the raw keys. Both are measured in
      // characters, so a start that slipped by a byte or a joined character would show up as a
      // different text here.
      EXPECT_EQ(tail.keys, std::string(text::dropFirst(keys, tail.rawStart)));
    }
  }
  // Kana and literal text read ill-formed bytes the same way.
  Composition composition = fresh();
  composition.insertKana("\xE3\x81");
  composition.insertKana("\x8B");
  EXPECT_EQ(composition.kana(), "\uFFFD\uFFFD\uFFFD");
  composition.insertLiteral("\xE3", "\x81");
  EXPECT_EQ(description(composition), "Composition(length: 4)");
}

// Every key adds to the kept counts of the kana and the keys instead of counting them again, and
// a debug build asserts after each change that they are what the text layer counts. Random
// scripts of every kind of input drive it through keys that join the character before them, CR
// LF, ill-formed bytes, marks, symbol sequences, deletion and the edits of the readings.
TEST(CompositionText, KeptCountsFollowEveryKeyOfRandomScripts) {
  // CR and LF are listed twice to make the pair more likely, since CR LF counts as one character
  // and an LF can therefore leave the length unchanged. The combining mark and the lone bytes test
  // the same point from other sides.
  const std::vector<std::string> keys{"k",  "a",      "n",    "y",    "o",  "t",  "s", "-",
                                      ">",  "<",      "=",    "K",    "\r", "\n", "é", "\r",
                                      "\n", "\u3099", "\xE3", "\x81", "z",  "."};
  const std::vector<std::string> kana{"か", "゛", "\u3099", "a", "\n", "👍", "🏽"};
  // The fixed seed makes a failing script repeat on the next run. The mapping done by
  // uniform_int_distribution is left to the library, so another standard library may produce other
  // scripts.
  std::mt19937 random(39);
  const auto pick = [&](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
  };
  for (int script = 0; script < 100; ++script) {
    Composition composition = fresh();
    std::string trace;
    for (int step = 0; step < 80; ++step) {
      // Mostly romaji keys: a deletion stops key tracking until the buffer is empty.
      switch (pick(30)) {
        case 0: {
          const std::string& k = kana[pick(kana.size())];
          trace += "kana(" + ::testing::PrintToString(k) + ") ";
          composition.insertKana(k);
          break;
        }
        case 1: {
          const std::string& a = keys[pick(keys.size())];
          const std::string& b = keys[pick(keys.size())];
          trace +=
              "literal(" + ::testing::PrintToString(a) + "," + ::testing::PrintToString(b) + ") ";
          composition.insertLiteral(a, b);
          break;
        }
        case 2:
          trace += "delete ";
          composition.deleteBackward();
          break;
        case 3: {
          const bool na = pick(2) == 0;
          trace += std::string("nasal(") + (na ? "1" : "0") + ") ";
          // Index 0 is used without checking that an ambiguity exists, because an index out of
          // range changes nothing.
          composition.setNasalReading(0, na);
          break;
        }
        case 4:
          if (pick(4) == 0) {
            trace += "drop ";
            composition.dropReadingPrefix(1);
          }
          break;
        default: {
          const std::string& k = keys[pick(keys.size())];
          trace += "romaji(" + ::testing::PrintToString(k) + ") ";
          composition.insertRomaji(k);
          break;
        }
      }
      SCOPED_TRACE(trace);
      // Positions kept in step with the texts while keys are tracked (a deletion stops that).
      if (composition.rawKeys()) {
        const std::int64_t kanaLength = text::count(composition.kana());
        for (const Boundary& boundary : composition.boundaries()) {
          ASSERT_LE(boundary.kanaCount, kanaLength);
        }
        for (const Composition::Tail& tail : composition.tails()) {
          ASSERT_EQ(tail.keys, std::string(text::dropFirst(*composition.rawKeys(), tail.rawStart)));
        }
      }
    }
  }
}

// A single ASCII key takes a shorter path than a text of keys, which is typed character by
// character the long way: both must leave the same buffer after every key, with the same tails
// and the same letters shown again by a deletion. Tables with user rules whose kana is not simple
// and sequences that end with a typed kana keep the short path honest about when it may act.
TEST(CompositionRomaji, KeysTypedOneByOneMatchTheSameKeysTypedAsOneText) {
  // Letters listed twice come up more often, which helps doubled consonants and longer spellings
  // to appear. All of them are single bytes, so one char is one key.
  const std::string letters = "kKaAnNiuueotsshyyxlcp-.,'z/8\r";
  const std::vector<RomajiRule> rules{{"kk", "っっ"},     {"nk", "ンク"}, {"pa", "ぱ\u309A"},
                                      {"ti", "👍🏽"}, {"tsa", "\r"},  {"xa", "A"}};
  const std::vector<SymbolRule> sequences{{SymbolRule::Kind::sequence, "-.", "★", true},
                                          {SymbolRule::Kind::sequence, ",,", "〃", true}};
  // A table of its own has no "n" to wait on.
  const std::vector<std::shared_ptr<const RomajiTable>> tables{
      RomajiTable::standard(), RomajiTable::standard(rules),
      std::make_shared<const RomajiTable>(RomajiTable::Entries{{"ka", "か"}, {"a", "あ"}})};
  const std::vector<std::shared_ptr<const SymbolSequenceSet>> sets{
      SymbolSequenceSet::standard(), std::make_shared<const SymbolSequenceSet>(sequences)};
  std::mt19937 random(3939);
  const auto pick = [&](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
  };
  // Equality covers the visible state, so the conversion reading and the tails are compared by
  // themselves as well. The deletions run on copies, which leaves the caller's buffer as it was,
  // and reveal whether both sides would reopen the same letters.
  const auto expectSame = [](const Composition& expected, const Composition& actual) {
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(actual.conversionReading(), expected.conversionReading());
    EXPECT_EQ(actual.tails(), expected.tails());
    Composition expectedDeleted = expected;
    Composition actualDeleted = actual;
    expectedDeleted.deleteBackward();
    actualDeleted.deleteBackward();
    EXPECT_EQ(actualDeleted.displayReading(), expectedDeleted.displayReading());
    EXPECT_EQ(actualDeleted, expectedDeleted);
  };
  for (int script = 0; script < 300; ++script) {
    const auto& table = tables[pick(tables.size())];
    const auto& set = sets[pick(sets.size())];
    Composition composition = fresh(table, set);
    // The buffer before the run of keys typed since the last other input, and the run.
    Composition beforeRun = composition;
    std::string run;
    std::string trace;
    for (int step = 0; step < 40; ++step) {
      const std::size_t choice = pick(30);
      if (choice < 2) {
        if (choice == 0) {
          composition.insertLiteral("é", "é");
        } else {
          composition.insertKana("か");
        }
        trace += choice == 0 ? "<literal>" : "<kana>";
        // A run may hold only romaji keys, since it is replayed through one insertRomaji call.
        // Other input therefore becomes part of the starting buffer, and a new run begins after
        // it.
        beforeRun = composition;
        run.clear();
        continue;
      }
      const char key = letters[pick(letters.size())];
      composition.insertRomaji(std::string_view(&key, 1));
      trace += key;
      run += key;
      // With a single key both sides would make the same call, so there is nothing to compare
      // before the second one.
      if (run.size() < 2) continue;
      SCOPED_TRACE(::testing::PrintToString(trace));
      // The whole run is replayed from its start after each key, so every length of the run from
      // two up is compared and not just the final one.
      Composition expected = beforeRun;
      expected.insertRomaji(run);
      expectSame(expected, composition);
      // The EXPECT checks inside the lambda do not end the test, and once the buffers differ the
      // later steps would repeat the same failure.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(CompositionAlphanumeric, SingleScalarLettersAndDigits) {
  struct Case {
    const char* character;
    bool expected;
  };
  const Case cases[] = {
      {"a", true},  {"Z", true},   {"0", true},  {"９", true},       {"Ａ", true}, {"ｚ", true},
      {"-", false}, {"あ", false}, {"é", false}, {"e\u0301", false}, {"", false},  {"Ⅻ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    EXPECT_EQ(Composition::isAlphanumeric(c.character), c.expected);
  }
}

// The copy shares the table pointers but owns its text and ambiguities, so typing and switching a
// reading in the copy must not reach the original.
TEST(CompositionValue, CopiesAreIndependentAndShareTheTables) {
  Composition original = typed("kanna");
  Composition copy = original;
  EXPECT_EQ(copy.table().get(), original.table().get());
  EXPECT_EQ(copy.symbolSequences().get(), original.symbolSequences().get());
  copy.insertRomaji("ka");
  copy.setNasalReading(0, true);
  EXPECT_EQ(original.kana(), "かんあ");
  EXPECT_FALSE(original.nasalAmbiguities()[0].usesNaRow);
  EXPECT_NE(copy, original);
}

// Raw keys are part of the value: "si" and "shi" both show し but differ. Kana text is compared by
// canonical equivalence, so が as one scalar equals か followed by the combining mark.
TEST(CompositionValue, EqualityComparesTheVisibleState) {
  EXPECT_EQ(typed("kanji"), typed("kanji"));
  EXPECT_NE(typed("kanji"), typed("KANJI"));
  EXPECT_NE(typed("si"), typed("shi"));
  // The table is not part of the value.
  EXPECT_EQ(typed("ka", RomajiTable::standard(std::vector<RomajiRule>{{"zz", "z"}})), typed("ka"));
  Composition composed = fresh();
  composed.insertKana("\u304C");
  Composition decomposed = fresh();
  decomposed.insertKana("\u304B\u3099");
  EXPECT_EQ(composed, decomposed);
}

// The length includes pending letters, so "kak" counts か and the waiting "k" as 2. The typed text
// itself does not appear in the description.
TEST(CompositionValue, DescriptionShowsTheLengthOnly) {
  EXPECT_EQ(description(typed("kak")), "Composition(length: 2)");
  EXPECT_EQ(description(fresh()), "Composition(length: 0)");
}

}  // namespace
}  // namespace yorune
