/*
 * Converts key strokes between key events, a stored text notation, display labels and hash values.
 * Events and notation both end in one normal form: lowercase character text, and Shift kept on a
 * character only when it is a letter. Matching an event against a binding is therefore plain
 * equality after `from`. Decoding and encoding go through `fromNotation` and `notation`, which
 * must stay in step so that stored bindings read back. The tables in the included file supply the
 * names, aliases and labels of the named keys.
 */
#include "YoruneDomain/Settings/KeyStroke.h"

#include <limits>

#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

#include "YoruneDomain/Settings/KeyStrokeNames.inc"

// The message `decode` fails with when a string does not parse as a key.
constexpr std::string_view kUnreadableKey = "読めないキー";

// Scans the table for the first row of this kind and returns a pointer into the table, or null
// when no row has it. Callers check for null before reading a name or label.
const KeyStroke::NamedKey* namedKey(KeyStroke::Key::Kind kind) {
  for (const auto& row : kNamedKeys) {
    if (row.key == kind) return &row;
  }
  return nullptr;
}

// Maps kind by kind rather than by casting, since the two enums do not match one to one. With no
// default case, a compiler that checks enum switches can point out a kind added later.
std::optional<KeyStroke::Key::Kind> strokeKind(KeyEvent::Key::Kind kind) {
  using E = KeyEvent::Key::Kind;
  using S = KeyStroke::Key::Kind;
  switch (kind) {
    case E::character:
      return S::character;
    case E::function:
      return S::function;
    case E::space:
      return S::space;
    case E::enter:
      return S::enter;
    case E::backspace:
      return S::backspace;
    case E::delete_:
      return S::delete_;
    case E::escape:
      return S::escape;
    case E::tab:
      return S::tab;
    case E::up:
      return S::up;
    case E::down:
      return S::down;
    case E::left:
      return S::left;
    case E::right:
      return S::right;
    case E::home:
      return S::home;
    case E::end:
      return S::end;
    case E::pageUp:
      return S::pageUp;
    case E::pageDown:
      return S::pageDown;
    case E::eisu:
      return S::eisu;
    case E::kana:
      return S::kana;
    case E::yen:
      // The yen key has no stroke kind, so `from` yields none for it and no binding matches it.
      return std::nullopt;
    case E::hankakuZenkaku:
      return S::hankakuZenkaku;
    case E::henkan:
      return S::henkan;
    case E::muhenkan:
      return S::muhenkan;
  }
  return std::nullopt;
}

enum class Modifier { control, option, shift, command };

/// The modifier a part names, compared after lowercasing. A part that is not ASCII is
/// lowercased in full first, since a few non-ASCII letters (the Kelvin sign) lowercase to ASCII.
std::optional<Modifier> modifierOf(std::string_view part) {
  // Declared outside the branch because `part` may be pointed at its contents and is read until
  // the function returns.
  std::string lowered;
  if (!ascii::isASCII(part)) {
    lowered = text::lowercased(part);
    part = lowered;
  }
  if (ascii::equalsLowercased(part, "ctrl") || ascii::equalsLowercased(part, "control")) {
    return Modifier::control;
  }
  if (ascii::equalsLowercased(part, "option") || ascii::equalsLowercased(part, "alt")) {
    return Modifier::option;
  }
  if (ascii::equalsLowercased(part, "shift")) return Modifier::shift;
  if (ascii::equalsLowercased(part, "cmd") || ascii::equalsLowercased(part, "command")) {
    return Modifier::command;
  }
  return std::nullopt;
}

/// A decimal integer with an optional sign, as the text reading of a whole number accepts it;
/// none on any other text or on overflow.
std::optional<std::int64_t> decimalInteger(std::string_view digits) {
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // Catches both empty text and a sign with nothing after it.
  if (digits.empty()) return std::nullopt;
  std::int64_t value = 0;
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
  for (const char c : digits) {
    if (!ascii::isDigit(c)) return std::nullopt;
    const int digit = c - '0';
    // Tests before multiplying, as signed overflow is undefined. The limit ends in 807: with
    // 922337203685477580 read so far, a digit 7 passes and gives exactly the limit, while 8 lowers
    // the bound to 922337203685477579 and is refused.
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  // The magnitude never exceeds the positive maximum, so negating cannot overflow. The most
  // negative 64-bit value is refused as a result.
  return negative ? -value : value;
}

std::string functionKeyName(std::int64_t number) {
  std::string name = "F";
  name += std::to_string(number);
  return name;
}

// The text of a key that has no row in the named-key table (a character or a function key);
// none for a named key. Labels show a character in upper case.
std::optional<std::string> ownText(const KeyStroke::Key& key, bool asLabel) {
  switch (key.kind) {
    case KeyStroke::Key::Kind::character:
      return asLabel ? text::uppercased(key.text) : key.text;
    case KeyStroke::Key::Kind::function:
      return functionKeyName(key.number);
    case KeyStroke::Key::Kind::space:
    case KeyStroke::Key::Kind::enter:
    case KeyStroke::Key::Kind::tab:
    case KeyStroke::Key::Kind::backspace:
    case KeyStroke::Key::Kind::delete_:
    case KeyStroke::Key::Kind::escape:
    case KeyStroke::Key::Kind::up:
    case KeyStroke::Key::Kind::down:
    case KeyStroke::Key::Kind::left:
    case KeyStroke::Key::Kind::right:
    case KeyStroke::Key::Kind::home:
    case KeyStroke::Key::Kind::end:
    case KeyStroke::Key::Kind::pageUp:
    case KeyStroke::Key::Kind::pageDown:
    case KeyStroke::Key::Kind::eisu:
    case KeyStroke::Key::Kind::kana:
    case KeyStroke::Key::Kind::hankakuZenkaku:
    case KeyStroke::Key::Kind::henkan:
    case KeyStroke::Key::Kind::muhenkan:
      return std::nullopt;
  }
  return std::nullopt;
}

// The name used in notation: a character's text unchanged, `F5` for function key 5, otherwise the
// table's name. A kind without a row gives an empty string.
std::string keyName(const KeyStroke::Key& key) {
  if (auto own = ownText(key, false)) return std::move(*own);
  const auto* row = namedKey(key.kind);
  return row != nullptr ? std::string(row->name) : std::string();
}

std::string keyLabel(const KeyStroke::Key& key, KeyNameStyle style) {
  if (auto own = ownText(key, true)) return std::move(*own);
  const auto* row = namedKey(key.kind);
  if (row == nullptr) return {};
  switch (style) {
    case KeyNameStyle::mac:
      return std::string(row->macLabel);
    case KeyNameStyle::windows:
      return std::string(row->windowsLabel);
  }
  return {};
}

}  // namespace

// Text is compared by canonical equivalence rather than byte by byte. `Hash` uses the matching
// canonical hash, so change the two together or equal keys may land in different buckets.
bool KeyStroke::Key::operator==(const Key& other) const {
  return kind == other.kind && number == other.number && text::canonicallyEqual(text, other.text);
}

// The span views the table itself, so nothing is copied.
std::span<const KeyStroke::NamedKey> KeyStroke::names() { return kNamedKeys; }

std::span<const KeyStroke::Alias> KeyStroke::aliases() { return kAliases; }

std::optional<KeyStroke> KeyStroke::from(const KeyEvent& event) {
  const auto kind = strokeKind(event.key.kind);
  if (!kind) return std::nullopt;
  KeyStroke stroke;
  stroke.control = event.modifiers.contains(KeyEvent::Modifiers::control);
  stroke.option = event.modifiers.contains(KeyEvent::Modifiers::option);
  stroke.command = event.modifiers.contains(KeyEvent::Modifiers::command);
  const bool shift = event.modifiers.contains(KeyEvent::Modifiers::shift);
  switch (*kind) {
    case Key::Kind::character: {
      const std::string& character = event.key.text;
      // An empty character has no notation that reads back, so it is no bindable key.
      if (character.empty() || text::isWhitespace(character)) return std::nullopt;
      // Text `A` with Shift becomes `a` with Shift, and `A` without Shift becomes plain `a`. For a
      // character that is no letter, such as `!`, Shift is dropped, so the stroke is the same
      // whether or not Shift was needed to type it.
      stroke.key = Key::character(text::lowercased(character));
      stroke.shift = shift && text::isLetter(character);
      return stroke;
    }
    case Key::Kind::function:
      stroke.key = Key::function(event.key.number);
      stroke.shift = shift;
      return stroke;
    case Key::Kind::space:
    case Key::Kind::enter:
    case Key::Kind::tab:
    case Key::Kind::backspace:
    case Key::Kind::delete_:
    case Key::Kind::escape:
    case Key::Kind::up:
    case Key::Kind::down:
    case Key::Kind::left:
    case Key::Kind::right:
    case Key::Kind::home:
    case Key::Kind::end:
    case Key::Kind::pageUp:
    case Key::Kind::pageDown:
    case Key::Kind::eisu:
    case Key::Kind::kana:
    case Key::Kind::hankakuZenkaku:
    case Key::Kind::henkan:
    case Key::Kind::muhenkan:
      break;
  }
  // Text and number stay empty and zero for named keys, just as `fromNotation` builds them,
  // because equality compares both fields for every kind.
  stroke.key = Key{*kind, {}, 0};
  stroke.shift = shift;
  return stroke;
}

std::optional<KeyStroke> KeyStroke::fromNotation(std::string_view notation) {
  // Parts are separated by U+0020 only; at most a handful are meaningful, so they are found in
  // place rather than collected.
  KeyStroke stroke;
  // Held apart from the stroke until the key is known, since a character that is no letter
  // discards it.
  bool shift = false;
  std::string_view keyPart;
  std::size_t position = 0;
  while (true) {
    while (position < notation.size() && notation[position] == ' ') ++position;
    if (position == notation.size()) break;
    std::size_t end = notation.find(' ', position);
    if (end == std::string_view::npos) end = notation.size();
    const std::string_view part = notation.substr(position, end - position);
    position = end;
    // Only the last part is the key, so each part is held back until another follows. In `Ctrl
    // Shift A`, reading `Shift` settles `Ctrl` as a modifier, reading `A` settles `Shift`, and `A`
    // remains as the key. Modifiers may come in any order or repeat, but an unknown word before
    // the key rejects the whole notation.
    if (!keyPart.empty()) {
      // The part before this one was a modifier after all.
      const auto modifier = modifierOf(keyPart);
      if (!modifier) return std::nullopt;
      switch (*modifier) {
        case Modifier::control:
          stroke.control = true;
          break;
        case Modifier::option:
          stroke.option = true;
          break;
        case Modifier::shift:
          shift = true;
          break;
        case Modifier::command:
          stroke.command = true;
          break;
      }
    }
    keyPart = part;
  }
  // Parts found by the loop are never empty, so an empty key part means the notation was empty or
  // only spaces.
  if (keyPart.empty()) return std::nullopt;

  // The named keys and aliases are tried before function keys and single characters, so a table
  // entry wins over the other readings.
  const std::string lowered = text::lowercased(keyPart);
  for (const auto& row : kNamedKeys) {
    if (ascii::equalsLowercased(row.name, lowered)) {
      stroke.key = Key{row.key, {}, 0};
      stroke.shift = shift;
      return stroke;
    }
  }
  for (const auto& alias : kAliases) {
    // Compared exactly with the lowercased part, so an alias must be written in lowercase in the
    // table to be found.
    if (lowered == alias.name) {
      stroke.key = Key{alias.key, {}, 0};
      stroke.shift = shift;
      return stroke;
    }
  }
  const std::size_t count = text::characterCount(lowered);
  // A first byte "f" followed by a combining mark is no function key either: the rest is then
  // no decimal number.
  if (count >= 2 && lowered.front() == 'f') {
    const auto number = decimalInteger(std::string_view(lowered).substr(1));
    // `F5` gives the number 5 here. A number outside the range falls through and ends as none,
    // since the text has more than one character; a lone `f` never gets here and is read as a
    // character.
    if (number && functionKeys.contains(*number)) {
      stroke.key = Key::function(*number);
      stroke.shift = shift;
      return stroke;
    }
  }
  if (count == 1 && !text::isWhitespace(lowered)) {
    // The same Shift rule as in `from`: `Shift A` keeps Shift, while `Shift 1` reads as plain `1`.
    stroke.shift = shift && text::isLetter(lowered);
    stroke.key = Key::character(lowered);
    return stroke;
  }
  return std::nullopt;
}

// Writes the modifiers in a fixed order with the key last, where `fromNotation` expects it.
// Control and Shift with `a` give `Ctrl Shift a`.
std::string KeyStroke::notation() const {
  std::string result;
  const auto append = [&result](std::string_view part) {
    if (!result.empty()) result += ' ';
    result += part;
  };
  if (control) append("Ctrl");
  if (option) append("Option");
  if (shift) append("Shift");
  if (command) append("Cmd");
  append(keyName(key));
  return result;
}

// Display text only, not meant for `fromNotation`, which needs spaces between parts. Control and
// Shift with `a` show as `⌃⇧A` in the mac style and `Ctrl+Shift+A` in the windows style.
std::string KeyStroke::label(KeyNameStyle style) const {
  std::string result;
  switch (style) {
    case KeyNameStyle::mac:
      if (control) result += "⌃";
      if (option) result += "⌥";
      if (shift) result += "⇧";
      if (command) result += "⌘";
      result += keyLabel(key, style);
      return result;
    case KeyNameStyle::windows:
      if (control) result += "Ctrl+";
      if (option) result += "Alt+";
      if (shift) result += "Shift+";
      if (command) result += "Win+";
      result += keyLabel(key, style);
      return result;
  }
  return result;
}

// The modifiers must agree exactly; an extra one prevents a match. This stroke must itself be in
// the normal form `from` produces: one built by hand with an uppercase character never equals an
// event's stroke.
bool KeyStroke::matches(const KeyEvent& event) const {
  const auto stroke = from(event);
  return stroke && *stroke == *this;
}

// Shift is left out of the test, so a shifted letter still counts as plain.
bool KeyStroke::isPlainCharacter() const {
  return key.kind == Key::Kind::character && !control && !option && !command;
}

KeyStroke KeyStroke::decode(const JSONValue& value) {
  auto stroke = fromNotation(decoding::string(value));
  // The dereference below relies on `fail` throwing rather than returning.
  if (!stroke) decoding::fail(std::string(kUnreadableKey));
  return std::move(*stroke);
}

JSONValue KeyStroke::encode() const { return JSONValue::string(notation()); }

std::size_t KeyStroke::Hash::operator()(const KeyStroke& stroke) const {
  std::size_t hash = static_cast<std::size_t>(stroke.key.kind);
  if (stroke.key.kind == Key::Kind::character)
    hashCombine(hash, text::canonicalHash(stroke.key.text));
  hashCombine(hash, static_cast<std::size_t>(stroke.key.number));
  // Each modifier has its own bit, so different combinations give different numbers: Shift with
  // Control is 3, Option with Command is 12.
  hashCombine(hash, (stroke.shift ? 1U : 0U) | (stroke.control ? 2U : 0U) |
                        (stroke.option ? 4U : 0U) | (stroke.command ? 8U : 0U));
  return hash;
}

// A bound key is configuration, not what the user typed: its notation is shown, so that strokes
// that differ only in their character tell apart in a failing test.
std::ostream& operator<<(std::ostream& out, const KeyStroke::Key& key) {
  return out << "Key(" << keyName(key) << ")";
}

std::ostream& operator<<(std::ostream& out, const KeyStroke& stroke) {
  return out << "KeyStroke(" << stroke.notation() << ")";
}

}  // namespace yorune
