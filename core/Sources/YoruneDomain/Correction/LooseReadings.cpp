/*
 * Makes near-miss spellings of a kana reading by walking it character by character and applying
 * small edits at each position. The edits pass through one helper that rebuilds the reading and
 * drops repeats, so the results keep the order in which they were first made. Voicing edits come
 * from a table of kana groups built once on first use. The reading is put in NFC first, because
 * the kana tables are matched by exact bytes.
 */
#include "YoruneDomain/Correction/LooseReadings.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

constexpr std::string_view kSmallY = "ゃゅょ";
constexpr std::string_view kIRow = "きしちにひみりぎじぢびぴ";

// The voicing groups, pairs position by position from the unvoiced and voiced rows, then triples
// from the h-row with its voiced and half-voiced forms; the groups holding ぢ or づ are left out,
// so ち and つ have no alternatives.
constexpr std::string_view kUnvoiced = "かきくけこさしすせそたちつてと";
// Must stay in step with the unvoiced row: entry i here is paired with entry i there.
constexpr std::string_view kVoiced = "がぎぐげござじずぜぞだぢづでど";
constexpr std::string_view kHRow = "はひふへほ";
constexpr std::string_view kHRowVoiced = "ばびぶべぼ";
constexpr std::string_view kHRowHalfVoiced = "ぱぴぷぺぽ";

using VoicingGroup = std::vector<std::string_view>;

// The groups hold views into the string constants above, which last as long as the program.
const std::vector<VoicingGroup>& voicingGroups() {
  static const std::vector<VoicingGroup> groups = [] {
    std::vector<VoicingGroup> made;
    // Every kana here is three bytes of UTF-8.
    const auto at = [](std::string_view row, std::size_t index) {
      return row.substr(index * 3, 3);
    };
    for (std::size_t i = 0; i < kUnvoiced.size() / 3; ++i) {
      made.push_back({at(kUnvoiced, i), at(kVoiced, i)});
    }
    for (std::size_t i = 0; i < kHRow.size() / 3; ++i) {
      made.push_back({at(kHRow, i), at(kHRowVoiced, i), at(kHRowHalfVoiced, i)});
    }
    // Takes out the ち/ぢ and つ/づ pairs, leaving 13 pairs and 5 triples.
    std::erase_if(made, [](const VoicingGroup& group) {
      return std::find(group.begin(), group.end(), "ぢ") != group.end() ||
             std::find(group.begin(), group.end(), "づ") != group.end();
    });
    return made;
  }();
  return groups;
}

// True when `character` is one of the three-byte kana of `set`.
bool inSet(std::string_view set, std::string_view character) {
  // The size check also makes an empty neighbour past the end of a reading count as not in the
  // set.
  if (character.size() != 3) return false;
  for (std::size_t offset = 0; offset < set.size(); offset += 3) {
    if (set.substr(offset, 3) == character) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> LooseReadings::voicingAlternatives(std::string_view of) {
  const std::string character = text::nfc(of);
  // No kana is in two groups, so the first group that holds the character gives the full answer.
  for (const VoicingGroup& group : voicingGroups()) {
    if (std::find(group.begin(), group.end(), character) == group.end()) continue;
    std::vector<std::string> alternatives;
    for (const std::string_view member : group) {
      if (member != character) alternatives.emplace_back(member);
    }
    return alternatives;
  }
  return {};
}

std::vector<std::string> LooseReadings::variants(std::string_view of) {
  const std::string reading = text::nfc(of);
  // `k` holds views of the characters, so `reading` must stay alive and unchanged while they are
  // used.
  const std::vector<std::string_view> k = text::characters(reading);
  const std::size_t n = k.size();
  if (n < static_cast<std::size_t>(DefaultSettings::minimumLooseReadingLength) ||
      n > static_cast<std::size_t>(DefaultSettings::maximumLooseReadingLength)) {
    return {};
  }
  const auto limit = static_cast<std::size_t>(DefaultSettings::maximumLooseReadingVariants);
  // Starting with the reading itself keeps it out of the results. Repeats do occur: dropping
  // either ー of かーーか gives かーか.
  std::unordered_set<std::string> seen{reading};
  std::vector<std::string> results;
  std::string made;
  // Adds the reading with characters [from, to) replaced by `middle`.
  const auto add = [&](std::size_t from, std::size_t to,
                       std::initializer_list<std::string_view> middle) {
    made.clear();
    for (std::size_t i = 0; i < from; ++i) made += k[i];
    for (const std::string_view part : middle) made += part;
    for (std::size_t i = to; i < n; ++i) made += k[i];
    if (seen.insert(made).second) results.push_back(made);
  };

  // The limit is tested only between positions, so one position can overshoot it. With a limit of
  // 16 and 15 results so far, は adds ば and ぱ forms for 17, and the final resize cuts the excess.
  for (std::size_t p = 0; p < n && results.size() < limit; ++p) {
    const std::string_view c = k[p];
    const std::string_view next = p + 1 < n ? k[p + 1] : std::string_view();
    const std::string_view after = p + 2 < n ? k[p + 2] : std::string_view();
    const bool iRow = inSet(kIRow, c);
    // Moves the small kana one place later: きゃし becomes きしゃ.
    if (iRow && inSet(kSmallY, next) && inSet(kIRow, after)) add(p + 1, p + 3, {after, next});
    // The reverse move, one place earlier: きしゃ becomes きゃし.
    if (iRow && inSet(kIRow, next) && inSet(kSmallY, after)) add(p + 1, p + 3, {after, next});
    // An empty range makes this a pure insertion: きうり becomes きゅうり. The last character gets none,
    // as it has no next one.
    if (iRow && !next.empty() && !inSet(kSmallY, next) && next != "ぇ") {
      add(p + 1, p + 1, {"ゅ"});
    }
    if (inSet(kSmallY, c) && p > 0) add(p, p + 1, {});
    for (const std::string& alternative : voicingAlternatives(c)) add(p, p + 1, {alternative});
    if (c == "ー") add(p, p + 1, {});
  }
  // Comes last, so this variant is the first to be lost when the limit is already reached.
  if (k.back() != "ー") add(n, n, {"ー"});
  if (results.size() > limit) results.resize(limit);
  return results;
}

}  // namespace yorune
