#pragma once

// Internal to the key-typo search: the enumeration of every edit of the typed keys, each typed,
// checked and kept once per reading. Nothing outside Correction/KeyEditSearch*.cpp includes this
// header.

#include <cstdint>
#include <memory>
#include <string_view>

#include "YoruneDomain/Correction/KeyEditSearchStore.h"
#include "YoruneDomain/Correction/KeyEditSearchTerms.h"
#include "YoruneDomain/Romaji/RomajiTable.h"

namespace yorune::KeyEditSearch::detail {

/// Every reading one edit of `keys` at or after key position `from` reaches, with its cheapest
/// edit (see `KeyEditSearch::edits`). `reusesPrefixes` lets a candidate's typing continue from
/// the typed keys'; without it every candidate is typed afresh, to the same readings. With
/// `plausibility`, each edit's local gain over the raw reading `raw` is measured as it is found
/// (the reading is at hand then); without, gains are 0.
FoundEdits enumerateEdits(std::string_view keys, std::int64_t from, const Costs& costs,
                          const std::shared_ptr<const RomajiTable>& table, bool reusesPrefixes,
                          std::string_view raw = {}, const Plausibility* plausibility = nullptr);

}  // namespace yorune::KeyEditSearch::detail
