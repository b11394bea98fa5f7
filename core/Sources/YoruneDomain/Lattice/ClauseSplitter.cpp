/*
 * Splits a candidate's words into parts, each marked as opening a clause or not, and merges the
 * parts into clauses. The word's script, its leading hiragana and its noun and particle flags
 * decide whether it opens a clause, joins the one before, or is cut in two. clauses() appends each
 * unmarked part to the clause before it, while pieces() returns the same parts unmerged, so both
 * cover the same text and reading counts.
 */
#include "YoruneDomain/Lattice/ClauseSplitter.h"

#include <utility>

#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

// A stretch of text and whether a clause begins with it; clauses() reads the flag, pieces() drops
// it.
struct Part {
  ClauseSplitter::Clause clause;
  bool startsClause = false;
};

/// The single scalar of a one-scalar character; 0 for anything else.
char32_t singleScalar(std::string_view character) {
  if (character.empty()) return 0;
  std::size_t offset = 0;
  const char32_t scalar = text::decodeScalar(character, offset);
  return offset == character.size() ? scalar : 0;
}

bool isMember(std::u32string_view set, std::string_view character) {
  const char32_t scalar = singleScalar(character);
  // A character of several scalars yields 0 and so is never a member, even if its first scalar is
  // in the set.
  return scalar != 0 && set.find(scalar) != std::u32string_view::npos;
}

// Empty text passes, so callers that need at least one character must rule it out first, as
// parts() does.
template <class Test>
bool everyScalar(std::string_view text, Test test) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    if (!test(text::decodeScalar(text, offset))) return false;
  }
  return true;
}

bool isLeadingKana(std::string_view character) {
  // The range takes in the combining voicing marks, so a voiced kana spelled as two scalars still
  // counts.
  return everyScalar(character,
                     [](char32_t c) { return (c >= 0x3041 && c <= 0x309F) || c == 0x30FC; });
}

bool isKatakanaWord(std::string_view text) {
  return everyScalar(text, [](char32_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC; });
}

bool isAlphanumericWord(std::string_view text) {
  // Scalar by scalar is character by character here: every allowed scalar is a character alone.
  return everyScalar(text, [](char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
           (c >= 0xFF41 && c <= 0xFF5A);
  });
}

class PartList {
 public:
  void add(std::string_view text, std::int64_t readingCount, bool startsClause) {
    if (text.empty() && readingCount <= 0) return;
    parts_.push_back({{std::string(text), readingCount}, startsClause});
  }
  std::vector<Part> take() { return std::move(parts_); }

 private:
  std::vector<Part> parts_;
};

std::vector<Part> parts(std::span<const Candidate::Word> words) {
  PartList parts;
  bool previousKatakana = false;
  bool previousAlphanumeric = false;
  for (const Candidate::Word& word : words) {
    // Skipping comes before the run flags are updated, so an empty word does not break a run; it
    // also keeps characters.front() valid below.
    if (word.text.empty()) continue;
    const bool katakana = isKatakanaWord(word.text);
    const bool alphanumeric = isAlphanumericWord(word.text);
    const bool continuesRun =
        (katakana && previousKatakana) || (alphanumeric && previousAlphanumeric);
    // Both flags are updated before the early exits, so the next word is compared with this one
    // whichever branch is taken.
    previousKatakana = katakana;
    previousAlphanumeric = alphanumeric;

    const std::vector<std::string_view> characters = text::characters(word.text);
    if (continuesRun || !ClauseSplitter::canStartClause(characters.front())) {
      parts.add(word.text, word.readingCount, false);
      continue;
    }
    std::size_t kana = 0;
    while (kana < characters.size() && isLeadingKana(characters[kana])) ++kana;
    // A word opens a clause whole if it does not begin with hiragana, is flagged as a noun, or has
    // a lone honorific before other characters, as in "お茶".
    if (kana == 0 || word.startsWithNoun ||
        (kana == 1 && characters.size() > 1 && !word.startsWithParticle &&
         isMember(ClauseSplitter::honorificPrefixes, characters.front()))) {
      parts.add(word.text, word.readingCount, true);
      continue;
    }
    std::size_t cut = 0;
    // Leading hiragana followed by something else is cut off for the previous clause: "に行く" with
    // reading count 3 becomes "に" with 1 and "行く" with 2. An all-hiragana word loses just its
    // first particle, so "はない" becomes "は" and "ない"; otherwise it stays whole and joins the clause
    // before.
    if (kana < characters.size()) {
      cut = kana;
    } else if (word.startsWithParticle && characters.size() >= 3 &&
               isMember(ClauseSplitter::singleParticles, characters.front())) {
      cut = 1;
    }
    if (cut == 0) {
      parts.add(word.text, word.readingCount, false);
      continue;
    }
    const std::size_t split = text::byteOffset(word.text, cut);
    // Each kana cut off reads as itself, so it accounts for one reading character and the rest
    // keeps the remainder.
    const auto kanaCount = static_cast<std::int64_t>(cut);
    parts.add(std::string_view(word.text).substr(0, split), kanaCount, false);
    parts.add(std::string_view(word.text).substr(split), word.readingCount - kanaCount, true);
  }
  return parts.take();
}

}  // namespace

bool ClauseSplitter::Clause::operator==(const Clause& other) const {
  return readingCount == other.readingCount && text::canonicallyEqual(text, other.text);
}

std::vector<ClauseSplitter::Clause> ClauseSplitter::clauses(
    std::span<const Candidate::Word> words) {
  std::vector<Clause> result;
  for (Part& part : parts(words)) {
    // The first part opens a clause even when unmarked, because there is no earlier one to append
    // to.
    if (part.startsClause || result.empty()) {
      result.push_back(std::move(part.clause));
    } else {
      result.back().text += part.clause.text;
      result.back().readingCount += part.clause.readingCount;
    }
  }
  return result;
}

std::vector<ClauseSplitter::Clause> ClauseSplitter::pieces(std::span<const Candidate::Word> words) {
  std::vector<Clause> result;
  for (Part& part : parts(words)) result.push_back(std::move(part.clause));
  return result;
}

bool ClauseSplitter::canStartClause(std::string_view character) {
  return !isMember(nonInitialCharacters, character);
}

std::ostream& ClauseSplitter::operator<<(std::ostream& out, const Clause& clause) {
  return out << "Clause(length: " << text::characterCount(clause.text)
             << ", readingCount: " << clause.readingCount << ")";
}

}  // namespace yorune
