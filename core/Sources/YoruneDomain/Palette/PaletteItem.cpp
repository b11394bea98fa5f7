/*
 * Supplies the category table, version parsing, equality and hashing behind the palette's items.
 * Category questions are answered from one constant table indexed by the enumeration's value.
 * Equality and hashing both treat texts under canonical equivalence and cover the same fields, so
 * they have to be changed together for items to work as keys in unordered containers.
 */
#include "YoruneDomain/Palette/PaletteItem.h"

#include <charconv>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// The views refer to string literals, so titles and symbols handed out from a row stay valid for
// the whole run.
struct CategoryRow {
  PaletteItem::Kind kind;
  std::string_view title;
  std::string_view symbol;
};

// One row per case, in declaration order. The kaomoji tab texts mix scripts that look alike, so
// they are spelled as escapes.
constexpr std::array<CategoryRow, 27> kCategoryRows{{
    {PaletteItem::Kind::emoji, "顔と感情", "😀"},
    {PaletteItem::Kind::emoji, "人と体", "👋"},
    {PaletteItem::Kind::emoji, "動物と自然", "🐻"},
    {PaletteItem::Kind::emoji, "食べ物と飲み物", "🍔"},
    {PaletteItem::Kind::emoji, "旅行と場所", "🚗"},
    {PaletteItem::Kind::emoji, "アクティビティ", "⚽"},
    {PaletteItem::Kind::emoji, "物", "💡"},
    {PaletteItem::Kind::emoji, "記号と標識", "🔣"},
    {PaletteItem::Kind::emoji, "旗", "🏁"},
    {PaletteItem::Kind::symbol, "句読点と約物", "、"},
    {PaletteItem::Kind::symbol, "括弧", "「"},
    {PaletteItem::Kind::symbol, "矢印", "→"},
    {PaletteItem::Kind::symbol, "数学", "±"},
    {PaletteItem::Kind::symbol, "ギリシャ文字とキリル文字", "α"},
    {PaletteItem::Kind::symbol, "単位と通貨", "℃"},
    {PaletteItem::Kind::symbol, "囲み文字", "①"},
    {PaletteItem::Kind::symbol, "図形", "★"},
    {PaletteItem::Kind::symbol, "罫線", "┼"},
    {PaletteItem::Kind::symbol, "その他の記号", "♪"},
    {PaletteItem::Kind::kaomoji, "笑顔", "^^"},
    {PaletteItem::Kind::kaomoji, "悲しみ", "T_T"},
    {PaletteItem::Kind::kaomoji, "焦り", "^^;"},
    {PaletteItem::Kind::kaomoji, "怒り", "`\u0434\u00B4"},
    {PaletteItem::Kind::kaomoji, "驚き", "\uFF9F\u0434\uFF9F"},
    {PaletteItem::Kind::kaomoji, "挨拶と動作", "\uFF89\uFF7C"},
    {PaletteItem::Kind::kaomoji, "動物", "\u03A6\u03C9\u03A6"},
    {PaletteItem::Kind::kaomoji, "その他の顔文字", "\u2606\u5F61"},
}};

// The index is not checked: a new category needs its row at the same position. `arrows`, for
// example, has value 11 and reads the twelfth row.
const CategoryRow& row(PaletteCategory category) {
  return kCategoryRows[static_cast<std::size_t>(category)];
}

// A whole signed decimal number: an optional sign, then at least one digit and nothing else.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
  // The sign is taken off by hand because from_chars accepts no plus sign, and no minus sign for
  // an unsigned type.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Catches both an empty text and a lone sign.
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint64_t magnitude = 0;
  // Two limits apply: from_chars reports an error beyond 64 unsigned bits, and the later test
  // refuses what fits there but not in a signed number, such as 9223372036854775808.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) {
    if (magnitude > 0) return -1;  // Any negative value; the caller refuses it.
    return 0;
  }
  if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

// The hash specialisations at the end of the file, outside this namespace, reach this and
// combineList through `yorune::`.
void combine(std::size_t& seed, std::size_t value) { hashCombine(seed, value); }

// Order counts: the same entries in another order make unequal lists.
bool canonicallyEqualLists(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!text::canonicallyEqual(a[i], b[i])) return false;
  }
  return true;
}

// The length goes in first to mark where a list ends; otherwise moving the last reading to the
// front of the keywords would feed the same sequence of values into the item's hash.
void combineList(std::size_t& seed, const std::vector<std::string>& list) {
  combine(seed, list.size());
  for (const std::string& entry : list) combine(seed, text::canonicalHash(entry));
}

}  // namespace

std::optional<EmojiVersion> EmojiVersion::from(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view majorText = text.substr(0, dot);
  const std::string_view minorText = text.substr(dot + 1);
  // The split is at the first dot, so "1.2.3" leaves "2.3" here and the remaining dot gives the
  // third part away.
  if (minorText.find('.') != std::string_view::npos) return std::nullopt;
  const auto major = wholeNumber(majorText);
  const auto minor = wholeNumber(minorText);
  // wholeNumber reports any negative number as -1, so "-3.0" is refused here, while "-0.0" arrives
  // as two zeros and passes.
  if (!major || !minor || *major < 0 || *minor < 0) return std::nullopt;
  return EmojiVersion{*major, *minor};
}

EmojiVersion EmojiVersion::supportedOnWindows(std::int64_t build) {
  EmojiVersion result{12, 0};
  for (const auto& row : DefaultSettings::windowsEmojiVersions) {
    // There is no early exit and the last matching row wins, which needs the table ascending by
    // build. Build 22631 passes the rows 0, 22000 and 22621 and gets 15.0; a negative build passes
    // none and keeps the initial 12.0.
    if (row.build <= build) result = row.version;
  }
  return result;
}

std::string EmojiVersion::description() const {
  return std::to_string(major) + "." + std::to_string(minor);
}

std::ostream& operator<<(std::ostream& out, const EmojiVersion& version) {
  return out << version.description();
}

// A tone's position in skinToneAllTones is the index of its variant, so `medium` reads
// skinTones[2]. An empty variant list falls back to `text`, as does `none`, which is not in the
// array. The reference points into this item and must not outlive it.
const std::string& PaletteItem::textFor(SkinTone skinTone) const {
  for (std::size_t i = 0; i < skinToneAllTones.size(); ++i) {
    if (skinToneAllTones[i] == skinTone) return i < skinTones.size() ? skinTones[i] : text;
  }
  return text;
}

// Canonical comparison makes a precomposed letter equal to its base letter plus combining mark. A
// field left out here must also be left out of the hash, or equal items could hash differently.
bool PaletteItem::operator==(const PaletteItem& other) const {
  return kind == other.kind && category == other.category &&
         text::canonicallyEqual(text, other.text) && version == other.version &&
         text::canonicallyEqual(japaneseName, other.japaneseName) &&
         text::canonicallyEqual(nameReading, other.nameReading) &&
         text::canonicallyEqual(englishName, other.englishName) &&
         canonicallyEqualLists(readings, other.readings) &&
         canonicallyEqualLists(keywords, other.keywords) &&
         canonicallyEqualLists(shortcodes, other.shortcodes) &&
         canonicallyEqualLists(skinTones, other.skinTones) && nameSource == other.nameSource;
}

std::ostream& operator<<(std::ostream& out, const PaletteItem& item) {
  return out << "PaletteItem(kind: " << name(item.kind)
             << ", length: " << text::characterCount(item.text) << ")";
}

// PaletteCatalog::fromText uses this to refuse a line whose category belongs to another kind.
PaletteItem::Kind kind(PaletteCategory category) { return row(category).kind; }
std::string_view title(PaletteCategory category) { return row(category).title; }
std::string_view symbol(PaletteCategory category) { return row(category).symbol; }

}  // namespace yorune

std::size_t std::hash<yorune::EmojiVersion>::operator()(
    const yorune::EmojiVersion& version) const noexcept {
  std::size_t seed = std::hash<std::int64_t>{}(version.major);
  yorune::combine(seed, std::hash<std::int64_t>{}(version.minor));
  return seed;
}

std::size_t std::hash<yorune::PaletteItem>::operator()(
    const yorune::PaletteItem& item) const noexcept {
  using yorune::combine;
  using yorune::combineList;
  namespace text = yorune::text;
  // Texts go through canonicalHash, not std::hash, since equal items may hold different bytes.
  std::size_t seed = static_cast<std::size_t>(item.kind);
  combine(seed, static_cast<std::size_t>(item.category));
  combine(seed, text::canonicalHash(item.text));
  // A missing version contributes a fixed constant. A clash with a real version's hash costs only
  // a comparison, as equality decides.
  combine(seed, item.version ? std::hash<yorune::EmojiVersion>{}(*item.version) : 0x51);
  combine(seed, text::canonicalHash(item.japaneseName));
  combine(seed, text::canonicalHash(item.nameReading));
  combine(seed, text::canonicalHash(item.englishName));
  combineList(seed, item.readings);
  combineList(seed, item.keywords);
  combineList(seed, item.shortcodes);
  combineList(seed, item.skinTones);
  // The added one keeps a missing source, 0, apart from the first source, whose own value is 0.
  combine(seed, item.nameSource ? static_cast<std::size_t>(*item.nameSource) + 1 : 0);
  return seed;
}
