#pragma once

// English spellings of a word spelt by ear: "fone" as "phone".

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace yorune::PhoneticSpelling {

/// One substitution: an occurrence of `from` may be spelt `to`.
struct Rule {
  std::string_view from;
  std::string_view to;

  bool operator==(const Rule&) const = default;
};

/// The 35 substitutions, in the order they are tried.
std::span<const Rule> rules();

/// Every text one substitution away: rule by rule, each occurrence left to right replaced on its
/// own. Repeats may occur.
std::vector<std::string> replacements(std::string_view of);

/// The spellings reached from the word (lowercased; 3 to 16 ASCII letters, else none) in up to
/// `depth` passes of `replacements`, each new text once, in the order found; at most 120.
std::vector<std::string> variants(std::string_view of, std::int64_t depth);

}  // namespace yorune::PhoneticSpelling
