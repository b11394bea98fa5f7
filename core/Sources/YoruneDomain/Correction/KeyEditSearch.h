#pragma once

// The key-typo search over typed romaji keys.

#include <memory>
#include <string>
#include <string_view>

#include "YoruneDomain/Romaji/RomajiTable.h"

namespace yorune::KeyEditSearch {

/// The kana that the keys `of` type, character by character, into a fresh composition with
/// `table` and the standard symbol sequences, with any still-pending romaji appended (a pending
/// lone "n" as "ん"): "kan" gives "かん", "kak" gives "かk". Letters that resolve to nothing stay
/// as letters. A null table stands for the standard one.
std::string rawReading(std::string_view of, const std::shared_ptr<const RomajiTable>& table);

}  // namespace yorune::KeyEditSearch
