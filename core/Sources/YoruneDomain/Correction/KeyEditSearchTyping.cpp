#include "YoruneDomain/Correction/KeyEditSearchTyping.h"

namespace yorune::KeyEditSearch::detail {
namespace {

// True when every reading the keys and their edits type through `table` (with the standard
// symbol sequences) is text each of whose scalars is a character: printable ASCII keys, whose
// letters left over stay as they are, a table of simple kana and simple symbols.
bool typesScalarText(std::string_view keys, const RomajiTable& table) {
  const SymbolSequenceSet& symbols = *SymbolSequenceSet::standard();
  return table.hasSimpleKana() &&
         std::all_of(keys.begin(), keys.end(),
                     [](char key) { return key >= 0x20 && key < 0x7F; }) &&
         std::all_of(symbols.forms().begin(), symbols.forms().end(),
                     [](const SymbolSequenceSet::Form& form) { return isScalarText(form.symbol); });
}

// Byte offset where the last `count` scalars of `text` start; none when it has fewer.
std::optional<std::size_t> startOfLastScalars(std::string_view text, std::int64_t count) {
  std::size_t at = text.size();
  for (std::int64_t found = 0; found < count; ++found) {
    if (at == 0) return std::nullopt;
    --at;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  }
  return at;
}

}  // namespace

CandidateTyping::CandidateTyping(std::span<const std::string_view> keys,
                                 const std::shared_ptr<const RomajiTable>& table,
                                 bool reusesPrefixes)
    : table_(table),
      scratch_(yorune::detail::readingOnlyComposition(table, SymbolSequenceSet::standard())) {
  const bool ascii = std::all_of(keys.begin(), keys.end(), [](std::string_view key) {
    return key.size() == 1 && static_cast<unsigned char>(key[0]) < 128;
  });
  if (!reusesPrefixes || !ascii) return;
  std::string joined;
  join(keys, joined);
  splices_ = typesScalarText(joined, *table_);
  // A symbol sequence is matched on the last characters of the kana, of which the key that
  // completes it typed at least one.
  readWindow_ = std::max<std::int64_t>(0, SymbolSequenceSet::standard()->longestFormLength() - 1);
  addBase(joined, SIZE_MAX);
  forEachNasalVariant(keys, [&](std::size_t at) {
    std::string variant = joined;
    variant.insert(at, "n");
    addBase(variant, at);
  });
}

void CandidateTyping::measureAgainst(std::string_view original) {
  if (bases_.empty() || !splices_ || bases_[0].reading != original) return;
  for (Base& base : bases_) {
    base.sharedPrefixes.resize(base.states.size());
    for (std::size_t index = 0; index < base.states.size(); ++index) {
      base.sharedPrefixes[index] = commonPrefix(base.states[index].kana(), original);
    }
    base.sharedSuffix = commonSuffix(base.reading, original, SIZE_MAX);
  }
  measures_ = true;
}

void CandidateTyping::addBase(std::string keys, std::size_t added) {
  Base base;
  base.keys = std::move(keys);
  base.added = added;
  const std::string_view first = bases_.empty() ? std::string_view(base.keys) : bases_[0].keys;
  base.agreesBefore = commonPrefix(base.keys, first);
  base.agreesAfter = commonSuffix(base.keys, first, SIZE_MAX);
  base.states.reserve(base.keys.size() + 1);
  // Only the readings matter here, and a buffer that keeps no keys is cheaper to copy.
  Composition state = yorune::detail::readingOnlyComposition(table_, SymbolSequenceSet::standard());
  base.states.push_back(state);
  for (std::size_t index = 0; index < base.keys.size(); ++index) {
    state.insertRomaji(std::string_view(base.keys).substr(index, 1));
    base.states.push_back(state);
  }
  base.reading = state.conversionReading();
  if (splices_) {
    base.floors.assign(base.keys.size() + 1, kUntouched);
    for (std::size_t index = base.keys.size(); index-- > 0;) {
      base.floors[index] =
          std::min(base.floors[index + 1], floor(base.states[index], base.states[index + 1]));
    }
    if (!bases_.empty()) {
      const std::vector<Composition>& first = bases_[0].states;
      base.sameEnds.assign(base.states.size(), 0);
      for (std::size_t index = 1; index < base.states.size() && index - 1 < first.size(); ++index) {
        const std::string_view a = base.states[index].kana();
        const std::string_view b = first[index - 1].kana();
        std::size_t same = commonSuffix(a, b, SIZE_MAX);
        while (same > 0 && isContinuationByte(a[a.size() - same])) --same;
        base.sameEnds[index] = same;
      }
    }
  }
  bases_.push_back(std::move(base));
}

std::ptrdiff_t CandidateTyping::floor(const Composition& before, const Composition& after) const {
  if (!after.pending().empty()) return kUntouched;
  const std::optional<std::size_t> start = startOfLastScalars(before.kana(), readWindow_);
  return start ? static_cast<std::ptrdiff_t>(*start) : kWhole;
}

}  // namespace yorune::KeyEditSearch::detail
