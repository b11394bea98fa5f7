#pragma once

// Keeps one user's settings and user dictionary alike on every device: records what changed here
// and when, and merges this device's settings with the shared document, group by group and word
// by word. The application moves the document, stores the ledger and says when to merge.

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>

#include "YoruneDomain/Support/Date.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Sync/SettingsObject.h"
#include "YoruneDomain/Sync/SyncModel.h"

namespace yorune {

namespace SyncMerge {

/// The user's scope for each group; a group without an entry takes its `defaultScope`.
using Scopes = std::map<SyncGroup, SyncScope>;
/// Settings keys that never leave this device, even inside a synchronised group.
using Fields = std::unordered_set<std::string, text::CanonicalHash, text::CanonicalEqual>;

/// How long a removed entry stays removed, in seconds (180 days): a tombstone this old or older
/// is forgotten.
inline constexpr double tombstoneLifetime = 15552000;

/// What a merge hands back to the device.
struct Result {
  /// The merged settings, to be applied on this device.
  SettingsObject settings;
  /// The device's ledger after the merge; `lastSyncedAt` is the merge's time.
  SyncLedger ledger;
  /// The shared document to be written, always of version 1.
  SyncDocument document;
  /// `settings` differs from the object given in (JSON values compared by value).
  bool changedLocal = false;
  /// No document was given in, or `document` differs from it.
  bool changedRemote = false;

  bool operator==(const Result&) const = default;
};

/// `now` must be given: it decides which tombstones are forgotten.
struct MergeOptions {
  Scopes scopes{};
  Fields localFields{};
  RequiredDate now;
};

/// `now` must be given: it dates the changes, and so decides which side a later merge keeps.
struct ChangeOptions {
  Fields localFields{};
  RequiredDate now;
};

/// Merges this device's settings and ledger with the document as last read (null when there is
/// none). Per synchronised group the payload wins only when it is strictly later than the
/// ledger's date (the distant past when the ledger has none): equal dates keep the local side.
/// `commands` never merges, whatever `scopes` says. The user dictionary merges entry by entry:
/// tombstones take the later date of either side and are forgotten after `tombstoneLifetime`
/// (one dated after `now` stays); a repeated entry keeps its first position and takes the
/// content of the strictly latest; a tombstone at or after an entry's date removes it. Never
/// fails: unreadable user-dictionary elements and unknown members of entries are dropped from
/// the rewritten "userDictionary".
///
/// Before a device's first merge, the application dates the settings the device starts with:
/// `noteChange(SettingsCoding::object(Settings()), current, ledger, {.now = now})`, so that
/// every group and word that differs from the defaults carries the time it was found. Without
/// it, two devices that start with different settings hold only undated groups; equal dates
/// keep the local side, so each merge writes its own side into the document and the devices
/// never settle.
Result merge(const SettingsObject& local, const SyncLedger& ledger, const SyncDocument* remote,
             const MergeOptions& options);

/// Records in `ledger` the groups and user-dictionary entries that differ between `before` and
/// `after`, dated `options.now`. The `dictionary` group counts too; keys of `localFields` play
/// no part. An entry changes with its word class (an absent one is "properNoun") or its comment
/// (an absent one is empty); of a key repeated in one list the first entry counts. An added or
/// changed entry loses its tombstone; a removed one loses its date and gains a tombstone.
/// `lastSyncedAt` and the dates of everything unchanged stay as they are.
void noteChange(const SettingsObject& before, const SettingsObject& after, SyncLedger& ledger,
                const ChangeOptions& options);

/// The members of `settings` that are among the group's `fieldNames`; legacy keys are not
/// included, local fields are not removed.
JSONValue::Object values(SyncGroup group, const SettingsObject& settings);

/// The entry key: the reading, one TAB, the word.
std::string key(std::string_view reading, std::string_view word);

}  // namespace SyncMerge

std::ostream& operator<<(std::ostream& out, const SyncMerge::Result& result);

}  // namespace yorune
