#pragma once

// The binding table that resolves a key stroke in an input state to a command.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "YoruneDomain/Input/KeyEvent.h"
#include "YoruneDomain/Settings/KeyStroke.h"
#include "YoruneDomain/Settings/KeymapCommand.h"
#include "YoruneDomain/Support/FunctionRef.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// One binding: in `state`, `stroke` runs `command`.
struct KeymapEntry {
  KeymapState state = KeymapState::anywhere;
  KeyStroke stroke;
  KeymapCommand command = KeymapCommand::japaneseMode;

  /// A plain-character binding (Shift allowed) in `anywhere`, `idle` or `composing`, which
  /// swallows ordinary typing; in `converting` and `direct` such a binding does not count.
  bool blocksTyping() const;

  /// Reads {"state", "key", "command"}, all three required, other keys ignored. Throws
  /// `DecodingError` "読めないキー" for an unreadable key notation, and `DecodingError` for a
  /// value that is no object, a missing or non-string field, or an unknown state or command.
  static KeymapEntry decode(const JSONValue& value);
  JSONValue encode() const;

  bool operator==(const KeymapEntry&) const = default;

  /// Hash over the state, the stroke and the command.
  struct Hash {
    std::size_t operator()(const KeymapEntry& entry) const;
  };
};

/// The bindings in order, with the stored elements that are not bindings, and a lookup index
/// rebuilt on every change of the bindings. Copies share the index.
class Keymap {
 public:
  /// How one binding loses to others: everywhere it applies (`hidden`), or in some of its states
  /// (`partlyHidden`, with those states).
  struct Overlap {
    enum class Kind { hidden, partlyHidden };

    Kind kind = Kind::hidden;
    /// The states in which the binding loses; empty for `hidden`.
    std::vector<KeymapState> states;
    /// The positions of the winning bindings in `entries`, in first-seen order.
    std::vector<std::int64_t> by;

    static Overlap hidden(std::vector<std::int64_t> by);
    static Overlap partlyHidden(std::vector<KeymapState> states, std::vector<std::int64_t> by);

    bool operator==(const Overlap&) const = default;
  };

  /// A command that must be reachable in a state.
  struct Essential {
    KeymapState state = KeymapState::composing;
    KeymapCommand command = KeymapCommand::commit;

    bool operator==(const Essential&) const = default;
  };

  /// No bindings.
  Keymap();
  explicit Keymap(std::vector<KeymapEntry> entries);
  /// The bindings and the elements kept to be written back, as the settings migrations build
  /// them.
  Keymap(std::vector<KeymapEntry> entries, std::vector<JSONValue> unknownEntries);

  const std::vector<KeymapEntry>& entries() const { return entries_; }
  void setEntries(std::vector<KeymapEntry> entries);
  /// Edits the bindings in place; the index is rebuilt afterwards.
  void modifyEntries(FunctionRef<void(std::vector<KeymapEntry>&)> edit);

  /// Elements of the stored list that are not readable bindings, written back unchanged.
  const std::vector<JSONValue>& unknownEntries() const { return unknownEntries_; }
  void setUnknownEntries(std::vector<JSONValue> unknownEntries);
  /// Moves the unknown elements out, in order, leaving none.
  std::vector<JSONValue> takeUnknownEntries();

  /// The command the stroke runs in the state. A binding for the state beats an `anywhere`
  /// binding whatever their order; among bindings of one kind the later wins. Bindings whose
  /// command is not available in the state never answer. None in `anywhere` and for an unbound
  /// stroke.
  std::optional<KeymapCommand> command(const KeyStroke& stroke, KeymapState state) const;
  /// The command of the event's stroke; none when the event yields no stroke.
  std::optional<KeymapCommand> command(const KeyEvent& event, KeymapState state) const;

  /// The strokes that run the command in the state: the effective bindings for the state first,
  /// then the effective `anywhere` bindings, each in list order, without repeats. Empty in
  /// `anywhere`.
  std::vector<KeyStroke> strokes(KeymapCommand command, KeymapState state) const;

  /// Whether the binding at `position` loses to others where it applies: an `anywhere` binding
  /// in the concrete states where its command is available, any other binding in its own state.
  /// None when it wins everywhere, applies nowhere, or the position is outside `entries`.
  std::optional<Overlap> overlap(std::int64_t position) const;

  /// Of commit and cancel in composing and in converting (in this order), those with no stroke;
  /// in converting, `undoConversionEdit` serves for cancel.
  std::vector<Essential> missingEssentials() const;

  /// Binds each missing essential to the first stroke `other` has for it (or for its substitute,
  /// which is then the command bound), appended as a binding for that state; a pair `other`
  /// cannot serve stays missing.
  void addMissingEssentials(const Keymap& other);

  /// Drops bindings for a state whose command is not available in it, keeps the first 500
  /// bindings, and keeps only as many unknown elements as fit beside them within 500.
  void clampToValidRanges();

  /// Reads the stored array front to back: readable bindings into `entries`, every other
  /// element into `unknownEntries`. Throws `DecodingError` for a value that is no array.
  static Keymap decode(const JSONValue& value);
  /// As above, taking the unknown elements out of the value: each moves instead of being copied,
  /// in constant time for one that is a parsed document of its own or no part of one. The value
  /// is left valid but unspecified.
  static Keymap decode(JSONValue&& value);
  /// The bindings, then the unknown elements as they were read.
  JSONValue encode() const;
  /// The bindings alone, as `encode` writes them.
  JSONValue::Array encodeEntries() const;

  /// The bindings of a preset text: one a line (line feeds), state, key notation and command
  /// separated by tabs. A line that is not exactly three valid fields, or binds a command not
  /// available in its state, is skipped; never fails.
  static std::vector<KeymapEntry> rows(std::string_view from);

  /// Bindings and unknown elements, in order; the index plays no part.
  bool operator==(const Keymap& other) const {
    return entries_ == other.entries_ && unknownEntries_ == other.unknownEntries_;
  }

 private:
  struct WinnerIndex;

  void rebuildIndex();
  std::optional<std::size_t> winner(const KeyStroke& stroke, KeymapState state) const;

  std::vector<KeymapEntry> entries_;
  std::vector<JSONValue> unknownEntries_;
  // Immutable once built; null for a keymap without bindings.
  std::shared_ptr<const WinnerIndex> index_;
};

/// "KeymapEntry(composing, KeyStroke(...), commit)"; a character is never written.
std::ostream& operator<<(std::ostream& out, const KeymapEntry& entry);
/// "Keymap(entries: 78, unknownEntries: 0)".
std::ostream& operator<<(std::ostream& out, const Keymap& keymap);
/// "hidden(by: [1])", "partlyHidden(states: [composing], by: [0])".
std::ostream& operator<<(std::ostream& out, const Keymap::Overlap& overlap);
/// "(composing, commit)".
std::ostream& operator<<(std::ostream& out, const Keymap::Essential& essential);

}  // namespace yorune

template <>
struct std::hash<yorune::KeymapEntry> {
  std::size_t operator()(const yorune::KeymapEntry& entry) const {
    return yorune::KeymapEntry::Hash{}(entry);
  }
};
