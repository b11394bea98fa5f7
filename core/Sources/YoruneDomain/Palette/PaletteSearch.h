#pragma once

// The search index of one palette catalog and the ranking of its results, with the emoji
// indexes by reading and by text that conversion uses.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "YoruneDomain/Palette/EmojiSynonyms.h"
#include "YoruneDomain/Palette/FuzzyMatch.h"
#include "YoruneDomain/Palette/PaletteCatalog.h"
#include "YoruneDomain/Palette/PaletteItem.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

class PaletteSearch {
 public:
  /// The item field a key comes from.
  enum class Field { name, reading, keyword };

  /// How well an item matched, from worst to best.
  enum class Tier { scattered, substring, keywordPrefix, prefix, exact };

  /// The palette's query: the text as typed and its kana reading.
  struct Query {
    std::string typed{};
    std::string kana{};

    /// With a typed ":" first, whether the shortcode pattern is empty; otherwise whether both
    /// texts are empty.
    bool isEmpty() const;

    /// With a typed ":" first, the typed text without it and without one final ":"; case is kept.
    /// None without the first ":".
    std::optional<std::string> shortcodePattern() const;

    /// The typed text normalized as the matcher does; when that is empty, the kana as given.
    std::string learningKey() const;

    /// True for a to z, 0 to 9, "_", "+" and "-" only.
    static bool isShortcodeCharacter(std::string_view character);

    /// Both texts under canonical equivalence.
    bool operator==(const Query& other) const;
  };

  /// What the user's history adds to a search; texts are item texts under canonical equivalence.
  struct Ranking {
    /// The decayed usage score of each item text.
    PaletteTextMap<double> usage{};
    /// Item texts chosen for this query often enough to be learned.
    PaletteTextSet learned{};
    PaletteTextSet pinned{};
    /// The kind preferred on equal scores.
    std::optional<PaletteItem::Kind> preferredKind{};

    bool operator==(const Ranking& other) const;
  };

  /// The items a search found, best first. It refers to the index's own items without copying
  /// them: it stays valid while the index that made it lives and is neither assigned to nor moved
  /// from.
  class Results {
   public:
    class iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = PaletteItem;
      using difference_type = std::ptrdiff_t;
      using pointer = const PaletteItem*;
      using reference = const PaletteItem&;

      iterator() = default;
      reference operator*() const { return items_[*position_]; }
      pointer operator->() const { return &items_[*position_]; }
      iterator& operator++() {
        ++position_;
        return *this;
      }
      iterator operator++(int) {
        iterator before = *this;
        ++position_;
        return before;
      }
      bool operator==(const iterator& other) const { return position_ == other.position_; }

     private:
      friend class Results;
      iterator(const PaletteItem* items, const std::uint32_t* position)
          : items_(items), position_(position) {}
      const PaletteItem* items_ = nullptr;
      const std::uint32_t* position_ = nullptr;
    };

    Results() = default;

    std::size_t size() const { return indices_.size(); }
    bool empty() const { return indices_.empty(); }
    /// The result at `position`, which must be below `size()`.
    const PaletteItem& operator[](std::size_t position) const { return items_[indices_[position]]; }
    iterator begin() const { return {items_, indices_.data()}; }
    iterator end() const { return {items_, indices_.data() + indices_.size()}; }
    /// Each result's position in the catalog the index was made from.
    std::span<const std::uint32_t> catalogIndices() const { return indices_; }
    /// Copies of the items, for a caller that keeps them past the index.
    std::vector<PaletteItem> items() const { return {begin(), end()}; }

   private:
    friend class PaletteSearch;
    const PaletteItem* items_ = nullptr;
    std::vector<std::uint32_t> indices_;
  };

  PaletteSearch() = default;

  /// Indexes every item of the catalog, normalizing each key once.
  PaletteSearch(const PaletteCatalog& catalog, EmojiSynonyms synonyms);

  /// The items matching the query, best first, at most `limit`: by tier, then score (usage bonus,
  /// points and pin bonus), then the preferred kind, then catalog order. A query beginning with
  /// ":" matches shortcodes only; otherwise the typed text matches names, shortcodes and ASCII
  /// keywords (scattered from three scalars on), the kana matches readings, names and other
  /// keywords (never scattered). A learned item is listed as exact even when nothing matched.
  /// Items of another cell shape than `shape`, when given, are left out. Empty for a limit below
  /// 1 or an empty query. The results refer to this index's items (see `Results`), so a
  /// temporary index gives none.
  Results search(const Query& query, const Ranking& ranking, std::optional<PaletteCellShape> shape,
                 std::int64_t limit) const&;
  Results search(const Query& query, const Ranking& ranking, std::optional<PaletteCellShape> shape,
                 std::int64_t limit) const&& = delete;

  /// The emoji offered for a conversion reading and, when given, the converted word: the word's
  /// synonym emoji in table order, then the emoji whose name reading or one of whose readings
  /// normalizes like the reading (with a word, only those the relevance rules accept and that are
  /// no synonym), each once. Sorted stably: learned first, then synonyms in order, then by points
  /// (3 for a name reading, the usage bonus, 40 for a pin), then catalog order. At most `limit`;
  /// empty below 1. Works from the index alone, never scanning the catalog.
  std::vector<PaletteItem> emoji(std::string_view reading, const std::optional<EmojiWord>& word,
                                 const Ranking& ranking, std::int64_t limit) const;

 private:
  // A key's text lies in `scalars_` after a header of `kTextHeader` scalars: its word starts,
  // found once here so that a search never tests a scalar's properties, each 64-bit mask in two
  // halves, so that the read that brings them brings the first scalars too.
  static constexpr std::uint32_t kTextHeader = 4;
  // A key of an item: a text of `scalars_`, with a mask of the scalars it holds so that a key
  // missing a query scalar is passed over without reading anything else.
  struct Key {
    std::uint64_t mask = 0;
    // The scalars it holds more than once (hashed as `mask`), so that a key holding a repeated
    // query scalar only once is passed over as well.
    std::uint64_t repeatMask = 0;
    // A bit for each pair of neighbouring scalars it holds (hashed), for the same purpose as
    // `mask` where a query must occur contiguously.
    std::uint64_t pairMask = 0;
    // Every scalar at its start or right after whitespace or a delimiter (hashed as `mask`), the
    // only places a match of a short query may begin and an alignment earns a bonus.
    std::uint64_t startMask = 0;
    // Where the text's header lies in `scalars_`, the same for every key of the same scalars.
    std::uint32_t text = 0;
    std::uint32_t length = 0;
    // The text's slot in a search's cache of alignments when more than one typed key holds it,
    // else `kNotShared`: a search aligns a shared text once however many items hold it, and a
    // text met once where it is met.
    std::uint32_t shared = 0;
    Field field = Field::name;
  };
  static constexpr std::uint32_t kNotShared = 0xFFFFFFFFu;
  // A key that only a scattered alignment can match, as the last pass of a search reads it: its
  // text, and the bound on its score that its masks give.
  struct ScatteredKey {
    std::uint32_t text = 0;
    std::uint32_t length = 0;
    std::uint32_t shared = kNotShared;
    std::int32_t bound = 0;
  };
  // How many keys ahead the last pass fetches texts.
  static constexpr std::size_t kLookAhead = 8;
  // The key made of each item text seen so far, by its spelling: a text that many items hold
  // (a word, a reading) is normalised once and aligned once per search. The views point into
  // `items_`, which stays unchanged while the index is built.
  using KeyTexts = std::unordered_map<std::string_view, Key>;
  // A run of one of the three key lists.
  struct KeyRange {
    // Every scalar any of its keys holds, so that an item lacking a query scalar in all of them
    // is passed over at once.
    std::uint64_t mask = 0;
    // Every scalar any of its keys holds more than once.
    std::uint64_t repeatMask = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  // The keys of catalog item i; kept apart from the items so that the search walks a compact
  // array.
  struct Entry {
    KeyRange typedKeys;
    KeyRange kanaKeys;
    KeyRange shortcodes;
    PaletteItem::Kind kind = PaletteItem::Kind::emoji;
  };
  struct ReadingMatch {
    std::size_t index = 0;
    bool isName = false;
  };

  /// `FuzzyMatch`'s kind of a contiguous occurrence, reading word starts from the key.
  static std::optional<FuzzyMatch::Kind> contiguousKind(std::span<const char32_t> query,
                                                        std::span<const char32_t> candidate,
                                                        const FuzzyMatch::WordStarts& starts);

  /// The kind of an occurrence at the key's start or at one of its word starts; none when the
  /// query occurs nowhere else but inside words, or not at all.
  static std::optional<FuzzyMatch::Kind> startKind(std::span<const char32_t> query,
                                                   std::span<const char32_t> candidate,
                                                   const FuzzyMatch::WordStarts& starts);

  /// Every catalog index of an item text, ascending; empty when no item has it.
  std::span<const std::uint32_t> indicesOf(const std::string& text) const;

  // The passes of one search and what they share; defined where the search is.
  struct SearchPasses;

  // The steps of the index's construction, item by item and then over the whole catalog.

  /// Appends to `keys` the key of a non-empty `text` for `field`, normalizing and measuring the
  /// text only when `known` has no key of the same spelling yet, and adds it to `range`.
  void addKey(std::string_view text, Field field, std::vector<Key>& keys, KeyRange& range,
              KeyTexts& known);
  void addKeys(const std::vector<std::string>& texts, Field field, std::vector<Key>& keys,
               KeyRange& range, KeyTexts& known);
  /// Appends the item's typed keys (shortcodes first), its kana keys and its shortcodes with
  /// their covers to the three lists, filling the ranges of `entry`.
  void addItemKeys(const PaletteItem& item, Entry& entry, KeyTexts& known);
  /// Indexes emoji `index` by its text, unless an earlier item holds it, and by its name reading
  /// and readings normalized, each distinct one once.
  void addEmojiReadings(const PaletteItem& item, std::size_t index);
  /// The item's entry in `itemMasks_`, from its ranges and its keys' start masks.
  std::array<std::uint64_t, 9> itemMasksOf(const Entry& entry) const;
  /// Once every item's keys are in: the lists' quarter masks and filters, and each typed text's
  /// cache slot in place of its number.
  void finishKeyLists();
  /// Once every item is in: the runs of catalog indices of each group of canonically equal item
  /// texts, `groupIndices` by group and `itemGroups` by item, and the spellings that find them.
  void indexItemTexts(const std::vector<std::vector<std::uint32_t>>& groupIndices,
                      const std::vector<std::uint32_t>& itemGroups);

  std::vector<Entry> entries;
  PaletteTextMap<std::vector<ReadingMatch>> emojiByReading;
  PaletteTextMap<std::size_t> emojiByText;
  EmojiSynonyms synonyms;

  /// The word starts of a key's text, from its header.
  FuzzyMatch::WordStarts startsOf(const Key& key) const { return startsOf(key.text); }
  /// The word starts of the text whose header lies at `text` in `scalars_`.
  FuzzyMatch::WordStarts startsOf(std::uint32_t text) const {
    const char32_t* header = scalars_.data() + text;
    const auto word = [&](std::size_t at) {
      return static_cast<std::uint64_t>(header[at]) | static_cast<std::uint64_t>(header[at + 1])
                                                          << 32;
    };
    return {word(0), word(2)};
  }

  /// The scalars of `covered` that differ from those of `covering` at the same positions, as a
  /// key's mask, when `covering` is at least as long and earns at each position at least the
  /// bonus of `covered` there: for a query holding none of them, every alignment in `covered`
  /// scores no more at the same positions of `covering`. Otherwise `kCoversNothing`.
  std::uint64_t coverOf(const Key& covering, const Key& covered) const;
  static constexpr std::uint64_t kCoversNothing = ~std::uint64_t{0};

  std::vector<char32_t> scalars_;
  // How many texts more than one typed key holds.
  std::uint32_t sharedTextCount_ = 0;
  // Each form's keys in catalog order, so that a search reads its list front to back.
  std::vector<Key> typedKeys_;
  std::vector<Key> kanaKeys_;
  std::vector<Key> shortcodeKeys_;
  // A key's `mask` and `pairMask`, which a search reads before the key itself: most keys lack a
  // query scalar, and most of the others, lacking a pair of neighbouring query scalars, can only
  // align, which the key's quarters and cover may rule out.
  struct KeyFilter {
    std::uint64_t mask = 0;
    std::uint64_t pairMask = 0;
  };
  // Each list's filters in the same order.
  std::vector<KeyFilter> typedKeyMasks_;
  std::vector<KeyFilter> kanaKeyMasks_;
  std::vector<KeyFilter> shortcodeKeyMasks_;
  // The scalars of each quarter of a key's text, as `mask` folded to 32 bits, for the lists
  // that may align, so that most keys holding the query scalars out of order are passed over
  // without reading the text. Kept apart from the keys, since only keys set aside to align read
  // them.
  using QuarterMasks = std::array<std::uint32_t, 4>;
  std::vector<QuarterMasks> typedKeyQuarters_;
  std::vector<QuarterMasks> shortcodeKeyQuarters_;
  // Each text's quarter masks by its number while the index is built.
  std::vector<QuarterMasks> textQuarters_;
  // For each shortcode, as far as the item's English name covers it (see `coverOf`), the scalars
  // it must not share with a query for the name to stand for it among scattered matches.
  std::vector<std::uint64_t> shortcodeCovers_;
  // The catalog's items; entry i belongs to item i.
  std::vector<PaletteItem> items_;
  // Every catalog index of each item text (all canonically equal texts together), so that a
  // ranking's texts resolve to items without normalizing any item text during a search: runs of
  // `textIndices_`, found by a text's group in `groupsByText_` or, for a text spelled exactly as
  // in the catalog, by its bytes alone in the open-addressed `spellings_`.
  struct IndexRun {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  struct Spelling {
    std::size_t hash = 0;
    // The spelling's bytes in `spellingTexts_`, which confirm a hash match without reading the
    // item (a cache miss per ranked text).
    std::uint32_t text = 0;
    std::uint32_t length = 0;
    IndexRun indices;
  };
  std::vector<std::uint32_t> textIndices_;
  std::vector<IndexRun> groups_;
  PaletteTextMap<std::uint32_t> groupsByText_;
  // A power of two long; a slot with no indices is free.
  std::vector<Spelling> spellings_;
  std::string spellingTexts_;
  std::string_view spellingOf(const Spelling& spelling) const {
    return std::string_view(spellingTexts_).substr(spelling.text, spelling.length);
  }
  // Each item's `mask` of its typed keys, its kana keys and its shortcodes, then the same of their
  // `startMask`s and of their `repeatMask`s, side by side, so that the first pass passes over
  // items lacking a query scalar (or, for a one-letter query, lacking it at every start) without
  // reading their entries.
  std::vector<std::array<std::uint64_t, 9>> itemMasks_;
};

constexpr std::array<std::string_view, 3> caseNames(PaletteSearch::Field) {
  return {"name", "reading", "keyword"};
}

constexpr std::array<std::string_view, 5> caseNames(PaletteSearch::Tier) {
  return {"scattered", "substring", "keywordPrefix", "prefix", "exact"};
}

/// "Query(typed: 3, kana: 2)": character counts, never the texts.
std::ostream& operator<<(std::ostream& out, const PaletteSearch::Query& query);

/// "Ranking(usage: 3, learned: 1, pinned: 2)".
std::ostream& operator<<(std::ostream& out, const PaletteSearch::Ranking& ranking);

}  // namespace yorune

template <>
struct std::hash<yorune::PaletteSearch::Query> {
  std::size_t operator()(const yorune::PaletteSearch::Query& query) const noexcept;
};
