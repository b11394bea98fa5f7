#include "YoruneDomain/Settings/Keymap.h"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/HashCombine.h"

namespace yorune {

struct Keymap::WinnerIndex {
  // The last binding for the state itself and the last `anywhere` binding of a stroke in one
  // concrete state; -1 when there is none.
  struct Winners {
    std::int64_t specific = -1;
    std::int64_t anywhere = -1;
  };
  // Both maps of every concrete state share one table keyed by the stroke, so that a lookup is
  // a single hash probe.
  using PerState = std::array<Winners, concreteKeymapStates.size()>;

  std::unordered_map<KeyStroke, PerState, KeyStroke::Hash> strokes;

  static std::size_t slot(KeymapState state) {
    // The concrete states follow `anywhere` in declaration order.
    return static_cast<std::size_t>(state) - 1;
  }
};

namespace {

// In converting, undoing the last conversion edit is as good a way out as cancelling.
std::vector<KeymapCommand> substitutes(KeymapCommand command, KeymapState state) {
  if (state == KeymapState::converting && command == KeymapCommand::cancel) {
    return {KeymapCommand::cancel, KeymapCommand::undoConversionEdit};
  }
  return {command};
}

constexpr std::array<Keymap::Essential, 4> kEssentials{{
    {KeymapState::composing, KeymapCommand::commit},
    {KeymapState::composing, KeymapCommand::cancel},
    {KeymapState::converting, KeymapCommand::commit},
    {KeymapState::converting, KeymapCommand::cancel},
}};

}  // namespace

bool KeymapEntry::blocksTyping() const {
  return stroke.isPlainCharacter() &&
         (state == KeymapState::anywhere || state == KeymapState::idle ||
          state == KeymapState::composing);
}

KeymapEntry KeymapEntry::decode(const JSONValue& value) {
  const decoding::Record record(value);
  const auto state = record.enumeration<KeymapState>("state", "KeymapState");
  KeyStroke stroke = record.decode("key", KeyStroke::decode);
  const auto command = record.enumeration<KeymapCommand>("command", "KeymapCommand");
  return KeymapEntry{state, std::move(stroke), command};
}

JSONValue KeymapEntry::encode() const {
  // Every settings read and migration step writes whole keymaps, so the three members go in
  // directly, already in key order, instead of each being searched for its place.
  JSONValue::Object members;
  members.reserve(3);
  members.appendReadMember("command") = decoding::encodeCase(command);
  members.appendReadMember("key") = stroke.encode();
  members.appendReadMember("state") = decoding::encodeCase(state);
  members.sortReadMembers();
  return JSONValue::object(std::move(members));
}

std::size_t KeymapEntry::Hash::operator()(const KeymapEntry& entry) const {
  std::size_t hash = KeyStroke::Hash{}(entry.stroke);
  hashCombine(hash, static_cast<std::size_t>(entry.state));
  hashCombine(hash, static_cast<std::size_t>(entry.command));
  return hash;
}

Keymap::Overlap Keymap::Overlap::hidden(std::vector<std::int64_t> by) {
  return Overlap{Kind::hidden, {}, std::move(by)};
}

Keymap::Overlap Keymap::Overlap::partlyHidden(std::vector<KeymapState> states,
                                              std::vector<std::int64_t> by) {
  return Overlap{Kind::partlyHidden, std::move(states), std::move(by)};
}

Keymap::Keymap() = default;

Keymap::Keymap(std::vector<KeymapEntry> entries) : entries_(std::move(entries)) { rebuildIndex(); }

Keymap::Keymap(std::vector<KeymapEntry> entries, std::vector<JSONValue> unknownEntries)
    : entries_(std::move(entries)), unknownEntries_(std::move(unknownEntries)) {
  rebuildIndex();
}

void Keymap::setEntries(std::vector<KeymapEntry> entries) {
  entries_ = std::move(entries);
  rebuildIndex();
}

void Keymap::modifyEntries(FunctionRef<void(std::vector<KeymapEntry>&)> edit) {
  // Rebuilt even when the edit throws part-way, so the index never describes other entries.
  try {
    edit(entries_);
  } catch (...) {
    rebuildIndex();
    throw;
  }
  rebuildIndex();
}

void Keymap::setUnknownEntries(std::vector<JSONValue> unknownEntries) {
  unknownEntries_ = std::move(unknownEntries);
}

std::vector<JSONValue> Keymap::takeUnknownEntries() {
  std::vector<JSONValue> taken = std::move(unknownEntries_);
  unknownEntries_.clear();
  return taken;
}

void Keymap::rebuildIndex() {
  if (entries_.empty()) {
    index_.reset();
    return;
  }
  auto index = std::make_shared<WinnerIndex>();
  index->strokes.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const KeymapEntry& entry = entries_[i];
    // A binding is indexed only in the states where its command is available, so a binding for
    // a state that cannot run its command never answers.
    if (entry.state != KeymapState::anywhere && !isAvailable(entry.command, entry.state)) continue;
    WinnerIndex::PerState& perState = index->strokes[entry.stroke];
    const auto position = static_cast<std::int64_t>(i);
    for (const KeymapState state : states(entry.command)) {
      WinnerIndex::Winners& winners = perState[WinnerIndex::slot(state)];
      if (entry.state == state) {
        winners.specific = position;
      } else if (entry.state == KeymapState::anywhere) {
        winners.anywhere = position;
      }
    }
  }
  index_ = std::move(index);
}

std::optional<std::size_t> Keymap::winner(const KeyStroke& stroke, KeymapState state) const {
  if (state == KeymapState::anywhere || !index_) return std::nullopt;
  const auto found = index_->strokes.find(stroke);
  if (found == index_->strokes.end()) return std::nullopt;
  const WinnerIndex::Winners& winners = found->second[WinnerIndex::slot(state)];
  const std::int64_t position = winners.specific >= 0 ? winners.specific : winners.anywhere;
  if (position < 0) return std::nullopt;
  return static_cast<std::size_t>(position);
}

std::optional<KeymapCommand> Keymap::command(const KeyStroke& stroke, KeymapState state) const {
  const auto position = winner(stroke, state);
  if (!position) return std::nullopt;
  return entries_[*position].command;
}

std::optional<KeymapCommand> Keymap::command(const KeyEvent& event, KeymapState state) const {
  const auto stroke = KeyStroke::from(event);
  if (!stroke) return std::nullopt;
  return command(*stroke, state);
}

std::vector<KeyStroke> Keymap::strokes(KeymapCommand command, KeymapState state) const {
  std::vector<KeyStroke> result;
  if (state == KeymapState::anywhere) return result;
  // Bindings for the state first, then `anywhere` bindings, each in list order.
  for (const KeymapState kind : {state, KeymapState::anywhere}) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const KeymapEntry& entry = entries_[i];
      if (entry.state != kind || entry.command != command) continue;
      if (winner(entry.stroke, state) != i) continue;
      if (std::find(result.begin(), result.end(), entry.stroke) != result.end()) continue;
      result.push_back(entry.stroke);
    }
  }
  return result;
}

std::optional<Keymap::Overlap> Keymap::overlap(std::int64_t position) const {
  if (position < 0 || position >= static_cast<std::int64_t>(entries_.size())) return std::nullopt;
  const KeymapEntry& entry = entries_[static_cast<std::size_t>(position)];
  std::vector<KeymapState> relevant;
  if (entry.state == KeymapState::anywhere) {
    const auto available = states(entry.command);
    relevant.assign(available.begin(), available.end());
  } else {
    relevant.push_back(entry.state);
  }
  if (relevant.empty()) return std::nullopt;

  std::vector<KeymapState> hiddenStates;
  std::vector<std::int64_t> by;
  for (const KeymapState state : relevant) {
    const auto found = winner(entry.stroke, state);
    if (!found || static_cast<std::int64_t>(*found) == position) continue;
    hiddenStates.push_back(state);
    const auto hiding = static_cast<std::int64_t>(*found);
    if (std::find(by.begin(), by.end(), hiding) == by.end()) by.push_back(hiding);
  }
  if (hiddenStates.empty()) return std::nullopt;
  if (hiddenStates.size() == relevant.size()) return Overlap::hidden(std::move(by));
  return Overlap::partlyHidden(std::move(hiddenStates), std::move(by));
}

std::vector<Keymap::Essential> Keymap::missingEssentials() const {
  std::vector<Essential> missing;
  for (const Essential& essential : kEssentials) {
    const auto served = substitutes(essential.command, essential.state);
    const bool reachable = std::any_of(served.begin(), served.end(), [&](KeymapCommand command) {
      return !strokes(command, essential.state).empty();
    });
    if (!reachable) missing.push_back(essential);
  }
  return missing;
}

void Keymap::addMissingEssentials(const Keymap& other) {
  for (const Essential& essential : missingEssentials()) {
    for (const KeymapCommand substitute : substitutes(essential.command, essential.state)) {
      auto found = other.strokes(substitute, essential.state);
      if (found.empty()) continue;
      entries_.push_back(KeymapEntry{essential.state, std::move(found.front()), substitute});
      rebuildIndex();
      break;
    }
  }
}

void Keymap::clampToValidRanges() {
  const std::size_t before = entries_.size();
  std::erase_if(entries_, [](const KeymapEntry& entry) {
    return entry.state != KeymapState::anywhere && !isAvailable(entry.command, entry.state);
  });
  const auto limit = static_cast<std::size_t>(DefaultSettings::maximumKeymapEntries);
  if (entries_.size() > limit) entries_.resize(limit);
  // The index depends on the bindings alone: a repair that drops none keeps it.
  if (entries_.size() != before) rebuildIndex();
  const std::size_t room = limit - entries_.size();
  if (unknownEntries_.size() > room) unknownEntries_.resize(room);
}

namespace {

// Reads the elements front to back, copying the unknown ones out of const elements and taking
// them out of any others.
template <class Elements>
Keymap readElements(Elements& elements) {
  std::vector<KeymapEntry> entries;
  std::vector<JSONValue> unknownEntries;
  for (auto& element : elements) {
    // Only an object can be a binding: anything else is carried without a failed read.
    auto entry = std::as_const(element).objectValue() == nullptr
                     ? std::optional<KeymapEntry>()
                     : decoding::attempt([&] { return KeymapEntry::decode(element); });
    if (entry) {
      entries.push_back(std::move(*entry));
    } else if constexpr (std::is_const_v<Elements>) {
      unknownEntries.push_back(element);
    } else {
      unknownEntries.push_back(std::move(element));
    }
  }
  return Keymap(std::move(entries), std::move(unknownEntries));
}

}  // namespace

Keymap Keymap::decode(const JSONValue& value) { return readElements(decoding::array(value)); }

Keymap Keymap::decode(JSONValue&& value) {
  // Checked through a const view, as the copying reader checks it, so the failure is the same.
  (void)decoding::array(std::as_const(value));
  return readElements(*value.arrayValue());
}

JSONValue Keymap::encode() const {
  JSONValue::Array elements = encodeEntries();
  elements.reserve(entries_.size() + unknownEntries_.size());
  elements.insert(elements.end(), unknownEntries_.begin(), unknownEntries_.end());
  return JSONValue::array(std::move(elements));
}

JSONValue::Array Keymap::encodeEntries() const {
  JSONValue::Array elements;
  elements.reserve(entries_.size());
  for (const KeymapEntry& entry : entries_) elements.push_back(entry.encode());
  return elements;
}

std::vector<KeymapEntry> Keymap::rows(std::string_view from) {
  std::vector<KeymapEntry> result;
  // Lines split at every LF that is a character of its own, so a CR LF stays in its line.
  for (const std::string_view line : text::split(from, "\n")) {
    const auto fields = text::split(line, "\t", {.omittingEmptySubsequences = false});
    if (fields.size() != 3) continue;
    const auto state = parse<KeymapState>(fields[0]);
    if (!state) continue;
    auto stroke = KeyStroke::fromNotation(fields[1]);
    if (!stroke) continue;
    const auto command = parse<KeymapCommand>(fields[2]);
    if (!command || !isAvailable(*command, *state)) continue;
    result.push_back(KeymapEntry{*state, std::move(*stroke), *command});
  }
  return result;
}

std::ostream& operator<<(std::ostream& out, const KeymapEntry& entry) {
  return out << "KeymapEntry(" << entry.state << ", " << entry.stroke << ", " << entry.command
             << ")";
}

std::ostream& operator<<(std::ostream& out, const Keymap& keymap) {
  return out << "Keymap(entries: " << keymap.entries().size()
             << ", unknownEntries: " << keymap.unknownEntries().size() << ")";
}

namespace {

template <class T>
void writeList(std::ostream& out, const std::vector<T>& values) {
  out << "[";
  for (std::size_t i = 0; i < values.size(); ++i) out << (i > 0 ? ", " : "") << values[i];
  out << "]";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Keymap::Overlap& overlap) {
  switch (overlap.kind) {
    case Keymap::Overlap::Kind::hidden:
      out << "hidden(by: ";
      break;
    case Keymap::Overlap::Kind::partlyHidden:
      out << "partlyHidden(states: ";
      writeList(out, overlap.states);
      out << ", by: ";
      break;
  }
  writeList(out, overlap.by);
  return out << ")";
}

std::ostream& operator<<(std::ostream& out, const Keymap::Essential& essential) {
  return out << "(" << essential.state << ", " << essential.command << ")";
}

}  // namespace yorune
