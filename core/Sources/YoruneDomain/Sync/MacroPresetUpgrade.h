#pragma once

// The schema migration that hands the built-in macros of a later release to users whose settings
// already hold a macro list of their own.

#include "YoruneDomain/Sync/SettingsObject.h"

namespace yorune::MacroPresetUpgrade {

/// Appends to the "macros" array each built-in macro of `DefaultSettings::addedMacros`, in that
/// order and disabled, whose identifier no element's "id" text equals exactly (letter case
/// counts; an "id" that is no text names nothing), while the array holds fewer than 100 elements.
/// Existing elements stay as they are, in place. A missing member, or one that is no array, is
/// left alone. Never fails; a second run adds nothing.
void upgrade(SettingsObject& settings);

}  // namespace yorune::MacroPresetUpgrade
