/*
 * Holds the behaviour of homophone notes: naming parts of speech, trimming a note to the user's
 * options, rendering it as one line, and finding the stem of a word. `limited` returns a changed
 * copy and `text` prints whatever fields a note still has, so trimming has to come before
 * rendering to affect the line. Text comparisons go through canonical equivalence, so differently
 * composed forms of the same characters are equal.
 */
#include "YoruneDomain/Notes/HomophoneNote.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

#include "YoruneDomain/Notes/PartOfSpeechNames.inc"

// The four-iterator form also compares lengths, so a list never equals its own prefix. Order
// matters.
bool textsEqual(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(),
      [](const std::string& x, const std::string& y) { return text::canonicallyEqual(x, y); });
}

// Two absent texts are equal, but an absent text differs from an empty one.
bool optionalTextsEqual(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return text::canonicallyEqual(*a, *b);
}

}  // namespace

std::string_view partOfSpeechName(PartOfSpeech partOfSpeech) {
  // The enum value is the index, and `partOfSpeechNamed` casts the index back, so the name table
  // must follow the declaration order of `PartOfSpeech`.
  return kPartOfSpeechNames[static_cast<std::size_t>(partOfSpeech)];
}

std::optional<PartOfSpeech> partOfSpeechNamed(std::string_view name) {
  for (std::size_t i = 0; i < kPartOfSpeechNames.size(); ++i) {
    if (text::canonicallyEqual(kPartOfSpeechNames[i], name)) return static_cast<PartOfSpeech>(i);
  }
  return std::nullopt;
}

bool HomophoneNote::Sense::operator==(const Sense& other) const {
  return text::canonicallyEqual(meaning, other.meaning) &&
         optionalTextsEqual(example, other.example);
}

HomophoneNote::HomophoneNote(std::string word, std::optional<PartOfSpeech> partOfSpeech,
                             std::vector<Sense> senses, std::vector<std::string> others)
    : word(std::move(word)),
      partOfSpeech(partOfSpeech),
      senses(std::move(senses)),
      others(std::move(others)) {}

HomophoneNote::HomophoneNote(std::string word, std::optional<PartOfSpeech> partOfSpeech,
                             std::string meaning, std::optional<std::string> example,
                             std::vector<std::string> others)
    : HomophoneNote(std::move(word), partOfSpeech, {Sense{std::move(meaning), std::move(example)}},
                    std::move(others)) {}

HomophoneNote HomophoneNote::limited(const Limits& limits) const {
  HomophoneNote note = *this;
  // The clamp must precede the cast: a limit of -1 would otherwise become a huge unsigned number
  // and keep every sense.
  const auto kept = static_cast<std::size_t>(std::max<std::int64_t>(limits.senseLimit, 1));
  // The size check lets `resize` only shrink; without it a note with 1 sense and a limit of 3
  // would gain two empty ones.
  if (note.senses.size() > kept) note.senses.resize(kept);
  if (!limits.examples) {
    for (Sense& sense : note.senses) sense.example.reset();
  }
  if (!limits.partOfSpeech) note.partOfSpeech.reset();
  if (!limits.homophones) note.others.clear();
  return note;
}

std::string HomophoneNote::text() const {
  std::string line = word;
  if (partOfSpeech) {
    line += "(";
    line += partOfSpeechName(*partOfSpeech);
    line += ")";
  }
  line += ": ";
  // A note without senses still yields the word and the colon. A single sense gets no number, and
  // the wide space goes only between senses, not before the first.
  for (std::size_t i = 0; i < senses.size(); ++i) {
    if (i > 0) line += "\u3000";
    if (senses.size() > 1) line += std::to_string(i + 1) + ". ";
    line += senses[i].meaning;
    if (senses[i].example) line += "。例「" + *senses[i].example + "」";
  }
  if (!others.empty()) {
    line += "\u3000ほかに ";
    for (std::size_t i = 0; i < others.size(); ++i) {
      if (i > 0) line += "・";
      line += others[i];
    }
  }
  return line;
}

bool HomophoneNote::operator==(const HomophoneNote& other) const {
  return text::canonicallyEqual(word, other.word) && partOfSpeech == other.partOfSpeech &&
         senses == other.senses && textsEqual(others, other.others);
}

std::string description(const HomophoneNote& note) {
  // Only the count is printed, so the word, meanings and other texts do not appear in the output.
  return "HomophoneNote(others: " + std::to_string(note.others.size()) + ")";
}

std::ostream& operator<<(std::ostream& out, const HomophoneNote& note) {
  return out << description(note);
}

bool UsageGuide::isHiraganaCharacter(std::string_view character) {
  std::size_t offset = 0;
  while (offset < character.size()) {
    const char32_t scalar = text::decodeScalar(character, offset);
    // Each scalar is tested, so か with a separate combining mark U+3099 passes, unlike in
    // `SegmentSplitter::kind`.
    if (scalar < 0x3041 || scalar > 0x309F) return false;
  }
  // An empty text skips the loop and must not count as hiragana.
  return !character.empty();
}

std::string_view UsageGuide::Homophone::stem() const {
  const text::Characters characters(word);
  for (auto it = characters.begin(); it != characters.end(); ++it) {
    // `offset()` serves as a byte position: in 取り扱う, り starts at byte 3 in UTF-8, so the result is
    // 取. The view points into `word` and is valid only while that string lives unchanged.
    if (isHiraganaCharacter(*it)) return std::string_view(word).substr(0, it.offset());
  }
  return word;
}

bool UsageGuide::Homophone::operator==(const Homophone& other) const {
  return text::canonicallyEqual(word, other.word) && partOfSpeech == other.partOfSpeech &&
         senses == other.senses;
}

}  // namespace yorune
