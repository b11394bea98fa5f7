/*
 * Turns tab-separated catalog text into palette items and answers questions about them by scanning
 * the list from the front, so where several items match, the earliest wins. Reading a line is a
 * chain of checks that skip it on failure; an item is built only once all have passed. The result
 * keeps the order of the text. Methods that narrow or enrich a catalog work on a copy and leave
 * the original as it was, so they can be chained.
 */
#include "YoruneDomain/Palette/PaletteCatalog.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "YoruneDomain/Script/TextLines.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// The required fields are indices 0 to 10. The name source is the optional twelfth field at index
// 11, so the same number is a count here and an index below.
constexpr std::size_t kRequiredFields = 11;
constexpr std::size_t kNameSourceField = 11;

// Splits at every TAB, keeping empty fields; stops after the fields the reader looks at.
std::size_t splitFields(std::string_view line, std::array<std::string_view, 12>& fields) {
  // The views point into `line` and last only as long as it does. "a<TAB>" gives two fields, "a"
  // and an empty one, because a search starting at the end of the line finds no TAB and the
  // remainder is empty. Text after a twelfth TAB is ignored.
  std::size_t count = 0;
  std::size_t start = 0;
  while (count < fields.size()) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      fields[count++] = line.substr(start);
      break;
    }
    fields[count++] = line.substr(start, tab - start);
    start = tab + 1;
  }
  return count;
}

// Empty entries are dropped, so "a||b|" gives a and b, and an empty field gives an empty list.
// Without a further bar, the end of the field acts as one, which moves `start` past the size and
// ends the loop.
std::vector<std::string> listField(std::string_view field) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= field.size()) {
    std::size_t bar = field.find('|', start);
    if (bar == std::string_view::npos) bar = field.size();
    if (bar > start) entries.emplace_back(field.substr(start, bar - start));
    start = bar + 1;
  }
  return entries;
}

// Compares the length against the limit without counting past it: a text of no more bytes than
// the limit has no more characters either.
bool hasAcceptableLength(std::string_view text, std::size_t limit) {
  if (text.empty()) return false;
  if (text.size() <= limit) return true;
  return text::characterCount(text) <= limit;
}

using TextSet = std::unordered_set<std::string, text::CanonicalHash, text::CanonicalEqual>;

}  // namespace

PaletteCatalog PaletteCatalog::fromText(std::string_view text) {
  std::vector<PaletteItem> items;
  // One set of texts per kind: the key of an item is its kind and its text.
  std::array<TextSet, 3> seen;
  // Reused for every line, so entries at or past `count` may still be views of an earlier line and
  // must not be read.
  std::array<std::string_view, 12> fields;
  for (const std::string& line : nonEmptyLines(text)) {
    // front() is defined only for a non-empty string, so this test relies on nonEmptyLines leaving
    // empty lines out.
    if (line.front() == '#') continue;
    // Checked before splitting: TAB and the bar are ASCII and cannot occur inside a multi-byte
    // sequence, so each piece of a well-formed line is well formed too.
    if (!text::isValidUTF8(line)) continue;
    const std::size_t count = splitFields(line, fields);
    if (count < kRequiredFields) continue;
    const auto kind = parse<PaletteItem::Kind>(fields[0]);
    if (!kind) continue;
    const auto category = parse<PaletteCategory>(fields[1]);
    if (!category || yorune::kind(*category) != *kind) continue;
    const std::size_t limit = static_cast<std::size_t>(
        *kind == PaletteItem::Kind::kaomoji ? DefaultSettings::maximumKaomojiTextLength
                                            : DefaultSettings::maximumPaletteTextLength);
    if (!hasAcceptableLength(fields[2], limit)) continue;
    TextSet& texts = seen[static_cast<std::size_t>(*kind)];
    // The last check, since it also records the text. A line refused earlier therefore does not
    // claim its text, and a later good line with that text is still taken.
    if (!texts.emplace(fields[2]).second) continue;

    PaletteItem item;
    item.kind = *kind;
    item.category = *category;
    item.text = std::string(fields[2]);
    // A version that cannot be read leaves the item without one rather than dropping the line;
    // limited() then keeps it at every version.
    item.version = EmojiVersion::from(fields[3]);
    item.japaneseName = std::string(fields[4]);
    item.nameReading = std::string(fields[5]);
    item.englishName = std::string(fields[6]);
    item.readings = listField(fields[7]);
    item.keywords = listField(fields[8]);
    item.shortcodes = listField(fields[9]);
    item.skinTones = listField(fields[10]);
    // The variants are all or nothing, because PaletteItem::textFor pairs tone and variant by
    // position. With one empty entry among five, listField returns four and the list is cleared.
    if (item.skinTones.size() != skinToneAllTones.size()) item.skinTones.clear();
    if (count > kNameSourceField) {
      item.nameSource = parse<PaletteItem::NameSource>(fields[kNameSourceField]);
    }
    items.push_back(std::move(item));
  }
  return PaletteCatalog(std::move(items));
}

std::vector<PaletteCategory> PaletteCatalog::categories() const {
  // Indexed by the category's value, so the size has to keep up with the number of PaletteCategory
  // cases.
  std::array<bool, 27> present{};
  for (const PaletteItem& item : items_) present[static_cast<std::size_t>(item.category)] = true;
  std::vector<PaletteCategory> result;
  for (PaletteCategory category : allCases<PaletteCategory>()) {
    if (present[static_cast<std::size_t>(category)]) result.push_back(category);
  }
  return result;
}

std::vector<PaletteItem> PaletteCatalog::items(PaletteCategory category) const {
  std::vector<PaletteItem> result;
  for (const PaletteItem& item : items_) {
    if (item.category == category) result.push_back(item);
  }
  return result;
}

std::optional<PaletteItem> PaletteCatalog::item(std::string_view text) const {
  for (const PaletteItem& item : items_) {
    // An item's own text and its variants are both tried before the next item, so an earlier
    // item's variant wins over a later item's text. A variant match returns the whole base item.
    if (text::canonicallyEqual(item.text, text)) return item;
    for (const std::string& variant : item.skinTones) {
      if (text::canonicallyEqual(variant, text)) return item;
    }
  }
  return std::nullopt;
}

std::optional<PaletteItem> PaletteCatalog::itemForShortcode(std::string_view shortcode) const {
  // Only the argument is lowercased; the stored shortcodes are compared as they are.
  const std::string lowered = text::lowercased(shortcode);
  for (const PaletteItem& item : items_) {
    for (const std::string& code : item.shortcodes) {
      if (text::canonicallyEqual(code, lowered)) return item;
    }
  }
  return std::nullopt;
}

PaletteCatalog PaletteCatalog::addingReadings(
    std::span<const SymbolDictionary::Entry> entries) const {
  // Turns the entries around once, from reading to symbols into symbol to readings, so that each
  // item needs one lookup instead of a pass over the entries.
  std::unordered_map<std::string, std::vector<std::string_view>, text::CanonicalHash,
                     text::CanonicalEqual>
      readingsBySymbol;
  for (const SymbolDictionary::Entry& entry : entries) {
    for (const std::string& symbol : entry.symbols) {
      readingsBySymbol[symbol].push_back(entry.reading);
    }
  }
  PaletteCatalog result = *this;
  for (PaletteItem& item : result.items_) {
    if (item.kind != PaletteItem::Kind::symbol) continue;
    const auto found = readingsBySymbol.find(item.text);
    if (found == readingsBySymbol.end()) continue;
    // A snapshot that the loop does not update, so it filters only against the readings the item
    // started with.
    const TextSet before(item.readings.begin(), item.readings.end());
    for (std::string_view reading : found->second) {
      if (!before.contains(reading)) item.readings.emplace_back(reading);
    }
  }
  return result;
}

PaletteCatalog PaletteCatalog::limited(EmojiVersion version) const {
  std::vector<PaletteItem> kept;
  kept.reserve(items_.size());
  for (const PaletteItem& item : items_) {
    if (!item.version || *item.version <= version) kept.push_back(item);
  }
  return PaletteCatalog(std::move(kept));
}

std::vector<PaletteCatalog::VersionSample> PaletteCatalog::versionSamples() const {
  struct Best {
    std::size_t scalars;
    const std::string* text;
  };
  // The ordered map yields the versions ascending. `text` points into items_, which does not
  // change during the call.
  std::map<EmojiVersion, Best> best;
  for (const PaletteItem& item : items_) {
    if (!item.version) continue;
    const std::size_t scalars = text::scalarCount(item.text);
    const auto [found, inserted] = best.try_emplace(*item.version, Best{scalars, &item.text});
    // Strictly fewer scalars are needed to replace the sample: for lengths 2, 1, 1 the second text
    // is kept.
    if (!inserted && scalars < found->second.scalars) found->second = Best{scalars, &item.text};
  }
  std::vector<VersionSample> result;
  result.reserve(best.size());
  for (const auto& [version, sample] : best) result.push_back({version, *sample.text});
  return result;
}

std::ostream& operator<<(std::ostream& out, const PaletteCatalog& catalog) {
  return out << "PaletteCatalog(items: " << catalog.items().size() << ")";
}

}  // namespace yorune
