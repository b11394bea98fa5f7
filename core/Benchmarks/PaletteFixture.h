#pragma once

// A palette catalog made from ICU's own data, the same for the palette search's benchmarks and
// its oracle tests: recommended emoji with their character names, symbols of ICU's symbol
// categories, then (for catalogs larger than those hold) other named characters, and synthetic
// kaomoji, with kana names and readings derived from the English words.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Palette/EmojiSynonyms.h"
#include "YoruneDomain/Palette/PaletteCatalog.h"

namespace yorune::bench {

struct PaletteFixture {
  PaletteCatalog catalog;
  EmojiSynonyms synonyms;
};

/// A catalog of `itemCount` items, 10 to 25 keys each, with synonyms for a third of its emoji.
/// The items of a smaller catalog are not those of a larger one cut short: each kind keeps its
/// share. The same count gives the same catalog.
PaletteFixture paletteFixture(std::size_t itemCount);

/// One kana per Latin letter of `word` (others dropped), so that a typed prefix and its kana have
/// the same length.
std::string paletteKana(std::string_view word);

/// The lowercased runs of Latin letters of `name`.
std::vector<std::string> paletteWords(std::string_view name);

/// Common English words of three to seven letters that a few of the catalog's names hold as
/// words and hundreds of its items hold only scattered, in order but apart: the queries whose
/// results are mostly scattered matches.
std::span<const std::string_view> paletteScatteredWords();

}  // namespace yorune::bench
