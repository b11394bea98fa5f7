#pragma once

// The kana keyboard: the JIS key table and the sound marks typed after a kana.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "YoruneDomain/Support/Text.h"

namespace yorune {
struct Settings;
}  // namespace yorune

namespace yorune::KanaLayout {

/// One key of the JIS kana keyboard: its kana without and with Shift.
struct Row {
  std::string normal;
  /// None when Shift types the same kana.
  std::optional<std::string> shifted;

  bool operator==(const Row&) const = default;
};

/// Exact hashing for key texts, with lookup by view.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

/// Key text to row; keys match exactly, byte for byte.
using KeyTable = std::unordered_map<std::string, Row, KeyHash, std::equal_to<>>;

/// The 48 keys of the JIS kana keyboard, keyed by the text the key types in Latin input (digits,
/// lowercase letters and punctuation); "¥" stands for the key of "ー" and "_" for the key of "ろ".
const KeyTable& jis();

/// The kana of a key: the shifted kana with Shift when the key has one, else the normal kana; none
/// for a key outside the table (an uppercase letter included).
std::optional<std::string> kana(std::string_view forKey, bool shift);

/// The text a key types under the user's style options: the kana of `kana`, with "、", "。", "・",
/// "「" and "」" replaced by the comma, period, slash and brackets of `settings`.
std::optional<std::string> text(std::string_view forKey, bool shift, const Settings& settings);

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
