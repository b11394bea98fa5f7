/*
 * Gives conversion candidates value equality, the test for whether one may be learned, and log
 * output. Comparison runs from the candidate down through its origin, its words and its learned
 * parts, with texts compared under canonical equivalence, so a kana stored precomposed equals the
 * same kana stored with a combining mark. The stream operators write lengths, counts and origins
 * but not the text of a candidate or word. Nothing here changes a candidate or keeps state between
 * calls.
 */
#include "YoruneDomain/Input/Candidate.h"

#include <utility>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

// Two absent texts are equal, but an absent text differs from a present empty one. The presence
// check comes first, so both sides may be dereferenced once `a` is known to hold a value.
bool equalTexts(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || text::canonicallyEqual(*a, *b);
}

}  // namespace

// Payload fields that don't belong to the kind are ignored: two `combined` origins are equal even
// if their `engineID` values differ. A new kind that carries a payload needs its own branch here,
// or origins differing only in that payload would compare equal. Command identifiers compare byte
// for byte, unlike candidate texts.
bool CandidateOrigin::operator==(const CandidateOrigin& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Kind::engine:
      return engineID == other.engineID;
    case Kind::variant:
      return scriptVariant == other.scriptVariant;
    case Kind::command:
      return commandID == other.commandID && commandKind == other.commandKind;
    case Kind::correction:
    case Kind::asTyped:
    case Kind::romajiReading:
    case Kind::sentencePart:
    case Kind::combined:
    case Kind::symbol:
    case Kind::emoji:
    case Kind::userDictionary:
    case Kind::association:
      return true;
  }
  return true;
}

// Nine flags of the same type follow the count, so two swapped arguments still compile; check a
// call against the field order in the header.
Candidate::Word::Word(std::string text, std::int64_t readingCount, bool startsWithParticle,
                      bool endsWithParticle, bool startsWithNoun, bool startsWithPredicate,
                      bool startsWithConjunctiveParticle, bool endsWithSentenceFinalParticle,
                      bool isFunctionWord, bool isCommonNoun, bool endsWithSokuon)
    : text(std::move(text)),
      readingCount(readingCount),
      startsWithParticle(startsWithParticle),
      endsWithParticle(endsWithParticle),
      startsWithNoun(startsWithNoun),
      startsWithPredicate(startsWithPredicate),
      startsWithConjunctiveParticle(startsWithConjunctiveParticle),
      endsWithSentenceFinalParticle(endsWithSentenceFinalParticle),
      isFunctionWord(isFunctionWord),
      isCommonNoun(isCommonNoun),
      endsWithSokuon(endsWithSokuon) {}

// The numbers and flags are compared first, leaving the costlier text comparison for words that
// agree in everything else. The member `text` doesn't hide the namespace in
// `text::canonicallyEqual`, because a name before `::` is looked up among namespaces and types
// only.
bool Candidate::Word::operator==(const Word& other) const {
  return readingCount == other.readingCount && startsWithParticle == other.startsWithParticle &&
         endsWithParticle == other.endsWithParticle && startsWithNoun == other.startsWithNoun &&
         startsWithPredicate == other.startsWithPredicate &&
         startsWithConjunctiveParticle == other.startsWithConjunctiveParticle &&
         endsWithSentenceFinalParticle == other.endsWithSentenceFinalParticle &&
         isFunctionWord == other.isFunctionWord && isCommonNoun == other.isCommonNoun &&
         endsWithSokuon == other.endsWithSokuon && text::canonicallyEqual(text, other.text);
}

bool Candidate::isLearnable() const {
  if (origin.kind == CandidateOrigin::Kind::engine || origin.kind == CandidateOrigin::Kind::emoji) {
    return true;
  }
  // Goes one level deep: a part counts by its own origin, not by its own parts, and an emoji part
  // doesn't make the whole learnable.
  for (const Candidate& part : learnedParts) {
    if (part.isFromEngine()) return true;
  }
  return false;
}

std::optional<std::string> Candidate::commandID() const {
  if (origin.kind != CandidateOrigin::Kind::command) return std::nullopt;
  return origin.commandID;
}

// The `commandKind` field holds `openApplication` by default in every origin, so the kind must be
// checked before the field means anything.
std::optional<LauncherCommand::Kind> Candidate::commandKind() const {
  if (origin.kind != CandidateOrigin::Kind::command) return std::nullopt;
  return origin.commandKind;
}

// Comparing `learnedParts` calls this operator again for each pair of parts, so equality covers
// the whole tree. Scores compare exactly, without a tolerance.
bool Candidate::operator==(const Candidate& other) const {
  // The cheap fields first, so most unequal pairs never normalise a text.
  return readingCount == other.readingCount && origin == other.origin && score == other.score &&
         trailingWord == other.trailingWord && isLearned == other.isLearned &&
         words == other.words && learnedParts == other.learnedParts &&
         text::canonicallyEqual(text, other.text) && equalTexts(reading, other.reading) &&
         equalTexts(comment, other.comment);
}

std::ostream& operator<<(std::ostream& out, const CandidateOrigin& origin) {
  out << name(origin.kind);
  switch (origin.kind) {
    case CandidateOrigin::Kind::engine:
      return out << "(id: " << origin.engineID << ")";
    case CandidateOrigin::Kind::variant:
      return out << "(" << name(origin.scriptVariant) << ")";
    case CandidateOrigin::Kind::command:
      return out << "(id: \"" << origin.commandID << "\", kind: " << name(origin.commandKind)
                 << ")";
    case CandidateOrigin::Kind::correction:
    case CandidateOrigin::Kind::asTyped:
    case CandidateOrigin::Kind::romajiReading:
    case CandidateOrigin::Kind::sentencePart:
    case CandidateOrigin::Kind::combined:
    case CandidateOrigin::Kind::symbol:
    case CandidateOrigin::Kind::emoji:
    case CandidateOrigin::Kind::userDictionary:
    case CandidateOrigin::Kind::association:
      return out;
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const Candidate& candidate) {
  return out << "Candidate(length: " << text::characterCount(candidate.text)
             << ", readingCount: " << candidate.readingCount << ", origin: " << candidate.origin
             << ")";
}

std::ostream& operator<<(std::ostream& out, const Candidate::Word& word) {
  return out << "Word(length: " << text::characterCount(word.text)
             << ", readingCount: " << word.readingCount << ")";
}

std::ostream& operator<<(std::ostream& out, const Candidate::TrailingWord& word) {
  return out << "TrailingWord(readingCount: " << word.readingCount
             << ", textCount: " << word.textCount << ")";
}

}  // namespace yorune
