/*
 * Carries the bindings saved under "keymap" from older settings schemas to newer ones, with one
 * class for each step between two schema numbers. A step's `upgrade` hands the bindings to its
 * `upgraded`, which typically asks whether they still equal a preset as it stood before the step.
 * Such an untouched keymap is swapped for a newer table, while a customised one is edited under
 * conditions that respect the user's own keys. The older presets are not stored: each is computed
 * from the next newer one by undoing that step's change, down to the schema-4 standard. The steps
 * therefore depend on each other through the `previous` and `previousStandard` tables, and a
 * change to a current preset reaches all of these.
 */
#include "YoruneDomain/Sync/KeymapUpgrade.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Sync/LegacyKeySettings.h"

namespace yorune {

namespace {

// One name per preset, so the size of the name list is the number of presets. The arrays below are
// indexed by the enum value, which requires the enumerators to run from 0 without gaps.
constexpr std::size_t kPresetCount = caseNames(KeymapPreset{}).size();

using PresetKeymaps = std::array<Keymap, kPresetCount>;

// The older keymaps depend only on the preset tables, so each step derives them once; the chain
// of function-local statics walks down from the current tables one step at a time.
PresetKeymaps derived(FunctionRef<std::vector<KeymapEntry>(KeymapPreset)> derive) {
  // Runs `derive` once for each preset and stores the result at the index of its enum value. The
  // callers keep the array in a function-local static, so the references they hand out stay valid
  // while the program runs.
  PresetKeymaps keymaps;
  for (KeymapPreset preset : allCases<KeymapPreset>()) {
    keymaps[static_cast<std::size_t>(preset)] = Keymap(derive(preset));
  }
  return keymaps;
}

// Keeps the remaining entries in their original order. The order matters because the untouched
// test compares whole entry lists, so a reordered older table would no longer match a saved
// keymap.
std::vector<KeymapEntry> without(const Keymap& keymap, FunctionRef<bool(KeymapCommand)> test) {
  std::vector<KeymapEntry> entries;
  entries.reserve(keymap.entries().size());
  for (const KeymapEntry& entry : keymap.entries()) {
    if (!test(entry.command)) entries.push_back(entry);
  }
  return entries;
}

// The counterpart of `without`: what the one keeps the other drops, again in table order.
// `upgraded` functions use it to find the bindings that a step introduced.
std::vector<KeymapEntry> bindingsOf(const Keymap& keymap, FunctionRef<bool(KeymapCommand)> test) {
  std::vector<KeymapEntry> entries;
  for (const KeymapEntry& entry : keymap.entries()) {
    if (test(entry.command)) entries.push_back(entry);
  }
  return entries;
}

// The top of the chain of derived tables. A binding added to a preset also appears in every older
// table unless some step on the way down removes it; keymaps saved before the addition would then
// stop matching and be treated as customised.
const Keymap& current(KeymapPreset preset) {
  static const PresetKeymaps keymaps = derived([](KeymapPreset p) { return keymap(p).entries(); });
  return keymaps[static_cast<std::size_t>(preset)];
}

// Starts from a copy of the whole keymap and replaces only its entries, so whatever else the
// keymap carries, such as its unknown entries, is kept. New bindings go to the end and the
// existing ones keep their positions.
Keymap appending(const Keymap& keymap, std::vector<KeymapEntry> appended) {
  if (appended.empty()) return keymap;
  std::vector<KeymapEntry> entries = keymap.entries();
  entries.insert(entries.end(), appended.begin(), appended.end());
  Keymap result = keymap;
  result.setEntries(std::move(entries));
  return result;
}

// Tests the stroke in each concrete state, whatever state the new binding is meant for. A stroke
// used only while converting therefore also counts as taken for a binding meant for composing.
bool resolvesInAnyConcreteState(const Keymap& keymap, const KeyStroke& stroke) {
  return std::any_of(concreteKeymapStates.begin(), concreteKeymapStates.end(),
                     [&](KeymapState state) { return keymap.command(stroke, state).has_value(); });
}

// The untouched test of the steps that know every preset: an untouched keymap goes to the
// target of its preset, any other keymap to `customised`.
Keymap perPreset(const Keymap& keymap, FunctionRef<const Keymap&(KeymapPreset)> previous,
                 FunctionRef<const Keymap&(KeymapPreset)> target,
                 FunctionRef<Keymap(const Keymap&)> customised) {
  // The presets are tried in enum order, so if two older presets have equal entries the first one
  // decides the target.
  if (const auto preset = KeymapUpgrade::untouchedPreset(keymap, previous)) {
    return KeymapUpgrade::replacing(keymap, target(*preset));
  }
  return customised(keymap);
}

Keymap addingUnlessBound(const Keymap& keymap, KeymapCommand command,
                         std::span<const KeymapEntry> added) {
  // The command is tested first: a user who already has it on some key, in whatever state, gets no
  // second key for it. Otherwise each binding is added on its own merits, so it can happen that
  // only some of them, or none, find a free key.
  if (KeymapUpgrade::bindsCommand(keymap, command)) return keymap;
  return KeymapUpgrade::addingWhereUnbound(keymap, added);
}

bool isSegmentJump(KeymapCommand command) { return segmentJumpIndex(command).has_value(); }

// Reads "keymap", lets `change` work on it and writes it back in its normalised form, even when
// nothing changed; a missing member, or one that is no array, is left as it is.
void rewriteKeymap(SettingsObject& settings,
                   FunctionRef<void(LegacyKeySettings::WorkingKeymap&)> change) {
  // Both early returns come before any write, so a keymap that is absent or cannot be taken apart
  // never reaches `change`. Past them, `encode` uses up the working keymap, which must not be
  // touched afterwards.
  const auto found = settings.find("keymap");
  if (found == settings.end()) return;
  auto keymap = LegacyKeySettings::WorkingKeymap::take(found->second);
  if (!keymap) return;
  change(*keymap);
  found->second = std::move(*keymap).encode();
}

// The wrapper of the steps below. Each step changes bindings alone and keeps the unreadable
// elements of the keymap it is given, so it is given the bindings alone, and what no binding is
// goes back as it came, moved past the step rather than copied into and out of its result.
void upgradeBindings(SettingsObject& settings, FunctionRef<Keymap(const Keymap&)> upgraded) {
  rewriteKeymap(settings, [&](LegacyKeySettings::WorkingKeymap& keymap) {
    keymap.bindings = upgraded(keymap.bindings);
  });
}

}  // namespace

// MARK: Shared machinery

void KeymapUpgrade::upgrade(SettingsObject& settings, FunctionRef<Keymap(Keymap)> transform) {
  // A caller's transform may read or change anything the keymap holds, so it gets all of it;
  // what the keymap carries moves in and back out rather than being copied.
  rewriteKeymap(settings, [&](LegacyKeySettings::WorkingKeymap& keymap) {
    // The order counts: the carried elements must be inside the keymap before `transform` runs,
    // and may be taken out only from its result. A transform that builds a fresh keymap and does
    // not copy the unknown entries over would lose them here.
    keymap.bindings.setUnknownEntries(std::move(keymap.carried));
    keymap.bindings = transform(std::move(keymap.bindings));
    keymap.carried = keymap.bindings.takeUnknownEntries();
  });
}

// Compares entries alone, in order, and ignores the unknown entries. One binding added, removed or
// moved is enough to make a keymap customised, and the result is then empty.
std::optional<KeymapPreset> KeymapUpgrade::untouchedPreset(
    const Keymap& keymap, FunctionRef<const Keymap&(KeymapPreset)> previous) {
  for (KeymapPreset preset : allCases<KeymapPreset>()) {
    if (previous(preset).entries() == keymap.entries()) return preset;
  }
  return std::nullopt;
}

// Takes everything from `target` except the unknown entries, which come from the user's keymap, so
// switching to a newer table does not discard elements that could not be read.
Keymap KeymapUpgrade::replacing(const Keymap& keymap, const Keymap& target) {
  Keymap result = target;
  result.setUnknownEntries(keymap.unknownEntries());
  return result;
}

// Looks at the command alone; the stroke and the state of the binding play no part.
bool KeymapUpgrade::bindsCommand(const Keymap& keymap, KeymapCommand command) {
  return std::any_of(keymap.entries().begin(), keymap.entries().end(),
                     [&](const KeymapEntry& entry) { return entry.command == command; });
}

Keymap KeymapUpgrade::addingWhereUnbound(const Keymap& keymap,
                                         std::span<const KeymapEntry> bindings) {
  // Asks what the key does in that state, not whether an equal entry exists, so a key reached
  // through an `anywhere` binding counts as bound. The test runs against the keymap as given:
  // bindings from the same list do not block one another.
  std::vector<KeymapEntry> appended;
  for (const KeymapEntry& binding : bindings) {
    if (!keymap.command(binding.stroke, binding.state)) appended.push_back(binding);
  }
  return appending(keymap, std::move(appended));
}

Keymap KeymapUpgrade::addingWhereCommandAndStrokeFree(const Keymap& keymap,
                                                      std::span<const KeymapEntry> bindings) {
  // Stricter than `addingWhereUnbound`: the command must be unbound and its stroke must do nothing
  // in any concrete state. Both tests look at the original keymap, so a command that has two
  // strokes in `bindings` can receive both; the first addition does not make the second fail.
  std::vector<KeymapEntry> appended;
  for (const KeymapEntry& binding : bindings) {
    if (bindsCommand(keymap, binding.command)) continue;
    if (resolvesInAnyConcreteState(keymap, binding.stroke)) continue;
    appended.push_back(binding);
  }
  return appending(keymap, std::move(appended));
}

// Gives access to the private table of current presets, filtered by command, without exposing the
// table itself.
std::vector<KeymapEntry> KeymapUpgrade::currentBindings(KeymapPreset preset,
                                                        FunctionRef<bool(KeymapCommand)> test) {
  return bindingsOf(current(preset), test);
}

// Shared by the palette step and the kaomoji step, which differ only in their bindings and their
// older table. An untouched standard keymap goes straight to the current standard, not to the
// table of the next step.
Keymap PaletteKeyUpgrade::adding(std::span<const KeymapEntry> bindings, const Keymap& keymap,
                                 const Keymap& previousStandard) {
  if (keymap.entries() == previousStandard.entries()) {
    return KeymapUpgrade::replacing(keymap, current(KeymapPreset::standard));
  }
  return KeymapUpgrade::addingWhereCommandAndStrokeFree(keymap, bindings);
}

// MARK: 19 to 20 and 20 to 21

const Keymap& BranchKeyUpgrade::previous(KeymapPreset preset) {
  // Undoes the step by renaming in place: each `enterBranch` binding becomes `nextSegment` with
  // its stroke, state and position unchanged. This is the first link below the current tables, so
  // the older ones contain no `enterBranch`.
  static const PresetKeymaps keymaps = derived([](KeymapPreset p) {
    std::vector<KeymapEntry> entries = current(p).entries();
    for (KeymapEntry& entry : entries) {
      if (entry.command == KeymapCommand::enterBranch) entry.command = KeymapCommand::nextSegment;
    }
    return entries;
  });
  return keymaps[static_cast<std::size_t>(preset)];
}

Keymap BranchKeyUpgrade::upgraded(const Keymap& keymap) {
  // A customised keymap passes through unchanged here; `BranchKeyCustomUpgrade` deals with it in a
  // step of its own.
  return perPreset(keymap, previous, current, [](const Keymap& k) { return k; });
}

void BranchKeyUpgrade::upgrade(SettingsObject& settings) { upgradeBindings(settings, upgraded); }

Keymap BranchKeyCustomUpgrade::upgraded(const Keymap& keymap) {
  // Bindings that already use the command are left alone, which also makes a second run of this
  // step harmless.
  if (KeymapUpgrade::bindsCommand(keymap, KeymapCommand::enterBranch)) return keymap;
  const KeymapEntry right{KeymapState::converting, KeyStroke{.key = KeyStroke::Key::right()},
                          KeymapCommand::nextSegment};
  const KeyStroke left{.key = KeyStroke::Key::left()};
  const KeyStroke tab{.key = KeyStroke::Key::tab()};
  // The change is made only when the three keys still act together as in the older presets: Right
  // and Tab go forward and Left goes back. Since Tab must reach `nextSegment`, the user keeps a
  // key for that command once Right has been given to `enterBranch`.
  if (keymap.command(right.stroke, KeymapState::converting) != KeymapCommand::nextSegment ||
      keymap.command(left, KeymapState::converting) != KeymapCommand::previousSegment ||
      keymap.command(tab, KeymapState::converting) != KeymapCommand::nextSegment) {
    return keymap;
  }
  const auto& entries = keymap.entries();
  const auto found = std::find(entries.begin(), entries.end(), right);
  // A Right that reaches `nextSegment` only through an `anywhere` binding is the user's own.
  if (found == entries.end()) return keymap;
  // `found` points into the entries of `keymap`, not into those of the copy edited below, so the
  // position is carried over as an index. Editing in place keeps the binding's rank in the list.
  const auto position = found - entries.begin();
  Keymap result = keymap;
  result.modifyEntries([&](std::vector<KeymapEntry>& edited) {
    edited[static_cast<std::size_t>(position)].command = KeymapCommand::enterBranch;
  });
  return result;
}

void BranchKeyCustomUpgrade::upgrade(SettingsObject& settings) {
  upgradeBindings(settings, upgraded);
}

// MARK: 18 to 19

const Keymap& SegmentJumpKeyUpgrade::previous(KeymapPreset preset) {
  // Builds on the table of the step above, so both changes are undone: no segment jumps, and
  // `nextSegment` where `enterBranch` stands today. Each `previous` must call only newer steps; a
  // call back down would re-enter a static that is still being initialised.
  static const PresetKeymaps keymaps =
      derived([](KeymapPreset p) { return without(BranchKeyUpgrade::previous(p), isSegmentJump); });
  return keymaps[static_cast<std::size_t>(preset)];
}

std::vector<KeymapEntry> SegmentJumpKeyUpgrade::added(KeymapPreset preset) {
  return bindingsOf(current(preset), isSegmentJump);
}

Keymap SegmentJumpKeyUpgrade::upgraded(const Keymap& keymap) {
  // The target for untouched keymaps is the current table, so they receive the later branch
  // binding in the same move. Customised keymaps are offered the jumps of the standard preset,
  // because the preset they began from is not known. A single jump already bound, on whatever key,
  // leaves the keymap as it is.
  return perPreset(keymap, previous, current, [](const Keymap& k) {
    if (std::any_of(k.entries().begin(), k.entries().end(),
                    [](const KeymapEntry& entry) { return isSegmentJump(entry.command); })) {
      return k;
    }
    std::vector<KeymapEntry> jumps = added(KeymapPreset::standard);
    // All eight or none: a partial set of jumps would be harder to learn than none.
    const bool allFree = std::all_of(jumps.begin(), jumps.end(), [&](const KeymapEntry& binding) {
      // One occupied key is enough to give up: with seven of the eight free, nothing is appended.
      // A key counts as occupied if it resolves to something in that state, whether directly or
      // through an `anywhere` binding.
      return !k.command(binding.stroke, binding.state).has_value();
    });
    return allFree ? appending(k, std::move(jumps)) : k;
  });
}

void SegmentJumpKeyUpgrade::upgrade(SettingsObject& settings) {
  upgradeBindings(settings, upgraded);
}

// MARK: 17 to 18

namespace {
bool isExpandCandidates(KeymapCommand command) {
  return command == KeymapCommand::expandCandidates;
}
}  // namespace

const Keymap& GridKeyUpgrade::previous(KeymapPreset preset) {
  // Takes away `expandCandidates` on top of what the newer steps removed, so this table also lacks
  // the segment jumps.
  static const PresetKeymaps keymaps = derived([](KeymapPreset p) {
    return without(SegmentJumpKeyUpgrade::previous(p), isExpandCandidates);
  });
  return keymaps[static_cast<std::size_t>(preset)];
}

std::vector<KeymapEntry> GridKeyUpgrade::added(KeymapPreset preset) {
  return bindingsOf(current(preset), isExpandCandidates);
}

Keymap GridKeyUpgrade::upgraded(const Keymap& keymap) {
  // Untouched keymaps skip ahead to the current table. Others get the standard keys for
  // `expandCandidates`, provided that the command has no key yet and the key in question is free.
  return perPreset(keymap, previous, current, [](const Keymap& k) {
    return addingUnlessBound(k, KeymapCommand::expandCandidates, added(KeymapPreset::standard));
  });
}

void GridKeyUpgrade::upgrade(SettingsObject& settings) { upgradeBindings(settings, upgraded); }

// MARK: 16 to 17

const std::set<KeymapCommand>& WordToolKeyUpgrade::commands() {
  // The single list of the commands that belong to this step; the filter that derives the older
  // table and the one that finds the added bindings both read it through `isWordTool`.
  static const std::set<KeymapCommand> commands{KeymapCommand::registerWord,
                                                KeymapCommand::openMenu};
  return commands;
}

namespace {
bool isWordTool(KeymapCommand command) { return WordToolKeyUpgrade::commands().contains(command); }
}  // namespace

const Keymap& WordToolKeyUpgrade::previous(KeymapPreset preset) {
  static const PresetKeymaps keymaps =
      derived([](KeymapPreset p) { return without(GridKeyUpgrade::previous(p), isWordTool); });
  return keymaps[static_cast<std::size_t>(preset)];
}

std::vector<KeymapEntry> WordToolKeyUpgrade::added(KeymapPreset preset) {
  // Read from the older table that is also this step's target, so a customised keymap is offered
  // the same bindings that an untouched standard one receives.
  return bindingsOf(GridKeyUpgrade::previous(preset), isWordTool);
}

Keymap WordToolKeyUpgrade::upgraded(const Keymap& keymap) {
  // The target here is the table just before the grid step, not the current one. The grid step can
  // then recognise the result as untouched in its turn. The two commands are judged separately: a
  // user who has bound `registerWord` can still receive a key for `openMenu`.
  return perPreset(keymap, previous, GridKeyUpgrade::previous, [](const Keymap& k) {
    const auto bindings = added(KeymapPreset::standard);
    return KeymapUpgrade::addingWhereCommandAndStrokeFree(k, bindings);
  });
}

void WordToolKeyUpgrade::upgrade(SettingsObject& settings) { upgradeBindings(settings, upgraded); }

// MARK: 15 to 16

const Keymap& UndoCommitKeyUpgrade::previous(KeymapPreset preset) {
  static const PresetKeymaps keymaps = derived([](KeymapPreset p) {
    // The Windows-style presets had undoPrediction where undoCommit now stands.
    const bool renames = p == KeymapPreset::windows || p == KeymapPreset::atok;
    // Walks the newer table and reverses the change per preset. In `windows` and `atok` an
    // `undoCommit` binding stays in place under its old command, `undoPrediction`; in the other
    // presets it is left out. Entries are copied in the loop because the command may be rewritten.
    std::vector<KeymapEntry> entries;
    for (KeymapEntry entry : WordToolKeyUpgrade::previous(p).entries()) {
      if (entry.command == KeymapCommand::undoCommit) {
        if (!renames) continue;
        entry.command = KeymapCommand::undoPrediction;
      }
      entries.push_back(std::move(entry));
    }
    return entries;
  });
  return keymaps[static_cast<std::size_t>(preset)];
}

std::vector<KeymapEntry> UndoCommitKeyUpgrade::added(KeymapPreset preset) {
  return bindingsOf(WordToolKeyUpgrade::previous(preset),
                    [](KeymapCommand command) { return command == KeymapCommand::undoCommit; });
}

Keymap UndoCommitKeyUpgrade::upgraded(const Keymap& keymap) {
  // An untouched keymap moves up exactly one table. In the presets that renamed the command, this
  // turns the old `undoPrediction` key into `undoCommit`; a customised keymap keeps its
  // `undoPrediction` binding and may only gain the standard `undoCommit` keys.
  return perPreset(keymap, previous, WordToolKeyUpgrade::previous, [](const Keymap& k) {
    return addingUnlessBound(k, KeymapCommand::undoCommit, added(KeymapPreset::standard));
  });
}

void UndoCommitKeyUpgrade::upgrade(SettingsObject& settings) {
  upgradeBindings(settings, upgraded);
}

// MARK: 12 to 13

namespace {
bool isUndoPrediction(KeymapCommand command) { return command == KeymapCommand::undoPrediction; }
bool isHidePrediction(KeymapCommand command) { return command == KeymapCommand::hidePrediction; }
bool isKaomojiPalette(KeymapCommand command) { return command == KeymapCommand::kaomojiPalette; }
}  // namespace

const Keymap& PredictionUndoKeyUpgrade::previous(KeymapPreset preset) {
  // The filter runs after the renaming in the step above. For `windows` and `atok` it therefore
  // also removes the keys that hold `undoCommit` in the newer tables.
  static const PresetKeymaps keymaps = derived(
      [](KeymapPreset p) { return without(UndoCommitKeyUpgrade::previous(p), isUndoPrediction); });
  return keymaps[static_cast<std::size_t>(preset)];
}

std::vector<KeymapEntry> PredictionUndoKeyUpgrade::added(KeymapPreset preset) {
  // Must read the table before the undo-commit step: that is where the command still has the keys
  // it had at this schema, including the renamed ones.
  return bindingsOf(UndoCommitKeyUpgrade::previous(preset), isUndoPrediction);
}

Keymap PredictionUndoKeyUpgrade::upgraded(const Keymap& keymap) {
  return perPreset(keymap, previous, UndoCommitKeyUpgrade::previous, [](const Keymap& k) {
    return addingUnlessBound(k, KeymapCommand::undoPrediction, added(KeymapPreset::standard));
  });
}

void PredictionUndoKeyUpgrade::upgrade(SettingsObject& settings) {
  upgradeBindings(settings, upgraded);
}

// MARK: 11 to 12

const Keymap& HidePredictionKeyUpgrade::previous(KeymapPreset preset) {
  // The last table derived for every preset. Below this point only the standard preset is traced
  // back, so a keymap equal to another preset is handled there like a customised one.
  static const PresetKeymaps keymaps = derived([](KeymapPreset p) {
    return without(PredictionUndoKeyUpgrade::previous(p), isHidePrediction);
  });
  return keymaps[static_cast<std::size_t>(preset)];
}

std::vector<KeymapEntry> HidePredictionKeyUpgrade::added(KeymapPreset preset) {
  return bindingsOf(current(preset), isHidePrediction);
}

Keymap HidePredictionKeyUpgrade::upgraded(const Keymap& keymap) {
  // Moves an untouched keymap to the table that `PredictionUndoKeyUpgrade` expects as its starting
  // point, so the next step still finds it untouched.
  return perPreset(keymap, previous, PredictionUndoKeyUpgrade::previous, [](const Keymap& k) {
    return addingUnlessBound(k, KeymapCommand::hidePrediction, added(KeymapPreset::standard));
  });
}

void HidePredictionKeyUpgrade::upgrade(SettingsObject& settings) {
  upgradeBindings(settings, upgraded);
}

// MARK: 10 to 11

std::vector<KeymapEntry> KaomojiKeyUpgrade::added() {
  return bindingsOf(current(KeymapPreset::standard), isKaomojiPalette);
}

const Keymap& KaomojiKeyUpgrade::previousStandard() {
  // Removes whole entries equal to the added ones, with state, stroke and command all matching,
  // rather than everything bound to the command.
  static const Keymap keymap = [] {
    const auto kaomoji = added();
    std::vector<KeymapEntry> entries;
    for (const KeymapEntry& entry :
         HidePredictionKeyUpgrade::previous(KeymapPreset::standard).entries()) {
      if (std::find(kaomoji.begin(), kaomoji.end(), entry) == kaomoji.end()) {
        entries.push_back(entry);
      }
    }
    return Keymap(std::move(entries));
  }();
  return keymap;
}

Keymap KaomojiKeyUpgrade::upgraded(const Keymap& keymap) {
  return PaletteKeyUpgrade::adding(added(), keymap, previousStandard());
}

void KaomojiKeyUpgrade::upgrade(SettingsObject& settings) { upgradeBindings(settings, upgraded); }

// MARK: 9 to 10

namespace {
bool isPalette(KeymapCommand command) {
  return command == KeymapCommand::emojiPalette || command == KeymapCommand::symbolPalette;
}

// A binding as written in the tables below: its state, its key notation and its command.
struct Notated {
  KeymapState state;
  std::string_view key;
  KeymapCommand command;
};

// `value()` throws when the notation yields no stroke, so each key passed here must be readable.
// The tables are parsed on first use, so a misspelt key shows up only at run time.
KeymapEntry parsed(const Notated& binding) {
  return KeymapEntry{binding.state, KeyStroke::fromNotation(binding.key).value(), binding.command};
}

std::vector<KeymapEntry> parsed(std::span<const Notated> bindings) {
  std::vector<KeymapEntry> entries;
  entries.reserve(bindings.size());
  for (const Notated& binding : bindings) entries.push_back(parsed(binding));
  return entries;
}

// The keymap's entries without those equal to one of `removed`.
std::vector<KeymapEntry> withoutEntries(const Keymap& keymap,
                                        std::span<const KeymapEntry> removed) {
  std::vector<KeymapEntry> entries;
  entries.reserve(keymap.entries().size());
  for (const KeymapEntry& entry : keymap.entries()) {
    if (std::find(removed.begin(), removed.end(), entry) == removed.end()) {
      entries.push_back(entry);
    }
  }
  return entries;
}

// The keys this step introduced, written out by hand instead of being filtered from the current
// standard by command. The same rows serve for removal from the older table and for addition to a
// customised keymap, so they must equal the entries of the newer standard to be removed there.
constexpr Notated kConversionKeys[] = {
    {KeymapState::converting, "PageDown", KeymapCommand::nextCandidatePage},
    {KeymapState::converting, "PageUp", KeymapCommand::previousCandidatePage},
    {KeymapState::converting, "Home", KeymapCommand::firstSegment},
    {KeymapState::converting, "End", KeymapCommand::lastSegment},
    {KeymapState::converting, "F6", KeymapCommand::segmentToHiragana},
    {KeymapState::converting, "F7", KeymapCommand::segmentToKatakana},
    {KeymapState::converting, "F8", KeymapCommand::segmentToHalfwidthKatakana},
    {KeymapState::converting, "Escape", KeymapCommand::undoConversionEdit},
    {KeymapState::converting, "Delete", KeymapCommand::resumeEditing},
};
static_assert(std::size(kConversionKeys) == 9);

constexpr Notated kForgetKeys[] = {
    {KeymapState::converting, "Ctrl Backspace", KeymapCommand::forgetCandidate},
};

constexpr Notated kNavigationAdded[] = {
    {KeymapState::converting, "Option Right", KeymapCommand::nextUncertainSegment},
    {KeymapState::converting, "Option Left", KeymapCommand::previousUncertainSegment},
};

// An empty key: the old binding has no successor.
struct NotatedReplacement {
  Notated old;
  Notated replacement;
};

// Each row pairs a schema-6 binding with what took its place. Tab and Shift Tab keep their stroke
// and change command, `associate` while converting moves from Ctrl Tab to Shift Up, and
// `associate` on Ctrl Tab while composing has no successor.
constexpr NotatedReplacement kNavigationReplacements[] = {
    {{KeymapState::converting, "Tab", KeymapCommand::nextUncertainSegment},
     {KeymapState::converting, "Tab", KeymapCommand::nextSegment}},
    {{KeymapState::converting, "Shift Tab", KeymapCommand::previousUncertainSegment},
     {KeymapState::converting, "Shift Tab", KeymapCommand::previousSegment}},
    {{KeymapState::composing, "Ctrl Tab", KeymapCommand::associate},
     {KeymapState::composing, "", KeymapCommand::associate}},
    {{KeymapState::converting, "Ctrl Tab", KeymapCommand::associate},
     {KeymapState::converting, "Shift Up", KeymapCommand::associate}},
};
static_assert(std::size(kNavigationReplacements) == 4);

struct Replacement {
  KeymapEntry old;
  std::optional<KeymapEntry> replacement;
};

const std::vector<KeymapEntry>& navigationAdded() {
  static const std::vector<KeymapEntry> entries = parsed(kNavigationAdded);
  return entries;
}

const std::vector<Replacement>& navigationReplacements() {
  static const std::vector<Replacement> rows = [] {
    std::vector<Replacement> built;
    for (const NotatedReplacement& row : kNavigationReplacements) {
      // The check for a missing successor must come before `parsed`, which would otherwise be
      // handed a key that stands for no stroke.
      built.push_back(Replacement{parsed(row.old), row.replacement.key.empty()
                                                       ? std::nullopt
                                                       : std::optional(parsed(row.replacement))});
    }
    return built;
  }();
  return rows;
}
}  // namespace

std::vector<KeymapEntry> PaletteKeyUpgrade::added() {
  return bindingsOf(current(KeymapPreset::standard), isPalette);
}

const Keymap& PaletteKeyUpgrade::previousStandard() {
  // Takes the palette bindings out of the standard table from before the kaomoji step, so neither
  // kind of palette is left in it.
  static const Keymap keymap(withoutEntries(KaomojiKeyUpgrade::previousStandard(), added()));
  return keymap;
}

Keymap PaletteKeyUpgrade::upgraded(const Keymap& keymap) {
  return adding(added(), keymap, previousStandard());
}

void PaletteKeyUpgrade::upgrade(SettingsObject& settings) { upgradeBindings(settings, upgraded); }

// MARK: 8 to 9

const std::vector<KeymapEntry>& ConversionKeysUpgrade::added() {
  static const std::vector<KeymapEntry> entries = parsed(kConversionKeys);
  return entries;
}

const Keymap& ConversionKeysUpgrade::previousStandard() {
  static const Keymap keymap(withoutEntries(PaletteKeyUpgrade::previousStandard(), added()));
  return keymap;
}

Keymap ConversionKeysUpgrade::upgraded(const Keymap& keymap) {
  // Only the standard preset is recognised. A match jumps to the current standard and so receives
  // all later additions at once.
  if (keymap.entries() == previousStandard().entries()) {
    return KeymapUpgrade::replacing(keymap, current(KeymapPreset::standard));
  }
  // Each of the nine keys is decided alone and the command is not considered. A user who has F7 on
  // something else while converting keeps it and still gets the others that are free, even if
  // their commands already have another key.
  return KeymapUpgrade::addingWhereUnbound(keymap, added());
}

void ConversionKeysUpgrade::upgrade(SettingsObject& settings) {
  upgradeBindings(settings, upgraded);
}

// MARK: 7 to 8

const std::vector<KeymapEntry>& ForgetKeyUpgrade::added() {
  static const std::vector<KeymapEntry> entries = parsed(kForgetKeys);
  return entries;
}

const Keymap& ForgetKeyUpgrade::previousStandard() {
  static const Keymap keymap(withoutEntries(ConversionKeysUpgrade::previousStandard(), added()));
  return keymap;
}

Keymap ForgetKeyUpgrade::upgraded(const Keymap& keymap) {
  if (keymap.entries() == previousStandard().entries()) {
    // Moves up one table only, to the one that `ConversionKeysUpgrade` compares with, so that step
    // can take the untouched keymap further.
    return KeymapUpgrade::replacing(keymap, ConversionKeysUpgrade::previousStandard());
  }
  return addingUnlessBound(keymap, KeymapCommand::forgetCandidate, added());
}

void ForgetKeyUpgrade::upgrade(SettingsObject& settings) { upgradeBindings(settings, upgraded); }

// MARK: 6 to 7

const Keymap& NavigationKeyUpgrade::previousStandard() {
  // Rebuilds the schema-6 standard by running the navigation change backwards: added bindings are
  // dropped, successors turn back into their old bindings at the same position, and the binding
  // without a successor is put back. Positions matter, since the result is compared entry by entry
  // with saved keymaps.
  static const Keymap keymap = [] {
    const auto& added = navigationAdded();
    const auto& replacements = navigationReplacements();
    const KeymapEntry shiftSpaceAssociate{KeymapState::composing,
                                          KeyStroke::fromNotation("Shift Space").value(),
                                          KeymapCommand::associate};
    // The one old binding without a successor: `associate` on Ctrl Tab while composing.
    const KeymapEntry ctrlTabAssociate =
        std::find_if(replacements.begin(), replacements.end(), [](const Replacement& row) {
          // The search result is dereferenced without a check, so the replacement table must keep
          // at least one row without a successor.
          return !row.replacement.has_value();
        })->old;
    std::vector<KeymapEntry> entries;
    for (const KeymapEntry& entry : ForgetKeyUpgrade::previousStandard().entries()) {
      if (std::find(added.begin(), added.end(), entry) != added.end()) continue;
      // An empty `replacement` never equals an entry, so the row without a successor cannot match
      // here and has to be restored separately.
      const auto row = std::find_if(replacements.begin(), replacements.end(),
                                    [&](const Replacement& r) { return r.replacement == entry; });
      entries.push_back(row == replacements.end() ? entry : row->old);
      // The schema-6 standard also ran `associate` on Ctrl Tab while composing.
      if (entry == shiftSpaceAssociate) entries.push_back(ctrlTabAssociate);
    }
    return Keymap(std::move(entries));
  }();
  return keymap;
}

Keymap NavigationKeyUpgrade::upgraded(const Keymap& keymap) {
  if (keymap.entries() == previousStandard().entries()) {
    return KeymapUpgrade::replacing(keymap, current(KeymapPreset::standard));
  }
  // A customised keymap is changed row by row on this copy, and each row sees the effect of the
  // rows before it. A key taken by one replacement is thus no longer free for the next.
  Keymap result = keymap;
  const KeyStroke optionUp = KeyStroke::fromNotation("Option Up").value();
  for (const Replacement& row : navigationReplacements()) {
    const auto& entries = result.entries();
    // Only an exact match of state, stroke and command is replaced. If the user gave Ctrl Tab
    // another command, the row is skipped.
    const auto found = std::find(entries.begin(), entries.end(), row.old);
    if (found == entries.end()) continue;
    // Kept as an index because the edit below works on the list itself, where an erase would
    // invalidate iterators.
    const auto position = static_cast<std::size_t>(found - entries.begin());
    std::vector<KeymapEntry> candidates;
    if (row.replacement) candidates.push_back(*row.replacement);
    // `associate` gets Option Up as a second choice. While converting, Shift Up is tried first and
    // then Option Up; while composing, Option Up is the only candidate, as that row has no
    // successor.
    if (row.old.command == KeymapCommand::associate) {
      candidates.push_back(KeymapEntry{row.old.state, optionUp, KeymapCommand::associate});
    }
    const auto chosen =
        std::find_if(candidates.begin(), candidates.end(), [&](const KeymapEntry& candidate) {
          // A candidate on the old stroke is always accepted, because the binding that occupies
          // the key is the one being replaced. For Tab, `result.command` still finds
          // `nextUncertainSegment`, and without this first test the binding would be erased
          // instead of becoming `nextSegment`.
          return candidate.stroke == row.old.stroke ||
                 !result.command(candidate.stroke, candidate.state).has_value();
        });
    result.modifyEntries([&](std::vector<KeymapEntry>& edited) {
      // With no free candidate the old binding is removed rather than left on its former key.
      if (chosen == candidates.end()) {
        edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(position));
      } else {
        edited[position] = *chosen;
      }
    });
  }
  // Each addition counts against the next: the keymap as changed so far decides.
  for (const KeymapEntry& binding : navigationAdded()) {
    if (result.command(binding.stroke, binding.state)) continue;
    result.modifyEntries([&](std::vector<KeymapEntry>& edited) { edited.push_back(binding); });
  }
  return result;
}

void NavigationKeyUpgrade::upgrade(SettingsObject& settings) {
  upgradeBindings(settings, upgraded);
}

// MARK: 5 to 6

namespace {
bool isReconvert(KeymapCommand command) { return command == KeymapCommand::reconvert; }
}  // namespace

std::vector<KeymapEntry> ReconversionKeyUpgrade::added() {
  return bindingsOf(NavigationKeyUpgrade::previousStandard(), isReconvert);
}

const Keymap& ReconversionKeyUpgrade::previousStandard() {
  // The reconversion step only added bindings for one command, so dropping that command from the
  // schema-6 standard is enough to go back.
  static const Keymap keymap(without(NavigationKeyUpgrade::previousStandard(), isReconvert));
  return keymap;
}

Keymap ReconversionKeyUpgrade::upgraded(const Keymap& keymap) {
  if (keymap.entries() == previousStandard().entries()) {
    // The target is the table that `NavigationKeyUpgrade` recognises as untouched, which lets the
    // next step replace it as a whole.
    return KeymapUpgrade::replacing(keymap, NavigationKeyUpgrade::previousStandard());
  }
  return addingUnlessBound(keymap, KeymapCommand::reconvert, added());
}

void ReconversionKeyUpgrade::upgrade(SettingsObject& settings) {
  upgradeBindings(settings, upgraded);
}

// MARK: 4 to 5

const Keymap& AssociationKeyUpgrade::previousStandard() {
  static const Keymap keymap = [] {
    const KeyStroke shiftSpace = KeyStroke::fromNotation("Shift Space").value();
    std::vector<KeymapEntry> entries;
    for (KeymapEntry entry : ReconversionKeyUpgrade::previousStandard().entries()) {
      // All `associate` bindings disappear except Shift Space while composing, which becomes
      // `convert` at its old position. The Ctrl Tab bindings that the navigation step's table put
      // back are dropped here as well.
      if (entry.command == KeymapCommand::associate) {
        // Shift Space converted while composing before it associated.
        if (entry.state != KeymapState::composing || entry.stroke != shiftSpace) continue;
        entry.command = KeymapCommand::convert;
      }
      entries.push_back(std::move(entry));
    }
    return Keymap(std::move(entries));
  }();
  return keymap;
}

Keymap AssociationKeyUpgrade::upgraded(const Keymap& keymap) {
  if (keymap.entries() == previousStandard().entries()) {
    return KeymapUpgrade::replacing(keymap, current(KeymapPreset::standard));
  }
  const KeyStroke ctrlTab = KeyStroke::fromNotation("Ctrl Tab").value();
  // These are the schema-6 keys for `associate`, not today's. They equal the `old` side of two
  // navigation replacements, so when that step runs next it moves them on: the composing one to
  // Option Up and the converting one to Shift Up, if those keys are free.
  const KeymapEntry added[] = {
      {KeymapState::composing, ctrlTab, KeymapCommand::associate},
      {KeymapState::converting, ctrlTab, KeymapCommand::associate},
  };
  return addingUnlessBound(keymap, KeymapCommand::associate, added);
}

void AssociationKeyUpgrade::upgrade(SettingsObject& settings) {
  upgradeBindings(settings, upgraded);
}

}  // namespace yorune
