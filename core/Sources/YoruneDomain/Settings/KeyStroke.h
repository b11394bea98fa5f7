#pragma once

// The bindable form of a key press: one key and four modifier flags, with the text notation in
// which bindings are stored and the labels shown to the user.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "YoruneDomain/Input/KeyEvent.h"
#include "YoruneDomain/Support/ClosedRange.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// The two display styles of key labels.
enum class KeyNameStyle { mac, windows };

constexpr std::array<std::string_view, 2> caseNames(KeyNameStyle) { return {"mac", "windows"}; }

struct KeyStroke {
  /// The bound key. Unlike `KeyEvent::Key` there is no yen key, and `tab` comes before
  /// `backspace`.
  struct Key {
    /// 21 cases in this order; `delete_` is the key called "delete".
    enum class Kind {
      character,
      function,
      space,
      enter,
      tab,
      backspace,
      delete_,
      escape,
      up,
      down,
      left,
      right,
      home,
      end,
      pageUp,
      pageDown,
      eisu,
      kana,
      hankakuZenkaku,
      henkan,
      muhenkan,
    };

    Kind kind = Kind::space;
    /// The payload of `character` (lowercase when made from an event or a notation); empty for
    /// every other case.
    std::string text{};
    /// The payload of `function`: the function-key number; 0 for every other case.
    std::int64_t number = 0;

    static Key character(std::string text) { return Key{Kind::character, std::move(text), 0}; }
    static Key function(std::int64_t number) { return Key{Kind::function, {}, number}; }
    static Key space() { return Key{Kind::space, {}, 0}; }
    static Key enter() { return Key{Kind::enter, {}, 0}; }
    static Key tab() { return Key{Kind::tab, {}, 0}; }
    static Key backspace() { return Key{Kind::backspace, {}, 0}; }
    static Key delete_() { return Key{Kind::delete_, {}, 0}; }
    static Key escape() { return Key{Kind::escape, {}, 0}; }
    static Key up() { return Key{Kind::up, {}, 0}; }
    static Key down() { return Key{Kind::down, {}, 0}; }
    static Key left() { return Key{Kind::left, {}, 0}; }
    static Key right() { return Key{Kind::right, {}, 0}; }
    static Key home() { return Key{Kind::home, {}, 0}; }
    static Key end() { return Key{Kind::end, {}, 0}; }
    static Key pageUp() { return Key{Kind::pageUp, {}, 0}; }
    static Key pageDown() { return Key{Kind::pageDown, {}, 0}; }
    static Key eisu() { return Key{Kind::eisu, {}, 0}; }
    static Key kana() { return Key{Kind::kana, {}, 0}; }
    static Key hankakuZenkaku() { return Key{Kind::hankakuZenkaku, {}, 0}; }
    static Key henkan() { return Key{Kind::henkan, {}, 0}; }
    static Key muhenkan() { return Key{Kind::muhenkan, {}, 0}; }

    /// Same case and payload; characters compare under canonical equivalence.
    bool operator==(const Key& other) const;
  };

  /// A named key with its notation name and its labels in both styles.
  struct NamedKey {
    Key::Kind key;
    std::string_view name;
    std::string_view macLabel;
    std::string_view windowsLabel;
  };

  /// An extra name the notation reader accepts for a named key.
  struct Alias {
    std::string_view name;
    Key::Kind key;
  };

  Key key{};
  bool shift = false;
  bool control = false;
  bool option = false;
  bool command = false;

  /// The function-key numbers the notation accepts.
  static constexpr ClosedRange<std::int64_t> functionKeys{1, 20};

  /// The 19 named keys in notation order, which is also the order of their labels.
  static std::span<const NamedKey> names();
  /// The four extra names of the reader: "esc", "return", "kanji", "del".
  static std::span<const Alias> aliases();

  /// The stroke of an event; none for the yen key and for a whitespace or empty character. A
  /// character is lowercased and keeps Shift only when it is a letter; a function key keeps its
  /// number unchecked.
  static std::optional<KeyStroke> from(const KeyEvent& event);

  /// Reads a notation such as "Ctrl Shift a", case-insensitively, with parts separated by
  /// U+0020 only; modifiers in any order, repeated or aliased ("Control", "Alt", "Command"). None
  /// for an empty text, an unknown modifier or key, a function number outside 1 to 20, or a key
  /// part that is neither a name nor one non-whitespace character. Shift before a character that
  /// is not a letter is dropped.
  static std::optional<KeyStroke> fromNotation(std::string_view notation);

  /// "Ctrl", "Option", "Shift", "Cmd" as set, in this order, then the key's name, joined by
  /// single spaces; a character is written exactly as stored.
  std::string notation() const;

  /// Mac style: "⌃⌥⇧⌘" as set, then the key label ("⌃⇧A"). Windows style: "Ctrl", "Alt",
  /// "Shift", "Win" as set, then the key label, joined by "+" ("Ctrl+Shift+A").
  std::string label(KeyNameStyle style = KeyNameStyle::mac) const;

  /// True exactly when the event yields a stroke equal to this one.
  bool matches(const KeyEvent& event) const;

  /// A character key without Control, Option or Command; Shift does not matter.
  bool isPlainCharacter() const;

  /// Decodes the JSON string of a notation. Throws `DecodingError` "読めないキー" for a string
  /// that is no notation, and `DecodingError` for a value that is no string.
  static KeyStroke decode(const JSONValue& value);
  /// The notation as a JSON string.
  JSONValue encode() const;

  bool operator==(const KeyStroke&) const = default;

  /// Hash over the key (its character under canonical equivalence, or its number) and the four
  /// flags.
  struct Hash {
    std::size_t operator()(const KeyStroke& stroke) const;
  };
};

constexpr std::array<std::string_view, 21> caseNames(KeyStroke::Key::Kind) {
  return {"character",      "function", "space",   "enter",    "tab",  "backspace",
          "delete",         "escape",   "up",      "down",     "left", "right",
          "home",           "end",      "pageUp",  "pageDown", "eisu", "kana",
          "hankakuZenkaku", "henkan",   "muhenkan"};
}

/// "KeyStroke(Ctrl Option ,)": the stroke's notation, its character included, since a bound key
/// is configuration rather than the user's text.
std::ostream& operator<<(std::ostream& out, const KeyStroke& stroke);
/// "Key(F5)", "Key(,)": the key's part of the notation.
std::ostream& operator<<(std::ostream& out, const KeyStroke::Key& key);

}  // namespace yorune

template <>
struct std::hash<yorune::KeyStroke> {
  std::size_t operator()(const yorune::KeyStroke& stroke) const {
    return yorune::KeyStroke::Hash{}(stroke);
  }
};
