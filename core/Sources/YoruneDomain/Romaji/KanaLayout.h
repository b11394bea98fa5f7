#pragma once

// The kana keyboard: the JIS key table and the sound marks typed after a kana.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "YoruneDomain/Support/Text.h"

namespace yorune::KanaLayout {

/// Kana character to character, compared under canonical equivalence.
using MarkTable =
    std::unordered_map<std::string, std::string, text::CanonicalHash, text::CanonicalEqual>;

/// The 21 voiced forms: か…ほ to が…ぼ, and う to ゔ.
const MarkTable& voiced();

/// The five semi-voiced forms: は…ほ to ぱ…ぽ.
const MarkTable& semiVoiced();

/// The kana combined with a mark typed alone: "゛" (U+309B) looks the kana up in `voiced`, "゜"
/// (U+309C) in `semiVoiced`; any other mark, or a kana without an entry, gives none.
std::optional<std::string> combine(std::string_view kana, std::string_view mark);

}  // namespace yorune::KanaLayout
