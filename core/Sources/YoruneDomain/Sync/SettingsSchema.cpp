#include "YoruneDomain/Sync/SettingsSchema.h"

#include <array>
#include <cstddef>
#include <string>

#include "YoruneDomain/Sync/KeymapUpgrade.h"
#include "YoruneDomain/Sync/LegacyKeySettings.h"
#include "YoruneDomain/Sync/MacroPresetUpgrade.h"

namespace yorune {

namespace {

constexpr std::int64_t kVersionLimit = 10000;

constexpr std::array<SettingsSchema::Migration, 20> kMigrations{
    &SettingsSchema::unchanged,          // 1 to 2
    &LegacyKeySettings::upgrade,         // 2 to 3
    &SettingsSchema::unchanged,          // 3 to 4
    &AssociationKeyUpgrade::upgrade,     // 4 to 5
    &ReconversionKeyUpgrade::upgrade,    // 5 to 6
    &NavigationKeyUpgrade::upgrade,      // 6 to 7
    &ForgetKeyUpgrade::upgrade,          // 7 to 8
    &ConversionKeysUpgrade::upgrade,     // 8 to 9
    &PaletteKeyUpgrade::upgrade,         // 9 to 10
    &KaomojiKeyUpgrade::upgrade,         // 10 to 11
    &HidePredictionKeyUpgrade::upgrade,  // 11 to 12
    &PredictionUndoKeyUpgrade::upgrade,  // 12 to 13
    &MacroPresetUpgrade::upgrade,        // 13 to 14
    &MacroPresetUpgrade::upgrade,        // 14 to 15: finds nothing left after 13 to 14
    &UndoCommitKeyUpgrade::upgrade,      // 15 to 16
    &WordToolKeyUpgrade::upgrade,        // 16 to 17
    &GridKeyUpgrade::upgrade,            // 17 to 18
    &SegmentJumpKeyUpgrade::upgrade,     // 18 to 19
    &BranchKeyUpgrade::upgrade,          // 19 to 20
    &BranchKeyCustomUpgrade::upgrade,    // 20 to 21
};
static_assert(kMigrations.size() == SettingsSchema::currentVersion - 1);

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
  for (std::int64_t step = from; step < currentVersion; ++step) {
    kMigrations[static_cast<std::size_t>(step - 1)](settings);
  }
  settings.insert_or_assign(std::string(versionKey),
                            JSONValue::number(static_cast<double>(currentVersion)));
}

}  // namespace yorune
