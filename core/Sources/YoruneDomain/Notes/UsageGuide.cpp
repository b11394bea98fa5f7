/*
 * Supplies notes from constant tables compiled into the program, with an optional dictionary asked
 * first for homophones. The tables are turned into owned groups on first use and shared by later
 * calls. A homophone lookup narrows by the group's reading, then by the word's stem, and builds
 * its answer from the first hit; the misuse lookup is a plain substring search.
 */
#include "YoruneDomain/Notes/UsageGuide.h"

#include <array>
#include <cstddef>
#include <span>

#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

#include "YoruneDomain/Notes/UsageGuideTables.inc"

// With "計る" and stem "計", "計った" matches because hiragana follows the stem, while "計画" does not.
bool matchesBuiltIn(const UsageGuide::Homophone& homophone, std::string_view word) {
  const std::string_view stem = homophone.stem();
  if (!text::hasPrefix(word, stem)) return false;
  if (stem.size() == homophone.word.size()) return true;
  // Drops by character count because the prefix test may match text whose bytes differ in length
  // from the stem's.
  const auto next = text::firstCharacter(text::dropFirst(word, text::characterCount(stem)));
  return !next || UsageGuide::isHiraganaCharacter(*next);
}

}  // namespace

bool UsageGuide::Group::operator==(const Group& other) const {
  return text::canonicallyEqual(reading, other.reading) && words == other.words;
}

const std::vector<UsageGuide::Group>& UsageGuide::homophoneGroups() {
  static const std::vector<Group> groups = [] {
    std::vector<Group> made;
    made.reserve(kHomophoneGroups.size());
    for (const BuiltInGroup& group : kHomophoneGroups) {
      Group built{std::string(group.reading), {}};
      for (const BuiltInWord& word : group.words) {
        built.words.push_back(
            Homophone{std::string(word.word), std::nullopt, {{std::string(word.meaning), {}}}});
      }
      made.push_back(std::move(built));
    }
    return made;
  }();
  return groups;
}

std::optional<HomophoneNote> UsageGuide::homophoneNote(std::string_view word,
                                                       std::string_view reading,
                                                       const UsageDictionary* dictionary) {
  if (dictionary != nullptr) {
    // A dictionary without a matching entry is not final: the built-in groups are still tried.
    if (auto note = dictionary->note(word, reading)) return note;
  }
  for (const Group& group : homophoneGroups()) {
    // Only the beginning of the reading is compared, so a group may apply by reading yet hold no
    // matching word; the search then goes on to the next group.
    if (!text::hasPrefix(reading, group.reading)) continue;
    for (const Homophone& homophone : group.words) {
      if (!matchesBuiltIn(homophone, word)) continue;
      std::vector<std::string> others;
      for (const Homophone& other : group.words) {
        if (!text::canonicallyEqual(other.word, homophone.word)) others.push_back(other.word);
      }
      return HomophoneNote(homophone.word, std::nullopt, homophone.senses, std::move(others));
    }
  }
  return std::nullopt;
}

std::optional<std::string> UsageGuide::misuseNote(std::string_view text) {
  // The first row found wins wherever its phrase stands in the text, so row order sets priority.
  for (const Misuse& misuse : kMisuses) {
    if (text::contains(text, misuse.phrase)) {
      return "「" + std::string(misuse.phrase) + "」は" + std::string(misuse.note);
    }
  }
  return std::nullopt;
}

}  // namespace yorune
