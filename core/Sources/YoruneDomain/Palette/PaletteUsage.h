#pragma once

// The palette's per-user memory: decaying usage weights, choices learned per query, pins, skin
// tones and the frequent row of each cell shape. Time is handed in as seconds since 1970.

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Palette/PaletteItem.h"
#include "YoruneDomain/Palette/PaletteSearch.h"
#include "YoruneDomain/Support/FunctionRef.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// Texts are item texts as the caller records them, compared under canonical equivalence and
/// stored as given.
struct PaletteUsage {
  /// One text's weight as of its last use.
  struct Record {
    /// Each use adds 1 to the weight decayed to that moment.
    double weight = 0;
    /// Seconds since 1970 of the last use.
    double updatedAt = 0;

    bool operator==(const Record&) const = default;
  };

  PaletteTextMap<Record> records{};
  /// How often each text was picked under a query's learning key.
  PaletteTextMap<PaletteTextMap<std::int64_t>> choices{};
  /// In the order they were pinned.
  std::vector<std::string> pinned{};
  PaletteTextMap<SkinTone> skinTones{};
  /// Never holds an empty row: an empty row removes its shape.
  std::map<PaletteCellShape, std::vector<std::string>> frequentRows{};
  /// Kept for the caller.
  std::optional<PaletteItem::Kind> lastKind{};
  SkinTone defaultSkinTone = SkinTone::none;

  /// Counts a use of `text` at `now`, and a pick under the query's learning key when a query is
  /// given and its key is not empty; then keeps at most 500 records and 300 learning keys (the
  /// heaviest; ties by text). An empty text does nothing. Counts stop at the largest 64-bit
  /// value.
  void record(std::string_view text, const std::optional<PaletteSearch::Query>& query, double now);

  /// The text's weight decayed to `now` (halved every 14 days; undecayed for a record dated at or
  /// after `now`); 0 without a record.
  double score(std::string_view text, double now) const;

  /// Every record's decayed weight, zeros included.
  PaletteTextMap<double> scores(double now) const;

  /// The texts picked at least twice under the query's learning key.
  PaletteTextSet learnedChoices(const PaletteSearch::Query& query) const;

  /// Recomputes, stores and returns the frequent row of `shape`: the best `count` accepted texts
  /// with a weight above 0 outside `excluding`, keeping the stored texts that stay eligible in
  /// their columns; a newcomer replaces a stored text that fell out of the best only when it
  /// weighs more than 1.2 times as much. A count below 1 empties the row.
  std::vector<std::string> refreshFrequentRow(std::int64_t count, double now,
                                              const PaletteTextSet& excluding,
                                              PaletteCellShape shape,
                                              FunctionRef<bool(std::string_view)> accepting);

  bool isPinned(std::string_view text) const;
  /// Pins a text unless 36 are pinned, taking it out of the frequent rows; whether it is pinned
  /// afterwards. A pinned text stays as it is; an empty text is never added.
  bool pin(std::string_view text);
  /// Removes every occurrence; the other pins keep their order.
  void unpin(std::string_view text);

  std::optional<SkinTone> skinTone(std::string_view text) const;
  /// The text's own tone, else the default.
  SkinTone effectiveSkinTone(std::string_view text) const;
  /// Sets the text's tone (`none` included); no tone removes its entry.
  void setSkinTone(std::optional<SkinTone> tone, std::string_view text);

  /// Removes the text's record, its places in the frequent rows and its picks (a learning key
  /// left without picks goes too); pins and tones stay.
  void forget(std::string_view text);
  /// Empties the records, the choices and the frequent rows; pins, tones and kinds stay.
  void clearHistory();

  /// Reads the stored form key by key: a key that is absent, null or of another form gives its
  /// default, without touching the others; within a key one bad element empties that key. Records
  /// of a non-finite or negative weight or a non-finite date are dropped, and at most 36 pins are
  /// kept. Throws `DecodingError` only for a value that is no object.
  static PaletteUsage decode(const JSONValue& value);

  /// The stored form. What JSON cannot hold (a record that is not finite, a text that is not
  /// UTF-8) is left out, so one bad entry never costs the rest; rows are written only when
  /// present, and "lastKind" only when set.
  JSONValue encode() const;

  /// Field by field, texts under canonical equivalence.
  bool operator==(const PaletteUsage& other) const;

 private:
  static double weight(const Record& record, double now);
  void prune(double now);
  void removeFromFrequentRows(std::string_view text);
};

/// "PaletteUsage(records: 3, queries: 1, pinned: 2)": counts only, never a text.
std::ostream& operator<<(std::ostream& out, const PaletteUsage& usage);

}  // namespace yorune
