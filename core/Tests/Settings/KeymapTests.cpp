/*
 * Tests the keymap, an ordered list of bindings that answers which command a key stroke runs in a
 * given state. One rule decides every answer: bindings whose command is unavailable in the state
 * are ignored, a binding for that very state beats one for anywhere, and among equals the later
 * one wins. Overlap reports, the strokes listed for a command and the search for missing
 * essentials all follow from those winners, so most tests build a tiny map and trace them. The
 * rest covers clamping to 500 elements, keeping the lookup index in step with the entries, and the
 * JSON form, in which elements that cannot be read are carried along.
 */
#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/KeyEvent.h"
#include "YoruneDomain/Settings/Keymap.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

#include "KeymapTestSupport.h"
#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

using Command = KeymapCommand;
using State = KeymapState;
using Overlap = Keymap::Overlap;

using keymaptest::bind;
using keymaptest::stroke;

// Turns strokes into their notation in the same order, so the expected lists can be written as
// plain text.
std::vector<std::string> notations(const std::vector<KeyStroke>& strokes) {
  std::vector<std::string> result;
  for (const KeyStroke& s : strokes) result.push_back(s.notation());
  return result;
}

// Collects what the type's stream operator writes; the type must have one.
template <class T>
std::string describe(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

TEST(KeymapTests, ConcreteBindingBeatsAnywhereWhateverTheOrder) {
  // Both maps hold the same two bindings in opposite order, so any difference in the answers would
  // come from position alone.
  const Keymap anywhereFirst({bind(State::anywhere, "Enter", Command::openSettings),
                              bind(State::composing, "Enter", Command::commit)});
  const Keymap anywhereLast({bind(State::composing, "Enter", Command::commit),
                             bind(State::anywhere, "Enter", Command::openSettings)});
  for (const Keymap* keymap : {&anywhereFirst, &anywhereLast}) {
    SCOPED_TRACE(keymap == &anywhereFirst ? "anywhere first" : "anywhere last");
    EXPECT_EQ(keymap->command(stroke("Enter"), State::composing), Command::commit);
    EXPECT_EQ(keymap->command(stroke("Enter"), State::idle), Command::openSettings);
    EXPECT_EQ(keymap->command(stroke("Enter"), State::converting), Command::openSettings);
    EXPECT_EQ(keymap->command(stroke("Enter"), State::direct), Command::openSettings);
    // Anywhere is a place to bind, not a state to ask about, so even the anywhere binding gives no
    // answer.
    EXPECT_EQ(keymap->command(stroke("Enter"), State::anywhere), std::nullopt);
    EXPECT_EQ(keymap->command(stroke("Tab"), State::composing), std::nullopt);
  }
  // Position 1 of the second map: hidden in composing only, by position 0.
  EXPECT_EQ(anywhereLast.overlap(1), Overlap::partlyHidden({State::composing}, {0}));
  // The composing binding wins the only state it applies to, so there is nothing to report for it.
  EXPECT_EQ(anywhereLast.overlap(0), std::nullopt);
  // The first list holds the states that are lost and the second the positions of the bindings
  // that win them.
  EXPECT_EQ(anywhereFirst.overlap(0), Overlap::partlyHidden({State::composing}, {1}));
}

TEST(KeymapTests, LaterBindingOfOneKindWins) {
  const Keymap keymap({bind(State::converting, "Space", Command::nextCandidate),
                       bind(State::converting, "Space", Command::previousCandidate),
                       bind(State::anywhere, "Tab", Command::nextCandidate),
                       bind(State::anywhere, "Tab", Command::associate)});
  EXPECT_EQ(keymap.command(stroke("Space"), State::converting), Command::previousCandidate);
  EXPECT_EQ(keymap.command(stroke("Tab"), State::composing), Command::associate);
  // A binding that wins in none of its states is hidden, and the report names the positions that
  // beat it.
  EXPECT_EQ(keymap.overlap(0), Overlap::hidden({1}));
  EXPECT_EQ(keymap.overlap(1), std::nullopt);
  // nextCandidate and associate are both available in composing and converting only, so the later
  // binding takes every state of the earlier one.
  EXPECT_EQ(keymap.overlap(2), Overlap::hidden({3}));
}

TEST(KeymapTests, AnywhereBindingAppliesOnlyWhereItsCommandIsAvailable) {
  // convert is available in composing alone, while insertSpace is available in idle, composing and
  // converting. The second binding therefore wins the one state the first could answer in.
  const Keymap keymap({bind(State::anywhere, "Space", Command::convert),
                       bind(State::anywhere, "Space", Command::insertSpace)});
  for (const State state : {State::idle, State::composing, State::converting}) {
    SCOPED_TRACE(name(state));
    EXPECT_EQ(keymap.command(stroke("Space"), state), Command::insertSpace);
  }
  // Neither command is available in direct, so the stroke stays unbound there.
  EXPECT_EQ(keymap.command(stroke("Space"), State::direct), std::nullopt);
  EXPECT_EQ(keymap.overlap(0), Overlap::hidden({1}));
  EXPECT_EQ(keymap.overlap(1), std::nullopt);

  // The earlier binding still answers where the later one's command is not available.
  const Keymap reversed({bind(State::anywhere, "Space", Command::insertSpace),
                         bind(State::anywhere, "Space", Command::convert)});
  EXPECT_EQ(reversed.command(stroke("Space"), State::composing), Command::convert);
  EXPECT_EQ(reversed.command(stroke("Space"), State::idle), Command::insertSpace);
  // Of its three states insertSpace loses only composing, so this is a partial overlap and not a
  // hidden binding.
  EXPECT_EQ(reversed.overlap(0), Overlap::partlyHidden({State::composing}, {1}));
}

TEST(KeymapTests, OverlapCollectsEachHidingPositionOnce) {
  // openMenu and openSettings are available in all four concrete states, so each anywhere binding
  // here starts with idle, composing, converting and direct to win.
  const Keymap keymap({bind(State::anywhere, "Ctrl g", Command::openMenu),
                       bind(State::idle, "Ctrl g", Command::reconvert),
                       bind(State::composing, "Ctrl g", Command::commit),
                       bind(State::converting, "Ctrl g", Command::commit),
                       bind(State::anywhere, "Ctrl g", Command::openSettings)});
  // Position 4 wins direct and loses idle, composing and converting to 1, 2 and 3.
  EXPECT_EQ(keymap.overlap(4),
            Overlap::partlyHidden({State::idle, State::composing, State::converting}, {1, 2, 3}));
  // Position 0 loses idle, composing and converting to the concrete bindings and direct to the
  // later anywhere binding, so nothing is left to it.
  EXPECT_EQ(keymap.overlap(0), Overlap::hidden({1, 2, 3, 4}));
  // Positions outside the list give no report instead of failing, also for an empty map.
  EXPECT_EQ(keymap.overlap(-1), std::nullopt);
  EXPECT_EQ(keymap.overlap(5), std::nullopt);
  EXPECT_EQ(Keymap().overlap(0), std::nullopt);
}

TEST(KeymapTests, BindingUnavailableInItsStateNeverAnswers) {
  // nextSegment is available in converting only, but this binding applies to composing only, so
  // there is no state in which it could answer.
  const Keymap keymap({bind(State::composing, "Space", Command::nextSegment)});
  EXPECT_EQ(keymap.command(stroke("Space"), State::composing), std::nullopt);
  EXPECT_EQ(keymap.command(stroke("Space"), State::converting), std::nullopt);
  EXPECT_TRUE(keymap.strokes(Command::nextSegment, State::composing).empty());
  // No other binding uses the stroke, so it counts as overlapped by nothing although it never
  // runs.
  EXPECT_EQ(keymap.overlap(0), std::nullopt);

  // Reported only when another binding wins its stroke in its state.
  const Keymap shadowed({bind(State::composing, "Space", Command::nextSegment),
                         bind(State::anywhere, "Space", Command::insertSpace)});
  EXPECT_EQ(shadowed.overlap(0), Overlap::hidden({1}));

  Keymap clamped = keymap;
  // Clamping removes bindings whose command is unavailable in their state, so after it this map is
  // empty.
  clamped.clampToValidRanges();
  EXPECT_TRUE(clamped.entries().empty());
}

TEST(KeymapTests, CommandForEvent) {
  const Keymap keymap({bind(State::anywhere, "Shift a", Command::openMenu),
                       bind(State::anywhere, "Ctrl 1", Command::openSettings),
                       bind(State::anywhere, "F5", Command::handwriting)});
  // Fixes the last two fields of the event, which these cases do not vary.
  const auto event = [](KeyEvent::Key key, KeyEvent::Modifiers modifiers) {
    return KeyEvent{std::move(key), modifiers, std::nullopt, false};
  };
  using M = KeyEvent::Modifiers;
  // The event carries the typed capital, yet it has to match the binding written with a small
  // letter and Shift.
  EXPECT_EQ(keymap.command(event(KeyEvent::Key::character("A"), M{M::shift}), State::idle),
            Command::openMenu);
  // Shift does count with letters: the bare letter must not find the binding that asks for it.
  EXPECT_EQ(keymap.command(event(KeyEvent::Key::character("a"), M{}), State::idle), std::nullopt);
  // Shift does not count with a character that is no letter.
  EXPECT_EQ(
      keymap.command(event(KeyEvent::Key::character("1"), M{M::control, M::shift}), State::direct),
      Command::openSettings);
  EXPECT_EQ(keymap.command(event(KeyEvent::Key::function(5), M{}), State::idle),
            Command::handwriting);
  // Nothing is bound to this key or to the wide space below, and such events must simply give no
  // command.
  EXPECT_EQ(keymap.command(event(KeyEvent::Key::yen(), M{}), State::idle), std::nullopt);
  EXPECT_EQ(keymap.command(event(KeyEvent::Key::character("\u3000"), M{}), State::idle),
            std::nullopt);
}

TEST(KeymapTests, StrokesListEffectiveStateBindingsBeforeAnywhereOnes) {
  const Keymap keymap({bind(State::anywhere, "Enter", Command::commit),
                       bind(State::composing, "Ctrl m", Command::commit),
                       bind(State::composing, "Ctrl m", Command::commit),
                       bind(State::anywhere, "Ctrl j", Command::commit),
                       bind(State::composing, "Ctrl j", Command::convert),
                       bind(State::anywhere, "Ctrl k", Command::commit),
                       bind(State::anywhere, "Ctrl k", Command::cancel)});
  // Ctrl m is bound twice but listed once, and it comes before Enter because it is bound to the
  // state itself. Ctrl j is missing because convert wins it in composing, and Ctrl k because the
  // later cancel wins it.
  EXPECT_EQ(notations(keymap.strokes(Command::commit, State::composing)),
            (std::vector<std::string>{"Ctrl m", "Enter"}));
  // The composing binding of Ctrl j has no say in converting, so the anywhere one becomes
  // effective here.
  EXPECT_EQ(notations(keymap.strokes(Command::commit, State::converting)),
            (std::vector<std::string>{"Enter", "Ctrl j"}));
  // commit is not available in idle, so its anywhere bindings do not count there, and asking for
  // anywhere itself lists nothing.
  EXPECT_TRUE(keymap.strokes(Command::commit, State::idle).empty());
  EXPECT_TRUE(keymap.strokes(Command::commit, State::anywhere).empty());
}

TEST(KeymapTests, MissingEssentials) {
  using Essentials = std::vector<Keymap::Essential>;
  // An empty map lacks all four essentials. The order, composing before converting and commit
  // before cancel, is part of the result, and missing bindings are later appended in it.
  EXPECT_EQ(Keymap().missingEssentials(), (Essentials{{State::composing, Command::commit},
                                                      {State::composing, Command::cancel},
                                                      {State::converting, Command::commit},
                                                      {State::converting, Command::cancel}}));

  // In converting, undoConversionEdit fulfils the need for cancel, so a map that binds only that
  // is complete.
  const Keymap undoOnly({bind(State::anywhere, "Enter", Command::commit),
                         bind(State::composing, "Escape", Command::cancel),
                         bind(State::converting, "Escape", Command::undoConversionEdit)});
  EXPECT_TRUE(undoOnly.missingEssentials().empty());

  // A shadowed binding does not make its command reachable.
  const Keymap shadowed({bind(State::anywhere, "Enter", Command::commit),
                         bind(State::anywhere, "Escape", Command::cancel),
                         bind(State::converting, "Enter", Command::nextCandidate),
                         bind(State::composing, "Escape", Command::deleteBackward)});
  // Enter still commits in composing and Escape still cancels in converting. The other two places
  // were taken over by nextCandidate and deleteBackward, so exactly those are reported.
  EXPECT_EQ(shadowed.missingEssentials(), (Essentials{{State::composing, Command::cancel},
                                                      {State::converting, Command::commit}}));
}

TEST(KeymapTests, AddMissingEssentialsAppendsTheSourcesFirstStroke) {
  // The source gives commit two strokes in composing, and it has no cancel in converting, only the
  // command that may stand in for it.
  const Keymap source({bind(State::anywhere, "Enter", Command::commit),
                       bind(State::composing, "Ctrl m", Command::commit),
                       bind(State::composing, "Escape", Command::cancel),
                       bind(State::converting, "Escape", Command::undoConversionEdit)});
  Keymap keymap({bind(State::converting, "Enter", Command::nextCandidate),
                 bind(State::composing, "Escape", Command::deleteBackward)});
  keymap.addMissingEssentials(source);
  // All four essentials are missing at first. Composing gets Ctrl m, since strokes bound to the
  // state come before anywhere ones. Enter, bound to anywhere in the source, is appended for
  // converting alone, and Escape brings undoConversionEdit along instead of cancel. The two
  // earlier bindings stay where they were.
  EXPECT_EQ(keymap.entries(), (std::vector<KeymapEntry>{
                                  bind(State::converting, "Enter", Command::nextCandidate),
                                  bind(State::composing, "Escape", Command::deleteBackward),
                                  bind(State::composing, "Ctrl m", Command::commit),
                                  bind(State::composing, "Escape", Command::cancel),
                                  bind(State::converting, "Enter", Command::commit),
                                  bind(State::converting, "Escape", Command::undoConversionEdit),
                              }));
  // The appended bindings win over the earlier ones of the same strokes.
  EXPECT_EQ(keymap.command(stroke("Escape"), State::composing), Command::cancel);
  EXPECT_EQ(keymap.command(stroke("Enter"), State::converting), Command::commit);
  EXPECT_TRUE(keymap.missingEssentials().empty());

  // What the source cannot serve stays missing.
  Keymap partial;
  partial.addMissingEssentials(Keymap({bind(State::composing, "Enter", Command::commit)}));
  // The source serves commit in composing only, so one binding is added and the other three of the
  // four essentials remain missing.
  EXPECT_EQ(partial.entries(),
            (std::vector<KeymapEntry>{bind(State::composing, "Enter", Command::commit)}));
  EXPECT_EQ(partial.missingEssentials().size(), 3U);
}

// Makes bindings that survive clamping, since openMenu is available in idle. The keys cycle from
// F1 to F20, so index 20 is F1 again; repeated strokes are intended, because clamping must not
// merge them.
std::vector<KeymapEntry> validEntries(int count) {
  std::vector<KeymapEntry> entries;
  for (int i = 0; i < count; ++i) {
    entries.push_back(KeymapEntry{State::idle, KeyStroke{KeyStroke::Key::function(1 + i % 20)},
                                  Command::openMenu});
  }
  return entries;
}

TEST(KeymapTests, ClampKeepsBindingsAndUnknownEntriesWithin500) {
  const std::vector<JSONValue> unknown{JSONValue::number(1), JSONValue::string("x"),
                                       JSONValue::null()};
  struct Case {
    int bindings;
    std::size_t keptBindings;
    std::size_t keptUnknown;
  };
  // Bindings and unknown entries share the limit of 500, and bindings are served first. With 499
  // of them one place is left for the three unknown entries, with 498 two, and with 500 or more
  // none.
  const Case cases[] = {{510, 500, 0}, {500, 500, 0}, {499, 499, 1}, {498, 498, 2}, {3, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bindings);
    Keymap keymap(validEntries(c.bindings), unknown);
    keymap.clampToValidRanges();
    EXPECT_EQ(keymap.entries().size(), c.keptBindings);
    ASSERT_EQ(keymap.unknownEntries().size(), c.keptUnknown);
    // When only some unknown entries fit, the first ones are kept in their order.
    EXPECT_EQ(keymap.unknownEntries(),
              std::vector<JSONValue>(unknown.begin(), unknown.begin() + c.keptUnknown));
  }

  // Invalid bindings go before counting; the first 500 of the rest stay, in order.
  std::vector<KeymapEntry> entries = validEntries(501);
  // Starts from 501 valid bindings and spoils two places: convert is unavailable in idle, and
  // commit, written over index 100, is unavailable in direct. The binding added at the end is
  // valid, so 503 entries hold 501 valid ones.
  entries.insert(entries.begin(), bind(State::idle, "Space", Command::convert));
  entries[100] = bind(State::direct, "Tab", Command::commit);
  entries.push_back(bind(State::anywhere, "Space", Command::convert));
  Keymap keymap(entries);
  keymap.clampToValidRanges();
  std::vector<KeymapEntry> expected(entries.begin() + 1, entries.end());
  // Leaving out the first entry moved the old index 100 to 99. Removing it as well leaves 501, and
  // the cut to 500 drops the binding added last.
  expected.erase(expected.begin() + 99);
  expected.resize(500);
  EXPECT_EQ(keymap.entries(), expected);
  // A lookup after clamping shows that the index was rebuilt for the shortened list.
  EXPECT_EQ(keymap.command(stroke("F1"), State::idle), Command::openMenu);
}

TEST(KeymapTests, EveryChangeOfEntriesRebuildsTheIndex) {
  Keymap keymap({bind(State::anywhere, "Enter", Command::commit)});
  // The copy must keep its own entries and index, so the edit of the first map must not reach it.
  const Keymap copy = keymap;
  keymap.modifyEntries([](std::vector<KeymapEntry>& entries) {
    entries.push_back(bind(State::composing, "Enter", Command::cancel));
  });
  EXPECT_EQ(keymap.command(stroke("Enter"), State::composing), Command::cancel);
  EXPECT_EQ(copy.command(stroke("Enter"), State::composing), Command::commit);

  keymap.setEntries({bind(State::converting, "Tab", Command::nextSegment)});
  // Replacing the entries has to drop the strokes of the old list from the index, not just add the
  // new ones.
  EXPECT_EQ(keymap.command(stroke("Enter"), State::composing), std::nullopt);
  EXPECT_EQ(keymap.command(stroke("Tab"), State::converting), Command::nextSegment);

  keymap.setEntries({});
  EXPECT_EQ(keymap.command(stroke("Tab"), State::converting), std::nullopt);

  // The callback changes the list before it throws. The added entry stays, so the index has to be
  // rebuilt on the way out as well, otherwise the lookup below would miss it.
  EXPECT_THROW(keymap.modifyEntries([](std::vector<KeymapEntry>& entries) {
    entries.push_back(bind(State::idle, "Tab", Command::reconvert));
    throw std::runtime_error("stopped");
  }),
               std::runtime_error);
  EXPECT_EQ(keymap.command(stroke("Tab"), State::idle), Command::reconvert);
}

TEST(KeymapTests, EqualityComparesEntriesAndUnknownEntries) {
  const std::vector<KeymapEntry> entries{bind(State::anywhere, "Enter", Command::commit)};
  Keymap built(entries);
  // One map gets its entries from the constructor and the other through an edit; equality must
  // look at the content, not at how it came about.
  Keymap edited;
  edited.modifyEntries([&](std::vector<KeymapEntry>& e) { e = entries; });
  EXPECT_EQ(built, edited);
  EXPECT_EQ(built, Keymap(entries, {}));
  edited.setUnknownEntries({JSONValue::null()});
  EXPECT_NE(built, edited);
  // Unknown entries make two maps differ but have no influence on which command answers.
  EXPECT_EQ(edited.command(stroke("Enter"), State::composing), Command::commit);
  EXPECT_NE(built, Keymap({bind(State::anywhere, "Enter", Command::cancel)}));
}

TEST(KeymapTests, BlocksTyping) {
  struct Case {
    State state;
    std::string_view notation;
    bool blocks;
  };
  // A binding blocks typing when its key is a plain character, alone or with Shift, and it applies
  // in anywhere, idle or composing. Ctrl or Option lifts that, as do converting and direct, and
  // Space does not count as such a character.
  const Case cases[] = {
      {State::anywhere, "q", true},          {State::idle, "Shift q", true},
      {State::composing, "1", true},         {State::converting, "q", false},
      {State::direct, "q", false},           {State::anywhere, "Ctrl q", false},
      {State::composing, "Option q", false}, {State::idle, "Space", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(name(c.state)) + " " + std::string(c.notation));
    EXPECT_EQ(bind(c.state, c.notation, Command::openMenu).blocksTyping(), c.blocks);
  }
}

TEST(KeymapTests, JSONKeepsElementsThatAreNoBindingsAfterTheBindings) {
  // Of the eleven elements only those at index 1 and 10 are bindings. The first of the two has a
  // loosely spelled key and an extra member; the other is unavailable in its state, which decoding
  // accepts.
  const JSONValue stored = JSONValue::parse(R"([
    {"state": "composing", "key": "Ctrl m", "command": "launchRocket"},
    {"state": "composing", "key": "ctrl  M", "command": "commit", "note": "mine"},
    {"state": "nowhere", "key": "Enter", "command": "commit"},
    {"state": "idle", "key": "Hyper q", "command": "reconvert"},
    {"state": "idle", "command": "reconvert"},
    {"state": "idle", "key": 5, "command": "reconvert"},
    42, "Enter", null, [1, 2],
    {"state": "composing", "key": "Tab", "command": "nextSegment"}
  ])");
  const Keymap keymap = Keymap::decode(stored);
  EXPECT_EQ(keymap.entries(),
            (std::vector<KeymapEntry>{bind(State::composing, "Ctrl m", Command::commit),
                                      bind(State::composing, "Tab", Command::nextSegment)}));
  const JSONValue::Array& elements = *stored.arrayValue();
  // Everything else is kept in its original order, whether it is an object with an unusable member
  // or no object at all, so nothing a user has stored is lost by loading it.
  EXPECT_EQ(keymap.unknownEntries(),
            (std::vector<JSONValue>{elements[0], elements[2], elements[3], elements[4], elements[5],
                                    elements[6], elements[7], elements[8], elements[9]}));

  // Bindings are written first and unknown elements after them, so the original mix of the two is
  // not restored. Object members come out in alphabetical order, the key is written in its
  // normalised spelling, and the extra note of the readable binding is gone.
  EXPECT_EQ(
      keymap.encode().compactText(),
      R"([{"command":"commit","key":"Ctrl m","state":"composing"},)"
      R"({"command":"nextSegment","key":"Tab","state":"composing"},)"
      R"({"command":"launchRocket","key":"Ctrl m","state":"composing"},)"
      R"({"command":"commit","key":"Enter","state":"nowhere"},)"
      R"({"command":"reconvert","key":"Hyper q","state":"idle"},{"command":"reconvert","state":"idle"},)"
      R"({"command":"reconvert","key":5,"state":"idle"},42,"Enter",null,[1,2]])");
  // Writing has already moved the bindings to the front, so a second reading gives an equal map.
  EXPECT_EQ(Keymap::decode(JSONValue::parse(keymap.encode().compactText())), keymap);
}

TEST(KeymapTests, DecodingFailures) {
  struct Case {
    std::string_view json;
    std::string_view message;
  };
  // The whole map fails to decode when the value is no array; a bad element inside an array only
  // joins the unknown entries.
  const Case keymapCases[] = {
      {R"({"state": "idle"})", "Expected to decode Array<Any> but found object(1) instead."},
      {"null", "Expected to decode Array<Any> but found null instead."},
  };
  for (const Case& c : keymapCases) {
    SCOPED_TRACE(c.json);
    EXPECT_TRUE(
        test::failsDecoding([&] { return Keymap::decode(JSONValue::parse(c.json)); }, c.message));
  }
  // A single entry is strict, unlike a map. After the row with the wrong container, each object
  // has one fault in state, key or command, so the message shows which member was refused and why.
  const Case entryCases[] = {
      {R"([])", "Expected to decode Dictionary<String, Any> but found array(0) instead."},
      {R"({"key": "Enter", "command": "commit"})", R"(No value associated with key "state".)"},
      {R"({"state": 1, "key": "Enter", "command": "commit"})",
       "Expected to decode String but found number instead."},
      {R"({"state": "Idle", "key": "Enter", "command": "commit"})",
       "Cannot initialize KeymapState from invalid String value."},
      {R"({"state": "idle", "command": "commit"})", R"(No value associated with key "key".)"},
      {R"({"state": "idle", "key": "Ctrl+a", "command": "commit"})", "読めないキー"},
      {R"({"state": "idle", "key": "Enter"})", R"(No value associated with key "command".)"},
      {R"({"state": "idle", "key": "Enter", "command": "Commit"})",
       "Cannot initialize KeymapCommand from invalid String value."},
  };
  for (const Case& c : entryCases) {
    SCOPED_TRACE(c.json);
    EXPECT_TRUE(test::failsDecoding([&] { return KeymapEntry::decode(JSONValue::parse(c.json)); },
                                    c.message));
  }
  // A binding unavailable in its state is still a binding.
  EXPECT_EQ(KeymapEntry::decode(
                JSONValue::parse(R"({"state": "idle", "key": "Cmd ;", "command": "nextSegment"})")),
            bind(State::idle, "Cmd ;", Command::nextSegment));
}

TEST(KeymapTests, DebugDescriptionsShowTheStrokesNotation) {
  const KeymapEntry entry = bind(State::composing, "Ctrl m", Command::commit);
  EXPECT_EQ(describe(entry), "KeymapEntry(composing, KeyStroke(Ctrl m), commit)");
  // A map prints only the sizes of its two lists, which keeps failure output short even for large
  // keymaps.
  EXPECT_EQ(describe(Keymap({entry}, {JSONValue::null(), JSONValue::null()})),
            "Keymap(entries: 1, unknownEntries: 2)");
  EXPECT_EQ(describe(Overlap::hidden({1})), "hidden(by: [1])");
  // States are printed by name and the hiding bindings by their positions in the entry list.
  EXPECT_EQ(describe(Overlap::partlyHidden({State::composing, State::direct}, {0, 3})),
            "partlyHidden(states: [composing, direct], by: [0, 3])");
  EXPECT_EQ(describe(Keymap::Essential{State::converting, Command::cancel}),
            "(converting, cancel)");
}

}  // namespace
}  // namespace yorune
