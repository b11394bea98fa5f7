#pragma once

// The built-in notes about a converted text: a homophone note for commonly confused words, and
// the note naming the standard form of a commonly misused set phrase.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Notes/HomophoneNote.h"
#include "YoruneDomain/Notes/UsageDictionary.h"

namespace yorune::UsageGuide {

/// A built-in group of homophones; for verbs and adjectives the reading is that of the stem
/// only, so that inflected forms match.
struct Group {
  std::string reading;
  /// Each with one sense and no part of speech.
  std::vector<Homophone> words;

  /// The reading under canonical equivalence, and the words.
  bool operator==(const Group& other) const;
};

/// The 29 built-in groups, in the order they are tried. Built once on first use.
const std::vector<Group>& homophoneGroups();

/// The note for `word` converted from `reading`: the dictionary's own note when it is given and
/// knows the word; otherwise the first built-in homophone, in table order among the groups whose
/// reading begins `reading`, whose stem begins the word and is followed in it by nothing or by a
/// hiragana character (anything, for a homophone without okurigana). None when nothing matches.
std::optional<HomophoneNote> homophoneNote(std::string_view word, std::string_view reading,
                                           const UsageDictionary* dictionary);

/// "「phrase」は" followed by the note of the first listed misused phrase (in table order) that
/// occurs anywhere in `text`; none when no listed phrase occurs.
std::optional<std::string> misuseNote(std::string_view text);

}  // namespace yorune::UsageGuide
