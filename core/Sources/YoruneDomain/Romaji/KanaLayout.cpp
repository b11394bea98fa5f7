#include "YoruneDomain/Romaji/KanaLayout.h"

#include <array>
#include <utility>

namespace yorune {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kVoiced{{
    {"か", "が"}, {"き", "ぎ"}, {"く", "ぐ"}, {"け", "げ"}, {"こ", "ご"}, {"さ", "ざ"},
    {"し", "じ"}, {"す", "ず"}, {"せ", "ぜ"}, {"そ", "ぞ"}, {"た", "だ"}, {"ち", "ぢ"},
    {"つ", "づ"}, {"て", "で"}, {"と", "ど"}, {"は", "ば"}, {"ひ", "び"}, {"ふ", "ぶ"},
    {"へ", "べ"}, {"ほ", "ぼ"}, {"う", "ゔ"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kSemiVoiced{{
    {"は", "ぱ"},
    {"ひ", "ぴ"},
    {"ふ", "ぷ"},
    {"へ", "ぺ"},
    {"ほ", "ぽ"},
}};

template <std::size_t N>
KanaLayout::MarkTable makeTable(
    const std::array<std::pair<std::string_view, std::string_view>, N>& pairs) {
  KanaLayout::MarkTable table;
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

}  // namespace yorune
