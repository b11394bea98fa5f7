#pragma once

// The keymap a preset had at each older schema version, for the migration tests.

#include <cstddef>
#include <vector>

#include "YoruneDomain/Settings/KeymapPreset.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Sync/KeymapUpgrade.h"

namespace yorune::keymaptest {

/// The preset's keymap at schema `version` (4 to 21; below 11 the standard one only, and
/// below 4 schema 4's, which the first steps leave alone).
inline const Keymap& atSchema(KeymapPreset preset, int version) {
  switch (version) {
    case 1:
    case 2:
    case 3:
    case 4:
      return AssociationKeyUpgrade::previousStandard();
    case 5:
      return ReconversionKeyUpgrade::previousStandard();
    case 6:
      return NavigationKeyUpgrade::previousStandard();
    case 7:
      return ForgetKeyUpgrade::previousStandard();
    case 8:
      return ConversionKeysUpgrade::previousStandard();
    case 9:
      return PaletteKeyUpgrade::previousStandard();
    case 10:
      return KaomojiKeyUpgrade::previousStandard();
    case 11:
      return HidePredictionKeyUpgrade::previous(preset);
    case 12:
      return PredictionUndoKeyUpgrade::previous(preset);
    case 13:
    case 14:
    case 15:
      return UndoCommitKeyUpgrade::previous(preset);
    case 16:
      return WordToolKeyUpgrade::previous(preset);
    case 17:
      return GridKeyUpgrade::previous(preset);
    case 18:
      return SegmentJumpKeyUpgrade::previous(preset);
    case 19:
      return BranchKeyUpgrade::previous(preset);
    default: {
      static const std::vector<Keymap> current = [] {
        std::vector<Keymap> keymaps;
        for (KeymapPreset p : allCases<KeymapPreset>()) keymaps.push_back(keymap(p));
        return keymaps;
      }();
      return current[static_cast<std::size_t>(preset)];
    }
  }
}

}  // namespace yorune::keymaptest
