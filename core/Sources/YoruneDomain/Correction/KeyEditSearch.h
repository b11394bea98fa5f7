#pragma once

// The key-typo search over typed romaji keys.

#include <memory>
#include <string>
#include <string_view>

#include "YoruneDomain/Romaji/RomajiTable.h"

namespace yorune::KeyEditSearch {

/// The kana that the keys `of` type into a fresh composition with `table`; see `typedReading`.
std::string rawReading(std::string_view of, const std::shared_ptr<const RomajiTable>& table);

}  // namespace yorune::KeyEditSearch
