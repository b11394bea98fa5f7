#pragma once

// Splits one run of typed keys into English words and romaji: "xyzdesu" as "xyz" and "desu".

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/FunctionRef.h"

namespace yorune::MixedWordSplit {

/// One piece of a split: the keys it covers and whether it is an English word (else romaji).
struct Piece {
  std::string keys = {};
  bool isEnglishWord = false;

  bool operator==(const Piece&) const = default;
};

/// "Piece(keysLength: N, isEnglishWord: B)"; never the keys.
std::ostream& operator<<(std::ostream& out, const Piece& piece);

/// The split of `keys` (2 to 64 characters) into romaji pieces, which type cleanly into kana, and
/// English pieces of 3 to 24 ASCII letters that `isEnglishWord` accepts, with the fewest English
/// words, then the fewest pieces, then the most English letters; two romaji pieces never follow
/// each other. None when the keys convert whole as romaji, have no such split, or split into
/// English words only. `isEnglishWord` is asked at most once per slice, and never about a slice
/// that types cleanly as romaji.
std::optional<std::vector<Piece>> split(std::string_view keys,
                                        FunctionRef<bool(std::string_view)> isEnglishWord);

}  // namespace yorune::MixedWordSplit
