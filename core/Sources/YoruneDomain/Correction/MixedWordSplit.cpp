/*
 * Cuts typed keys into romaji and English pieces by dynamic programming over character positions.
 * It first tables which slices type cleanly as romaji and how many ASCII letters end at each
 * position. Then, for each position and each kind of last piece, it keeps the best step that
 * reaches it, and finally walks those steps back from the end to collect the pieces. Positions
 * must be filled in ascending order, because a step extends a state at an earlier position that
 * has to be final by then.
 */
#include "YoruneDomain/Correction/MixedWordSplit.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "YoruneDomain/Romaji/Composition.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// The two real kinds double as indexes into a row of `states`, so they must stay 0 and 1.
// `kNoPiece` marks the origin, ends the walk back and must never be used as an index.
constexpr int kNoPiece = -1;
constexpr int kRomaji = 0;
constexpr int kEnglish = 1;

// The best way found to reach one position with a last piece of one kind.
struct Step {
  std::int64_t englishWords = 0;
  std::int64_t pieces = 0;
  std::int64_t englishLetters = 0;
  // Together with `previousKind` this names the state that was extended, which is all the walk
  // back needs to recover the path.
  std::size_t start = 0;
  int previousKind = kNoPiece;
};

// Fewer English words, then fewer pieces, then more English letters.
bool isBetter(const Step& candidate, const Step& stored) {
  if (candidate.englishWords != stored.englishWords) {
    return candidate.englishWords < stored.englishWords;
  }
  if (candidate.pieces != stored.pieces) return candidate.pieces < stored.pieces;
  // Full equality gives false, so the step stored first stays; as starts are tried in ascending
  // order, that is the one with the longer last piece.
  return candidate.englishLetters > stored.englishLetters;
}

bool isASCIILetter(std::string_view character) {
  if (character.size() != 1) return false;
  const char c = character[0];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::ostream& MixedWordSplit::operator<<(std::ostream& out, const Piece& piece) {
  return out << "Piece(keysLength: " << text::characterCount(piece.keys)
             << ", isEnglishWord: " << (piece.isEnglishWord ? "true" : "false") << ")";
}

std::optional<std::vector<MixedWordSplit::Piece>> MixedWordSplit::split(
    std::string_view keys, FunctionRef<bool(std::string_view)> isEnglishWord) {
  const std::vector<std::string_view> characters = text::characters(keys);
  const std::size_t count = characters.size();
  // Both tables below grow with the square of the count; at 64 keys the romaji table has 65 * 65 =
  // 4225 cells.
  if (count < 2 || count > static_cast<std::size_t>(DefaultSettings::maximumMixedWordKeys)) {
    return std::nullopt;
  }
  const std::vector<std::size_t> offsets = text::characterBoundaries(keys);
  const auto slice = [&](std::size_t from, std::size_t to) {
    return keys.substr(offsets[from], offsets[to] - offsets[from]);
  };

  // romajiValid[i * (count + 1) + j]: the keys from i up to j type into kana with nothing left
  // pending but a lone "n".
  std::vector<bool> romajiValid((count + 1) * (count + 1), false);
  const auto cell = [&](std::size_t from, std::size_t to) { return from * (count + 1) + to; };
  // One composition per start grows key by key, so all ends of that start share the work. A break
  // leaves the longer slices from this start false, since they would contain the same bad key.
  for (std::size_t start = 0; start < count; ++start) {
    Composition composition(RomajiTable::standard(), SymbolSequenceSet::standard());
    for (std::size_t end = start; end < count; ++end) {
      const std::string_view key = characters[end];
      const bool typable = key == "-" || (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z');
      if (!typable) break;
      composition.insertRomaji(key);
      if (composition.containsInvalidRomaji()) break;
      const std::string& pending = composition.pending();
      // A pending consonant such as "k" makes this cell false without ending the loop, because the
      // next key may complete the syllable.
      romajiValid[cell(start, end + 1)] = pending.empty() || pending == "n";
    }
  }
  // A run of ASCII letters ending at each position, for the English-piece test.
  std::vector<std::size_t> lettersBefore(count + 1, 0);
  // For "ab1c" the runs are 0, 1, 2, 0, 1. A slice is all letters exactly when the run at its end
  // is at least as long as the slice.
  for (std::size_t index = 0; index < count; ++index) {
    lettersBefore[index + 1] = isASCIILetter(characters[index]) ? lettersBefore[index] + 1 : 0;
  }
  const ClosedRange<std::int64_t> englishLength = DefaultSettings::mixedWordEnglishLength;

  // states[j][kind]: the best step reaching position j with a last piece of that kind.
  std::vector<std::array<std::optional<Step>, 2>> states(count + 1);
  const Step origin{};
  for (std::size_t end = 1; end <= count; ++end) {
    for (std::size_t start = 0; start < end; ++start) {
      const auto length = static_cast<std::int64_t>(end - start);
      const bool romaji = romajiValid[cell(start, end)];
      // Asked once per slice, whatever the number of states it extends, and never for romaji.
      std::optional<bool> english;
      const auto isEnglish = [&] {
        if (!english) {
          // The cheap length and letter tests come first, so the callback sees only slices that
          // could become an English piece.
          english = englishLength.contains(length) && lettersBefore[end] >= end - start &&
                    isEnglishWord(slice(start, end));
        }
        return *english;
      };
      const auto extend = [&](const Step& from, int fromKind) {
        if (romaji) {
          // This return also means that a slice valid as romaji is never retried as English, even
          // where a romaji piece is barred.
          if (fromKind == kRomaji) return;
          const Step step{from.englishWords, from.pieces + 1, from.englishLetters, start, fromKind};
          std::optional<Step>& stored = states[end][kRomaji];
          if (!stored || isBetter(step, *stored)) stored = step;
        } else if (isEnglish()) {
          const Step step{from.englishWords + 1, from.pieces + 1, from.englishLetters + length,
                          start, fromKind};
          std::optional<Step>& stored = states[end][kEnglish];
          if (!stored || isBetter(step, *stored)) stored = step;
        }
      };
      if (start == 0) {
        extend(origin, kNoPiece);
      } else {
        for (const int kind : {kRomaji, kEnglish}) {
          // A start that no piece sequence reaches has two empty states and extends nothing.
          if (states[start][kind]) extend(*states[start][kind], kind);
        }
      }
    }
  }

  const std::optional<Step>& romajiEnd = states[count][kRomaji];
  const std::optional<Step>& englishEnd = states[count][kEnglish];
  int kind = kNoPiece;
  // A full tie between the two endings goes to romaji.
  if (romajiEnd && (!englishEnd || !isBetter(*englishEnd, *romajiEnd))) {
    kind = kRomaji;
  } else if (englishEnd) {
    kind = kEnglish;
  }
  if (kind == kNoPiece) return std::nullopt;

  std::vector<Piece> pieces;
  bool hasRomaji = false;
  std::size_t position = count;
  // If "xyz" is accepted in "xyzdesu", the romaji state at 7 has start 3 and previous kind
  // English, and the English state at 3 has start 0 and no previous kind. The pieces therefore
  // come out last first and are reversed below.
  while (kind != kNoPiece) {
    const Step& step = *states[position][kind];
    pieces.push_back({std::string(slice(step.start, position)), kind == kEnglish});
    hasRomaji = hasRomaji || kind == kRomaji;
    position = step.start;
    kind = step.previousKind;
  }
  if (position != 0 || pieces.size() < 2 || !hasRomaji) return std::nullopt;
  std::reverse(pieces.begin(), pieces.end());
  return pieces;
}

}  // namespace yorune
