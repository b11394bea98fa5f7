/*
 * Answers what a key of the kana keyboard types and what a kana becomes when a sound mark follows
 * it. `text` builds on `kana`, which reads the key table, and then swaps five punctuation texts
 * for the ones chosen in the settings. `combine` is independent of the keys and works on the two
 * mark tables. The tables are filled from constant arrays on first use and are only read
 * afterwards.
 */
#include "YoruneDomain/Romaji/KanaLayout.h"

#include <array>
#include <utility>

#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Settings/TextStyle.h"

namespace yorune {
namespace {

#include "YoruneDomain/Romaji/KanaMarks.inc"

// Holds views only; `jis` copies them into the owned strings of `Row`.
struct JISRow {
  std::string_view key;
  std::string_view normal;
  std::optional<std::string_view> shifted;
};

#include "YoruneDomain/Romaji/KanaLayoutJIS.inc"

template <std::size_t N>
KanaLayout::MarkTable makeTable(
    const std::array<std::pair<std::string_view, std::string_view>, N>& pairs) {
  KanaLayout::MarkTable table;
  // `emplace` keeps the first entry, so a repeated kana would not replace the earlier one.
  for (const auto& [kana, marked] : pairs) table.emplace(kana, marked);
  return table;
}

}  // namespace

const KanaLayout::MarkTable& KanaLayout::voiced() {
  static const MarkTable table = makeTable(kVoiced);
  return table;
}

const KanaLayout::MarkTable& KanaLayout::semiVoiced() {
  static const MarkTable table = makeTable(kSemiVoiced);
  return table;
}

// For example, "は" with "゛" gives "ば" and with "゜" gives "ぱ", while "か" with "゜" gives none. The
// mark is compared byte for byte, so a combining mark (U+3099 or U+309A) is not accepted, whereas
// the kana is matched under canonical equivalence.
std::optional<std::string> KanaLayout::combine(std::string_view kana, std::string_view mark) {
  const MarkTable* table = nullptr;
  if (mark == "゛") {
    table = &voiced();
  } else if (mark == "゜") {
    table = &semiVoiced();
  } else {
    return std::nullopt;
  }
  const auto found = table->find(kana);
  if (found == table->end()) return std::nullopt;
  return found->second;
}

const KanaLayout::KeyTable& KanaLayout::jis() {
  static const KeyTable table = [] {
    KeyTable built;
    for (const JISRow& row : kJISRows) {
      // The optional is spelled out because a string view does not convert to a string implicitly;
      // a row without a shifted kana keeps none, which `kana` relies on.
      built.emplace(std::string(row.key),
                    Row{std::string(row.normal),
                        row.shifted ? std::optional<std::string>(*row.shifted) : std::nullopt});
    }
    return built;
  }();
  return table;
}

std::optional<std::string> KanaLayout::kana(std::string_view forKey, bool shift) {
  const auto found = jis().find(forKey);
  if (found == jis().end()) return std::nullopt;
  const Row& row = found->second;
  // With Shift held, a key that has no shifted kana falls through to its normal one.
  if (shift && row.shifted) return row.shifted;
  return row.normal;
}

std::optional<std::string> KanaLayout::text(std::string_view forKey, bool shift,
                                            const Settings& settings) {
  auto typed = kana(forKey, shift);
  if (!typed) return std::nullopt;
  // The choice depends on the kana typed, not on the key or Shift, so whichever key yields "、"
  // follows the punctuation setting.
  if (*typed == "、") return std::string(comma(settings.punctuation));
  if (*typed == "。") return std::string(period(settings.punctuation));
  if (*typed == "・") return std::string(slashText(settings.slash));
  if (*typed == "「") return std::string(open(settings.brackets));
  if (*typed == "」") return std::string(close(settings.brackets));
  return typed;
}

}  // namespace yorune
