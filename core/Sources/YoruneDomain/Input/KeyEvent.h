#pragma once

// A key press as the application reports it. Bindings never store events; they store the
// `KeyStroke` an event yields.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

struct KeyEvent {
  /// The key pressed: a character, a numbered function key or one of the named keys.
  struct Key {
    /// 22 cases in this order; `delete_` is the key called "delete".
    enum class Kind {
      character,
      function,
      space,
      enter,
      backspace,
      delete_,
      escape,
      tab,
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
      yen,
      hankakuZenkaku,
      henkan,
      muhenkan,
    };

    Kind kind = Kind::space;
    /// The payload of `character`: one user-perceived character; empty for every other case.
    std::string text{};
    /// The payload of `function`: the function-key number; 0 for every other case.
    std::int64_t number = 0;

    static Key character(std::string text) { return Key{Kind::character, std::move(text), 0}; }
    static Key function(std::int64_t number) { return Key{Kind::function, {}, number}; }
    static Key space() { return Key{Kind::space, {}, 0}; }
    static Key enter() { return Key{Kind::enter, {}, 0}; }
    static Key backspace() { return Key{Kind::backspace, {}, 0}; }
    static Key delete_() { return Key{Kind::delete_, {}, 0}; }
    static Key escape() { return Key{Kind::escape, {}, 0}; }
    static Key tab() { return Key{Kind::tab, {}, 0}; }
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
    static Key yen() { return Key{Kind::yen, {}, 0}; }
    static Key hankakuZenkaku() { return Key{Kind::hankakuZenkaku, {}, 0}; }
    static Key henkan() { return Key{Kind::henkan, {}, 0}; }
    static Key muhenkan() { return Key{Kind::muhenkan, {}, 0}; }

    /// Same case and payload; characters compare under canonical equivalence.
    bool operator==(const Key& other) const;
  };

  /// The modifier keys held, as a set of flags over eight bits. Only the low four bits have
  /// members; the other bits are kept and returned unchanged.
  class Modifiers {
   public:
    std::uint8_t rawValue = 0;

    static const Modifiers shift;
    static const Modifiers control;
    static const Modifiers option;
    static const Modifiers command;

    constexpr Modifiers() = default;
    constexpr explicit Modifiers(std::uint8_t rawValue) : rawValue(rawValue) {}
    /// The union of the members listed.
    constexpr Modifiers(std::initializer_list<Modifiers> members) {
      for (const Modifiers member : members) rawValue |= member.rawValue;
    }

    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr bool contains(Modifiers member) const {
      return (rawValue & member.rawValue) == member.rawValue;
    }
    constexpr bool isSubset(Modifiers of) const { return (rawValue & ~of.rawValue) == 0; }
    constexpr bool isSuperset(Modifiers of) const { return of.isSubset(*this); }
    constexpr bool isDisjoint(Modifiers with) const { return (rawValue & with.rawValue) == 0; }

    constexpr Modifiers unionWith(Modifiers other) const {
      return Modifiers(static_cast<std::uint8_t>(rawValue | other.rawValue));
    }
    constexpr Modifiers intersection(Modifiers other) const {
      return Modifiers(static_cast<std::uint8_t>(rawValue & other.rawValue));
    }
    constexpr Modifiers symmetricDifference(Modifiers other) const {
      return Modifiers(static_cast<std::uint8_t>(rawValue ^ other.rawValue));
    }
    constexpr Modifiers subtracting(Modifiers other) const {
      return Modifiers(static_cast<std::uint8_t>(rawValue & ~other.rawValue));
    }

    /// Adds `member`; true when it was not all there before.
    constexpr bool insert(Modifiers member) {
      const bool inserted = !contains(member);
      rawValue |= member.rawValue;
      return inserted;
    }
    /// Removes `member`; the part of it that was there, or none when nothing was.
    constexpr std::optional<Modifiers> remove(Modifiers member) {
      const Modifiers removed = intersection(member);
      rawValue = subtracting(member).rawValue;
      if (removed.isEmpty()) return std::nullopt;
      return removed;
    }

    constexpr Modifiers operator|(Modifiers other) const { return unionWith(other); }
    constexpr Modifiers operator&(Modifiers other) const { return intersection(other); }
    constexpr Modifiers operator^(Modifiers other) const { return symmetricDifference(other); }
    constexpr Modifiers operator-(Modifiers other) const { return subtracting(other); }

    constexpr bool operator==(const Modifiers&) const = default;
  };

  Key key{};
  Modifiers modifiers{};
  /// The key's label as the application knows it; carried for the application only.
  std::optional<std::string> keyLabel{};
  /// The key lies on the numeric keypad; carried for the application only.
  bool isKeypad = false;

  bool operator==(const KeyEvent&) const = default;
};

inline constexpr KeyEvent::Modifiers KeyEvent::Modifiers::shift{std::uint8_t{1}};
inline constexpr KeyEvent::Modifiers KeyEvent::Modifiers::control{std::uint8_t{2}};
inline constexpr KeyEvent::Modifiers KeyEvent::Modifiers::option{std::uint8_t{4}};
inline constexpr KeyEvent::Modifiers KeyEvent::Modifiers::command{std::uint8_t{8}};

constexpr std::array<std::string_view, 22> caseNames(KeyEvent::Key::Kind) {
  return {"character", "function", "space", "enter", "backspace", "delete",         "escape",
          "tab",       "up",       "down",  "left",  "right",     "home",           "end",
          "pageUp",    "pageDown", "eisu",  "kana",  "yen",       "hankakuZenkaku", "henkan",
          "muhenkan"};
}

/// "KeyEvent(pageUp, modifiers: 0)", "KeyEvent(function(5), modifiers: 2)"; a character key is
/// written "KeyEvent(character, modifiers: N)", never with its character.
std::string description(const KeyEvent& event);
std::ostream& operator<<(std::ostream& out, const KeyEvent& event);
std::ostream& operator<<(std::ostream& out, const KeyEvent::Modifiers& modifiers);

}  // namespace yorune
