/*
 * Rewrites verb stems to the chosen okurigana style and uses that to put the preferred spelling
 * first in a candidate list. The rewrite splits the text into NFC characters and runs them through
 * the pair rows in order, each row seeing what earlier rows wrote. The reordering calls it for
 * each candidate and keeps a set of the texts already listed.
 */
#include "YoruneDomain/Script/Okurigana.h"

#include <algorithm>
#include <unordered_set>

#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

/// A kanji here: every scalar a CJK unified ideograph of the main block or extension A, or "々".
bool isKanji(std::string_view character) {
  // Without this an empty text would skip the loop and count as a kanji.
  if (character.empty()) return false;
  std::size_t offset = 0;
  while (offset < character.size()) {
    const char32_t c = text::decodeScalar(character, offset);
    if (!((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || c == 0x3005)) {
      return false;
    }
  }
  return true;
}

using CharacterList = std::vector<std::string>;

CharacterList characterList(std::string_view text) { return text::characterStrings(text); }

/// Replaces `pattern` by `replacement` where it starts the text or follows a non-kanji; true when
/// anything was replaced.
bool replaceAll(CharacterList& text, const CharacterList& pattern,
                const CharacterList& replacement) {
  bool changed = false;
  std::size_t i = 0;
  // The size is read anew each round because a replacement can change it. The pattern must not be
  // empty, which rewrite ensures by appending an ending.
  while (i + pattern.size() <= text.size()) {
    const bool matches =
        std::equal(pattern.begin(), pattern.end(), text.begin() + static_cast<std::ptrdiff_t>(i));
    if (matches && (i == 0 || !isKanji(text[i - 1]))) {
      text.erase(text.begin() + static_cast<std::ptrdiff_t>(i),
                 text.begin() + static_cast<std::ptrdiff_t>(i + pattern.size()));
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(i), replacement.begin(),
                  replacement.end());
      // Continues behind the written text, so that it is not matched again.
      i += replacement.size();
      changed = true;
    } else {
      ++i;
    }
  }
  return changed;
}

bool contains(const CharacterList& text, const CharacterList& part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end()) != text.end();
}

}  // namespace

std::optional<std::string> Okurigana::rewrite(std::string_view text, OkuriganaStyle style) {
  if (style == OkuriganaStyle::engine) return std::nullopt;
  // Characters compare as NFC text, so either spelling of a kana matches.
  CharacterList characters = characterList(text::nfc(text));
  bool changed = false;
  for (const Pair& pair : pairs) {
    const bool toStandard = style == OkuriganaStyle::standard;
    const CharacterList find = characterList(toStandard ? pair.allowed : pair.standard);
    const CharacterList write = characterList(toStandard ? pair.standard : pair.allowed);
    if (!contains(characters, find)) continue;
    for (std::string_view ending : text::Characters(pair.endings)) {
      // 行って is also a form of 行く, so 行っ does not tell which verb is meant.
      if (!toStandard && pair.standard == "行" && ending == "っ") continue;
      CharacterList pattern = find;
      pattern.emplace_back(ending);
      CharacterList replacement = write;
      replacement.emplace_back(ending);
      // The call stands left of || so that it still runs once an earlier ending has changed
      // something.
      changed = replaceAll(characters, pattern, replacement) || changed;
    }
  }
  if (!changed) return std::nullopt;
  std::string result;
  for (const std::string& character : characters) result += character;
  return result;
}

std::vector<Candidate> Okurigana::reorder(std::span<const Candidate> candidates,
                                          OkuriganaStyle style) {
  if (style == OkuriganaStyle::engine) return {candidates.begin(), candidates.end()};
  std::unordered_set<std::string, text::CanonicalHash, text::CanonicalEqual> seen;
  std::vector<Candidate> result;
  for (const Candidate& candidate : candidates) {
    // With the stems 行 and 行な, the ending う and the standard style, the list 行なう, 行う becomes 行う,
    // 行なう: the first candidate pulls its rewritten form ahead of itself, and the second is then
    // already seen.
    if (std::optional<std::string> rewritten = rewrite(candidate.text, style);
        rewritten && !seen.contains(*rewritten)) {
      const auto listed = std::find_if(
          candidates.begin(), candidates.end(),
          [&](const Candidate& c) { return text::canonicallyEqual(c.text, *rewritten); });
      if (listed != candidates.end()) {
        result.push_back(*listed);
      } else {
        result.push_back(Candidate{.text = *rewritten,
                                   .readingCount = candidate.readingCount,
                                   .origin = CandidateOrigin::combined(),
                                   .score = 0.0});
      }
      // Moved only now, as the search and the new candidate above still read the text.
      seen.insert(std::move(*rewritten));
    }
    // Drops duplicates as well as candidates already pulled forward.
    if (seen.insert(candidate.text).second) result.push_back(candidate);
  }
  return result;
}

}  // namespace yorune
