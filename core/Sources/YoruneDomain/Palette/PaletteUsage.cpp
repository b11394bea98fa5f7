/*
 * Keeps usage state for palette texts and derives rankings from it. Recording a use decays the old
 * weight, adds one, counts the pick for the query and then trims both maps to their limits.
 * Readers decay the stored weights to the time they are given without writing the result back, so
 * a raw weight means nothing without its date. The frequent row is built from those decayed
 * weights together with the row stored by the previous refresh, and pinning or forgetting a text
 * takes it out of the stored rows. Decoding and encoding must agree on the key names that carry
 * this state.
 */
#include "YoruneDomain/Palette/PaletteUsage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

constexpr std::int64_t kCountLimit = std::numeric_limits<std::int64_t>::max();

// An overflow needs two operands of the same sign, so the sign of `b` alone picks the limit: the
// largest value plus 1 stays the largest value.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kCountLimit : INT64_MIN;
  return sum;
}

// Heavier first; a NaN weight (from a non-finite time) ranks below every number, so every sort
// sees one consistent order.
bool heavier(double a, double b) {
  // Plain `>` would make NaN tie with every number while those numbers still differ from each
  // other, which is not the strict weak ordering that `std::sort` and `std::nth_element` require.
  // Two NaNs are false both ways, so they tie.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a > b;
}

// Heavier first, then the texts in ascending order of their canonical form.
template <class Entry>
bool rankedBefore(const Entry& a, const Entry& b) {
  // Asking in both directions, instead of testing for equality, lets two NaN weights count as a
  // tie and fall through to the texts.
  if (heavier(a.weight, b.weight)) return true;
  if (heavier(b.weight, a.weight)) return false;
  return text::canonicalCompare(*a.text, *b.text) < 0;
}

// Borrows its text from a map key, so it is valid only while that entry stays in the map.
struct Weighted {
  double weight;
  const std::string* text;
};

bool containsText(const std::vector<std::string>& list, std::string_view text) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& entry) { return text::canonicallyEqual(entry, text); });
}

// Removes every equivalent spelling, not just the first. `text` must not view a string inside
// `list`, because removal moves the elements while later ones are still being compared with it.
void eraseText(std::vector<std::string>& list, std::string_view text) {
  std::erase_if(list,
                [&](const std::string& entry) { return text::canonicallyEqual(entry, text); });
}

std::vector<std::string> textList(const JSONValue& value) {
  return decoding::list(value, decoding::string);
}

JSONValue encodeTexts(const std::vector<std::string>& texts) {
  JSONValue::Array array;
  for (const std::string& text : texts) {
    // Invalid texts are skipped and the rest keep their order, so the array can be shorter than
    // the list.
    if (text::isValidUTF8(text)) array.push_back(JSONValue::string(text));
  }
  return JSONValue::array(std::move(array));
}

// A count as a JSON number that reads back as a 64-bit count: the largest counts are written as
// the largest double below 2^63, since 2^63 - 1 itself rounds up out of range.
double storedCount(std::int64_t count) {
  // Doubles just below 2^63 lie 1024 apart, so the largest one is 2^63 - 1024, which is the 64-bit
  // maximum minus 1023.
  constexpr std::int64_t kLargestExact = std::numeric_limits<std::int64_t>::max() - 1023;
  return static_cast<double>(std::min(count, kLargestExact));
}

// With equal sizes and unique keys, finding every entry of `a` in `b` is enough; no reverse pass
// is needed. Keys match by the map's own rule, so iteration order plays no part.
template <class Map, class Equal>
bool sameMap(const Map& a, const Map& b, Equal&& equal) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : a) {
    const auto found = b.find(key);
    if (found == b.end() || !equal(value, found->second)) return false;
  }
  return true;
}

// Order counts here, and passing both end iterators makes lists of different lengths unequal.
bool sameTexts(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(),
      [](const std::string& x, const std::string& y) { return text::canonicallyEqual(x, y); });
}

}  // namespace

// Computes weight * 2^-(elapsed / half-life): a weight of 4 after two half-lives is 4 * 2^-2 = 1.
// A NaN time fails the `<=` test and carries through to the result, which is why the ranking has
// to cope with NaN.
double PaletteUsage::weight(const Record& record, double now) {
  const double elapsed = now - record.updatedAt;
  if (elapsed <= 0) return record.weight;
  return record.weight * std::exp2(-(elapsed / DefaultSettings::paletteUsageHalfLife));
}

void PaletteUsage::record(std::string_view text, const std::optional<PaletteSearch::Query>& query,
                          double now) {
  if (text.empty()) return;
  const auto found = records.find(text);
  if (found == records.end()) {
    records.emplace(std::string(text), Record{1, now});
  } else {
    // The old weight must be decayed before the new use is added, since the date moves to `now`
    // and the elapsed time is lost. A weight of 2 used again one half-life later becomes 1 + 1 =
    // 2.
    found->second = Record{weight(found->second, now) + 1, now};
  }
  if (query) {
    const std::string key = query->learningKey();
    if (!key.empty()) {
      // May create the inner map, but a pick is added to it right away, so no empty one is left
      // behind.
      auto& counts = choices[key];
      const auto pick = counts.find(text);
      if (pick == counts.end()) {
        counts.emplace(std::string(text), 1);
      } else {
        pick->second = saturatingAdd(pick->second, 1);
      }
    }
  }
  prune(now);
}

// The entry just recorded competes like any other. If the records are full and all weigh more than
// 1 at `now`, a new text with weight 1 is the one dropped.
void PaletteUsage::prune(double now) {
  const auto recordLimit = static_cast<std::size_t>(DefaultSettings::maximumPaletteUsageRecords);
  if (records.size() > recordLimit) {
    std::vector<Weighted> ranked;
    ranked.reserve(records.size());
    for (const auto& [text, record] : records) ranked.push_back({weight(record, now), &text});
    // Only the split matters: the entries to keep come before the limit and the rest after it,
    // neither part sorted. The size check above guarantees that the limit lies inside the vector.
    std::nth_element(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(recordLimit),
                     ranked.end(), rankedBefore<Weighted>);
    // The texts are copied before anything is erased, because `ranked` points at the keys inside
    // the map that is about to lose them.
    std::vector<std::string> dropped;
    for (std::size_t i = recordLimit; i < ranked.size(); ++i) dropped.push_back(*ranked[i].text);
    for (const std::string& text : dropped) records.erase(text);
  }

  const auto keyLimit = static_cast<std::size_t>(DefaultSettings::maximumPaletteLearnedQueries);
  if (choices.size() > keyLimit) {
    struct Total {
      const std::string* text;
      std::int64_t total;
    };
    std::vector<Total> ranked;
    ranked.reserve(choices.size());
    for (const auto& [key, counts] : choices) {
      std::int64_t total = 0;
      // Counts do not decay, so a learning key ranks by all its picks ever counted. Saturating
      // keeps a sum of very large counts from overflowing.
      for (const auto& [text, count] : counts) total = saturatingAdd(total, count);
      ranked.push_back({&key, total});
    }
    std::nth_element(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keyLimit),
                     ranked.end(), [](const Total& a, const Total& b) {
                       if (a.total != b.total) return a.total > b.total;
                       return text::canonicalCompare(*a.text, *b.text) < 0;
                     });
    std::vector<std::string> dropped;
    for (std::size_t i = keyLimit; i < ranked.size(); ++i) dropped.push_back(*ranked[i].text);
    for (const std::string& key : dropped) choices.erase(key);
  }
}

double PaletteUsage::score(std::string_view text, double now) const {
  const auto found = records.find(text);
  return found == records.end() ? 0 : weight(found->second, now);
}

PaletteTextMap<double> PaletteUsage::scores(double now) const {
  PaletteTextMap<double> result;
  result.reserve(records.size());
  for (const auto& [text, record] : records) result.emplace(text, weight(record, now));
  return result;
}

PaletteTextSet PaletteUsage::learnedChoices(const PaletteSearch::Query& query) const {
  PaletteTextSet result;
  const auto found = choices.find(query.learningKey());
  if (found == choices.end()) return result;
  for (const auto& [text, count] : found->second) {
    if (count >= DefaultSettings::paletteLearnedChoiceCount) result.insert(text);
  }
  return result;
}

std::vector<std::string> PaletteUsage::refreshFrequentRow(
    std::int64_t count, double now, const PaletteTextSet& excluding, PaletteCellShape shape,
    FunctionRef<bool(std::string_view)> accepting) {
  // Scores of the accepted texts; the candidates among them, best first.
  PaletteTextMap<double> accepted;
  std::vector<Weighted> ranked;
  for (const auto& [text, record] : records) {
    if (!accepting(text)) continue;
    const double score = weight(record, now);
    // `accepted` also takes excluded and zero-weight texts, while `ranked` takes neither. A stored
    // text whose weight has decayed to 0 can therefore keep its column, but could not enter as a
    // newcomer. NaN fails `> 0` too, so `ranked` never holds one.
    accepted.emplace(text, score);
    if (!excluding.contains(text) && score > 0) ranked.push_back({score, &text});
  }
  std::sort(ranked.begin(), ranked.end(), rankedBefore<Weighted>);

  // Values below 1 are handled before the unsigned cast, which would turn a negative count into a
  // huge one. The clamp matters where `size_t` is narrower than 64 bits.
  const std::size_t n = count < 1 ? 0
                                  : static_cast<std::size_t>(std::min<std::uint64_t>(
                                        static_cast<std::uint64_t>(count), SIZE_MAX));
  const std::size_t topCount = std::min(n, ranked.size());
  PaletteTextSet top;
  for (std::size_t i = 0; i < topCount; ++i) top.insert(*ranked[i].text);

  std::vector<std::string> row;
  if (const auto stored = frequentRows.find(shape); stored != frequentRows.end()) {
    // Eligible texts close up to the left when one before them has gone, and a smaller count cuts
    // the row at its right end. A text without a record is not in `accepted`, so it drops out
    // here.
    for (const std::string& text : stored->second) {
      if (row.size() >= n) break;
      if (!excluding.contains(text) && accepted.contains(text)) row.push_back(text);
    }
  }

  // Inherits the best-first order of `ranked`, so the heaviest newcomer gets the first chance at a
  // column.
  std::vector<const std::string*> newcomers;
  for (std::size_t i = 0; i < topCount; ++i) {
    if (!containsText(row, *ranked[i].text)) newcomers.push_back(ranked[i].text);
  }

  const auto scoreOf = [&](std::string_view text) {
    const auto found = accepted.find(text);
    return found == accepted.end() ? 0.0 : found->second;
  };
  // `next` moves on only when a newcomer is placed; one too light for this column is tried against
  // the next replaceable one.
  std::size_t next = 0;
  for (std::string& text : row) {
    if (top.contains(text)) continue;
    if (next == newcomers.size()) break;
    if (scoreOf(*newcomers[next]) >
        DefaultSettings::paletteFrequentReplacementRatio * scoreOf(text)) {
      // Overwriting the row is harmless to `newcomers`, which points at keys of `records` and not
      // into the row.
      text = *newcomers[next++];
    }
  }
  // Free columns need no ratio test, as nothing is displaced. The row stays shorter than `n` when
  // too few texts qualify.
  for (; next < newcomers.size() && row.size() < n; ++next) row.push_back(*newcomers[next]);

  if (row.empty()) {
    frequentRows.erase(shape);
  } else {
    frequentRows[shape] = row;
  }
  return row;
}

bool PaletteUsage::isPinned(std::string_view text) const { return containsText(pinned, text); }

bool PaletteUsage::pin(std::string_view text) {
  // Checked before the limit, so pinning a text again succeeds even when the list is full.
  if (isPinned(text)) return true;
  if (text.empty()) return false;
  if (pinned.size() >= static_cast<std::size_t>(DefaultSettings::maximumPalettePins)) return false;
  pinned.emplace_back(text);
  // The freed columns stay empty until the next refresh. That refresh does not look at `pinned`,
  // so the caller has to pass pinned texts in `excluding` to keep them out.
  removeFromFrequentRows(text);
  return true;
}

void PaletteUsage::unpin(std::string_view text) { eraseText(pinned, text); }

std::optional<SkinTone> PaletteUsage::skinTone(std::string_view text) const {
  const auto found = skinTones.find(text);
  if (found == skinTones.end()) return std::nullopt;
  return found->second;
}

SkinTone PaletteUsage::effectiveSkinTone(std::string_view text) const {
  // Only a missing entry falls back to the default. A stored `none` is a choice of its own and
  // wins over it.
  return skinTone(text).value_or(defaultSkinTone);
}

void PaletteUsage::setSkinTone(std::optional<SkinTone> tone, std::string_view text) {
  if (!tone) {
    if (const auto found = skinTones.find(text); found != skinTones.end()) skinTones.erase(found);
    return;
  }
  skinTones.insert_or_assign(std::string(text), *tone);
}

void PaletteUsage::removeFromFrequentRows(std::string_view text) {
  for (auto it = frequentRows.begin(); it != frequentRows.end();) {
    eraseText(it->second, text);
    // Continuing from the iterator that `erase` returns avoids stepping from a removed entry, and
    // dropping an emptied row keeps the rule that no stored row is empty.
    it = it->second.empty() ? frequentRows.erase(it) : std::next(it);
  }
}

// `text` must not view a string held by this object: the record is erased first, and `text` is
// still read afterwards.
void PaletteUsage::forget(std::string_view text) {
  if (const auto found = records.find(text); found != records.end()) records.erase(found);
  removeFromFrequentRows(text);
  for (auto it = choices.begin(); it != choices.end();) {
    if (const auto pick = it->second.find(text); pick != it->second.end()) it->second.erase(pick);
    // A learning key without picks would still count towards the limit in `prune`, so it goes as
    // well.
    it = it->second.empty() ? choices.erase(it) : std::next(it);
  }
}

void PaletteUsage::clearHistory() {
  records.clear();
  choices.clear();
  frequentRows.clear();
}

PaletteUsage PaletteUsage::decode(const JSONValue& value) {
  // Each key is read on its own: one that is absent, null or unreadable keeps its default.
  const decoding::Record stored(value);
  PaletteUsage usage;

  usage.records = stored.tolerant("records", PaletteTextMap<Record>{}, [](const JSONValue& v) {
    return decoding::map<PaletteTextMap<Record>>(v, [](const JSONValue& entry) {
      const decoding::Record record(entry);
      return Record{record.number("weight"), record.number("updatedAt")};
    });
  });
  // Filtering happens after the map is read, so a bad number costs just its own record. The record
  // and learning key limits are not applied here; the next `record` call enforces them through
  // `prune`.
  std::erase_if(usage.records, [](const auto& entry) {
    const Record& record = entry.second;
    return !std::isfinite(record.weight) || record.weight < 0 || !std::isfinite(record.updatedAt);
  });

  usage.choices = stored.tolerant(
      "choices", PaletteTextMap<PaletteTextMap<std::int64_t>>{}, [](const JSONValue& v) {
        PaletteTextMap<PaletteTextMap<std::int64_t>> choices;
        for (const auto& [key, counts] : decoding::object(v)) {
          // Learning keys that are canonically equivalent share one inner map, and `emplace` keeps
          // the first count read for equivalent texts.
          PaletteTextMap<std::int64_t>& picks = choices[std::string(key)];
          for (const auto& [text, count] : decoding::object(counts)) {
            picks.emplace(text, decoding::integer(count));
          }
        }
        return choices;
      });

  usage.pinned = stored.tolerant("pinned", std::vector<std::string>{}, textList);
  if (usage.pinned.size() > static_cast<std::size_t>(DefaultSettings::maximumPalettePins)) {
    // Cuts from the end, so the earliest pins survive.
    usage.pinned.resize(static_cast<std::size_t>(DefaultSettings::maximumPalettePins));
  }

  usage.skinTones =
      stored.tolerant("skinTones", PaletteTextMap<SkinTone>{}, [](const JSONValue& v) {
        return decoding::map<PaletteTextMap<SkinTone>>(v, [](const JSONValue& tone) {
          return decoding::enumeration<SkinTone>(tone, "SkinTone");
        });
      });

  // These names and shapes must match the ones `encode` writes, or a stored row would be lost or
  // end up under the wrong shape.
  const std::pair<std::string_view, PaletteCellShape> rows[] = {
      {"frequentRow", PaletteCellShape::square}, {"wideFrequentRow", PaletteCellShape::wide}};
  for (const auto& [key, shape] : rows) {
    std::vector<std::string> row = stored.tolerant(key, std::vector<std::string>{}, textList);
    if (!row.empty()) usage.frequentRows.emplace(shape, std::move(row));
  }

  usage.lastKind = stored.tolerant("lastKind", std::optional<PaletteItem::Kind>{},
                                   [](const JSONValue& v) -> std::optional<PaletteItem::Kind> {
                                     return decoding::enumeration<PaletteItem::Kind>(v, "Kind");
                                   });
  usage.defaultSkinTone = stored.tolerant(
      "defaultSkinTone", SkinTone::none,
      [](const JSONValue& v) { return decoding::enumeration<SkinTone>(v, "SkinTone"); });
  return usage;
}

JSONValue PaletteUsage::encode() const {
  JSONValue::Object recordObject;
  for (const auto& [text, record] : records) {
    if (!text::isValidUTF8(text) || !std::isfinite(record.weight) ||
        !std::isfinite(record.updatedAt)) {
      continue;
    }
    recordObject.emplace(text, decoding::ObjectBuilder()
                                   .set("weight", record.weight)
                                   .set("updatedAt", record.updatedAt)
                                   .build());
  }
  JSONValue::Object choiceObject;
  for (const auto& [key, counts] : choices) {
    // An unreadable learning key takes all its picks with it, whereas a bad text below loses only
    // its own count.
    if (!text::isValidUTF8(key)) continue;
    JSONValue::Object picks;
    for (const auto& [text, count] : counts) {
      if (text::isValidUTF8(text)) picks.emplace(text, JSONValue::number(storedCount(count)));
    }
    choiceObject.emplace(key, JSONValue::object(std::move(picks)));
  }
  JSONValue::Object toneObject;
  for (const auto& [text, tone] : skinTones) {
    if (text::isValidUTF8(text)) toneObject.emplace(text, decoding::encodeCase(tone));
  }

  decoding::ObjectBuilder builder;
  builder.set("records", JSONValue::object(std::move(recordObject)))
      .set("choices", JSONValue::object(std::move(choiceObject)))
      .set("pinned", encodeTexts(pinned))
      .set("skinTones", JSONValue::object(std::move(toneObject)))
      .set("defaultSkinTone", defaultSkinTone);
  if (const auto row = frequentRows.find(PaletteCellShape::square); row != frequentRows.end()) {
    builder.set("frequentRow", encodeTexts(row->second));
  }
  if (const auto row = frequentRows.find(PaletteCellShape::wide); row != frequentRows.end()) {
    builder.set("wideFrequentRow", encodeTexts(row->second));
  }
  if (lastKind) builder.set("lastKind", *lastKind);
  return builder.build();
}

// Records compare by stored weight and date, not by decayed score, so two states that score alike
// at some moment can still differ. A NaN in a record makes the object unequal even to itself.
bool PaletteUsage::operator==(const PaletteUsage& other) const {
  return sameMap(records, other.records, std::equal_to<>{}) &&
         sameMap(choices, other.choices,
                 [](const auto& a, const auto& b) { return sameMap(a, b, std::equal_to<>{}); }) &&
         sameTexts(pinned, other.pinned) &&
         sameMap(skinTones, other.skinTones, std::equal_to<>{}) &&
         sameMap(frequentRows, other.frequentRows, sameTexts) && lastKind == other.lastKind &&
         defaultSkinTone == other.defaultSkinTone;
}

std::ostream& operator<<(std::ostream& out, const PaletteUsage& usage) {
  return out << "PaletteUsage(records: " << usage.records.size()
             << ", queries: " << usage.choices.size() << ", pinned: " << usage.pinned.size() << ")";
}

}  // namespace yorune
