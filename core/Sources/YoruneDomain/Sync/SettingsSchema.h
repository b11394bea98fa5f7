#pragma once

// The schema version of a settings document and the steps that bring a document written by an
// older release up to the current schema, one version at a time.

#include <cstdint>
#include <span>
#include <string_view>

#include "YoruneDomain/Sync/SettingsObject.h"

namespace yorune::SettingsSchema {

inline constexpr std::int64_t currentVersion = 21;
inline constexpr std::string_view versionKey = "schemaVersion";

/// One step: changes the document in place, never fails, and leaves "schemaVersion" alone.
using Migration = void (*)(SettingsObject&);

/// A step that leaves the document as it is (the schemas it spans differ in nothing stored).
void unchanged(SettingsObject& settings);

/// The 20 steps in order: the step at index n - 1 upgrades a document of version n to n + 1.
/// Steps 1 and 3 are `unchanged`; steps 13 and 14 are the same macro step.
std::span<const Migration> migrations();

/// The document's version, 1 to 9999: a "schemaVersion" number v with 1 <= v < 10000, truncated
/// toward zero. Anything else (no member, a text, a number outside that range, NaN or an
/// infinity) gives 1.
std::int64_t version(const SettingsObject& settings);

/// Runs the steps from the document's version up to the current one, in order, and sets
/// "schemaVersion" to 21. A document of version 22 or more is not changed at all. Never fails.
void migrate(SettingsObject& settings);

}  // namespace yorune::SettingsSchema
