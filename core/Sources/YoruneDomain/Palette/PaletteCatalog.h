#pragma once

// The palette's items in file order, read from the tab-separated catalog text.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Palette/PaletteItem.h"
#include "YoruneDomain/Symbols/SymbolDictionaryEntry.h"

namespace yorune {

class PaletteCatalog {
 public:
  /// One emoji version with the text that shows it best.
  struct VersionSample {
    EmojiVersion version{};
    std::string text{};

    bool operator==(const VersionSample&) const = default;
  };

  PaletteCatalog() = default;
  explicit PaletteCatalog(std::vector<PaletteItem> items) : items_(std::move(items)) {}

  /// Reads the catalog text, one item a line with TAB-separated fields: kind, category, text,
  /// version, Japanese name, name reading, English name, then the "|"-separated lists readings,
  /// keywords, shortcodes and skin tones, and an optional name source. Never fails: a comment
  /// ("#"), a line of fewer than 11 fields, of an unknown kind, of a category of another kind, of
  /// an empty or too long text (in characters), of ill-formed UTF-8, or repeating the kind and
  /// text of an earlier item (under canonical equivalence) is left out. The reader applies no size
  /// limit and takes time linear in the text.
  static PaletteCatalog fromText(std::string_view text);

  /// In file order.
  const std::vector<PaletteItem>& items() const { return items_; }

  /// The categories with at least one item, in declaration order.
  std::vector<PaletteCategory> categories() const;

  /// The items of one category, in catalog order.
  std::vector<PaletteItem> items(PaletteCategory category) const;

  /// The first item whose text, or one of whose skin-tone variants, equals `text`; none when no
  /// item has it.
  std::optional<PaletteItem> item(std::string_view text) const;

  /// The first item with the lowercased `shortcode` among its shortcodes; colons are not
  /// stripped, so ":smile:" finds nothing.
  std::optional<PaletteItem> itemForShortcode(std::string_view shortcode) const;

  /// A copy in which each symbol item gains, in order, the readings of the entries listing its
  /// text that it did not have before; a reading listed twice for a symbol is added twice.
  PaletteCatalog addingReadings(std::span<const SymbolDictionary::Entry> entries) const;

  /// A copy without the items of a version above `version`; items without one all stay.
  PaletteCatalog limited(EmojiVersion version) const;

  /// For each emoji version present, the text of fewest scalars (the earliest on a tie), by
  /// ascending version.
  std::vector<VersionSample> versionSamples() const;

  bool operator==(const PaletteCatalog&) const = default;

 private:
  std::vector<PaletteItem> items_;
};

/// "PaletteCatalog(items: 12)".
std::ostream& operator<<(std::ostream& out, const PaletteCatalog& catalog);

}  // namespace yorune
