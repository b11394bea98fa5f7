#pragma once

// Recognises candidate surfaces that cannot be real Japanese spellings, from the text and the
// word segmentation the engine attached, and drops them from candidate lists.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "YoruneDomain/Input/Candidate.h"

namespace yorune::BrokenSpellings {

// The character tables, each member one scalar (the literals are in NFC).
#include "YoruneDomain/Input/BrokenSpellingTables.inc"

/// Whether the candidate's surface is broken: a script break, a fragment cut before a sokuon, a
/// number before a kanji that is no counter, or a kanji after a sokuon stem. Only candidates of
/// origin `engine`, `sentencePart` or `combined` are examined; any other is never broken.
bool isBroken(const Candidate& candidate);

/// True for the origins whose spellings the filter judges (the engine's candidates, sentence
/// parts and combined candidates); every other candidate is never broken.
bool isExamined(const Candidate& candidate);

/// The list without its broken candidates, in order; the first candidate always stays.
std::vector<Candidate> cleaned(std::span<const Candidate> candidates);

/// Whether the text has a script break: a small kana or sokuon glued to a script it cannot follow,
/// or a lone katakana letter among hiragana and kanji (counters, place names and note names
/// excepted). An empty text has none.
bool hasScriptBreak(std::string_view text);

// The steps of `isBroken`, public so that each is tested on its own. Positions count characters.

/// Whether the characters of `text` break at position `at` (between characters at - 1 and at): a
/// kanji right after a sokuon whose stem is a kanji (katakana ッ only) or a kana run that is no
/// emphatic prefix.
bool isFragment(std::string_view text, std::int64_t at);
/// Whether a fragment or a one-kana word before a sokuon and a kanji occurs at the candidate's
/// word boundaries (or at every inner position when its words do not spell its text).
bool hasFragment(const Candidate& candidate);
/// Whether a word of ASCII or full-width digits flagged as ending in a sokuon is followed by a
/// word beginning with a kanji that is no counter.
bool hasNumberBeforeNonCounter(const Candidate& candidate);
/// Whether a word ending in "っ" after a kanji stem (one that takes no sokuon and is no emphatic
/// kanji) is followed by a word beginning with a kanji.
bool hasKanjiAfterSokuonStem(const Candidate& candidate);
/// The character counts after each word but the last; none without words or when the words do
/// not spell the text.
std::optional<std::vector<std::int64_t>> wordBoundaries(const Candidate& candidate);
/// The words that spell the candidate: its own, or for a composed candidate those of its learned
/// parts (the first part's words and one made word for the rest when the others do not spell it);
/// none when neither spells it.
std::optional<std::vector<Candidate::Word>> knownWords(const Candidate& candidate);

}  // namespace yorune::BrokenSpellings
