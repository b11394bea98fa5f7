#pragma once

// The schema migrations that teach a stored keymap the bindings of newer releases. A keymap still
// equal to a preset as an older release shipped it moves to that preset's newer form; any other
// keymap gains bindings only where nothing of the user's collides. Every keymap returned keeps
// the unreadable elements of the one given, in order.

#include <optional>
#include <set>
#include <span>
#include <vector>

#include "YoruneDomain/Settings/Keymap.h"
#include "YoruneDomain/Settings/KeymapPreset.h"
#include "YoruneDomain/Support/FunctionRef.h"
#include "YoruneDomain/Sync/SettingsObject.h"

namespace yorune {

/// What every keymap step shares.
namespace KeymapUpgrade {

/// Reads "keymap", transforms it and writes back what the transform returns in its normalised
/// form (bindings first, in canonical notation, then the unreadable elements), even when nothing
/// changed. The transform is handed the whole keymap, its unreadable elements included, and what
/// it returns is written whole; the elements move in and out rather than being copied. A missing
/// member, or one that is no array, is left as it is.
void upgrade(SettingsObject& settings, FunctionRef<Keymap(Keymap)> transform);

/// The first preset, in declaration order, whose keymap at the older schema (`previous`) has
/// exactly the keymap's bindings, in order; unreadable elements play no part.
std::optional<KeymapPreset> untouchedPreset(const Keymap& keymap,
                                            FunctionRef<const Keymap&(KeymapPreset)> previous);

/// `target` with the unreadable elements of `keymap`.
Keymap replacing(const Keymap& keymap, const Keymap& target);

/// True when any binding runs `command`, in any state.
bool bindsCommand(const Keymap& keymap, KeymapCommand command);

/// The keymap with each binding appended whose stroke the keymap as given resolves to nothing in
/// the binding's state; bindings appended here do not count against later ones.
Keymap addingWhereUnbound(const Keymap& keymap, std::span<const KeymapEntry> bindings);

/// The keymap with each binding appended whose command the keymap as given binds nowhere and
/// whose stroke it resolves to nothing in all four concrete states; each binding judged alone.
Keymap addingWhereCommandAndStrokeFree(const Keymap& keymap, std::span<const KeymapEntry> bindings);

/// The preset's current bindings whose command passes `test`, in table order.
std::vector<KeymapEntry> currentBindings(KeymapPreset preset,
                                         FunctionRef<bool(KeymapCommand)> test);

}  // namespace KeymapUpgrade

/// 4 to 5: `associate`; the schema-4 standard ran `convert` on Shift Space in composing.
namespace AssociationKeyUpgrade {
/// The standard keymap of schema 4.
const Keymap& previousStandard();
/// An untouched keymap becomes the current standard preset; a keymap that binds `associate`
/// nowhere gains it on Ctrl Tab in composing and in converting, where that stroke is free.
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace AssociationKeyUpgrade

/// 5 to 6: `reconvert`.
namespace ReconversionKeyUpgrade {
/// The standard keymap of schema 5.
const Keymap& previousStandard();
/// The schema-6 standard bindings of `reconvert`.
std::vector<KeymapEntry> added();
/// An untouched keymap becomes the schema-6 standard, not yet the current one.
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace ReconversionKeyUpgrade

/// 6 to 7: Tab moves by segment, the uncertain-segment moves go to Option Right and Option Left,
/// and `associate` leaves Ctrl Tab.
namespace NavigationKeyUpgrade {
/// The standard keymap of schema 6.
const Keymap& previousStandard();
/// An untouched keymap becomes the current standard preset. Otherwise the first binding equal to
/// each old navigation binding moves to its new stroke in place (an `associate` one to Option Up
/// when the new stroke is taken), or is removed when both are taken; then the two
/// uncertain-segment bindings are added where unbound, judged against the keymap as changed.
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace NavigationKeyUpgrade

/// 7 to 8: `forgetCandidate`.
namespace ForgetKeyUpgrade {
/// The standard keymap of schema 7.
const Keymap& previousStandard();
const std::vector<KeymapEntry>& added();
/// An untouched keymap becomes the schema-8 standard.
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace ForgetKeyUpgrade

/// 8 to 9: nine keys of the converting state.
namespace ConversionKeysUpgrade {
/// The standard keymap of schema 8.
const Keymap& previousStandard();
const std::vector<KeymapEntry>& added();
/// An untouched keymap becomes the current standard preset; any other gains each of the nine
/// where its stroke is free, whether or not the command is bound elsewhere.
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace ConversionKeysUpgrade

/// 9 to 10: `emojiPalette` and `symbolPalette`.
namespace PaletteKeyUpgrade {

/// The standard keymap of schema 9.
const Keymap& previousStandard();
/// The current standard bindings of `emojiPalette` and `symbolPalette`, in table order.
std::vector<KeymapEntry> added();

/// An untouched `previousStandard` keymap becomes the current standard preset; any other keymap
/// gets each binding whose command it binds nowhere and whose stroke is free in every concrete
/// state.
Keymap adding(std::span<const KeymapEntry> bindings, const Keymap& keymap,
              const Keymap& previousStandard);
/// `adding` the current standard bindings of both palettes.
Keymap upgraded(const Keymap& keymap);

void upgrade(SettingsObject& settings);

}  // namespace PaletteKeyUpgrade

/// 10 to 11: `kaomojiPalette`.
namespace KaomojiKeyUpgrade {
/// The standard keymap of schema 10.
const Keymap& previousStandard();
/// The current standard bindings of `kaomojiPalette`.
std::vector<KeymapEntry> added();
/// `PaletteKeyUpgrade::adding` those bindings against the schema-10 standard.
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace KaomojiKeyUpgrade

/// 11 to 12: `hidePrediction`.
namespace HidePredictionKeyUpgrade {
/// The preset's keymap of schema 11.
const Keymap& previous(KeymapPreset preset);
std::vector<KeymapEntry> added(KeymapPreset preset);
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace HidePredictionKeyUpgrade

/// 12 to 13: `undoPrediction`.
namespace PredictionUndoKeyUpgrade {
/// The preset's keymap of schema 12.
const Keymap& previous(KeymapPreset preset);
std::vector<KeymapEntry> added(KeymapPreset preset);
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace PredictionUndoKeyUpgrade

/// 15 to 16: `undoCommit`; the `windows` and `atok` presets had `undoPrediction` on its stroke.
namespace UndoCommitKeyUpgrade {
/// The preset's keymap of schemas 13 to 15.
const Keymap& previous(KeymapPreset preset);
std::vector<KeymapEntry> added(KeymapPreset preset);
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace UndoCommitKeyUpgrade

/// 16 to 17: `registerWord` and `openMenu`.
namespace WordToolKeyUpgrade {
const std::set<KeymapCommand>& commands();
/// The preset's keymap of schema 16.
const Keymap& previous(KeymapPreset preset);
std::vector<KeymapEntry> added(KeymapPreset preset);
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace WordToolKeyUpgrade

/// 17 to 18: `expandCandidates`.
namespace GridKeyUpgrade {
/// The preset's keymap of schema 17.
const Keymap& previous(KeymapPreset preset);
std::vector<KeymapEntry> added(KeymapPreset preset);
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace GridKeyUpgrade

/// 18 to 19: the eight segment jumps, all together or none.
namespace SegmentJumpKeyUpgrade {
/// The preset's keymap of schema 18.
const Keymap& previous(KeymapPreset preset);
std::vector<KeymapEntry> added(KeymapPreset preset);
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace SegmentJumpKeyUpgrade

/// 19 to 20: `enterBranch` for untouched presets.
namespace BranchKeyUpgrade {
/// The preset's keymap of schema 19: `enterBranch` was `nextSegment`.
const Keymap& previous(KeymapPreset preset);
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace BranchKeyUpgrade

/// 20 to 21: `enterBranch` on Right for customised keymaps that still have the old segment keys.
namespace BranchKeyCustomUpgrade {
Keymap upgraded(const Keymap& keymap);
void upgrade(SettingsObject& settings);
}  // namespace BranchKeyCustomUpgrade

}  // namespace yorune
