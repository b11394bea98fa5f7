#include "YoruneDomain/Sync/SettingsSchema.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "YoruneDomain/Sync/KeymapUpgrade.h"
#include "YoruneDomain/Sync/LegacyKeySettings.h"
#include "YoruneDomain/Sync/MacroPresetUpgrade.h"

namespace yorune {

namespace {

constexpr std::int64_t kVersionLimit = 10000;
constexpr std::string_view kKeymapKey = "keymap";

// A keymap step's change of the bindings, which a run of keymap steps applies in turn.
using KeymapTransform = Keymap (*)(const Keymap&);

struct Step {
  SettingsSchema::Migration migration;
  KeymapTransform keymap = nullptr;
  // Reads and writes no member a keymap step does, so a run of keymap steps goes on across it.
  bool leavesKeymap = false;
};

constexpr Step kSteps[] = {
    {&SettingsSchema::unchanged, nullptr, true},                                // 1 to 2
    {&LegacyKeySettings::upgrade},                                              // 2 to 3
    {&SettingsSchema::unchanged, nullptr, true},                                // 3 to 4
    {&AssociationKeyUpgrade::upgrade, &AssociationKeyUpgrade::upgraded},        // 4 to 5
    {&ReconversionKeyUpgrade::upgrade, &ReconversionKeyUpgrade::upgraded},      // 5 to 6
    {&NavigationKeyUpgrade::upgrade, &NavigationKeyUpgrade::upgraded},          // 6 to 7
    {&ForgetKeyUpgrade::upgrade, &ForgetKeyUpgrade::upgraded},                  // 7 to 8
    {&ConversionKeysUpgrade::upgrade, &ConversionKeysUpgrade::upgraded},        // 8 to 9
    {&PaletteKeyUpgrade::upgrade, &PaletteKeyUpgrade::upgraded},                // 9 to 10
    {&KaomojiKeyUpgrade::upgrade, &KaomojiKeyUpgrade::upgraded},                // 10 to 11
    {&HidePredictionKeyUpgrade::upgrade, &HidePredictionKeyUpgrade::upgraded},  // 11 to 12
    {&PredictionUndoKeyUpgrade::upgrade, &PredictionUndoKeyUpgrade::upgraded},  // 12 to 13
    {&MacroPresetUpgrade::upgrade, nullptr, true},                              // 13 to 14
    // 14 to 15: finds nothing left after 13 to 14
    {&MacroPresetUpgrade::upgrade, nullptr, true},
    {&UndoCommitKeyUpgrade::upgrade, &UndoCommitKeyUpgrade::upgraded},      // 15 to 16
    {&WordToolKeyUpgrade::upgrade, &WordToolKeyUpgrade::upgraded},          // 16 to 17
    {&GridKeyUpgrade::upgrade, &GridKeyUpgrade::upgraded},                  // 17 to 18
    {&SegmentJumpKeyUpgrade::upgrade, &SegmentJumpKeyUpgrade::upgraded},    // 18 to 19
    {&BranchKeyUpgrade::upgrade, &BranchKeyUpgrade::upgraded},              // 19 to 20
    {&BranchKeyCustomUpgrade::upgrade, &BranchKeyCustomUpgrade::upgraded},  // 20 to 21
};

constexpr std::array<SettingsSchema::Migration, std::size(kSteps)> kMigrations = [] {
  std::array<SettingsSchema::Migration, std::size(kSteps)> migrations{};
  for (std::size_t i = 0; i < migrations.size(); ++i) migrations[i] = kSteps[i].migration;
  return migrations;
}();
static_assert(std::size(kSteps) == SettingsSchema::currentVersion - 1);

}  // namespace

void SettingsSchema::unchanged(SettingsObject&) {}

std::span<const SettingsSchema::Migration> SettingsSchema::migrations() { return kMigrations; }

std::int64_t SettingsSchema::version(const SettingsObject& settings) {
  const auto found = settings.find(versionKey);
  if (found == settings.end()) return 1;
  const double* number = found->second.numberValue();
  // Tested on the double before converting: NaN fails both comparisons, and an infinity or a
  // huge number built in code would overflow the integer.
  if (number == nullptr || !(*number >= 1 && *number < static_cast<double>(kVersionLimit))) {
    return 1;
  }
  return static_cast<std::int64_t>(*number);
}

void SettingsSchema::migrate(SettingsObject& settings) {
  const std::int64_t from = version(settings);
  // A document from a newer release is left exactly as it is.
  if (from > currentVersion) return;
  // A run of keymap steps reads "keymap" once and writes it once: each step hands the next the
  // bindings as the next would read them back from what it wrote, and what no binding is stays
  // carried, moved and never read again, since it would read as no binding again.
  std::optional<LegacyKeySettings::WorkingKeymap> keymap;
  // Whether "keymap" was looked at since it was last written, and whether `keymap` holds what the
  // last step made of it rather than what was read.
  bool looked = false;
  bool changed = false;
  const auto writeBack = [&] {
    if (keymap) settings.insert_or_assign(std::string(kKeymapKey), std::move(*keymap).encode());
    keymap.reset();
    looked = false;
  };
  for (std::int64_t step = from; step < currentVersion; ++step) {
    const Step& next = kSteps[static_cast<std::size_t>(step - 1)];
    if (next.keymap == nullptr) {
      if (!next.leavesKeymap) writeBack();
      next.migration(settings);
      continue;
    }
    if (!looked) {
      looked = true;
      changed = false;
      // A missing keymap, or one that is no array, is left alone by every keymap step.
      if (const auto found = settings.find(kKeymapKey); found != settings.end()) {
        keymap = LegacyKeySettings::WorkingKeymap::take(found->second);
      }
    }
    if (!keymap) continue;
    if (changed) keymap->readBack();
    keymap->bindings = next.keymap(keymap->bindings);
    changed = true;
  }
  writeBack();
  settings.insert_or_assign(std::string(versionKey),
                            JSONValue::number(static_cast<double>(currentVersion)));
}

}  // namespace yorune
