/*
 * Exercises key strokes in their four forms: the text notation, the JSON string that holds it, the
 * labels shown to the user and the key events matched against a stroke. Reading is lenient about
 * modifier order, case, aliases and extra spaces, while writing gives one fixed form, so many
 * tests read a text and compare what is written back. One rule runs through them: a character is
 * kept in lower case, and Shift is kept on letters but dropped from other characters. Equality and
 * matching rely on that normal form.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/KeyEvent.h"
#include "YoruneDomain/Settings/KeyStroke.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

using Kind = KeyStroke::Key::Kind;
using Modifiers = KeyEvent::Modifiers;

// Reads a text and writes it back, so one expectation covers both directions. No value means that
// the text could not be read.
std::optional<std::string> notationOf(std::string_view text) {
  const auto stroke = KeyStroke::fromNotation(text);
  if (!stroke) return std::nullopt;
  return stroke->notation();
}

TEST(KeyStrokeTables, HaveTheirCounts) {
  // The 21 stroke kinds are the 19 named keys plus character and function. Key events have one
  // kind more, yen, which has no stroke.
  EXPECT_EQ(allCases<KeyStroke::Key::Kind>().size(), 21u);
  EXPECT_EQ(allCases<KeyEvent::Key::Kind>().size(), 22u);
  EXPECT_EQ(KeyStroke::names().size(), 19u);
  EXPECT_EQ(KeyStroke::aliases().size(), 4u);
  EXPECT_EQ(KeyStroke::functionKeys, (ClosedRange<std::int64_t>{1, 20}));
  EXPECT_EQ(name(Kind::delete_), "delete");
  EXPECT_EQ(name(Kind::tab), "tab");
  EXPECT_EQ(static_cast<int>(Kind::tab) + 1, static_cast<int>(Kind::backspace));
}

TEST(KeyStrokeTables, NamesFollowTheCaseOrderOfTheNamedKeys) {
  const auto names = KeyStroke::names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].name);
    // Row i belongs to kind i + 2, because character and function, which have no fixed name, take
    // the first two values. A kind inserted among the named ones without a matching row shifts the
    // numbers and fails here.
    EXPECT_EQ(static_cast<std::size_t>(names[i].key), i + 2);
  }
}

TEST(KeyStrokeNotation, ReadsModifierWordsInEveryOrderAndSpelling) {
  // Every order of the four modifiers, each written in each of its spellings and casings.
  const std::array<std::vector<std::string>, 4> spellings{{
      {"Ctrl", "ctrl", "CTRL", "Control", "control", "CONTROL"},
      {"Option", "option", "OPTION", "Alt", "alt", "ALT"},
      {"Shift", "shift", "SHIFT", "sHiFt"},
      {"Cmd", "cmd", "CMD", "Command", "command", "COMMAND"},
  }};
  // next_permutation stops after the last arrangement in sorted order, so the start has to be
  // ascending to reach all 24.
  std::array<int, 4> order{0, 1, 2, 3};
  int checked = 0;
  do {
    for (std::size_t variant = 0; variant < 6; ++variant) {
      std::string text;
      for (const int modifier : order) {
        const auto& words = spellings[static_cast<std::size_t>(modifier)];
        // Shift has four spellings against six for the others, so its index wraps: variants 4 and
        // 5 use its first two again.
        text += words[variant % words.size()] + " ";
      }
      text += "a";
      SCOPED_TRACE(text);
      // Whatever order was read, the modifiers are written as Ctrl, Option, Shift, Cmd, with
      // Control and Alt under their main names.
      EXPECT_EQ(notationOf(text), "Ctrl Option Shift Cmd a");
      ++checked;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(checked, 24 * 6);
}

TEST(KeyStrokeNotation, ReadsEachModifierAlone) {
  struct Case {
    const char* text;
    bool shift, control, option, command;
  };
  // The last two rows name the same modifier twice, which is accepted and sets its flag just as
  // once would.
  const Case cases[] = {
      {"Ctrl x", false, true, false, false},      {"Control x", false, true, false, false},
      {"Option x", false, false, true, false},    {"Alt x", false, false, true, false},
      {"Shift x", true, false, false, false},     {"Cmd x", false, false, false, true},
      {"Command x", false, false, false, true},   {"x", false, false, false, false},
      {"Ctrl Ctrl x", false, true, false, false}, {"Alt Option x", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto stroke = KeyStroke::fromNotation(c.text);
    ASSERT_TRUE(stroke);
    EXPECT_EQ(*stroke,
              (KeyStroke{KeyStroke::Key::character("x"), c.shift, c.control, c.option, c.command}));
  }
}

TEST(KeyStrokeNotation, ReadsEveryKeyNameInAnyCase) {
  for (const auto& row : KeyStroke::names()) {
    const std::string name(row.name);
    std::string lower = name;
    std::string upper = name;
    // tolower and toupper are undefined for negative values other than EOF, and char may be
    // signed, so each byte goes through unsigned char first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& text : {name, lower, upper, "Ctrl " + name}) {
      SCOPED_TRACE(text);
      const auto stroke = KeyStroke::fromNotation(text);
      ASSERT_TRUE(stroke);
      EXPECT_EQ(stroke->key.kind, row.key);
      EXPECT_EQ(stroke->notation(), text.starts_with("Ctrl ") ? "Ctrl " + name : name);
    }
  }
}

TEST(KeyStrokeNotation, ReadsAliasesFunctionKeysAndCharacters) {
  struct Case {
    const char* text;
    std::optional<std::string> notation;
  };
  // A number after F may have a leading zero or plus sign, but 0, 21 and a number too large to
  // hold are rejected; F alone is the letter. The row with U+212A, the Kelvin sign, reads as the
  // Kana key because that sign lower-cases to k. Parts are separated by spaces alone, so a tab or
  // plus between them makes the text unreadable, and the key has to come last.
  const Case cases[] = {
      // Aliases, written back under their own names.
      {"Esc", "Escape"},
      {"ESC", "Escape"},
      {"esc", "Escape"},
      {"Escape", "Escape"},
      {"Return", "Enter"},
      {"RETURN", "Enter"},
      {"Kanji", "Hankaku/Zenkaku"},
      {"kanji", "Hankaku/Zenkaku"},
      {"Del", "Delete"},
      {"Shift DEL", "Shift Delete"},
      // Function keys.
      {"F1", "F1"},
      {"f20", "F20"},
      {"F05", "F5"},
      {"F+7", "F7"},
      {"Ctrl Shift F12", "Ctrl Shift F12"},
      {"F0", std::nullopt},
      {"F21", std::nullopt},
      {"F-1", std::nullopt},
      {"Fx", std::nullopt},
      {"F+", std::nullopt},
      {"F99999999999999999999999", std::nullopt},
      {"F", "f"},
      {"f", "f"},
      {"Shift F", "Shift f"},
      // Characters: lowercased; Shift kept only before a letter.
      {"A", "a"},
      {"Shift A", "Shift a"},
      {"Shift 1", "1"},
      {"Shift ;", ";"},
      {"Ctrl Shift /", "Ctrl /"},
      {"Shift Space", "Shift Space"},
      {"Shift あ", "Shift あ"},
      {"Shift É", "Shift é"},
      {";", ";"},
      {"\u212Aana", "Kana"},
      // Unreadable texts.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"Ctrl", std::nullopt},
      {"Shift", std::nullopt},
      {"Hyper a", std::nullopt},
      {"Ctrl+a", std::nullopt},
      {"Ctrl\ta", std::nullopt},
      {"a Ctrl", std::nullopt},
      {"ab", std::nullopt},
      {"Spacebar", std::nullopt},
      {"\u3000", std::nullopt},
      {"Ctrl \t", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(notationOf(c.text), c.notation);
  }
}

TEST(KeyStrokeNotation, SpacesAroundAndBetweenPartsAreIgnored) {
  const KeyStroke expected{KeyStroke::Key::character("a"), true, true, false, false};
  for (const char* text : {"ctrl SHIFT A", "Shift Control a", "  Ctrl   Shift  a  "}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(KeyStroke::fromNotation(text), expected);
  }
  EXPECT_EQ(expected.notation(), "Ctrl Shift a");
  // Labels show the letter as a capital although the stroke stores it in lower case. The Windows
  // style joins the parts with plus signs; the Mac style sets symbols side by side and is what
  // label() gives without an argument.
  EXPECT_EQ(expected.label(KeyNameStyle::windows), "Ctrl+Shift+A");
  EXPECT_EQ(expected.label(KeyNameStyle::mac), "⌃⇧A");
  EXPECT_EQ(expected.label(), "⌃⇧A");
}

TEST(KeyStrokeNotation, ReadsBackEveryStrokeItWrites) {
  std::vector<KeyStroke> strokes;
  for (const auto kind : allCases<KeyStroke::Key::Kind>()) {
    std::vector<KeyStroke::Key> keys;
    if (kind == Kind::character) {
      // A lone combining mark is a character too; written after a modifier it joins the
      // separating space into one character, which must not keep it from reading back.
      keys = {KeyStroke::Key::character("a"), KeyStroke::Key::character(";"),
              KeyStroke::Key::character("é"), KeyStroke::Key::character("あ"),
              KeyStroke::Key::character("\u0301")};
    } else if (kind == Kind::function) {
      // These are the two ends of the range that reads back; a number outside it would fail the
      // loop below.
      keys = {KeyStroke::Key::function(1), KeyStroke::Key::function(20)};
    } else {
      keys = {KeyStroke::Key{kind, {}, 0}};
    }
    for (const auto& key : keys) {
      // The four bits stand for shift, control, option and command, in field order. With 19 named
      // keys, 5 characters and 2 function keys this builds 26 × 16 = 416 strokes, of which the
      // next loop skips the 16 that put Shift on a non-letter.
      for (unsigned flags = 0; flags < 16; ++flags) {
        strokes.push_back(
            {key, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0});
      }
    }
  }
  for (const KeyStroke& stroke : strokes) {
    // Shift is meaningless on a character that is not a letter and does not survive.
    if (stroke.shift && (stroke.key.text == ";" || stroke.key.text == "\u0301")) continue;
    SCOPED_TRACE(stroke.notation());
    EXPECT_EQ(KeyStroke::fromNotation(stroke.notation()), stroke);
  }
}

TEST(KeyStrokeLabels, ShowEveryNamedKeyInBothStyles) {
  struct Case {
    KeyStroke stroke;
    const char* mac;
    const char* windows;
  };
  // The command flag is shown as Win in the Windows style. Upper-casing for the label can change
  // the length, as ß becomes SS.
  const Case cases[] = {
      {{KeyStroke::Key::backspace()}, "⌫", "BS"},
      {{KeyStroke::Key::delete_()}, "⌦", "Del"},
      {{KeyStroke::Key::escape()}, "Esc", "Esc"},
      {{KeyStroke::Key::pageUp()}, "PageUp", "PgUp"},
      {{KeyStroke::Key::pageDown()}, "PageDown", "PgDn"},
      {{KeyStroke::Key::up()}, "↑", "↑"},
      {{KeyStroke::Key::hankakuZenkaku()}, "半角/全角", "半角/全角"},
      {{KeyStroke::Key::function(4), false, false, true, false}, "⌥F4", "Alt+F4"},
      {{KeyStroke::Key::space(), false, false, false, true}, "⌘Space", "Win+Space"},
      {{KeyStroke::Key::character("a"), true, true, true, true}, "⌃⌥⇧⌘A", "Ctrl+Alt+Shift+Win+A"},
      {{KeyStroke::Key::character("ß")}, "SS", "SS"},
      {{KeyStroke::Key::character(";"), false, false, false, true}, "⌘;", "Win+;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stroke.notation());
    EXPECT_EQ(c.stroke.label(KeyNameStyle::mac), c.mac);
    EXPECT_EQ(c.stroke.label(KeyNameStyle::windows), c.windows);
  }
  EXPECT_EQ(KeyStroke::names().size(), 19u);
  for (const auto& row : KeyStroke::names()) {
    SCOPED_TRACE(row.name);
    const KeyStroke stroke{KeyStroke::Key{row.key, {}, 0}};
    EXPECT_EQ(stroke.label(KeyNameStyle::mac), row.macLabel);
    EXPECT_EQ(stroke.label(KeyNameStyle::windows), row.windowsLabel);
  }
}

TEST(KeyStrokeFromEvent, NormalisesCharactersAndShift) {
  struct Case {
    const char* label;
    KeyEvent event;
    std::optional<KeyStroke> expected;
  };
  // Shift disappears from ! and 1 but stays on letters, Tab and function keys. İ lower-cases to
  // two code points, i and a combining dot, which still form one character. White-space
  // characters, an empty character and the yen key give no stroke; the space bar has a key kind of
  // its own. In 0xF2 control is the one named flag that is set, and the unnamed bits are dropped.
  const Case cases[] = {
      {"Shift A",
       {KeyEvent::Key::character("A"), Modifiers::shift},
       KeyStroke{KeyStroke::Key::character("a"), true}},
      {"Shift !",
       {KeyEvent::Key::character("!"), Modifiers::shift},
       KeyStroke{KeyStroke::Key::character("!")}},
      {"Shift 1",
       {KeyEvent::Key::character("1"), Modifiers::shift},
       KeyStroke{KeyStroke::Key::character("1")}},
      {"Ctrl Option Cmd D",
       {KeyEvent::Key::character("D"), {Modifiers::control, Modifiers::option, Modifiers::command}},
       KeyStroke{KeyStroke::Key::character("d"), false, true, true, true}},
      {"İ", {KeyEvent::Key::character("İ")}, KeyStroke{KeyStroke::Key::character("i\u0307")}},
      {"space character", {KeyEvent::Key::character(" ")}, std::nullopt},
      {"ideographic space", {KeyEvent::Key::character("\u3000")}, std::nullopt},
      {"tab character", {KeyEvent::Key::character("\t")}, std::nullopt},
      {"line feed", {KeyEvent::Key::character("\n")}, std::nullopt},
      {"empty character", {KeyEvent::Key::character("")}, std::nullopt},
      {"yen", {KeyEvent::Key::yen(), Modifiers::shift}, std::nullopt},
      {"Shift F25",
       {KeyEvent::Key::function(25), Modifiers::shift},
       KeyStroke{KeyStroke::Key::function(25), true}},
      {"Shift Tab",
       {KeyEvent::Key::tab(), Modifiers::shift},
       KeyStroke{KeyStroke::Key::tab(), true}},
      {"unnamed bits",
       {KeyEvent::Key::space(), Modifiers(0xF2)},
       KeyStroke{KeyStroke::Key::space(), false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(KeyStroke::from(c.event), c.expected);
  }
  // A function key outside 1 to 20 keeps its number but its notation does not read back.
  EXPECT_EQ(KeyStroke::from({KeyEvent::Key::function(25)})->notation(), "F25");
  EXPECT_FALSE(KeyStroke::fromNotation("F25"));
}

TEST(KeyStrokeFromEvent, MapsEveryNamedKeyToTheStrokeKeyOfTheSameName) {
  for (const auto kind : allCases<KeyEvent::Key::Kind>()) {
    // These two kinds need a text or a number to mean anything, so a bare key of that kind is no
    // useful input.
    if (kind == KeyEvent::Key::Kind::character || kind == KeyEvent::Key::Kind::function) continue;
    SCOPED_TRACE(name(kind));
    const auto stroke = KeyStroke::from({KeyEvent::Key{kind, {}, 0}});
    if (kind == KeyEvent::Key::Kind::yen) {
      EXPECT_FALSE(stroke);
    } else {
      ASSERT_TRUE(stroke);
      // The two kinds are different enumerations whose numbering need not agree, so they are
      // compared by name.
      EXPECT_EQ(name(stroke->key.kind), name(kind));
    }
  }
}

TEST(KeyStrokeMatching, MatchesTheEventsThatYieldIt) {
  // The star takes the stroke out of the optional without a check, so the notation here has to be
  // a readable one.
  const auto shiftA = *KeyStroke::fromNotation("Shift a");
  EXPECT_TRUE(shiftA.matches({KeyEvent::Key::character("A"), Modifiers::shift}));
  // Modifiers have to agree exactly: a missing Shift or an extra Command is no match.
  EXPECT_FALSE(shiftA.matches({KeyEvent::Key::character("a")}));
  EXPECT_FALSE(shiftA.matches(
      {KeyEvent::Key::character("A"), Modifiers{Modifiers::shift, Modifiers::command}}));
  // Shift is dropped from a digit when the event is normalised, so plain 1 also matches while
  // Shift is held.
  const auto one = *KeyStroke::fromNotation("1");
  EXPECT_TRUE(one.matches({KeyEvent::Key::character("1"), Modifiers::shift}));
  for (const auto* notation : {"Space", "a", "Shift a", "Ctrl Space"}) {
    SCOPED_TRACE(notation);
    const auto stroke = *KeyStroke::fromNotation(notation);
    // An event that gives no stroke matches none of these, not even Space when the blank arrives
    // as a character.
    EXPECT_FALSE(stroke.matches({KeyEvent::Key::yen()}));
    EXPECT_FALSE(stroke.matches({KeyEvent::Key::character(" ")}));
  }
}

TEST(KeyStrokeMatching, PlainCharacterIgnoresShiftOnly) {
  // Plain means a character key without Control, Option or Command. Space and F1 fail because they
  // are not character keys.
  EXPECT_TRUE(KeyStroke::fromNotation("Shift a")->isPlainCharacter());
  EXPECT_TRUE(KeyStroke::fromNotation(";")->isPlainCharacter());
  EXPECT_FALSE(KeyStroke::fromNotation("Ctrl a")->isPlainCharacter());
  EXPECT_FALSE(KeyStroke::fromNotation("Option a")->isPlainCharacter());
  EXPECT_FALSE(KeyStroke::fromNotation("Cmd a")->isPlainCharacter());
  EXPECT_FALSE(KeyStroke::fromNotation("Space")->isPlainCharacter());
  EXPECT_FALSE(KeyStroke::fromNotation("F1")->isPlainCharacter());
}

TEST(KeyStrokeEquality, CoversTheKeyAndAllFourFlags) {
  const KeyStroke base{KeyStroke::Key::character("a")};
  std::vector<KeyStroke> distinct{base,
                                  {KeyStroke::Key::character("a"), true},
                                  {KeyStroke::Key::character("a"), false, true},
                                  {KeyStroke::Key::character("a"), false, false, true},
                                  {KeyStroke::Key::character("a"), false, false, false, true},
                                  {KeyStroke::Key::character("b")},
                                  {KeyStroke::Key::function(1)},
                                  {KeyStroke::Key::function(2)},
                                  {KeyStroke::Key::space()}};
  // If equality ignored the key or one of the flags, two entries would merge and the set would be
  // smaller than the list.
  std::unordered_set<KeyStroke> set(distinct.begin(), distinct.end());
  EXPECT_EQ(set.size(), distinct.size());
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    // Walking the full square covers both argument orders and each stroke against itself.
    for (std::size_t j = 0; j < distinct.size(); ++j) {
      EXPECT_EQ(distinct[i] == distinct[j], i == j) << i << " " << j;
    }
  }
}

TEST(KeyStrokeEquality, CharactersCompareUnderCanonicalEquivalence) {
  // One code point and e plus U+0301 are canonically equivalent spellings of é. Equal strokes must
  // also share a hash, or an unordered container could miss a stroke stored in the other spelling.
  const KeyStroke composed{KeyStroke::Key::character("\u00E9")};
  const KeyStroke decomposed{KeyStroke::Key::character("e\u0301")};
  EXPECT_EQ(composed, decomposed);
  EXPECT_EQ(KeyStroke::Hash{}(composed), KeyStroke::Hash{}(decomposed));
  EXPECT_EQ(std::hash<KeyStroke>{}(composed), KeyStroke::Hash{}(decomposed));
}

TEST(KeyStrokeCoding, EncodesAndDecodesTheNotation) {
  const KeyStroke commandSemicolon{KeyStroke::Key::character(";"), false, false, false, true};
  EXPECT_EQ(commandSemicolon.encode(), JSONValue::string("Cmd ;"));
  EXPECT_EQ(KeyStroke::decode(JSONValue::string("Cmd ;")), commandSemicolon);
  // Decoding accepts the same loose spelling as fromNotation(), so the notation written back may
  // differ from the stored text.
  EXPECT_EQ(KeyStroke::decode(JSONValue::string("ctrl shift A")).notation(), "Ctrl Shift a");
}

TEST(KeyStrokeCoding, RejectsUnreadableNotations) {
  // A string that is no key reports the key error; a value of another type reports what was found,
  // with the element count for an array.
  for (const char* text : {"Hyper q", "", "F21", "Ctrl"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(test::failsDecoding([&] { return KeyStroke::decode(JSONValue::string(text)); },
                                    "読めないキー"));
  }
  EXPECT_TRUE(test::failsDecoding([] { return KeyStroke::decode(JSONValue::number(1)); },
                                  "Expected to decode String but found number instead."));
  EXPECT_TRUE(test::failsDecoding([] { return KeyStroke::decode(JSONValue::array()); },
                                  "Expected to decode String but found array(0) instead."));
}

// A bound key is configuration: strokes that differ only in their character print apart.
TEST(KeyStrokeDescription, ShowsTheNotation) {
  // A generic lambda, so the same helper prints a whole stroke and a bare key.
  const auto describe = [](const auto& value) {
    std::ostringstream out;
    out << value;
    return out.str();
  };
  EXPECT_EQ(describe(*KeyStroke::fromNotation("Ctrl Option ,")), "KeyStroke(Ctrl Option ,)");
  EXPECT_EQ(describe(*KeyStroke::fromNotation("Ctrl Option l")), "KeyStroke(Ctrl Option l)");
  EXPECT_EQ(describe(KeyStroke{KeyStroke::Key::function(5), true}), "KeyStroke(Shift F5)");
  EXPECT_EQ(describe(KeyStroke::Key::character(";")), "Key(;)");
  EXPECT_EQ(describe(KeyStroke::Key::pageUp()), "Key(PageUp)");
}

}  // namespace
}  // namespace yorune
