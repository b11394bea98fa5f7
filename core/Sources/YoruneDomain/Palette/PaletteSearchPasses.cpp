#include "YoruneDomain/Palette/PaletteSearch.h"

// The palette search's passes over its index: the look-ups at key starts and word starts, the
// contiguous pass, the scattered pass with its bounds, and the merge of the tiers under the
// limit.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

#include "YoruneDomain/Palette/FuzzyMatch.h"
#include "YoruneDomain/Palette/PaletteSearchKeys.h"
#include "YoruneDomain/Settings/DefaultSettings.h"

namespace yorune {
namespace {

using Tier = PaletteSearch::Tier;
using Field = PaletteSearch::Field;
using detail::mayHoldInOrder;
using detail::QueryForm;
using detail::scatteredBound;
using detail::usageBonus;

Tier tierOf(FuzzyMatch::Kind kind, Field field) {
  switch (kind) {
    case FuzzyMatch::Kind::exact:
      return Tier::exact;
    case FuzzyMatch::Kind::prefix:
      return field == Field::keyword ? Tier::keywordPrefix : Tier::prefix;
    case FuzzyMatch::Kind::wordPrefix:
      return Tier::keywordPrefix;
    case FuzzyMatch::Kind::substring:
      return Tier::substring;
    case FuzzyMatch::Kind::scattered:
      return Tier::scattered;
  }
  return Tier::scattered;
}

struct Best {
  bool found = false;
  Tier tier = Tier::scattered;
  double points = 0;
  // A key that only a weaker match than this pass looks for could take was passed over.
  bool deferred = false;
};

// How far a pass looks into a key: only at its start and word starts (where every tier from
// keyword prefix up lies), at every contiguous occurrence, or also at scattered alignments. The
// last pass aligns only, over the keys the contiguous pass set aside.
enum class Depth { wordStarts, contiguous, aligned };
template <Depth depth>
using DepthTag = std::integral_constant<Depth, depth>;

// The whole order of a listed item packed into one number, larger first: the tier, the score,
// whether it is of the preferred kind, then the catalog index reversed (earlier first).
__extension__ typedef unsigned __int128 RankKey;

// The score of a rank key.
double scoreOf(RankKey key) {
  std::uint64_t bits = static_cast<std::uint64_t>(key >> 33);
  bits = (bits >> 63) != 0 ? bits & ~(std::uint64_t{1} << 63) : ~bits;
  double score;
  std::memcpy(&score, &bits, sizeof score);
  return score;
}

RankKey rankKey(Tier tier, double score, bool preferred, std::size_t index) {
  // A double's bits ordered as unsigned numbers: negative values flipped whole, others by sign.
  if (score == 0) score = 0;  // -0 and 0 are equal scores
  std::uint64_t bits;
  std::memcpy(&bits, &score, sizeof bits);
  bits = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
  return (static_cast<RankKey>(static_cast<std::uint64_t>(tier)) << 97) |
         (static_cast<RankKey>(bits) << 33) | (static_cast<RankKey>(preferred ? 1 : 0) << 32) |
         (0xFFFFFFFFu - static_cast<std::uint32_t>(index));
}

std::size_t rankIndex(RankKey key) {
  return 0xFFFFFFFFu - static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
}

}  // namespace

// MARK: Key tests

std::optional<FuzzyMatch::Kind> PaletteSearch::startKind(std::span<const char32_t> query,
                                                         std::span<const char32_t> candidate,
                                                         const FuzzyMatch::WordStarts& starts) {
  const std::size_t n = query.size();
  const std::size_t m = candidate.size();
  if (m > 64) {
    const auto kind = FuzzyMatch::contiguousKind(query, candidate);
    if (kind == FuzzyMatch::Kind::substring) return std::nullopt;
    return kind;
  }
  const auto occursAt = [&](std::size_t p) {
    for (std::size_t i = 0; i < n; ++i) {
      if (candidate[p + i] != query[i]) return false;
    }
    return true;
  };
  if (occursAt(0)) return m == n ? FuzzyMatch::Kind::exact : FuzzyMatch::Kind::prefix;
  for (std::uint64_t at = starts.afterWhitespace | starts.afterDelimiter; at != 0; at &= at - 1) {
    const auto p = static_cast<std::size_t>(std::countr_zero(at));
    if (p + n > m) break;
    if (candidate[p] == query[0] && occursAt(p)) return FuzzyMatch::Kind::wordPrefix;
  }
  return std::nullopt;
}

std::optional<FuzzyMatch::Kind> PaletteSearch::contiguousKind(
    std::span<const char32_t> query, std::span<const char32_t> candidate,
    const FuzzyMatch::WordStarts& starts) {
  const std::size_t n = query.size();
  const std::size_t m = candidate.size();
  if (m > 64) return FuzzyMatch::contiguousKind(query, candidate);
  const auto occursAt = [&](std::size_t p) {
    for (std::size_t i = 0; i < n; ++i) {
      if (candidate[p + i] != query[i]) return false;
    }
    return true;
  };
  if (occursAt(0)) return m == n ? FuzzyMatch::Kind::exact : FuzzyMatch::Kind::prefix;
  bool occurs = false;
  const char32_t first = query[0];
  for (std::size_t p = 1; p + n <= m; ++p) {
    if (candidate[p] != first || !occursAt(p)) continue;
    if (((starts.afterWhitespace | starts.afterDelimiter) >> p) & 1) {
      return FuzzyMatch::Kind::wordPrefix;
    }
    occurs = true;
  }
  if (occurs) return FuzzyMatch::Kind::substring;
  return std::nullopt;
}

// MARK: Search

struct PaletteSearch::SearchPasses {
  SearchPasses(const PaletteSearch& index, const Query& query, const Ranking& ranking,
               std::optional<PaletteCellShape> shape, std::size_t limit)
      : index(index),
        ranking(ranking),
        shape(shape),
        limit(limit),
        pattern(query.shortcodePattern()),
        typed(FuzzyMatch::normalized(pattern ? *pattern : query.typed)),
        kana(pattern ? std::vector<char32_t>{} : FuzzyMatch::normalized(query.kana)),
        typedForm(typed,
                  pattern.has_value() || static_cast<std::int64_t>(typed.size()) >=
                                             DefaultSettings::minimumScatteredPaletteQueryLength),
        kanaForm(kana, false),
        count(index.entries.size()),
        usage(count, 0.0),
        learned(count, 0),
        pinned(count, 0),
        waitingKeysStore(
            std::make_unique_for_overwrite<std::uint32_t[]>(typedForm.allowsScattered ? count : 0)),
        waitingKeys(waitingKeysStore.get()),
        waitingStore(std::make_unique_for_overwrite<std::uint32_t[]>(count)),
        waiting(waitingStore.get()),
        searchesTyped(!typed.empty()),
        searchesKana(!kana.empty()),
        isPattern(pattern.has_value()),
        oneLetter(typed.size() <= 1 && kana.size() <= 1),
        setsAside(typedForm.allowsScattered),
        shortQuery(std::max(typed.size(), kana.size()) <= 2) {
    resolveRanking();
    ranked.reserve(std::min(count, limit));
  }

  const PaletteSearch& index;
  const Ranking& ranking;
  // Items of another shape are skipped before anything else.
  const std::optional<PaletteCellShape> shape;
  const std::size_t limit;
  const std::optional<std::string> pattern;
  const std::vector<char32_t> typed;
  const std::vector<char32_t> kana;
  const QueryForm typedForm;
  const QueryForm kanaForm;
  const std::size_t count;

  // The ranking's texts resolve to catalog indices once.
  std::vector<double> usage;
  std::vector<unsigned char> learned;
  std::vector<unsigned char> pinned;

  // The keys that only a scattered alignment can match, set aside by the contiguous pass for the
  // last one: each waiting item's run of them starts at its `waitingKeys` entry.
  std::vector<ScatteredKey> scatteredKeys;
  const std::unique_ptr<std::uint32_t[]> waitingKeysStore;
  std::uint32_t* const waitingKeys;
  // The items waiting for a later pass, in catalog order: the first `waitingCount`.
  const std::unique_ptr<std::uint32_t[]> waitingStore;
  std::uint32_t* const waiting;
  std::size_t waitingCount = 0;
  // The rank keys of the items listed so far, of every tier.
  std::vector<RankKey> ranked;

  const bool searchesTyped;
  const bool searchesKana;
  const bool isPattern;
  // A one-letter query that lies at no key's start in an item that holds it leaves the item
  // waiting, as looking at each key would.
  const bool oneLetter;
  // An item waits with the keys its pass set aside, if any: only the contiguous pass of a form
  // that may align sets keys aside. An item listed or not matched drops them.
  const bool setsAside;
  // A query of one or two scalars, whose first pass looks only at key starts and word starts.
  const bool shortQuery;

  // A shared text's entry in the last pass's alignments before it is aligned, and once it is known
  // to have no alignment of the least score allowed.
  static constexpr std::int64_t kUnaligned = std::numeric_limits<std::int64_t>::min();
  static constexpr std::int64_t kNoAlignment = kUnaligned + 1;

  bool isFull() const { return ranked.size() >= limit; }

  // Sets each item's usage bonus, learned and pinned flag from the ranking's texts.
  void resolveRanking() {
    const auto resolve = [&](const std::string& text, auto&& apply) {
      for (const std::uint32_t i : index.indicesOf(text)) apply(i);
    };
    for (const auto& [text, value] : ranking.usage) {
      const double bonus = usageBonus(value);
      if (bonus != 0) resolve(text, [&](std::size_t i) { usage[i] = bonus; });
    }
    for (const std::string& text : ranking.learned) {
      resolve(text, [&](std::size_t i) { learned[i] = 1; });
    }
    for (const std::string& text : ranking.pinned) {
      resolve(text, [&](std::size_t i) { pinned[i] = 1; });
    }
  }

  // MARK: One key, one item

  // Improves `best` by what `key` matches of the query at the pass's depth. Returns true once the
  // key is an exact name match, which no other key can beat. The contiguous pass adds a key that
  // only an alignment could match to `scatteredKeys` with its bound, and leaves it for the last.
  // `depth` is a `DepthTag`, so that each pass compiles to its own loop.
  // `cover`, when given, is the key's entry in `shortcodeCovers_`.
  // `quarters`, when given, is the key's entry in its list's quarter masks.
  bool consider(const Key& key, const std::uint64_t* cover, const QuarterMasks* quarters,
                const QueryForm& form, Best& best, auto depth) {
    const std::span<const char32_t> q = form.scalars;
    if (key.length < q.size() || (key.mask & form.mask) != form.mask ||
        (key.repeatMask & form.repeatMask) != form.repeatMask) {
      return false;
    }
    if (best.found && best.tier > Tier::scattered) {
      // The best this key could do without a scattered match (which cannot win here): exact
      // when it is as long as the query, else a prefix; points only fall with its length.
      const bool couldBeExact = key.length == q.size();
      const Tier ceiling = couldBeExact                  ? Tier::exact
                           : key.field == Field::keyword ? Tier::keywordPrefix
                                                         : Tier::prefix;
      const double ceilingPoints =
          static_cast<double>(static_cast<std::int64_t>(q.size()) -
                              static_cast<std::int64_t>(key.length)) +
          (key.field == Field::name ? DefaultSettings::paletteNameMatchBonus : 0);
      if (ceiling < best.tier || (ceiling == best.tier && ceilingPoints <= best.points)) {
        return false;
      }
    }
    const std::span<const char32_t> candidate(index.scalars_.data() + key.text + kTextHeader,
                                              key.length);
    // A contiguous occurrence decides the kind without aligning; a scattered match is aligned
    // only where it is allowed and could still improve on the best key.
    const bool mayBeContiguous = (key.pairMask & form.pairMask) == form.pairMask;
    if constexpr (depth() == Depth::wordStarts) {
      // A match here begins at a start, so the first query scalar must be one of its scalars.
      const bool mayStart = (key.startMask & form.scalarBits[0]) != 0;
      const std::optional<FuzzyMatch::Kind> kind =
          mayBeContiguous && mayStart ? startKind(q, candidate, index.startsOf(key)) : std::nullopt;
      if (!kind) {
        // Only a substring or a scattered match is left, which cannot beat a match found here.
        if (!best.found) best.deferred = true;
        return false;
      }
      const Tier tier = tierOf(*kind, key.field);
      const double points = static_cast<double>(static_cast<std::int64_t>(q.size()) -
                                                static_cast<std::int64_t>(key.length)) +
                            (key.field == Field::name ? DefaultSettings::paletteNameMatchBonus : 0);
      if (!best.found || tier > best.tier || (tier == best.tier && points > best.points)) {
        best = {true, tier, points};
      }
      return tier == Tier::exact && key.field == Field::name;
    }
    std::optional<FuzzyMatch::Kind> kind;
    if (mayBeContiguous) kind = contiguousKind(q, candidate, index.startsOf(key));
    Tier tier;
    double points;
    if (!kind) {
      if (!form.allowsScattered || (best.found && best.tier > Tier::scattered)) return false;
      if constexpr (depth() == Depth::contiguous) {
        best.deferred = true;
        // A key that another key of the item covers for this query can add nothing.
        if (cover != nullptr && (form.mask & *cover) == 0) return false;
        // The key's masks are at hand here and its text is not: a key bounded below the least
        // scattered score allowed is left out, and the others keep their bound for the last
        // pass, which reads neither the key nor (while the bound is below its floor) the text.
        if (quarters != nullptr && !mayHoldInOrder(form, *quarters)) return false;
        const std::int64_t bound = scatteredBound(form, key.startMask, key.pairMask);
        if (bound < form.minimumScatteredScore) return false;
        scatteredKeys.push_back(
            {key.text, key.length, key.shared, static_cast<std::int32_t>(bound)});
        return false;
      }
      const std::optional<std::int64_t> score =
          form.alignment.score(candidate, index.startsOf(key));
      if (!score || *score < form.minimumScatteredScore) return false;
      tier = Tier::scattered;
      points = static_cast<double>(*score);
    } else {
      tier = tierOf(*kind, key.field);
      points = static_cast<double>(static_cast<std::int64_t>(q.size()) -
                                   static_cast<std::int64_t>(key.length)) +
               (key.field == Field::name ? DefaultSettings::paletteNameMatchBonus : 0);
    }
    if (!best.found || tier > best.tier || (tier == best.tier && points > best.points)) {
      best = {true, tier, points};
    }
    return tier == Tier::exact && key.field == Field::name;
  }

  // `consider` over the keys of `range` in `keys`, passing over from their filters alone the keys
  // lacking a query scalar and, short of aligning, those lacking a pair of neighbouring query
  // scalars. Returns true once a key is an exact name match.
  // `covers` holds the entries of the range's first `coverCount` keys, the typed list's shortcodes.
  bool considerRange(const std::vector<Key>& keys, const std::vector<KeyFilter>& keyMasks,
                     const std::vector<QuarterMasks>& keyQuarters, KeyRange range,
                     const std::uint64_t* covers, std::uint32_t coverCount, const QueryForm& form,
                     Best& best, auto depth) {
    if ((range.mask & form.mask) != form.mask ||
        (range.repeatMask & form.repeatMask) != form.repeatMask) {
      return false;
    }
    // Most keys lack a query scalar, which is tested here before anything else, from masks
    // kept apart from the keys so that passing over a key reads 16 bytes, not the whole key.
    const KeyFilter* masks = keyMasks.data() + range.first;
    for (std::uint32_t k = 0; k < range.count; ++k) {
      if ((masks[k].mask & form.mask) != form.mask) continue;
      const std::uint64_t* cover = k < coverCount ? covers + k : nullptr;
      const QuarterMasks* quarters = keyQuarters.empty() ? nullptr : &keyQuarters[range.first + k];
      if constexpr (depth() != Depth::aligned) {
        // A key lacking a pair of neighbouring query scalars holds no contiguous occurrence,
        // so what it could still give is known without reading it: nothing in this pass at
        // the starts, and in the contiguous pass only an alignment, which its cover or its
        // quarters may rule out.
        if ((masks[k].pairMask & form.pairMask) != form.pairMask) {
          if constexpr (depth() == Depth::wordStarts) {
            if (!best.found) best.deferred = true;
            continue;
          } else {
            if (!form.allowsScattered || (best.found && best.tier > Tier::scattered)) continue;
            if (cover != nullptr && (form.mask & *cover) == 0) continue;
            if (quarters != nullptr && !mayHoldInOrder(form, *quarters)) continue;
            // Tested: `consider` need not test them again.
            cover = nullptr;
            quarters = nullptr;
          }
        }
      }
      if (consider(keys[range.first + k], cover, quarters, form, best, depth)) return true;
    }
    return false;
  }

  // The best match of item `i`'s searched keys at the pass's depth: its shortcodes for a
  // shortcode pattern, else its typed keys and, unless one of them is an exact name match, its
  // kana keys.
  Best evaluate(std::size_t i, auto depth) {
    const Entry& entry = index.entries[i];
    Best best;
    if (pattern) {
      considerRange(index.shortcodeKeys_, index.shortcodeKeyMasks_, index.shortcodeKeyQuarters_,
                    entry.shortcodes, nullptr, 0, typedForm, best, depth);
    } else {
      const bool done =
          !typed.empty() &&
          considerRange(index.typedKeys_, index.typedKeyMasks_, index.typedKeyQuarters_,
                        entry.typedKeys, index.shortcodeCovers_.data() + entry.shortcodes.first,
                        entry.shortcodes.count, typedForm, best, depth);
      if (!done && !kana.empty()) {
        considerRange(index.kanaKeys_, index.kanaKeyMasks_, {}, entry.kanaKeys, nullptr, 0,
                      kanaForm, best, depth);
      }
    }
    return best;
  }

  // Adds item `i` to `ranked` with its match, a learned item as exact whatever it matched; an
  // item neither learned nor matched is left out.
  void list(std::size_t i, Best best) {
    if (learned[i]) best = {true, Tier::exact, best.found && best.points >= 1 ? best.points : 0};
    if (!best.found) return;
    const double score =
        usage[i] + best.points + (pinned[i] ? DefaultSettings::palettePinnedBonus : 0);
    ranked.push_back(
        rankKey(best.tier, score,
                ranking.preferredKind && *ranking.preferredKind == index.entries[i].kind, i));
  }

  // An item none of whose searched forms holds every query scalar can only be listed as learned.
  // With `starts`, the same of the scalars at the keys' starts.
  bool mayMatch(std::size_t i, bool starts) const {
    const std::array<std::uint64_t, 9>& masks = index.itemMasks_[i];
    const std::size_t at = starts ? 3 : 0;
    const auto holds = [&](std::size_t form, const QueryForm& query) {
      return (masks[at + form] & query.mask) == query.mask &&
             (masks[6 + form] & query.repeatMask) == query.repeatMask;
    };
    if (isPattern) return holds(2, typedForm);
    return (searchesTyped && holds(0, typedForm)) || (searchesKana && holds(1, kanaForm));
  }

  // Leaves item `i` waiting for a deeper pass when only a deeper look could list it, with the
  // keys set aside for it from `keysBefore` on; otherwise lists it (or not) and drops them.
  void waits(std::uint32_t i, const Best& best, std::size_t keysBefore, auto depth) {
    const bool keeps = setsAside && depth() == Depth::contiguous;
    if (!best.found && best.deferred) {
      if (keeps) waitingKeys[waitingCount] = static_cast<std::uint32_t>(keysBefore);
      waiting[waitingCount++] = i;
      return;
    }
    if (keeps) scatteredKeys.resize(keysBefore);
    list(i, best);
  }

  // The first pass reads the keys of most items, each list in order but passing over most keys
  // and items, which the processor does not foresee: the masks of an item some items on are
  // fetched, and the keys of a nearer one whose masks hold the query scalars.
  void prefetchKeys(const std::vector<Key>& keys, const std::vector<KeyFilter>& keyMasks,
                    KeyRange range, const QueryForm& form, bool masksOnly) const {
    if ((range.mask & form.mask) != form.mask) return;
    const KeyFilter* masks = keyMasks.data() + range.first;
    if (masksOnly) {
      __builtin_prefetch(masks);
      return;
    }
    for (std::uint32_t k = 0; k < range.count; ++k) {
      if ((masks[k].mask & form.mask) == form.mask) __builtin_prefetch(&keys[range.first + k]);
    }
  }
  void prefetchItem(std::size_t i, bool masksOnly) const {
    if (i >= count) return;
    const Entry& entry = index.entries[i];
    if (isPattern) {
      prefetchKeys(index.shortcodeKeys_, index.shortcodeKeyMasks_, entry.shortcodes, typedForm,
                   masksOnly);
      return;
    }
    if (searchesTyped) {
      prefetchKeys(index.typedKeys_, index.typedKeyMasks_, entry.typedKeys, typedForm, masksOnly);
    }
    if (searchesKana) {
      prefetchKeys(index.kanaKeys_, index.kanaKeyMasks_, entry.kanaKeys, kanaForm, masksOnly);
    }
  }

  // MARK: The passes

  // Every item of the shape asked for that may match, in catalog order, at `depth`: lists those
  // it finds (a learned one looked at in full) and leaves waiting those only a deeper look could
  // list, a short query's items lacking its one letter at every start among them.
  void firstPass(auto depth) {
    for (std::size_t i = 0; i < count; ++i) {
      prefetchItem(i + 2 * kLookAhead, true);
      prefetchItem(i + kLookAhead, false);
      if (!learned[i] && !mayMatch(i, false)) continue;
      if (shape && cellShape(index.entries[i].kind) != *shape) continue;
      if constexpr (depth() == Depth::wordStarts) {
        if (oneLetter && !learned[i] && !mayMatch(i, true)) {
          waiting[waitingCount++] = static_cast<std::uint32_t>(i);
          continue;
        }
      }
      const std::size_t keysBefore = scatteredKeys.size();
      const Best best = learned[i] ? evaluate(i, DepthTag<Depth::aligned>{}) : evaluate(i, depth);
      waits(static_cast<std::uint32_t>(i), best, keysBefore, depth);
    }
  }

  // The items a short query's first pass left waiting, at every contiguous occurrence, while
  // fewer than `limit` are listed: lists those it finds and leaves waiting, with their keys set
  // aside, those only an alignment could list.
  // Waiting items are taken in order and put back in place.
  void contiguousPass() {
    if (isFull()) return;
    const std::size_t before = waitingCount;
    waitingCount = 0;
    for (std::size_t w = 0; w < before; ++w) {
      const std::size_t keysBefore = scatteredKeys.size();
      const DepthTag<Depth::contiguous> depth;
      waits(waiting[w], evaluate(waiting[w], depth), keysBefore, depth);
    }
  }

  // The items left after the contiguous pass hold no contiguous occurrence in any key, so the
  // last pass only aligns the keys set aside for them. Every item it lists is scattered, below
  // all listed before it; so only the best `room` of them count, kept in a heap whose least one
  // bounds the rest.
  void alignPass() {
    const std::size_t room = limit - ranked.size();
    // Each key text's alignment score (only the typed form aligns): a text's alignment depends
    // on nothing else, and many items share their words.
    std::vector<std::int64_t> alignments(index.sharedTextCount_, kUnaligned);
    std::vector<RankKey> least;
    least.reserve(std::min(room, waitingCount) + 1);
    const auto greater = [](RankKey a, RankKey b) { return a > b; };
    bool hasCutoff = false;
    RankKey cutoff = 0;
    std::vector<std::int64_t> mosts(waitingCount);
    const std::vector<std::uint32_t> order = orderByMost(mosts);
    const std::size_t orderCount = order.size();
    for (std::size_t o = 0; o < orderCount; ++o) {
      const std::size_t w = order[o];
      const std::uint32_t i = waiting[w];
      if (hasCutoff && static_cast<double>(mosts[w]) < scoreOf(cutoff)) break;
      if (o + kLookAhead < orderCount) prefetchTexts(order[o + kLookAhead]);
      // Once `room` items are listed, the least alignment score that would list this item above
      // the least of them: a key bounded below it cannot list the item.
      std::int64_t floor = typedForm.minimumScatteredScore;
      if (hasCutoff) floor = std::max(floor, leastBeating(i, cutoff));
      const std::int64_t best = bestAlignment(w, floor, alignments);
      if (best == kNoAlignment) continue;
      list(i, {true, Tier::scattered, static_cast<double>(best)});
      least.push_back(ranked.back());
      std::push_heap(least.begin(), least.end(), greater);
      if (least.size() > room) {
        std::pop_heap(least.begin(), least.end(), greater);
        least.pop_back();
      }
      if (least.size() == room) {
        hasCutoff = true;
        cutoff = least.front();
      }
    }
  }

  // MARK: The last pass's steps

  // Where waiting item `w`'s keys set aside end in `scatteredKeys`.
  std::size_t keysEndOf(std::size_t w) const {
    return w + 1 < waitingCount ? waitingKeys[w + 1] : scatteredKeys.size();
  }

  // The most waiting item `w` can score: its keys' best bound with its usage and pin bonuses
  // rounded up; -1 for an item with no keys set aside.
  std::int64_t mostOf(std::size_t w) const {
    std::int32_t most = std::numeric_limits<std::int32_t>::min();
    for (std::size_t k = waitingKeys[w]; k < keysEndOf(w); ++k) {
      most = std::max(most, scatteredKeys[k].bound);
    }
    if (most == std::numeric_limits<std::int32_t>::min()) return std::int64_t{-1};
    const std::uint32_t i = waiting[w];
    const double extra = usage[i] + (pinned[i] ? DefaultSettings::palettePinnedBonus : 0);
    return static_cast<std::int64_t>(most) + static_cast<std::int64_t>(std::ceil(extra));
  }

  // The waiting items by the most their keys' bounds let them score, highest first, so that
  // the least listed score rises early and bounds out as many keys as it can, and the items
  // left once no item's bound reaches it are not looked at. The order decides nothing else:
  // the listed items are ranked by their rank keys at the end. A counting sort, since the
  // bounds are small whole numbers. Fills `mosts`, one a waiting item, with `mostOf`; an item
  // with no keys set aside is left out.
  std::vector<std::uint32_t> orderByMost(std::vector<std::int64_t>& mosts) const {
    std::int64_t highest = -1;
    for (std::size_t w = 0; w < waitingCount; ++w) {
      mosts[w] = mostOf(w);
      highest = std::max(highest, mosts[w]);
    }
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(highest + 2), 0);
    for (const std::int64_t most : mosts) {
      if (most >= 0) ++starts[static_cast<std::size_t>(highest - most) + 1];
    }
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    const std::size_t orderCount = starts.back();
    std::vector<std::uint32_t> order(orderCount);
    for (std::size_t w = 0; w < waitingCount; ++w) {
      if (mosts[w] >= 0) {
        order[starts[static_cast<std::size_t>(highest - mosts[w])]++] =
            static_cast<std::uint32_t>(w);
      }
    }
    return order;
  }

  // The texts lie all over the index: those of an item a few on are fetched while this one
  // is aligned.
  void prefetchTexts(std::size_t w) const {
    for (std::size_t k = waitingKeys[w]; k < keysEndOf(w); ++k) {
      const char32_t* text = index.scalars_.data() + scatteredKeys[k].text;
      __builtin_prefetch(text);
      __builtin_prefetch(text + 16);
    }
  }

  // The least alignment score that would rank item `i` above `cutoff`.
  std::int64_t leastBeating(std::uint32_t i, RankKey cutoff) const {
    const double base = usage[i];
    const double pin = pinned[i] ? DefaultSettings::palettePinnedBonus : 0;
    const bool preferred = ranking.preferredKind && *ranking.preferredKind == index.entries[i].kind;
    const auto beats = [&](std::int64_t score) {
      return rankKey(Tier::scattered, base + static_cast<double>(score) + pin, preferred, i) >
             cutoff;
    };
    std::int64_t atLeast = static_cast<std::int64_t>(std::floor(scoreOf(cutoff) - base - pin));
    while (beats(atLeast)) --atLeast;
    while (!beats(atLeast)) ++atLeast;
    return atLeast;
  }

  // The best alignment score, at least the least allowed, of waiting item `w`'s keys set aside;
  // `kNoAlignment` when none has one. A key bounded below `floor` is not aligned, nor counted
  // when aligning it shows it stays below a floor above the least allowed. A shared text is
  // aligned once, into `alignments`.
  std::int64_t bestAlignment(std::size_t w, std::int64_t floor,
                             std::vector<std::int64_t>& alignments) const {
    const QueryForm& form = typedForm;
    const std::int64_t minimum = form.minimumScatteredScore;
    const std::size_t keysEnd = keysEndOf(w);
    std::int64_t best = kNoAlignment;
    for (std::size_t k = waitingKeys[w]; k < keysEnd; ++k) {
      const ScatteredKey& key = scatteredKeys[k];
      std::int64_t* known = key.shared == kNotShared ? nullptr : &alignments[key.shared];
      std::int64_t score;
      if (known != nullptr && *known != kUnaligned) {
        score = *known;
      } else {
        // The item lacks a contiguous occurrence in every key, which bounds the score from the
        // key's masks alone (see the contiguous pass): a bound below the floor keeps this key
        // from listing this item without reading its text. Many keys left hold the query
        // scalars out of order, which the alignment's one pass over the text finds before
        // aligning.
        if (key.bound < floor) {
          continue;
        } else {
          const std::span<const char32_t> candidate(index.scalars_.data() + key.text + kTextHeader,
                                                    key.length);
          const std::optional<std::int64_t> aligned =
              form.alignment.score(candidate, index.startsOf(key.text), floor);
          // Below a floor above the least allowed, the text may still list another item.
          if (!aligned && floor > minimum) continue;
          score = aligned.value_or(kNoAlignment);
        }
        if (known != nullptr) *known = score;
      }
      if (score != kNoAlignment && score >= minimum) best = std::max(best, score);
    }
    return best;
  }

  // MARK: The merge

  // The catalog indices of the best `limit` items listed, of every tier, best first.
  // The catalog index breaks every tie, so the order is total and selecting the first `limit`
  // before sorting them gives exactly what a stable sort of the whole list would.
  std::vector<std::uint32_t> keptIndices() {
    const auto before = [](RankKey a, RankKey b) { return a > b; };
    const std::size_t kept = std::min(ranked.size(), limit);
    const auto keptEnd = ranked.begin() + static_cast<std::ptrdiff_t>(kept);
    if (kept < ranked.size()) std::nth_element(ranked.begin(), keptEnd, ranked.end(), before);
    std::sort(ranked.begin(), keptEnd, before);
    std::vector<std::uint32_t> indices;
    indices.reserve(kept);
    for (std::size_t r = 0; r < kept; ++r) {
      indices.push_back(static_cast<std::uint32_t>(rankIndex(ranked[r])));
    }
    return indices;
  }
};

// Finding where a key matches costs more the deeper a pass looks, while a weaker tier ranks
// below every stronger one; so items that only a deeper look could list wait, and a deeper pass
// takes them only while fewer than `limit` items are listed. Aligning scattered matches, most of
// a search's work, always waits. A query of one or two scalars matches most items somewhere, so
// its first pass looks only at key starts and word starts (through their first letters), and
// substrings wait as well. A learned item is listed whatever it matched, so it is looked at in
// full at once.
PaletteSearch::Results PaletteSearch::search(const Query& query, const Ranking& ranking,
                                             std::optional<PaletteCellShape> shape,
                                             std::int64_t limit) const& {
  Results result;
  result.items_ = items_.data();
  if (limit < 1 || query.isEmpty()) return result;

  SearchPasses passes(*this, query, ranking, shape, static_cast<std::size_t>(limit));
  if (passes.shortQuery) {
    passes.firstPass(DepthTag<Depth::wordStarts>{});
    passes.contiguousPass();
  } else {
    passes.firstPass(DepthTag<Depth::contiguous>{});
  }
  if (!passes.isFull() && !passes.scatteredKeys.empty()) passes.alignPass();
  result.indices_ = passes.keptIndices();
  return result;
}

}  // namespace yorune
