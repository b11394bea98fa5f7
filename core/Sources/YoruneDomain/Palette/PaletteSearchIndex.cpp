/*
 * Turns a catalog into the tables a search reads. The constructor copies the items, then walks
 * them in catalog order, appending each item's keys to the typed, kana and shortcode lists and
 * recording its text and, for emoji, its readings. Only after the last item can finishKeyLists and
 * indexItemTexts run, since they need counts and groups over the whole catalog. Position i means
 * the same item in items_, entries and itemMasks_, and a key's position is shared by its list's
 * filters, quarter masks and covers. Afterwards indicesOf resolves an item text to catalog
 * positions from the finished tables.
 */
#include "YoruneDomain/Palette/PaletteSearch.h"

// The palette search's index: every item's keys normalized once, with the masks a search tests
// before reading a key, and the look-ups of item texts and emoji readings.

#include <algorithm>
#include <bit>
#include <utility>

#include "YoruneDomain/Palette/FuzzyMatch.h"
#include "YoruneDomain/Palette/PaletteSearchKeys.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

using detail::maskOf;
using detail::pairMaskOf;
using detail::quarterMasksOf;
using detail::repeatMaskOf;
using detail::scalarBit;
using detail::textOf;

// The cast matters where char is signed: a byte of 0x80 or more would otherwise be negative and
// pass as ASCII. An empty text counts as ASCII, but addKey drops it.
bool isASCII(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// The caller sets range.first and must append all keys of one range in a row, because only the
// count grows here.
void PaletteSearch::addKey(std::string_view text, Field field, std::vector<Key>& keys,
                           KeyRange& range, KeyTexts& known) {
  if (text.empty()) return;
  // The map compares bytes, so two canonically equal texts spelled differently are each normalized
  // and get their own number.
  const auto [found, isNew] = known.try_emplace(text);
  Key& key = found->second;
  if (isNew) {
    // Normalized in place after room for the header, which the word starts then fill.
    const std::size_t at = scalars_.size();
    scalars_.resize(at + kTextHeader);
    FuzzyMatch::appendNormalized(text, scalars_);
    const std::span<const char32_t> scalars(scalars_.data() + at + kTextHeader,
                                            scalars_.size() - at - kTextHeader);
    const FuzzyMatch::WordStarts starts = FuzzyMatch::wordStarts(scalars);
    key.startMask = scalarBit(scalars.front());
    // Each round clears the lowest set bit, so a mask of 0b10010 visits positions 1 and 4. The two
    // masks reach only the first 64 positions.
    for (std::uint64_t s = starts.afterWhitespace | starts.afterDelimiter; s != 0; s &= s - 1) {
      key.startMask |= scalarBit(scalars[std::countr_zero(s)]);
    }
    // Later starts have no bit in the masks, so they are found by looking at the scalar before
    // them.
    for (std::size_t p = 64; p < scalars.size(); ++p) {
      if (FuzzyMatch::isWordSeparator(scalars[p - 1])) {
        key.startMask |= scalarBit(scalars[p]);
      }
    }
    key.mask = maskOf(scalars);
    key.repeatMask = repeatMaskOf(scalars);
    key.pairMask = pairMaskOf(scalars);
    // Pushed once per new text, in step with the number taken from sharedTextCount_ below, so that
    // number is also the index into textQuarters_.
    textQuarters_.push_back(quarterMasksOf(scalars));
    key.text = static_cast<std::uint32_t>(at);
    key.length = static_cast<std::uint32_t>(scalars.size());
    // The text's number until the index is built, when it becomes its cache slot.
    key.shared = sharedTextCount_++;
    std::size_t header = at;
    // Low half before high half, whitespace before delimiter: startsOf reads the header back in
    // this order.
    for (const std::uint64_t half : {starts.afterWhitespace, starts.afterDelimiter}) {
      scalars_[header++] = static_cast<char32_t>(half & 0xFFFFFFFFu);
      scalars_[header++] = static_cast<char32_t>(half >> 32);
    }
  }
  // The list gets a copy, and the field is set on that copy alone, so one text can be a name for
  // one item and a keyword for another.
  keys.push_back(key);
  keys.back().field = field;
  range.mask |= key.mask;
  range.repeatMask |= key.repeatMask;
  ++range.count;
}

void PaletteSearch::addKeys(const std::vector<std::string>& texts, Field field,
                            std::vector<Key>& keys, KeyRange& range, KeyTexts& known) {
  for (const std::string& text : texts) addKey(text, field, keys, range, known);
}

PaletteSearch::PaletteSearch(const PaletteCatalog& catalog, EmojiSynonyms synonyms)
    : synonyms(std::move(synonyms)) {
  // Copied before any key is made, because the keys of `known` are views into these strings and
  // the list must not change while they are in use.
  items_ = catalog.items();
  const auto& items = items_;
  entries.reserve(items.size());
  KeyTexts known;
  known.reserve(items.size() * 8);
  // Each item text's group of canonically equal texts, and the catalog indices of each group.
  std::vector<std::vector<std::uint32_t>> groupIndices;
  std::vector<std::uint32_t> itemGroups;
  itemGroups.reserve(items.size());
  itemMasks_.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PaletteItem& item = items[i];
    Entry entry{{}, {}, {}, item.kind};
    addItemKeys(item, entry, known);

    // A new text takes the next group number, which is its index in groupIndices. Texts A, B, A
    // give itemGroups 0, 1, 0 and groups {0, 2} and {1}.
    const auto [group, isNewGroup] =
        groupsByText_.try_emplace(item.text, static_cast<std::uint32_t>(groupIndices.size()));
    if (isNewGroup) groupIndices.emplace_back();
    groupIndices[group->second].push_back(static_cast<std::uint32_t>(i));
    itemGroups.push_back(group->second);

    if (item.kind == PaletteItem::Kind::emoji) addEmojiReadings(item, i);

    // Reads the start masks through the entry's ranges, so it has to follow addItemKeys.
    itemMasks_.push_back(itemMasksOf(entry));
    entries.push_back(entry);
  }
  finishKeyLists();
  indexItemTexts(groupIndices, itemGroups);
}

void PaletteSearch::addItemKeys(const PaletteItem& item, Entry& entry, KeyTexts& known) {
  // The shortcodes open the typed keys, so the shortcode keys are the first of them.
  entry.typedKeys.first = static_cast<std::uint32_t>(typedKeys_.size());
  addKeys(item.shortcodes, Field::name, typedKeys_, entry.typedKeys, known);
  addKey(item.text, Field::name, typedKeys_, entry.typedKeys, known);
  // Kept as an index, since later appends may move the list's storage. An empty English name adds
  // no key, which hasName detects by the unchanged size.
  const std::size_t nameKey = typedKeys_.size();
  addKey(item.englishName, Field::name, typedKeys_, entry.typedKeys, known);
  const bool hasName = typedKeys_.size() > nameKey;
  addKey(item.japaneseName, Field::name, typedKeys_, entry.typedKeys, known);
  for (const std::string& keyword : item.keywords) {
    if (isASCII(keyword)) addKey(keyword, Field::keyword, typedKeys_, entry.typedKeys, known);
  }

  entry.kanaKeys.first = static_cast<std::uint32_t>(kanaKeys_.size());
  addKey(item.nameReading, Field::name, kanaKeys_, entry.kanaKeys, known);
  addKey(item.japaneseName, Field::name, kanaKeys_, entry.kanaKeys, known);
  addKeys(item.readings, Field::reading, kanaKeys_, entry.kanaKeys, known);
  for (const std::string& keyword : item.keywords) {
    if (!isASCII(keyword)) addKey(keyword, Field::keyword, kanaKeys_, entry.kanaKeys, known);
  }

  // The shortcodes are the typed list's first keys; shortcode mode reads them from a list of
  // their own, sharing the scalars.
  entry.shortcodes.first = static_cast<std::uint32_t>(shortcodeKeys_.size());
  // addKey skips empty texts, so they are taken off here too: three shortcodes of which one is
  // empty give a count of 2. Otherwise the range would run on into the item's other keys.
  entry.shortcodes.count = static_cast<std::uint32_t>(
      item.shortcodes.size() -
      std::count(item.shortcodes.begin(), item.shortcodes.end(), std::string()));
  shortcodeKeys_.insert(shortcodeKeys_.end(), typedKeys_.begin() + entry.typedKeys.first,
                        typedKeys_.begin() + entry.typedKeys.first + entry.shortcodes.count);
  for (std::uint32_t k = 0; k < entry.shortcodes.count; ++k) {
    entry.shortcodes.mask |= shortcodeKeys_[entry.shortcodes.first + k].mask;
    entry.shortcodes.repeatMask |= shortcodeKeys_[entry.shortcodes.first + k].repeatMask;
  }
  // Shortcodes are mostly the name's words joined, whose alignments the name's own beat.
  for (std::uint32_t k = 0; k < entry.shortcodes.count; ++k) {
    // One cover is pushed for each shortcode key, even without a name, to keep both lists aligned.
    shortcodeCovers_.push_back(
        hasName ? coverOf(typedKeys_[nameKey], typedKeys_[entry.typedKeys.first + k])
                : kCoversNothing);
  }
}

void PaletteSearch::addEmojiReadings(const PaletteItem& item, std::size_t index) {
  emojiByText.try_emplace(item.text, index);
  std::vector<std::string> produced;
  const auto addReading = [&](std::string_view reading, bool isName) {
    if (reading.empty()) return;
    std::string key = textOf(FuzzyMatch::normalized(reading));
    // Compared after normalizing, so two readings that differ only before it are recorded once for
    // this item.
    if (std::any_of(produced.begin(), produced.end(), [&](const std::string& earlier) {
          return text::canonicallyEqual(earlier, key);
        })) {
      return;
    }
    emojiByReading[key].push_back({index, isName});
    produced.push_back(std::move(key));
  };
  // The name reading goes first, so a reading equal to it is dropped and the match keeps isName
  // true.
  addReading(item.nameReading, true);
  for (const std::string& reading : item.readings) addReading(reading, false);
}

// Typed, kana and shortcode values sit at 0 to 2 for masks, 3 to 5 for start masks and 6 to 8 for
// repeat masks. Start masks are gathered here because a KeyRange does not hold them.
std::array<std::uint64_t, 9> PaletteSearch::itemMasksOf(const Entry& entry) const {
  const auto startsOfRange = [](const std::vector<Key>& keys, KeyRange range) {
    std::uint64_t startMask = 0;
    for (std::uint32_t k = range.first; k < range.first + range.count; ++k) {
      startMask |= keys[k].startMask;
    }
    return startMask;
  };
  return {entry.typedKeys.mask,
          entry.kanaKeys.mask,
          entry.shortcodes.mask,
          startsOfRange(typedKeys_, entry.typedKeys),
          startsOfRange(kanaKeys_, entry.kanaKeys),
          startsOfRange(shortcodeKeys_, entry.shortcodes),
          entry.typedKeys.repeatMask,
          entry.kanaKeys.repeatMask,
          entry.shortcodes.repeatMask};
}

void PaletteSearch::finishKeyLists() {
  // Must come before the renumbering below, while key.shared is still the text's number.
  for (const auto& [keys, quarters] : {std::pair{&typedKeys_, &typedKeyQuarters_},
                                       std::pair{&shortcodeKeys_, &shortcodeKeyQuarters_}}) {
    quarters->reserve(keys->size());
    for (const Key& key : *keys) quarters->push_back(textQuarters_[key.shared]);
  }
  textQuarters_ = {};
  {
    // Holds first the number of typed keys per text, then the cache slot. Counts 1, 3, 0, 2 become
    // kNotShared, 0, kNotShared, 1, and sharedTextCount_ drops from 4 texts to 2 slots.
    std::vector<std::uint32_t> slots(sharedTextCount_, 0);
    for (const Key& key : typedKeys_) ++slots[key.shared];
    std::uint32_t sharedCount = 0;
    for (std::uint32_t& slot : slots) slot = slot > 1 ? sharedCount++ : kNotShared;
    for (Key& key : typedKeys_) key.shared = slots[key.shared];
    // Shortcode keys are copies of typed keys, so they were not counted again but take the same
    // slot.
    for (Key& key : shortcodeKeys_) key.shared = slots[key.shared];
    for (Key& key : kanaKeys_) key.shared = kNotShared;  // a kana form is never scattered
    sharedTextCount_ = sharedCount;
  }
  for (const auto& [keys, masks] :
       {std::pair{&typedKeys_, &typedKeyMasks_}, std::pair{&kanaKeys_, &kanaKeyMasks_},
        std::pair{&shortcodeKeys_, &shortcodeKeyMasks_}}) {
    masks->reserve(keys->size());
    for (const Key& key : *keys) masks->push_back({key.mask, key.pairMask});
  }
}

void PaletteSearch::indexItemTexts(const std::vector<std::vector<std::uint32_t>>& groupIndices,
                                   const std::vector<std::uint32_t>& itemGroups) {
  groups_.reserve(groupIndices.size());
  textIndices_.reserve(items_.size());
  for (const std::vector<std::uint32_t>& indices : groupIndices) {
    // The run starts where the list ends before the insertion. Groups {0, 2} and {1} give the list
    // 0, 2, 1 with runs (0, 2) and (2, 1).
    groups_.push_back({static_cast<std::uint32_t>(textIndices_.size()),
                       static_cast<std::uint32_t>(indices.size())});
    textIndices_.insert(textIndices_.end(), indices.begin(), indices.end());
  }
  // At least twice as many slots as items leaves half of them free, so probing always ends. 100
  // items give 256 slots, and an empty catalog 16.
  spellings_.assign(std::bit_ceil(std::max<std::size_t>(2 * items_.size(), 16)), Spelling{});
  const std::size_t slotMask = spellings_.size() - 1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const std::string& text = items_[i].text;
    const std::size_t hash = std::hash<std::string_view>{}(text);
    for (std::size_t slot = hash & slotMask;; slot = (slot + 1) & slotMask) {
      Spelling& spelling = spellings_[slot];
      // A stored run has at least one index, so a filled slot cannot look free.
      if (spelling.indices.count == 0) {
        spelling = {hash, static_cast<std::uint32_t>(spellingTexts_.size()),
                    static_cast<std::uint32_t>(text.size()), groups_[itemGroups[i]]};
        spellingTexts_ += text;
        break;
      }
      // Another item already stored this spelling, and its run lists this item too. A canonically
      // equal text with other bytes gets its own slot with the same run.
      if (spelling.hash == hash && spellingOf(spelling) == text) break;
    }
  }
}

// With kCoversNothing every bit is set, so any query scalar collides with it and the name never
// stands in.
std::uint64_t PaletteSearch::coverOf(const Key& covering, const Key& covered) const {
  if (covered.length > covering.length || covered.text == covering.text) return kCoversNothing;
  // Every position of the covered text must earn at most the bonus of the same position of the
  // covering one.
  const FuzzyMatch::WordStarts a = startsOf(covering);
  const FuzzyMatch::WordStarts b = startsOf(covered);
  // Shifting a 64-bit value by 64 or more is undefined, hence the separate case. A length of 5
  // gives 0b11111.
  const std::uint64_t within =
      covered.length >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << covered.length) - 1;
  // A start after whitespace must be matched by one after whitespace, while a start after a
  // delimiter is matched by either kind.
  if ((b.afterWhitespace & ~a.afterWhitespace & within) != 0 ||
      (b.afterDelimiter & ~(a.afterWhitespace | a.afterDelimiter) & within) != 0) {
    return kCoversNothing;
  }
  const std::span<const char32_t> x(scalars_.data() + covering.text + kTextHeader, covering.length);
  const std::span<const char32_t> y(scalars_.data() + covered.text + kTextHeader, covered.length);
  for (std::size_t p = 64; p < y.size(); ++p) {
    if (FuzzyMatch::positionBonus(y, p) > FuzzyMatch::positionBonus(x, p)) return kCoversNothing;
  }
  // The covered text's scalar is recorded, as that is what a query would align with there. For
  // "red_car" under "red car" only position 3 differs, so the result is the bit of "_".
  std::uint64_t differing = 0;
  for (std::size_t p = 0; p < y.size(); ++p) {
    if (y[p] != x[p]) differing |= scalarBit(y[p]);
  }
  return differing;
}

std::span<const std::uint32_t> PaletteSearch::indicesOf(const std::string& text) const {
  const auto run = [&](IndexRun indices) {
    return std::span<const std::uint32_t>(textIndices_.data() + indices.first, indices.count);
  };
  // A default-constructed index has no slots, and the slot mask below would wrap around.
  if (spellings_.empty()) return {};
  const std::size_t hash = std::hash<std::string_view>{}(text);
  const std::size_t slotMask = spellings_.size() - 1;
  for (std::size_t slot = hash & slotMask;; slot = (slot + 1) & slotMask) {
    const Spelling& spelling = spellings_[slot];
    // Slots are never emptied once filled, so a free one proves that no item has exactly these
    // bytes.
    if (spelling.indices.count == 0) break;
    if (spelling.hash == hash && spellingOf(spelling) == text) return run(spelling.indices);
  }
  // The text may still be canonically equal to an item's under another spelling, which only this
  // slower look-up finds.
  if (const auto found = groupsByText_.find(text); found != groupsByText_.end()) {
    return run(groups_[found->second]);
  }
  return {};
}

}  // namespace yorune
