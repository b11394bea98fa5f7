/*
 * Turns two retired settings members into edits of the keymap's binding list, and gives keymap
 * migrations a form of that list to work on. `upgrade` reads and erases the members, takes the
 * keymap apart into bindings and carried elements, runs the two `apply` overloads on the bindings
 * and writes the result back. The constant tables drive those overloads: an entry equal to its old
 * default is skipped, so the keymap's own binding stands, and an entry with an unknown name is
 * ignored. The carried elements stay out of reach of the edits and rejoin the bindings in
 * `WorkingKeymap::encode`.
 */
#include "YoruneDomain/Sync/LegacyKeySettings.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "YoruneDomain/Input/KeyEvent.h"
#include "YoruneDomain/Settings/KeymapPreset.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace LegacyKeySettings {
namespace {

// A row's `state` bounds the edit: a changed legacy entry rewrites its command in that state and
// leaves what the command does in other concrete states.
struct OldCommand {
  std::string_view name;
  KeymapState state;
  KeymapCommand command;
};

struct OldDefault {
  std::string_view name;
  /// One or two notations; an empty one stands for none.
  std::array<std::string_view, 2> strokes;
};

struct ModeKeyStroke {
  std::string_view name;
  KeyStroke::Key::Kind key;
};

// An empty `command` is a valid choice that unbinds the key. It differs from an action name
// without a row, for which the entry is skipped.
struct ModeCommand {
  std::string_view name;
  std::optional<KeymapCommand> command;
};

struct ModeDefault {
  std::string_view name;
  std::string_view action;
};

// Legacy command names with the state and command each stands for; the source of this table.
constexpr OldCommand kOldCommands[] = {
    {"openSettings", KeymapState::anywhere, KeymapCommand::openSettings},
    {"toggleLiveConversion", KeymapState::anywhere, KeymapCommand::toggleLiveConversion},
    {"handwriting", KeymapState::anywhere, KeymapCommand::handwriting},
    {"nextCandidate", KeymapState::converting, KeymapCommand::nextCandidate},
    {"previousCandidate", KeymapState::converting, KeymapCommand::previousCandidate},
    {"nextSegment", KeymapState::converting, KeymapCommand::nextSegment},
    {"previousSegment", KeymapState::converting, KeymapCommand::previousSegment},
    {"nextUncertainSegment", KeymapState::converting, KeymapCommand::nextUncertainSegment},
    {"previousUncertainSegment", KeymapState::converting, KeymapCommand::previousUncertainSegment},
    {"extendSegment", KeymapState::converting, KeymapCommand::extendSegment},
    {"shrinkSegment", KeymapState::converting, KeymapCommand::shrinkSegment},
    {"extendSegmentToWord", KeymapState::converting, KeymapCommand::extendSegmentToWord},
    {"shrinkSegmentToWord", KeymapState::converting, KeymapCommand::shrinkSegmentToWord},
    {"insertBoundary", KeymapState::composing, KeymapCommand::insertBoundary},
    {"splitSegment", KeymapState::converting, KeymapCommand::splitSegment},
};
// The strokes the old release bound by default to each legacy name.
constexpr OldDefault kOldDefaults[] = {
    {"openSettings", {"Ctrl Option ,"}},
    {"toggleLiveConversion", {"Ctrl Option l"}},
    {"handwriting", {"Ctrl Option h"}},
    {"nextCandidate", {"Down", "Space"}},
    {"previousCandidate", {"Up", "Shift Space"}},
    {"nextSegment", {"Right"}},
    {"previousSegment", {"Left"}},
    {"nextUncertainSegment", {"Tab"}},
    {"previousUncertainSegment", {"Shift Tab"}},
    {"extendSegment", {"Shift Right"}},
    {"shrinkSegment", {"Shift Left"}},
    {"extendSegmentToWord", {"Ctrl Shift Right"}},
    {"shrinkSegmentToWord", {"Ctrl Shift Left"}},
    {"insertBoundary", {"Option Space"}},
    {"splitSegment", {"Shift Down"}},
};
constexpr ModeKeyStroke kModeKeyStrokes[] = {
    {"eisu", KeyStroke::Key::Kind::eisu},
    {"kana", KeyStroke::Key::Kind::kana},
    {"hankakuZenkaku", KeyStroke::Key::Kind::hankakuZenkaku},
    {"henkan", KeyStroke::Key::Kind::henkan},
    {"muhenkan", KeyStroke::Key::Kind::muhenkan},
};
constexpr ModeCommand kModeCommands[] = {
    {"toggle", KeymapCommand::toggleMode},
    {"japanese", KeymapCommand::japaneseMode},
    {"direct", KeymapCommand::directMode},
    {"none", std::nullopt},
};
// Used to tell a changed entry from an untouched one: "kana" stored as "japanese" is skipped,
// while "henkan" stored as "toggle" is folded in.
constexpr ModeDefault kOldModeDefaults[] = {
    {"eisu", "direct"}, {"kana", "japanese"}, {"hankakuZenkaku", "toggle"},
    {"henkan", "none"}, {"muhenkan", "none"},
};

// The counts catch a row added or dropped by accident. Each name in `kOldCommands` needs its row
// in `kOldDefaults`, because a name without one is compared with an empty stroke list and its
// untouched defaults would then count as a change.
static_assert(std::size(kOldCommands) == 15);
static_assert(std::size(kOldDefaults) == 15);
static_assert(std::size(kModeKeyStrokes) == 5);
static_assert(std::size(kModeCommands) == 4);
static_assert(std::size(kOldModeDefaults) == 5);

// Returns a pointer into the static table, valid for the whole run, or null for an unknown name,
// which callers must check. Names are compared exactly.
template <class Row, std::size_t N>
const Row* findRow(const Row (&rows)[N], std::string_view name) {
  for (const Row& row : rows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// The old defaults as strokes, parsed once.
const std::map<std::string_view, std::vector<KeyStroke>>& oldDefaultStrokes() {
  // The keys are views of string literals in `kOldDefaults`, so they cannot dangle. Being a local
  // static, the table is built on the first call and then shared.
  static const auto table = [] {
    std::map<std::string_view, std::vector<KeyStroke>> strokes;
    for (const OldDefault& row : kOldDefaults) {
      auto& list = strokes[row.name];
      for (std::string_view notation : row.strokes) {
        if (auto stroke = KeyStroke::fromNotation(notation)) list.push_back(std::move(*stroke));
      }
    }
    return strokes;
  }();
  return table;
}

/// One stroke as early releases stored it: the key as an object with one member naming its kind.
struct OldStroke {
  JSONValue::Object key;
  bool shift = false;
  bool control = false;
  bool option = false;

  static OldStroke decode(const JSONValue& value) {
    const decoding::Record record(value);
    return OldStroke{.key = decoding::object(record.required("key")),
                     .shift = record.boolean("shift"),
                     .control = record.boolean("control"),
                     .option = record.boolean("option")};
  }

  /// None for a key of a kind no longer supported, or a character that is not exactly one
  /// non-whitespace character.
  std::optional<KeyStroke> stroke() const {
    // The single member's name is the key's kind, so an object with no member or several names no
    // key and gives no stroke.
    if (key.size() != 1) return std::nullopt;
    const std::string_view kind = key.begin()->first;
    const JSONValue& payload = key.begin()->second;
    KeyEvent::Modifiers modifiers;
    // Each flag is united with the modifiers gathered so far: with `shift` and `control` set, the
    // value goes from shift to shift and control.
    if (shift) modifiers = KeyEvent::Modifiers({modifiers, KeyEvent::Modifiers::shift});
    if (control) modifiers = KeyEvent::Modifiers({modifiers, KeyEvent::Modifiers::control});
    if (option) modifiers = KeyEvent::Modifiers({modifiers, KeyEvent::Modifiers::option});
    std::optional<KeyEvent::Key> eventKey;
    if (kind == "space") eventKey = KeyEvent::Key::space();
    if (kind == "tab") eventKey = KeyEvent::Key::tab();
    if (kind == "up") eventKey = KeyEvent::Key::up();
    if (kind == "down") eventKey = KeyEvent::Key::down();
    if (kind == "left") eventKey = KeyEvent::Key::left();
    if (kind == "right") eventKey = KeyEvent::Key::right();
    // Only this kind reads its payload: {"character": {"_0": "l"}} with `control` and `option` set
    // gives the stroke Ctrl Option l. A payload that does not decode gives no stroke instead of
    // throwing.
    if (kind == "character") {
      const auto character =
          decoding::attempt([&] { return decoding::Record(payload).string("_0"); });
      if (!character || text::characterCount(*character) != 1) return std::nullopt;
      eventKey = KeyEvent::Key::character(*character);
    }
    if (!eventKey) return std::nullopt;
    // Made as a key event would make it: a whitespace character gives no stroke, since its
    // notation would not read back and the binding would return as an unreadable element.
    return KeyStroke::from(KeyEvent{*eventKey, modifiers, std::nullopt, false});
  }
};

struct OldBindings {
  std::map<std::string, std::vector<OldStroke>, text::CanonicalLess> commands;

  static OldBindings decode(const JSONValue& value) {
    const decoding::Record record(value);
    OldBindings bindings;
    for (const auto& [name, strokes] : decoding::object(record.required("commands"))) {
      bindings.commands.emplace(name, decoding::list(strokes, OldStroke::decode));
    }
    return bindings;
  }
};

bool contains(std::span<const KeyStroke> strokes, const KeyStroke& stroke) {
  return std::find(strokes.begin(), strokes.end(), stroke) != strokes.end();
}

// Equality regardless of order and repeats: Space, Down equals the default Down, Space. An empty
// list equals only another empty list.
bool sameSet(std::span<const KeyStroke> a, std::span<const KeyStroke> b) {
  return std::all_of(a.begin(), a.end(), [&](const KeyStroke& s) { return contains(b, s); }) &&
         std::all_of(b.begin(), b.end(), [&](const KeyStroke& s) { return contains(a, s); });
}

/// The new bindings stand where the first binding passing `test` stood (or at the end), and every
/// binding passing `test` is gone.
template <class Test>
void replace(Keymap& keymap, std::span<const KeymapEntry> added, Test&& test) {
  const auto& entries = keymap.entries();
  const auto first = std::find_if(entries.begin(), entries.end(), test);
  // The result is built apart because `first` and `entries` refer to the keymap's own list, which
  // must stay unchanged until `setEntries`.
  std::vector<KeymapEntry> result(entries.begin(), first);
  result.reserve(entries.size() + added.size());
  result.insert(result.end(), added.begin(), added.end());
  for (auto it = first; it != entries.end(); ++it) {
    if (!test(*it)) result.push_back(*it);
  }
  keymap.setEntries(std::move(result));
}

void apply(const OldBindings& bindings, Keymap& keymap) {
  // The map holds the names in ascending order, so a later name can take over a stroke an
  // earlier one bound in the same state.
  for (const auto& [name, oldStrokes] : bindings.commands) {
    const OldCommand* row = findRow(kOldCommands, name);
    if (row == nullptr) continue;
    const KeymapState state = row->state;
    const KeymapCommand command = row->command;

    // Strokes that cannot be carried over drop out before the comparison with the defaults. If
    // none remain for a command that had defaults, the entry counts as changed, and the command
    // ends up with no binding in its state.
    std::vector<KeyStroke> strokes;
    for (const OldStroke& oldStroke : oldStrokes) {
      if (auto stroke = oldStroke.stroke()) strokes.push_back(std::move(*stroke));
    }
    const auto defaults = oldDefaultStrokes().find(row->name);
    const std::span<const KeyStroke> defaultStrokes =
        defaults == oldDefaultStrokes().end() ? std::span<const KeyStroke>() : defaults->second;
    if (sameSet(strokes, defaultStrokes)) continue;

    // A binding for `anywhere` also covers `state`, so the command's old stroke would go on
    // working there after the change. Each such binding is split into one for every other concrete
    // state where the command is available, in the same place in the list; `state` itself is
    // filled by the `replace` below.
    if (state != KeymapState::anywhere) {
      keymap.modifyEntries([&](std::vector<KeymapEntry>& entries) {
        std::vector<KeymapEntry> split;
        split.reserve(entries.size());
        for (KeymapEntry& entry : entries) {
          if (entry.state != KeymapState::anywhere || entry.command != command) {
            split.push_back(std::move(entry));
            continue;
          }
          for (KeymapState concrete : concreteKeymapStates) {
            if (concrete != state && isAvailable(command, concrete)) {
              split.push_back(KeymapEntry{concrete, entry.stroke, command});
            }
          }
        }
        entries = std::move(split);
      });
    }

    std::vector<KeymapEntry> added;
    added.reserve(strokes.size());
    for (const KeyStroke& stroke : strokes) added.push_back(KeymapEntry{state, stroke, command});
    // Within this state, two sorts of binding give way: the command's old ones, and those of other
    // commands on a stroke now taken. Bindings of other commands for `anywhere` are kept, even on
    // the same stroke.
    replace(keymap, added, [&](const KeymapEntry& entry) {
      return entry.state == state && (entry.command == command || contains(strokes, entry.stroke));
    });
  }
}

void apply(const TextMap& modeKeys, Keymap& keymap) {
  for (const auto& [name, action] : modeKeys) {
    const ModeDefault* defaults = findRow(kOldModeDefaults, name);
    if (defaults != nullptr && defaults->action == action) continue;
    const ModeKeyStroke* key = findRow(kModeKeyStrokes, name);
    const ModeCommand* mode = findRow(kModeCommands, action);
    if (key == nullptr || mode == nullptr) continue;
    // Only the bare key counts: "Option Kana" or "Ctrl Henkan" bindings are the user's own.
    KeyStroke bare;
    bare.key = KeyStroke::Key{key->key, {}, 0};
    const auto isBare = [&](const KeymapEntry& entry) { return entry.stroke == bare; };
    // "none" removes the bare key's bindings in every state. Any other action leaves exactly one,
    // for `anywhere`, where the first bare binding stood: "henkan" set to "toggle" ends as a
    // single `toggleMode` binding.
    if (!mode->command) {
      keymap.modifyEntries(
          [&](std::vector<KeymapEntry>& entries) { std::erase_if(entries, isBare); });
    } else {
      const KeymapEntry binding{KeymapState::anywhere, bare, *mode->command};
      replace(keymap, std::span(&binding, 1), isBare);
    }
  }
}

template <class T>
std::optional<T> attemptDecode(const JSONValue& value) {
  return decoding::attempt([&] { return T::decode(value); });
}

// The member `key` read as `T` where it lies, then removed; false when there was none. A legacy
// member is only read, so nothing of it is copied or moved.
template <class T, class Read>
bool readAndRemove(SettingsObject& settings, std::string_view key, std::optional<T>& read,
                   Read&& decode) {
  const auto found = settings.find(key);
  if (found == settings.end()) return false;
  read = decode(std::as_const(found->second));
  settings.erase(found);
  return true;
}

}  // namespace
}  // namespace LegacyKeySettings

template <>
std::optional<Keymap> LegacyKeySettings::decode<Keymap>(const JSONValue& value) {
  return attemptDecode<Keymap>(value);
}

template <>
std::optional<LegacyKeySettings::TextMap> LegacyKeySettings::decode<LegacyKeySettings::TextMap>(
    const JSONValue& value) {
  return decoding::attempt([&] { return decoding::map<TextMap>(value, decoding::string); });
}

std::optional<JSONValue> LegacyKeySettings::encode(const Keymap& keymap) { return keymap.encode(); }

std::optional<LegacyKeySettings::WorkingKeymap> LegacyKeySettings::WorkingKeymap::take(
    JSONValue& value) {
  // Checked before the move, since the caller is promised its value intact when it is no array.
  if (std::as_const(value).arrayValue() == nullptr) return std::nullopt;
  WorkingKeymap keymap{Keymap::decode(std::move(value)), {}};
  keymap.carried = keymap.bindings.takeUnknownEntries();
  return keymap;
}

// Encodes and decodes each binding in turn, keeping the order. `same` turns false once a binding
// changes or fails to read, and only then is the list replaced.
void LegacyKeySettings::WorkingKeymap::readBack() {
  std::vector<KeymapEntry> entries;
  entries.reserve(bindings.entries().size());
  std::vector<JSONValue> unreadable;
  bool same = true;
  for (const KeymapEntry& entry : bindings.entries()) {
    JSONValue stored = entry.encode();
    if (auto read = attemptDecode<KeymapEntry>(stored)) {
      same = same && *read == entry;
      entries.push_back(std::move(*read));
    } else {
      same = false;
      unreadable.push_back(std::move(stored));
    }
  }
  // Bindings that read back as themselves keep their index.
  if (same) return;
  bindings.setEntries(std::move(entries));
  // Inserted at the front in one go, so the newly unreadable elements keep their own order ahead
  // of those already carried.
  carried.insert(carried.begin(), std::make_move_iterator(unreadable.begin()),
                 std::make_move_iterator(unreadable.end()));
}

// Callable only on an rvalue because it empties `carried`; the object is not meant to be encoded
// twice.
JSONValue LegacyKeySettings::WorkingKeymap::encode() && {
  JSONValue::Array elements = bindings.encodeEntries();
  elements.reserve(elements.size() + carried.size());
  for (JSONValue& element : carried) elements.push_back(std::move(element));
  carried.clear();
  return JSONValue::array(std::move(elements));
}

void LegacyKeySettings::upgrade(SettingsObject& settings) {
  std::optional<OldBindings> conversionKeys;
  std::optional<TextMap> modeKeys;
  const bool hadConversionKeys =
      readAndRemove(settings, conversionKeysField, conversionKeys, attemptDecode<OldBindings>);
  const bool hadModeKeys = readAndRemove(settings, modeKeysField, modeKeys, decode<TextMap>);
  // Tests presence, not readability: with a legacy member that failed to decode, nothing is folded
  // from it, but the keymap is still rewritten in its stored form.
  if (!hadConversionKeys && !hadModeKeys) return;

  std::optional<WorkingKeymap> keymap;
  if (const auto found = settings.find("keymap"); found != settings.end()) {
    // `take` moves the elements out of the stored value, which is unspecified from here until
    // `insert_or_assign` overwrites it at the end.
    keymap = WorkingKeymap::take(found->second);
  }
  if (!keymap) keymap = WorkingKeymap{yorune::keymap(KeymapPreset::standard), {}};

  if (conversionKeys) LegacyKeySettings::apply(*conversionKeys, keymap->bindings);
  if (modeKeys) LegacyKeySettings::apply(*modeKeys, keymap->bindings);
  settings.insert_or_assign("keymap", std::move(*keymap).encode());
}

}  // namespace yorune
