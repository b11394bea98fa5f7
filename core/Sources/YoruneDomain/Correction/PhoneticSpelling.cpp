/*
 * Spells a word in other ways by a breadth-first search over the substitution rules.
 * `replacements` makes the texts one substitution away, and `variants` feeds the new texts of each
 * pass into the next, with one set of seen texts shared by all passes.
 */
#include "YoruneDomain/Correction/PhoneticSpelling.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

#include "YoruneDomain/Correction/PhoneticSpellingRules.inc"

}  // namespace

std::span<const PhoneticSpelling::Rule> PhoneticSpelling::rules() { return kRules; }

std::vector<std::string> PhoneticSpelling::replacements(std::string_view of) {
  std::vector<std::string> result;
  for (const Rule& rule : kRules) {
    // The search resumes one byte further on, so overlapping occurrences count separately: "aa" is
    // found in "aaa" at 0 and at 1.
    for (std::size_t at = of.find(rule.from); at != std::string_view::npos;
         at = of.find(rule.from, at + 1)) {
      std::string replaced;
      replaced.reserve(of.size() + rule.to.size());
      replaced.append(of.substr(0, at)).append(rule.to).append(of.substr(at + rule.from.size()));
      result.push_back(std::move(replaced));
    }
  }
  return result;
}

std::vector<std::string> PhoneticSpelling::variants(std::string_view of, std::int64_t depth) {
  const std::string word = text::lowercased(of);
  const auto length = static_cast<std::int64_t>(word.size());
  const bool letters = std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  // Only the starting word is held to these lengths; a variant may grow beyond them.
  if (!letters || length < DefaultSettings::minimumPhoneticWordLength ||
      length > DefaultSettings::maximumPhoneticWordLength || depth <= 0) {
    return {};
  }
  const auto limit = static_cast<std::size_t>(DefaultSettings::maximumPhoneticVariants);
  std::vector<std::string> result;
  // Seeding the set with the word keeps substitutions that lead back to it out of the result.
  std::unordered_set<std::string> seen{word};
  std::vector<std::string> frontier{word};
  for (std::int64_t pass = 0; pass < depth && !frontier.empty(); ++pass) {
    std::vector<std::string> next;
    for (const std::string& text : frontier) {
      for (std::string& replaced : replacements(text)) {
        if (!seen.insert(replaced).second) continue;
        // The copy must come before the move below, which empties `replaced`.
        next.push_back(replaced);
        result.push_back(std::move(replaced));
        if (result.size() == limit) return result;
      }
    }
    frontier = std::move(next);
  }
  return result;
}

}  // namespace yorune
