/*
 * Interprets what was typed into the palette, compares and hashes queries, and picks the emoji
 * offered for a reading. That choice gathers catalog indices from the synonym table and the
 * reading index, attaches the user's history, sorts, and filters only as far as the limit
 * requires. The lookup maps hold positions in items_, so they are valid only for the very list
 * they were built from.
 */
#include "YoruneDomain/Palette/PaletteSearch.h"

// The palette's query and ranking, and the emoji a conversion offers; the index is built in
// PaletteSearchIndex.cpp and searched in PaletteSearchPasses.cpp.

#include <algorithm>
#include <unordered_map>

#include "YoruneDomain/Palette/EmojiRelevance.h"
#include "YoruneDomain/Palette/FuzzyMatch.h"
#include "YoruneDomain/Palette/PaletteSearchKeys.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

using detail::textOf;
using detail::usageBonus;

}  // namespace

// MARK: Query

bool PaletteSearch::Query::isEmpty() const {
  // Once the typed text starts with a colon, `kana` no longer counts: ":" and "::" are both empty
  // queries.
  if (const auto pattern = shortcodePattern()) return pattern->empty();
  return typed.empty() && kana.empty();
}

std::optional<std::string> PaletteSearch::Query::shortcodePattern() const {
  if (typed.empty() || typed.front() != ':') return std::nullopt;
  std::string_view pattern = std::string_view(typed).substr(1);
  // One closing colon is removed, so ":smile" and ":smile:" both give "smile", while ":a::" gives
  // "a:". The emptiness test guards back() when only ":" was typed.
  if (!pattern.empty() && pattern.back() == ':') pattern.remove_suffix(1);
  return std::string(pattern);
}

// Falls back to `kana` also when something was typed but normalises to nothing.
std::string PaletteSearch::Query::learningKey() const {
  std::string key = textOf(FuzzyMatch::normalized(typed));
  return key.empty() ? kana : key;
}

// The size is in bytes, so a character of several bytes is refused at once. Capital letters and
// the colon are refused too.
bool PaletteSearch::Query::isShortcodeCharacter(std::string_view character) {
  if (character.size() != 1) return false;
  const char c = character[0];
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-';
}

bool PaletteSearch::Query::operator==(const Query& other) const {
  return text::canonicallyEqual(typed, other.typed) && text::canonicallyEqual(kana, other.kana);
}

// Sizes are compared first, which lets each later check run one way only: keys are unique, so two
// containers of equal size are the same once every entry of one is found in the other.
bool PaletteSearch::Ranking::operator==(const Ranking& other) const {
  if (preferredKind != other.preferredKind || usage.size() != other.usage.size() ||
      learned.size() != other.learned.size() || pinned.size() != other.pinned.size()) {
    return false;
  }
  for (const auto& [text, value] : usage) {
    const auto found = other.usage.find(text);
    if (found == other.usage.end() || !(found->second == value)) return false;
  }
  const auto sameSet = [](const PaletteTextSet& a, const PaletteTextSet& b) {
    return std::all_of(a.begin(), a.end(), [&](const std::string& t) { return b.contains(t); });
  };
  return sameSet(learned, other.learned) && sameSet(pinned, other.pinned);
}

std::ostream& operator<<(std::ostream& out, const PaletteSearch::Query& query) {
  return out << "Query(typed: " << text::characterCount(query.typed)
             << ", kana: " << text::characterCount(query.kana) << ")";
}

std::ostream& operator<<(std::ostream& out, const PaletteSearch::Ranking& ranking) {
  return out << "Ranking(usage: " << ranking.usage.size() << ", learned: " << ranking.learned.size()
             << ", pinned: " << ranking.pinned.size() << ")";
}

// MARK: Emoji for a conversion

std::vector<PaletteItem> PaletteSearch::emoji(std::string_view reading,
                                              const std::optional<EmojiWord>& word,
                                              const Ranking& ranking, std::int64_t limit) const {
  // Also keeps the later cast to size_t from turning a negative limit into a huge one.
  if (limit < 1) return {};
  const std::string key = textOf(FuzzyMatch::normalized(reading));
  const auto byReading = emojiByReading.find(key);
  // A lasting empty list lets the reference below bind to either case without copying the found
  // matches.
  static const std::vector<ReadingMatch> kNoMatches;
  const std::vector<ReadingMatch>& readingMatches =
      byReading == emojiByReading.end() ? kNoMatches : byReading->second;

  // The synonym emoji's catalog indices in table order, and each one's position.
  std::vector<std::size_t> synonymIndices;
  // Maps a catalog index to its rank among the synonyms. Texts that the catalog lacks take no
  // rank, and a repeat keeps its first one: indices 7, 3, 7 give the list 7, 3 with ranks 0 and 1.
  std::unordered_map<std::size_t, std::size_t> synonymOrder;
  if (word) {
    for (const std::string& text : synonyms.emoji(reading, *word)) {
      const auto found = emojiByText.find(text);
      if (found == emojiByText.end()) continue;
      if (synonymOrder.try_emplace(found->second, synonymIndices.size()).second) {
        synonymIndices.push_back(found->second);
      }
    }
  }

  // The relevance rules run last, on the ranked reading matches, only until the limit is met:
  // dropping elements keeps the others' order, so ranking first and filtering lazily gives what
  // filtering everything first would.
  std::vector<ReadingMatch> candidates;
  candidates.reserve(synonymIndices.size() + readingMatches.size());
  for (std::size_t index : synonymIndices) candidates.push_back({index, false});
  for (const ReadingMatch& match : readingMatches) {
    // Already added as a synonym; without this the emoji could be offered twice.
    if (word && synonymOrder.contains(match.index)) continue;
    candidates.push_back(match);
  }

  struct Ranked {
    std::size_t index;
    bool learned;
    std::size_t order;
    double points;
    bool isSynonym;
  };
  struct History {
    double usage = 0;
    bool pinned = false;
    bool learned = false;
  };
  // History is looked up by the item's base text; a text without any gets zero usage and false
  // flags.
  const auto historyOf = [&](std::size_t index) {
    const std::string& text = items_[index].text;
    History history;
    if (const auto usage = ranking.usage.find(text); usage != ranking.usage.end()) {
      history.usage = usageBonus(usage->second);
    }
    history.pinned = ranking.pinned.contains(text);
    history.learned = ranking.learned.contains(text);
    return history;
  };

  std::vector<Ranked> ranked;
  ranked.reserve(candidates.size());
  for (const ReadingMatch& candidate : candidates) {
    const History history = historyOf(candidate.index);
    const double points = (candidate.isName ? DefaultSettings::paletteNameMatchBonus : 0) +
                          history.usage +
                          (history.pinned ? DefaultSettings::palettePinnedBonus : 0);
    const auto synonym = synonymOrder.find(candidate.index);
    const bool isSynonym = synonym != synonymOrder.end();
    // Everything that is no synonym shares the rank after the last one: with two synonyms ranked 0
    // and 1, all others get 2.
    ranked.push_back({candidate.index, history.learned,
                      isSynonym ? synonym->second : synonymIndices.size(), points, isSynonym});
  }
  // A learned emoji comes before any that is not, even before a synonym. Synonym ranks are
  // distinct, so points decide only among the rest, highest first, and the catalog position
  // settles ties.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.learned != b.learned) return a.learned;
    if (a.order != b.order) return a.order < b.order;
    if (a.points != b.points) return a.points > b.points;
    return a.index < b.index;
  });
  std::vector<PaletteItem> result;
  for (const Ranked& r : ranked) {
    if (result.size() >= static_cast<std::size_t>(limit)) break;
    // Synonyms are exempt from the relevance rules, and without a word nothing is filtered. A
    // refused candidate does not use up the limit: with a limit of 2 and the second of three
    // refused, the first and third are returned.
    if (word && !r.isSynonym && !EmojiRelevance::matches(items_[r.index], reading, *word)) {
      continue;
    }
    result.push_back(items_[r.index]);
  }
  return result;
}

}  // namespace yorune

std::size_t std::hash<yorune::PaletteSearch::Query>::operator()(
    const yorune::PaletteSearch::Query& query) const noexcept {
  // Hashes both texts canonically, to agree with Query's equality.
  std::size_t seed = yorune::text::canonicalHash(query.typed);
  yorune::hashCombine(seed, yorune::text::canonicalHash(query.kana));
  return seed;
}
