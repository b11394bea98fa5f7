/*
 * Runs older stored keymaps through the chain of schema upgrades and checks what comes out: preset
 * tables must end as the current ones, while customised keymaps gain bindings only where nothing
 * stands in the way. kSteps holds the chain in ascending schema order, migrated sends a stored
 * array through its tail inside a settings object, and read decodes the outcome. Other tests call
 * a single step directly on a Keymap, which skips the JSON round trip. The older tables from
 * atSchema serve as input, so their sizes and their differences are checked as well. The last two
 * tests turn to the wrapper that reads the stored member, applies a transform and writes the
 * result back.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Sync/KeymapUpgrade.h"
#include "YoruneDomain/Sync/LegacyKeySettings.h"

#include "Settings/KeymapTestSupport.h"
#include "Sync/OlderKeymaps.h"

namespace yorune {
namespace {

using keymaptest::atSchema;
using keymaptest::bind;
using keymaptest::stroke;
using P = KeymapPreset;
using S = KeymapState;
using C = KeymapCommand;

// `from` is the schema a step starts from, and `upgrade` changes the settings object in place, so
// the steps can be chained on one object without passing results along.
struct Step {
  int from;
  void (*upgrade)(SettingsObject&);
};

// The order matters: migrated and the wrapper test run the steps as they stand here, and a later
// step builds on the bindings an earlier one left. No step starts from 13 or 14, so a keymap
// stored at either begins with the step from 15.
constexpr Step kSteps[] = {
    {4, AssociationKeyUpgrade::upgrade},     {5, ReconversionKeyUpgrade::upgrade},
    {6, NavigationKeyUpgrade::upgrade},      {7, ForgetKeyUpgrade::upgrade},
    {8, ConversionKeysUpgrade::upgrade},     {9, PaletteKeyUpgrade::upgrade},
    {10, KaomojiKeyUpgrade::upgrade},        {11, HidePredictionKeyUpgrade::upgrade},
    {12, PredictionUndoKeyUpgrade::upgrade}, {15, UndoCommitKeyUpgrade::upgrade},
    {16, WordToolKeyUpgrade::upgrade},       {17, GridKeyUpgrade::upgrade},
    {18, SegmentJumpKeyUpgrade::upgrade},    {19, BranchKeyUpgrade::upgrade},
    {20, BranchKeyCustomUpgrade::upgrade},
};

/// The stored array carried through every step from `version` on.
JSONValue migrated(JSONValue stored, int version) {
  // "other" is a bystander. It shows that the steps touch nothing but the keymap member of the
  // settings they are given.
  SettingsObject settings{{"keymap", std::move(stored)}, {"other", JSONValue::number(1)}};
  for (const Step& step : kSteps) {
    // A keymap stored at version N still needs the step from N itself, hence >= and not >. For
    // version 11 the steps from 4 to 10 are skipped and HidePredictionKeyUpgrade is the first to
    // run.
    if (step.from >= version) step.upgrade(settings);
  }
  EXPECT_EQ(settings.at("other"), JSONValue::number(1));
  return settings.at("keymap");
}

/// A keymap's stored array with an unreadable element among the bindings.
JSONValue storedWithUnreadableElement(const Keymap& keymap) {
  // encode gives an array value, so the pointer from arrayValue can be dereferenced without a
  // check.
  JSONValue stored = keymap.encode();
  auto& elements = *stored.arrayValue();
  // The middle is chosen on purpose: decoding has to lift the element out from between two
  // bindings without losing or reordering its neighbours. With 45 elements it lands at index 22.
  elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(elements.size() / 2),
                  JSONValue::string("unreadable"));
  return stored;
}

// The optional is dereferenced unchecked, so `stored` must be an array; decoding anything like an
// object gives nullopt, which would be undefined behaviour here.
Keymap read(const JSONValue& stored) { return *LegacyKeySettings::decode<Keymap>(stored); }

// Fixed counts anchor the tables. The difference test further down compares two tables with each
// other, so a binding absent from both would go unnoticed there.
TEST(KeymapUpgradeTests, CurrentPresetSizes) {
  const std::pair<P, std::size_t> sizes[] = {{P::standard, 78}, {P::windows, 118}, {P::mac, 121},
                                             {P::emacs, 89},    {P::vim, 91},      {P::atok, 94}};
  for (const auto& [preset, size] : sizes) EXPECT_EQ(keymap(preset).entries().size(), size);
  // The sizes follow from the rows of the next test but one: 4 to 5 loses one binding and gains
  // three (45 to 47), and 6 to 7 loses four and gains five (49 to 50). Carried on through the
  // later rows, the standard preset reaches the 78 above.
  const std::pair<int, std::size_t> older[] = {{4, 45}, {5, 47}, {6, 49}, {7, 50},
                                               {8, 51}, {9, 60}, {10, 62}};
  for (const auto& [version, size] : older) {
    EXPECT_EQ(atSchema(P::standard, version).entries().size(), size) << "schema " << version;
  }
}

// Comparing the entry vectors checks order as well as content, so a step that appends a binding
// where the current table has it in the middle fails here.
TEST(KeymapUpgradeTests, EveryOlderPresetKeymapEndsAsTheCurrentTable) {
  for (P preset : allCases<P>()) {
    // Only the standard preset has tables older than schema 11 to start from; the difference rows
    // below 11 name no other preset either. 20 is the last start because the final step begins
    // there.
    for (int version = preset == P::standard ? 4 : 11; version <= 20; ++version) {
      SCOPED_TRACE(std::string(name(preset)) + " schema " + std::to_string(version));
      const Keymap& older = atSchema(preset, version);
      // The unreadable element is decoded and written back by each step that runs, so one wrapper
      // that drops or doubles it shows up in the unknownEntries check below.
      const Keymap result = read(migrated(storedWithUnreadableElement(older), version));
      EXPECT_EQ(result.entries(), keymap(preset).entries());
      EXPECT_EQ(result.unknownEntries(), std::vector{JSONValue::string("unreadable")});
    }
  }
}

// What each preset gained at each step: the oracle for the derived keymaps.
TEST(KeymapUpgradeTests, DerivedKeymapsDifferByWhatEachStepBrought) {
  // One expected change between two schemas, shared by the listed presets. `lost` must be found in
  // the older table and `gained` in the newer one; a stroke that changes its command appears in
  // both lists, once with the old command and once with the new.
  struct Row {
    int older;
    int newer;
    std::vector<P> presets;
    std::vector<KeymapEntry> lost;
    std::vector<KeymapEntry> gained;
  };
  // mac is in neither group because it sides with a different one depending on the step: with the
  // standard-like presets at 12 to 13, but with the Windows-like ones at 11 to 12.
  const std::vector<P> standardLike{P::standard, P::emacs, P::vim};
  const std::vector<P> windowsLike{P::windows, P::atok};
  constexpr auto presets = allCases<P>();
  const std::vector<P> all(presets.begin(), presets.end());
  // Pairs the keys with the jump commands by position: the first key jumps to segment 1, the
  // second to segment 2. A list must not be longer than keymapSegmentJumps, since the index is not
  // checked; both callers pass eight keys.
  auto jumps = [](std::vector<std::string_view> keys) {
    std::vector<KeymapEntry> entries;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      entries.push_back(bind(S::converting, keys[i], keymapSegmentJumps[i]));
    }
    return entries;
  };
  // Ctrl Backspace in idle shows why a step can need several rows. The Windows-like presets got
  // undoPrediction there at 12 to 13, so 15 to 16 has to replace it, while the others had the
  // stroke free and simply gain undoCommit. The last row is empty on both sides but still checks
  // something: those three tables must be identical at 19 and 20.
  const Row rows[] = {
      {4,
       5,
       {P::standard},
       {bind(S::composing, "Shift Space", C::convert)},
       {bind(S::composing, "Shift Space", C::associate),
        bind(S::composing, "Ctrl Tab", C::associate),
        bind(S::converting, "Ctrl Tab", C::associate)}},
      {5,
       6,
       {P::standard},
       {},
       {bind(S::idle, "Ctrl Shift r", C::reconvert), bind(S::idle, "Henkan", C::reconvert)}},
      {6,
       7,
       {P::standard},
       {bind(S::composing, "Ctrl Tab", C::associate),
        bind(S::converting, "Tab", C::nextUncertainSegment),
        bind(S::converting, "Shift Tab", C::previousUncertainSegment),
        bind(S::converting, "Ctrl Tab", C::associate)},
       {bind(S::converting, "Tab", C::nextSegment),
        bind(S::converting, "Shift Tab", C::previousSegment),
        bind(S::converting, "Shift Up", C::associate),
        bind(S::converting, "Option Right", C::nextUncertainSegment),
        bind(S::converting, "Option Left", C::previousUncertainSegment)}},
      {7, 8, {P::standard}, {}, {bind(S::converting, "Ctrl Backspace", C::forgetCandidate)}},
      {8, 9, {P::standard}, {}, ConversionKeysUpgrade::added()},
      {9,
       10,
       {P::standard},
       {},
       {bind(S::anywhere, "Ctrl Option e", C::emojiPalette),
        bind(S::anywhere, "Ctrl Option k", C::symbolPalette)}},
      {10, 11, {P::standard}, {}, {bind(S::anywhere, "Ctrl Option f", C::kaomojiPalette)}},
      {11, 12, standardLike, {}, {bind(S::composing, "Ctrl Backspace", C::hidePrediction)}},
      {11,
       12,
       {P::windows, P::atok, P::mac},
       {},
       {bind(S::composing, "Ctrl Delete", C::hidePrediction)}},
      {12,
       13,
       {P::standard, P::emacs, P::vim, P::mac},
       {},
       {bind(S::idle, "Backspace", C::undoPrediction)}},
      {12, 13, windowsLike, {}, {bind(S::idle, "Ctrl Backspace", C::undoPrediction)}},
      {15,
       16,
       {P::standard, P::emacs, P::vim, P::mac},
       {},
       {bind(S::idle, "Ctrl Backspace", C::undoCommit)}},
      {15,
       16,
       windowsLike,
       {bind(S::idle, "Ctrl Backspace", C::undoPrediction)},
       {bind(S::idle, "Ctrl Backspace", C::undoCommit)}},
      {16,
       17,
       all,
       {},
       {bind(S::anywhere, "Ctrl F7", C::registerWord), bind(S::anywhere, "Ctrl F10", C::openMenu),
        bind(S::anywhere, "Ctrl Henkan", C::openMenu)}},
      {17, 18, standardLike, {}, {bind(S::converting, "Option Down", C::expandCandidates)}},
      {17,
       18,
       {P::windows, P::atok, P::mac},
       {},
       {bind(S::converting, "Tab", C::expandCandidates)}},
      {18,
       19,
       {P::standard, P::emacs, P::vim, P::windows, P::atok},
       {},
       jumps({"Option a", "Option s", "Option d", "Option f", "Option j", "Option k", "Option l",
              "Option ;"})},
      {18,
       19,
       {P::mac},
       {},
       jumps({"Shift Option a", "Shift Option s", "Shift Option d", "Shift Option f",
              "Shift Option g", "Shift Option h", "Shift Option j", "Shift Option k"})},
      {19,
       20,
       standardLike,
       {bind(S::converting, "Right", C::nextSegment)},
       {bind(S::converting, "Right", C::enterBranch)}},
      {19, 20, {P::windows, P::atok, P::mac}, {}, {}},
  };
  // Subtracts a list of bindings from a table, taking out one occurrence per listed binding and
  // keeping the rest in order.
  auto removing = [](const std::vector<KeymapEntry>& entries,
                     const std::vector<KeymapEntry>& gone) {
    std::vector<KeymapEntry> rest;
    std::vector<bool> seen(gone.size(), false);
    for (const KeymapEntry& entry : entries) {
      const auto found = std::find(gone.begin(), gone.end(), entry);
      // Without the `seen` test a binding that occurs twice in the table would vanish entirely
      // although it is listed once. The search stops at the first equal element of `gone`, so that
      // list must not hold duplicates: the second slot would never be marked.
      if (found != gone.end() && !seen[static_cast<std::size_t>(found - gone.begin())]) {
        seen[static_cast<std::size_t>(found - gone.begin())] = true;
        continue;
      }
      rest.push_back(entry);
    }
    // A listed binding that the table does not hold fails here. Otherwise a row could claim a
    // change that never took place and still compare equal.
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));
    return rest;
  };
  for (const Row& row : rows) {
    for (P preset : row.presets) {
      SCOPED_TRACE(std::string(name(preset)) + " " + std::to_string(row.older) + " to " +
                   std::to_string(row.newer));
      const Keymap older = atSchema(preset, row.older);
      const Keymap newer = atSchema(preset, row.newer);
      // What remains must match in the same order, so a step may not shuffle bindings it does not
      // mention. Where the gained ones were inserted is not seen here; the end-to-end test above
      // covers that through whole tables.
      EXPECT_EQ(removing(older.entries(), row.lost), removing(newer.entries(), row.gained));
    }
  }
}

// Steps are checked link by link: upgrading the table one step starts from must give the table the
// next step starts from. If the two differed, the next step would no longer recognise the preset
// as untouched.
TEST(KeymapUpgradeTests, UntouchedPresetsMoveToTheirNewerForm) {
  // Windows of schema 15 had undoPrediction where undoCommit now stands, at the same place.
  const Keymap& windows15 = UndoCommitKeyUpgrade::previous(P::windows);
  const auto& entries = windows15.entries();
  const auto position = std::find(entries.begin(), entries.end(),
                                  bind(S::idle, "Ctrl Backspace", C::undoPrediction)) -
                        entries.begin();
  // When the binding is missing, find returns the end and `position` equals the size. Stopping
  // here keeps the index below from running past the entries.
  ASSERT_LT(position, static_cast<std::ptrdiff_t>(entries.size()));
  const Keymap windows16 = UndoCommitKeyUpgrade::upgraded(windows15);
  EXPECT_EQ(windows16.entries()[static_cast<std::size_t>(position)],
            bind(S::idle, "Ctrl Backspace", C::undoCommit));
  EXPECT_EQ(windows16, WordToolKeyUpgrade::previous(P::windows));

  const Keymap& mac15 = UndoCommitKeyUpgrade::previous(P::mac);
  // On mac the stroke is free in idle at schema 15, so undoCommit comes in as a new binding and
  // not as a replacement, the opposite case to Windows above.
  EXPECT_EQ(mac15.command(stroke("Ctrl Backspace"), S::idle), std::nullopt);
  EXPECT_EQ(UndoCommitKeyUpgrade::upgraded(mac15), WordToolKeyUpgrade::previous(P::mac));

  // Schema 17 goes to the current table in one step; the later steps change nothing.
  const Keymap standard17 = GridKeyUpgrade::upgraded(GridKeyUpgrade::previous(P::standard));
  EXPECT_EQ(standard17, keymap(P::standard));
  // The chain still runs these steps after the jump to the current table, so they have to leave it
  // alone and not add or move a binding a second time.
  EXPECT_EQ(SegmentJumpKeyUpgrade::upgraded(standard17), standard17);
  EXPECT_EQ(BranchKeyUpgrade::upgraded(standard17), standard17);
  EXPECT_EQ(BranchKeyCustomUpgrade::upgraded(standard17), standard17);
}

// An empty keymap equals no preset table, so it is treated as customised. With no stroke taken and
// no command bound, nothing holds an addition back, and the result shows the additions in the
// order of the steps.
TEST(KeymapUpgradeTests, AnEmptyKeymapGainsTheStandardBindingsInOrder) {
  // Nothing for enterBranch appears: the branch steps move an existing Right binding and do not
  // create one.
  const std::vector<KeymapEntry> gained{
      bind(S::composing, "Ctrl Backspace", C::hidePrediction),
      bind(S::idle, "Backspace", C::undoPrediction),
      bind(S::idle, "Ctrl Backspace", C::undoCommit),
      bind(S::anywhere, "Ctrl F7", C::registerWord),
      bind(S::anywhere, "Ctrl F10", C::openMenu),
      bind(S::anywhere, "Ctrl Henkan", C::openMenu),
      bind(S::converting, "Option Down", C::expandCandidates),
      bind(S::converting, "Option a", C::jumpToSegment1),
      bind(S::converting, "Option s", C::jumpToSegment2),
      bind(S::converting, "Option d", C::jumpToSegment3),
      bind(S::converting, "Option f", C::jumpToSegment4),
      bind(S::converting, "Option j", C::jumpToSegment5),
      bind(S::converting, "Option k", C::jumpToSegment6),
      bind(S::converting, "Option l", C::jumpToSegment7),
      bind(S::converting, "Option ;", C::jumpToSegment8),
  };
  // Starting from 11 gives these 15 bindings: three from the steps from 11, 12 and 15, three word
  // tools, one for the grid and eight segment jumps.
  EXPECT_EQ(read(migrated(JSONValue::array(), 11)).entries(), gained);
  // Starting one schema earlier only puts the kaomoji binding in front, since its step runs first.
  std::vector<KeymapEntry> fromTen{bind(S::anywhere, "Ctrl Option f", C::kaomojiPalette)};
  fromTen.insert(fromTen.end(), gained.begin(), gained.end());
  EXPECT_EQ(read(migrated(JSONValue::array(), 10)).entries(), fromTen);

  // The first two were added as Ctrl Tab by the step from 4 and then moved by the step from 6:
  // composing to Option Up, converting to Shift Up. They keep their place at the front because
  // that step moves bindings in place.
  std::vector<KeymapEntry> fromFour{
      bind(S::composing, "Option Up", C::associate),
      bind(S::converting, "Shift Up", C::associate),
      bind(S::idle, "Ctrl Shift r", C::reconvert),
      bind(S::idle, "Henkan", C::reconvert),
      bind(S::converting, "Option Right", C::nextUncertainSegment),
      bind(S::converting, "Option Left", C::previousUncertainSegment),
      bind(S::converting, "Ctrl Backspace", C::forgetCandidate),
  };
  // begin and end come from separate calls, so this depends on added() handing out the same
  // container both times.
  fromFour.insert(fromFour.end(), ConversionKeysUpgrade::added().begin(),
                  ConversionKeysUpgrade::added().end());
  fromFour.push_back(bind(S::anywhere, "Ctrl Option e", C::emojiPalette));
  fromFour.push_back(bind(S::anywhere, "Ctrl Option k", C::symbolPalette));
  // 7 listed above, 9 conversion keys and 2 palettes make 18. With the 16 of `fromTen` the full
  // result has 34 bindings.
  ASSERT_EQ(fromFour.size(), 18u);
  fromFour.insert(fromFour.end(), fromTen.begin(), fromTen.end());
  EXPECT_EQ(read(migrated(JSONValue::array(), 4)).entries(), fromFour);
}

// Untouched tables do not all travel the same distance in one step. The step from 5 stops at
// schema 6, and the one from 6 then goes straight to the current table, so skipping ahead in the
// first would leave the second a table it does not know as untouched.
TEST(KeymapUpgradeTests, UntouchedSchema5GoesToSchema6First) {
  const Keymap& schema5 = ReconversionKeyUpgrade::previousStandard();
  const Keymap schema6 = ReconversionKeyUpgrade::upgraded(schema5);
  EXPECT_EQ(schema6, NavigationKeyUpgrade::previousStandard());
  EXPECT_EQ(NavigationKeyUpgrade::upgraded(schema6), keymap(P::standard));
  // Schema 7 goes to the schema-8 standard, which the next step finds untouched.
  EXPECT_EQ(ForgetKeyUpgrade::upgraded(ForgetKeyUpgrade::previousStandard()),
            ConversionKeysUpgrade::previousStandard());
}

TEST(KeymapUpgradeTests, NavigationStepMovesTheOldBindingsInPlace) {
  // An unrelated binding that marks positions: it shows whether a moved binding stays where the
  // old one stood or slips to the end.
  const KeymapEntry first = bind(S::idle, "F1", C::commit);
  const KeymapEntry ctrlTab = bind(S::converting, "Ctrl Tab", C::associate);
  const KeymapEntry shiftUpTaken = bind(S::converting, "Shift Up", C::extendSegment);
  const KeymapEntry optionUpTaken = bind(S::anywhere, "Option Up", C::emojiPalette);
  const KeymapEntry tab = bind(S::converting, "Tab", C::nextUncertainSegment);
  const std::vector<KeymapEntry> added{
      bind(S::converting, "Option Right", C::nextUncertainSegment),
      bind(S::converting, "Option Left", C::previousUncertainSegment)};
  // Appends the two bindings the step adds behind whatever is there when their strokes are free.
  auto with = [&](std::vector<KeymapEntry> entries) {
    entries.insert(entries.end(), added.begin(), added.end());
    return entries;
  };
  struct Case {
    const char* label;
    std::vector<KeymapEntry> given;
    std::vector<KeymapEntry> expected;
  };
  // The converting Ctrl Tab binding looks for a new stroke in turn: Shift Up, then Option Up, and
  // with both taken it disappears. Given F1, Ctrl Tab and a taken Shift Up, the associate binding
  // becomes Option Up at index 1, still ahead of the Shift Up binding. A stroke bound under
  // `anywhere` counts as taken in converting too. Of two equal Tab bindings only the one at index
  // 0 changes.
  const Case cases[] = {
      {"Shift Up free",
       {first, ctrlTab},
       with({first, bind(S::converting, "Shift Up", C::associate)})},
      {"Shift Up taken, Option Up free",
       {first, ctrlTab, shiftUpTaken},
       with({first, bind(S::converting, "Option Up", C::associate), shiftUpTaken})},
      {"both taken",
       {first, ctrlTab, shiftUpTaken, optionUpTaken},
       with({first, shiftUpTaken, optionUpTaken})},
      {"composing Ctrl Tab without a successor",
       {bind(S::composing, "Ctrl Tab", C::associate), first},
       with({bind(S::composing, "Option Up", C::associate), first})},
      {"only the first equal binding",
       {tab, first, tab},
       with({bind(S::converting, "Tab", C::nextSegment), first, tab})},
      {"Option Right taken",
       {bind(S::anywhere, "Option Right", C::emojiPalette)},
       {bind(S::anywhere, "Option Right", C::emojiPalette), added[1]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The null stands for an element that could not be read; it has to come through although the
    // step rebuilds bindings around it.
    const Keymap result = NavigationKeyUpgrade::upgraded(Keymap(c.given, {JSONValue::null()}));
    EXPECT_EQ(result.entries(), c.expected);
    EXPECT_EQ(result.unknownEntries(), std::vector{JSONValue::null()});
  }
}

TEST(KeymapUpgradeTests, CustomisedKeymapsGainOnlyWhereNothingCollides) {
  // One customised keymap and what a single step should append to it. `upgraded` is a plain
  // function pointer, so the lambdas in the table may not capture anything.
  struct Case {
    const char* label;
    Keymap (*upgraded)(const Keymap&);
    std::vector<KeymapEntry> given;
    std::vector<KeymapEntry> appended;
  };
  const KeymapEntry hide = bind(S::composing, "Ctrl Backspace", C::hidePrediction);
  // Two things hold an addition back: the command is already bound, or the stroke is taken in a
  // state the new binding would cover. So a binding in direct alone blocks a new one for
  // `anywhere`, while one in idle does not block composing. The steps differ in detail: conversion
  // keys ignore what the command already has and lose only index 2 to the taken Home, word tools
  // are judged singly, and one taken stroke withholds all eight segment jumps.
  const Case cases[] = {
      {"associate bound elsewhere",
       AssociationKeyUpgrade::upgraded,
       {bind(S::converting, "F2", C::associate)},
       {}},
      {"Ctrl Tab taken in composing through anywhere",
       AssociationKeyUpgrade::upgraded,
       {bind(S::anywhere, "Ctrl Tab", C::convert)},
       {bind(S::converting, "Ctrl Tab", C::associate)}},
      {"reconvert bound elsewhere",
       ReconversionKeyUpgrade::upgraded,
       {bind(S::idle, "F2", C::reconvert)},
       {}},
      {"reconvert where Henkan is taken",
       ReconversionKeyUpgrade::upgraded,
       {bind(S::anywhere, "Henkan", C::toggleMode)},
       {bind(S::idle, "Ctrl Shift r", C::reconvert)}},
      {"forgetCandidate bound elsewhere",
       ForgetKeyUpgrade::upgraded,
       {bind(S::converting, "F2", C::forgetCandidate)},
       {}},
      {"conversion keys whatever else the commands have",
       ConversionKeysUpgrade::upgraded,
       {bind(S::converting, "F2", C::nextCandidatePage), bind(S::converting, "Home", C::commit)},
       {ConversionKeysUpgrade::added()[0], ConversionKeysUpgrade::added()[1],
        ConversionKeysUpgrade::added()[3], ConversionKeysUpgrade::added()[4],
        ConversionKeysUpgrade::added()[5], ConversionKeysUpgrade::added()[6],
        ConversionKeysUpgrade::added()[7], ConversionKeysUpgrade::added()[8]}},
      {"emojiPalette bound elsewhere",
       [](const Keymap& k) {
         // Calls the shared routine with its three inputs spelled out: the bindings to add, the
         // keymap to extend, and the standard table of the schema before.
         return PaletteKeyUpgrade::adding(PaletteKeyUpgrade::added(), k,
                                          PaletteKeyUpgrade::previousStandard());
       },
       {bind(S::idle, "F2", C::emojiPalette)},
       {bind(S::anywhere, "Ctrl Option k", C::symbolPalette)}},
      {"Ctrl Option e taken in one concrete state",
       [](const Keymap& k) {
         return PaletteKeyUpgrade::adding(PaletteKeyUpgrade::added(), k,
                                          PaletteKeyUpgrade::previousStandard());
       },
       {bind(S::direct, "Ctrl Option e", C::japaneseMode)},
       {bind(S::anywhere, "Ctrl Option k", C::symbolPalette)}},
      {"hidePrediction bound elsewhere",
       HidePredictionKeyUpgrade::upgraded,
       {bind(S::direct, "F1", C::hidePrediction)},
       {}},
      {"hidePrediction stroke taken in composing",
       HidePredictionKeyUpgrade::upgraded,
       {bind(S::anywhere, "Ctrl Backspace", C::commit)},
       {}},
      {"hidePrediction stroke taken in another state only",
       HidePredictionKeyUpgrade::upgraded,
       {bind(S::idle, "Ctrl Backspace", C::undoCommit)},
       {hide}},
      {"word tools judged one by one",
       WordToolKeyUpgrade::upgraded,
       {bind(S::direct, "Ctrl F10", C::japaneseMode)},
       {bind(S::anywhere, "Ctrl F7", C::registerWord),
        bind(S::anywhere, "Ctrl Henkan", C::openMenu)}},
      {"word tools with openMenu bound",
       WordToolKeyUpgrade::upgraded,
       {bind(S::idle, "F2", C::openMenu)},
       {bind(S::anywhere, "Ctrl F7", C::registerWord)}},
      {"segment jumps all or none",
       SegmentJumpKeyUpgrade::upgraded,
       {bind(S::converting, "Option a", C::commit)},
       {}},
      {"grid when expandCandidates is bound",
       GridKeyUpgrade::upgraded,
       {bind(S::converting, "F3", C::expandCandidates)},
       {}},
      {"undoCommit when Ctrl Backspace is free in idle",
       UndoCommitKeyUpgrade::upgraded,
       {bind(S::converting, "Ctrl Backspace", C::forgetCandidate)},
       {bind(S::idle, "Ctrl Backspace", C::undoCommit)}},
      {"undoPrediction when Backspace is taken in idle",
       PredictionUndoKeyUpgrade::upgraded,
       {bind(S::idle, "Backspace", C::insertSpace)},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Keymap given(c.given, {JSONValue::number(5)});
    // Additions go behind the given bindings, which keep their order; an empty `appended`
    // therefore means the keymap must come back unchanged.
    std::vector<KeymapEntry> expected = c.given;
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    const Keymap result = c.upgraded(given);
    EXPECT_EQ(result.entries(), expected);
    EXPECT_EQ(result.unknownEntries(), given.unknownEntries());
  }
}

// Goes through the settings wrapper and not a direct transform, so the keymap is encoded, upgraded
// and decoded again before the comparison.
TEST(KeymapUpgradeTests, KaomojiStep) {
  auto upgradedArray = [](const Keymap& keymap) {
    SettingsObject settings{{"keymap", keymap.encode()}};
    KaomojiKeyUpgrade::upgrade(settings);
    return read(settings.at("keymap"));
  };
  EXPECT_EQ(upgradedArray(KaomojiKeyUpgrade::previousStandard()), keymap(P::standard));
  const KeymapEntry kaomoji = bind(S::anywhere, "Ctrl Option f", C::kaomojiPalette);
  EXPECT_EQ(upgradedArray(Keymap({bind(S::idle, "F1", C::commit)})).entries(),
            (std::vector{bind(S::idle, "F1", C::commit), kaomoji}));
  // The stroke runs a command in one concrete state: nothing is added.
  EXPECT_EQ(
      upgradedArray(Keymap({bind(S::direct, "Ctrl Option f", C::toggleMode)})).entries().size(),
      1u);
  // The command is already bound, if only in idle and on another stroke, so the new binding is
  // withheld and the count stays at one.
  EXPECT_EQ(upgradedArray(Keymap({bind(S::idle, "F1", C::kaomojiPalette)})).entries().size(), 1u);
}

TEST(KeymapUpgradeTests, BranchStepForCustomisedKeymaps) {
  // Schema-19 standard with one extra binding: not untouched at 19 to 20, so 20 to 21 moves
  // enterBranch onto Right at its place.
  std::vector<KeymapEntry> entries = BranchKeyUpgrade::previous(P::standard).entries();
  // One more binding is enough to make the table differ from the preset, which is what sends it
  // down the path for customised keymaps.
  entries.push_back(bind(S::idle, "F1", C::commit));
  const Keymap customised(entries);
  EXPECT_EQ(BranchKeyUpgrade::upgraded(customised), customised);
  std::vector<KeymapEntry> expected = entries;
  // std::replace swaps the binding where it stands, so `expected` keeps F1 last and also pins the
  // position of the moved Right.
  std::replace(expected.begin(), expected.end(), bind(S::converting, "Right", C::nextSegment),
               bind(S::converting, "Right", C::enterBranch));
  EXPECT_EQ(BranchKeyCustomUpgrade::upgraded(customised).entries(), expected);

  // Tab runs expandCandidates, as in the Windows-style tables: unchanged.
  std::vector<KeymapEntry> windows = BranchKeyUpgrade::previous(P::windows).entries();
  windows.push_back(bind(S::idle, "F1", C::commit));
  EXPECT_EQ(BranchKeyCustomUpgrade::upgraded(Keymap(windows)).entries(), windows);

  // Right reaches nextSegment only through an anywhere binding: unchanged.
  const std::vector<KeymapEntry> viaAnywhere{bind(S::anywhere, "Right", C::nextSegment),
                                             bind(S::converting, "Left", C::previousSegment),
                                             bind(S::converting, "Tab", C::nextSegment)};
  EXPECT_EQ(BranchKeyCustomUpgrade::upgraded(Keymap(viaAnywhere)).entries(), viaAnywhere);
}

// Covers both ways a settings object can lack a usable keymap: the member is an object where an
// array is needed, or it is not there at all.
TEST(KeymapUpgradeTests, WrapperLeavesWhatItCannotRead) {
  for (const char* json : {R"({"keymap":{"state":"idle"}})", R"({"other":[]})"}) {
    SCOPED_TRACE(json);
    SettingsObject settings = *JSONValue::parse(json).objectValue();
    // The steps work in place, so the state before has to be copied first.
    const SettingsObject before = settings;
    for (const Step& step : kSteps) step.upgrade(settings);
    // Comparing the whole objects also catches a step that would create a keymap member where none
    // was stored.
    EXPECT_EQ(JSONValue::object(settings), JSONValue::object(before));
  }
  // Written back normalised even when nothing changed: canonical notation, unreadable last.
  SettingsObject settings =
      *JSONValue::parse(
           R"({"keymap":[{"state":"converting","key":"option  ;","command":"jumpToSegment8"},null,)"
           R"({"state":"idle","key":"shift f1","command":"commit"}]})")
           .objectValue();
  // No binding here gives this step anything to do, yet the text changes: "option  ;" becomes
  // "Option ;", "shift f1" becomes "Shift F1", and the null moves from the middle to the end.
  BranchKeyUpgrade::upgrade(settings);
  EXPECT_EQ(settings.at("keymap").compactText(),
            R"([{"command":"jumpToSegment8","key":"Option ;","state":"converting"},)"
            R"({"command":"commit","key":"Shift F1","state":"idle"},null])");
}

// Uses a transform of its own to test the wrapper apart from the real steps: what it hands over,
// and whether it stores exactly what it gets back.
TEST(KeymapUpgradeTests, WrapperHandsATransformTheWholeKeymapAndWritesWhatItReturns) {
  SettingsObject settings =
      *JSONValue::parse(R"({"keymap":["unreadable",{"state":"idle","key":"Ctrl j",)"
                        R"("command":"cancel"},[1,2]]})")
           .objectValue();
  std::vector<JSONValue> seen;
  KeymapUpgrade::upgrade(settings, [&](Keymap keymap) {
    // Copied before the list is taken out of the keymap below, so it records what the wrapper
    // passed in.
    seen = keymap.unknownEntries();
    std::vector<JSONValue> unknown = keymap.takeUnknownEntries();
    unknown.push_back(JSONValue::string("added"));
    // The list was moved out two lines up, so it has to be set again or the extended version would
    // never reach the returned keymap.
    keymap.setUnknownEntries(std::move(unknown));
    keymap.modifyEntries([](std::vector<KeymapEntry>& entries) {
      entries.push_back(bind(S::idle, "F1", C::commit));
    });
    return keymap;
  });
  EXPECT_EQ(JSONValue::array(JSONValue::Array(seen.begin(), seen.end())).compactText(),
            R"(["unreadable",[1,2]])");
  // Bindings are written first and unreadable elements after them, each group in its own order.
  // That is why the new F1 binding stands before "unreadable" although that element came first in
  // the input.
  EXPECT_EQ(settings.at("keymap").compactText(),
            R"([{"command":"cancel","key":"Ctrl j","state":"idle"},)"
            R"({"command":"commit","key":"F1","state":"idle"},"unreadable",[1,2],"added"])");

  // What the keymap carries moves to the transform and back into the member, never copied.
  JSONValue::Array carried;
  // An inner array is no binding, so it travels as an unreadable element. The address of its first
  // element identifies its storage: a move keeps it, while a copy made as long as the source lives
  // must sit elsewhere.
  carried.push_back(JSONValue::array(JSONValue::Array(1000, JSONValue::number(7))));
  settings = SettingsObject{};
  settings.emplace("keymap", JSONValue::array(std::move(carried)));
  // Taken once the array is in the settings, so only what happens during the upgrade counts and
  // not how the input was built.
  const JSONValue* const elements = settings.at("keymap").arrayValue()->at(0).arrayValue()->begin();
  const JSONValue* handed = nullptr;
  KeymapUpgrade::upgrade(settings, [&](Keymap keymap) {
    handed = keymap.unknownEntries().at(0).arrayValue()->begin();
    // Returning a by-value parameter moves it, so the transform adds no copy of its own to what is
    // being measured.
    return keymap;
  });
  // The first comparison covers the way from the settings into the transform, the second the way
  // back into the member. The pointers are only compared, not read through.
  EXPECT_EQ(handed, elements);
  EXPECT_EQ(settings.at("keymap").arrayValue()->at(0).arrayValue()->begin(), elements);
}

}  // namespace
}  // namespace yorune
