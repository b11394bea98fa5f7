/*
 * Builds Candidate and Candidate::Word values from the few fields a test cares about and fills in
 * the rest with neutral defaults, so a test sets just what its case depends on. Words made by
 * word() go into candidate(), and texts() reduces a resulting list to strings in the same order.
 */
#pragma once

// Small makers of candidates and words for the tests of the candidate-list policies.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "YoruneDomain/Input/Candidate.h"

namespace yorune::test {

/// The word flags by name, all false unless set.
struct WordFlags {
  bool startsWithParticle = false;
  bool endsWithParticle = false;
  bool startsWithNoun = false;
  bool startsWithPredicate = false;
  bool startsWithConjunctiveParticle = false;
  bool endsWithSentenceFinalParticle = false;
  bool isFunctionWord = false;
  bool isCommonNoun = false;
  bool endsWithSokuon = false;
};

// The flags are passed by position and are all bool, so a swapped pair would still compile. Keep
// this order in step with the constructor of Candidate::Word.
inline Candidate::Word word(std::string text, std::int64_t readingCount, WordFlags flags = {}) {
  return Candidate::Word(std::move(text), readingCount, flags.startsWithParticle,
                         flags.endsWithParticle, flags.startsWithNoun, flags.startsWithPredicate,
                         flags.startsWithConjunctiveParticle, flags.endsWithSentenceFinalParticle,
                         flags.isFunctionWord, flags.isCommonNoun, flags.endsWithSokuon);
}

// readingCount is taken as given and is not checked against the words, so a test that supplies
// both must keep them consistent.
inline Candidate candidate(std::string text, std::int64_t readingCount,
                           CandidateOrigin origin = CandidateOrigin::engine(0), double score = 0.0,
                           std::vector<Candidate::Word> words = {}) {
  return Candidate{.text = std::move(text),
                   .readingCount = readingCount,
                   .origin = std::move(origin),
                   .score = score,
                   .words = std::move(words)};
}

/// The texts of a list, for comparing orders.
inline std::vector<std::string> texts(const std::vector<Candidate>& candidates) {
  std::vector<std::string> result;
  for (const Candidate& candidate : candidates) result.push_back(candidate.text);
  return result;
}

}  // namespace yorune::test
