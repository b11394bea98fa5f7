#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Palette/FuzzyMatch.h"
#include "YoruneDomain/Palette/PaletteSearch.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

#include "PaletteFixture.h"

namespace yorune {
namespace {

using Query = PaletteSearch::Query;
using Ranking = PaletteSearch::Ranking;
using Kind = PaletteItem::Kind;
using Texts = std::vector<std::string>;

Texts textsOf(const PaletteSearch::Results& results) {
  Texts texts;
  for (const PaletteItem& item : results) texts.push_back(item.text);
  return texts;
}

PaletteItem emoji(std::string text, std::string englishName, Texts keywords = {},
                  Texts shortcodes = {}) {
  return {.kind = Kind::emoji,
          .category = PaletteCategory::smileys,
          .text = std::move(text),
          .englishName = std::move(englishName),
          .keywords = std::move(keywords),
          .shortcodes = std::move(shortcodes)};
}

class PaletteSearchTest : public testing::Test {
 protected:
  PaletteSearch index{PaletteCatalog({
                          emoji("😄", "smiling face", {"happy"}, {"smile"}),
                          emoji("🐱", "cat face", {"kitty", "ねこ"}, {"cat"}),
                          {.kind = Kind::symbol,
                           .category = PaletteCategory::shapes,
                           .text = "★",
                           .japaneseName = "黒星",
                           .nameReading = "くろぼし",
                           .englishName = "black star",
                           .readings = {"ほし"}},
                          {.kind = Kind::kaomoji,
                           .category = PaletteCategory::joy,
                           .text = "(^^)",
                           .japaneseName = "笑顔",
                           .nameReading = "えがお",
                           .englishName = "smile"},
                          emoji("🙂", "slightly smiling", {}, {"slight_smile"}),
                          emoji("🐈", "cat", {}, {}),
                      }),
                      EmojiSynonyms()};

  Texts find(Query query, Ranking ranking = {}, std::optional<PaletteCellShape> shape = {},
             std::int64_t limit = 400) const {
    return textsOf(index.search(query, ranking, shape, limit));
  }
};

TEST_F(PaletteSearchTest, EmptyQueriesAndLimitsGiveNothing) {
  EXPECT_TRUE(find({"smile", ""}, {}, {}, 0).empty());
  EXPECT_TRUE(find({"", ""}).empty());
  EXPECT_TRUE(find({":", "ねこ"}).empty());
  EXPECT_TRUE(find({"::", ""}).empty());
  EXPECT_EQ(find({"smile", ""}, {}, {}, 1).size(), 1u);
}

// Results refer to the index's items, so a temporary index gives none.
template <class Index>
concept Searches = requires(Index&& index) {
  std::forward<Index>(index).search(PaletteSearch::Query{}, PaletteSearch::Ranking{}, {}, 1);
};
static_assert(Searches<const PaletteSearch&> && !Searches<PaletteSearch> &&
              !Searches<const PaletteSearch>);

TEST_F(PaletteSearchTest, ResultsReferToTheIndexItemsByCatalogPosition) {
  const PaletteSearch::Results results = index.search({":smile", ""}, {}, {}, 400);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(
      std::vector<std::uint32_t>(results.catalogIndices().begin(), results.catalogIndices().end()),
      (std::vector<std::uint32_t>{0, 4}));
  EXPECT_EQ(&results[1], &*std::next(results.begin()));
  EXPECT_EQ(textsOf(results), (Texts{"😄", "🙂"}));
  const std::vector<PaletteItem> copies = results.items();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[1], results[1]);
}

TEST_F(PaletteSearchTest, ShortcodeModeMatchesShortcodesOnly) {
  EXPECT_EQ(find({":smile:", "ねこ"}), (Texts{"😄", "🙂"}));
  EXPECT_EQ(find({":smile", ""}), (Texts{"😄", "🙂"}));
  // Names and keywords do not take part: "happy" and "cat face" are not shortcodes.
  EXPECT_TRUE(find({":happy", ""}).empty());
  EXPECT_EQ(find({":cat", ""}), (Texts{"🐱"}));
  // Without the colon the shortcode is an exact name key, ahead of the name "cat".
  EXPECT_EQ(find({"cat", ""}), (Texts{"🐱", "🐈"}));
}

TEST_F(PaletteSearchTest, ScatteredMatchesNeedThreeTypedScalars) {
  // "sf" is a scattered match of "smiling face" only; two scalars are too few.
  EXPECT_TRUE(find({"sf", ""}).empty());
  EXPECT_EQ(find({"smf", ""}), (Texts{"😄"}));
  // In kana, never: くぼし is scattered in くろぼし.
  EXPECT_TRUE(find({"", "くぼし"}).empty());
  EXPECT_EQ(find({"", "くろ"}), (Texts{"★"}));
}

TEST_F(PaletteSearchTest, RanksByTierThenScoreThenPreferenceThenOrder) {
  // smile: exact shortcode of 😄 (3 points) and exact name of (^^); the slight_smile shortcode is
  // only a substring.
  EXPECT_EQ(find({"smile", ""}), (Texts{"😄", "(^^)", "🙂"}));
  // Equal tier and score: the preferred kind first, else catalog order.
  Ranking preferKaomoji;
  preferKaomoji.preferredKind = Kind::kaomoji;
  EXPECT_EQ(find({"smile", ""}, preferKaomoji), (Texts{"(^^)", "😄", "🙂"}));
  // Two name prefixes of equal points ("cat" as a shortcode and as a name): catalog order.
  EXPECT_EQ(find({"ca", ""}), (Texts{"🐱", "🐈"}));
  // A prefix of a keyword ranks as a keyword prefix, below the name prefix "smil" of smiling.
  EXPECT_EQ(find({"ha", ""}), (Texts{"😄"}));
  EXPECT_EQ(find({"s", ""}), (Texts{"😄", "(^^)", "🙂", "★"}));
  // Usage and pins lift within a tier but never above a better one.
  Ranking used;
  used.usage = {{"🙂", 1000.0}};
  used.pinned = {"🙂"};
  EXPECT_EQ(find({"smile", ""}, used), (Texts{"😄", "(^^)", "🙂"}));
  Ranking usedCat;
  usedCat.usage = {{"🐈", 3.0}};
  EXPECT_EQ(find({"cat", ""}, usedCat), (Texts{"🐈", "🐱"}));
}

TEST_F(PaletteSearchTest, LearnedItemsAreExactAndPinsAloneListNothing) {
  Ranking ranking;
  ranking.learned = {"★"};
  ranking.pinned = {"🐈"};
  // ★ matches nothing for "smile" but is learned: exact with 0 points, above the substring 🙂.
  EXPECT_EQ(find({"smile", ""}, ranking), (Texts{"😄", "(^^)", "★", "🙂"}));
  // A pinned item that matches nothing is not listed.
  // An exact keyword earns no name bonus, so it ties with the learned ★ and comes first by order.
  EXPECT_EQ(find({"happy", ""}, ranking), (Texts{"😄", "★"}));
}

TEST_F(PaletteSearchTest, FiltersByCellShape) {
  EXPECT_EQ(find({"smile", ""}, {}, PaletteCellShape::wide), (Texts{"(^^)"}));
  EXPECT_EQ(find({"smile", ""}, {}, PaletteCellShape::square), (Texts{"😄", "🙂"}));
}

TEST(PaletteSearchQuery, DerivesPatternKeyAndDescription) {
  EXPECT_EQ((Query{":Smile:", ""}.shortcodePattern()), "Smile");
  EXPECT_EQ((Query{":a::", ""}.shortcodePattern()), "a:");
  EXPECT_EQ((Query{"smile", ""}.shortcodePattern()), std::nullopt);
  EXPECT_EQ((Query{"ネコ", ""}.learningKey()), "ねこ");
  EXPECT_EQ((Query{"", "ネコ"}.learningKey()), "ネコ");
  EXPECT_EQ((Query{"ABC", "あい"}.learningKey()), "abc");
  EXPECT_EQ(testing::PrintToString(Query{"abc", "あい"}), "Query(typed: 3, kana: 2)");
  EXPECT_EQ((Query{"が", ""}), (Query{"か\u3099", ""}));
  for (const std::string character : {"a", "z", "0", "9", "_", "+", "-"}) {
    EXPECT_TRUE(Query::isShortcodeCharacter(character)) << character;
  }
  for (const std::string character : {"A", ":", " ", "", "ab", "あ", "."}) {
    EXPECT_FALSE(Query::isShortcodeCharacter(character)) << character;
  }
}

// Every item's keys normalized, by the form they are searched in.
struct PlainKey {
  std::vector<char32_t> scalars;
  PaletteSearch::Field field;
};
struct PlainKeys {
  std::vector<PlainKey> typed, kana, shortcodes;
};

std::vector<PlainKeys> plainKeysOf(const PaletteCatalog& catalog) {
  using Field = PaletteSearch::Field;
  const auto keys = [](const Texts& texts, Field field, std::vector<PlainKey>& out) {
    for (const auto& t : texts) {
      if (!t.empty()) out.push_back({FuzzyMatch::normalized(t), field});
    }
  };
  std::vector<PlainKeys> result;
  for (const PaletteItem& item : catalog.items()) {
    PlainKeys& k = result.emplace_back();
    Texts asciiKeywords, otherKeywords;
    for (const auto& keyword : item.keywords) {
      const bool ascii = std::all_of(keyword.begin(), keyword.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      (ascii ? asciiKeywords : otherKeywords).push_back(keyword);
    }
    keys(item.shortcodes, Field::name, k.typed);
    keys({item.text, item.englishName, item.japaneseName}, Field::name, k.typed);
    keys(asciiKeywords, Field::keyword, k.typed);
    keys({item.nameReading, item.japaneseName}, Field::name, k.kana);
    keys(item.readings, Field::reading, k.kana);
    keys(otherKeywords, Field::keyword, k.kana);
    keys(item.shortcodes, Field::name, k.shortcodes);
  }
  return result;
}

// The search written plainly from its rules: every key of every item through the matcher, the
// keys given by `plainKeysOf(catalog)`.
Texts plainSearch(const PaletteCatalog& catalog, const std::vector<PlainKeys>& plainKeys,
                  const Query& query, const Ranking& ranking, std::optional<PaletteCellShape> shape,
                  std::int64_t limit) {
  if (limit < 1 || query.isEmpty()) return {};
  using Field = PaletteSearch::Field;
  using Tier = PaletteSearch::Tier;
  using Key = PlainKey;
  const auto pattern = query.shortcodePattern();
  const auto t = FuzzyMatch::normalized(pattern ? *pattern : query.typed);
  const auto k = pattern ? std::vector<char32_t>{} : FuzzyMatch::normalized(query.kana);
  struct Ranked {
    std::size_t index;
    Tier tier;
    double score;
    bool preferred;
  };
  std::vector<Ranked> ranked;
  for (std::size_t i = 0; i < catalog.items().size(); ++i) {
    const PaletteItem& item = catalog.items()[i];
    if (shape && cellShape(item.kind) != *shape) continue;
    const std::vector<Key>& typedKeys = plainKeys[i].typed;
    const std::vector<Key>& kanaKeys = plainKeys[i].kana;
    const std::vector<Key>& shortcodes = plainKeys[i].shortcodes;

    std::optional<std::pair<Tier, double>> best;
    const auto consider = [&](const std::vector<Key>& list, const std::vector<char32_t>& q,
                              bool scattered) {
      for (const Key& key : list) {
        const auto m = FuzzyMatch::match(q, key.scalars);
        if (!m) continue;
        Tier tier = Tier::scattered;
        double points = static_cast<double>(static_cast<std::int64_t>(q.size()) -
                                            static_cast<std::int64_t>(key.scalars.size())) +
                        (key.field == Field::name ? 3 : 0);
        switch (m->kind) {
          case FuzzyMatch::Kind::exact:
            tier = Tier::exact;
            break;
          case FuzzyMatch::Kind::prefix:
            tier = key.field == Field::keyword ? Tier::keywordPrefix : Tier::prefix;
            break;
          case FuzzyMatch::Kind::wordPrefix:
            tier = Tier::keywordPrefix;
            break;
          case FuzzyMatch::Kind::substring:
            tier = Tier::substring;
            break;
          case FuzzyMatch::Kind::scattered:
            if (!scattered || m->score < 14 * static_cast<std::int64_t>(q.size())) continue;
            tier = Tier::scattered;
            points = static_cast<double>(m->score);
            break;
        }
        if (!best || tier > best->first || (tier == best->first && points > best->second)) {
          best = {tier, points};
        }
      }
    };
    if (pattern) {
      consider(shortcodes, t, true);
    } else {
      if (!t.empty()) consider(typedKeys, t, t.size() >= 3);
      if (!k.empty()) consider(kanaKeys, k, false);
    }
    if (ranking.learned.contains(item.text)) {
      best = {Tier::exact, best && best->second >= 1 ? best->second : 0};
    }
    if (!best) continue;
    double usage = 0;
    if (const auto u = ranking.usage.find(item.text); u != ranking.usage.end() && u->second > 0) {
      usage = std::min(std::log2(u->second + 1) * 20, 60.0);
    }
    const double score = usage + best->second + (ranking.pinned.contains(item.text) ? 40 : 0);
    ranked.push_back({i, best->first, score, ranking.preferredKind == item.kind});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.tier != b.tier) return a.tier > b.tier;
    if (a.score != b.score) return a.score > b.score;
    return a.preferred && !b.preferred;
  });
  Texts result;
  for (std::size_t r = 0; r < ranked.size() && r < static_cast<std::size_t>(limit); ++r) {
    result.push_back(catalog.items()[ranked[r].index].text);
  }
  return result;
}

Texts plainSearch(const PaletteCatalog& catalog, const Query& query, const Ranking& ranking,
                  std::optional<PaletteCellShape> shape, std::int64_t limit) {
  return plainSearch(catalog, plainKeysOf(catalog), query, ranking, shape, limit);
}

// The index gives what the plain search gives for every query, under `rich` and under no
// ranking, at each limit.
void expectPlainSearchResults(const PaletteSearch& index, const PaletteCatalog& catalog,
                              std::span<const Query> queries, const Ranking& rich,
                              std::initializer_list<std::int64_t> limits) {
  const Ranking none;
  for (const Query& query : queries) {
    for (const Ranking* used : {&rich, &none}) {
      for (const std::int64_t limit : limits) {
        SCOPED_TRACE(query.typed + "|" + query.kana + " limit " + std::to_string(limit));
        EXPECT_EQ(textsOf(index.search(query, *used, std::nullopt, limit)),
                  plainSearch(catalog, query, *used, std::nullopt, limit));
      }
    }
  }
}

// Items made from a small alphabet, so that queries meet every tier and many ties.
PaletteCatalog generatedCatalog(const Texts& latin = {"a", "b", "c", "ab", "ca", "bca", " ", "-",
                                                      "x", "Ab"}) {
  const Texts kana = {"あ", "い", "カ", "か", "ー", "ア", "いか", "かあ"};
  std::uint32_t seed = 12345;
  const auto next = [&](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  const auto word = [&](const Texts& parts, std::uint32_t count, std::uint32_t length) {
    std::string result;
    const std::uint32_t n = 1 + next(length);
    for (std::uint32_t i = 0; i < n; ++i) result += parts[next(count) % parts.size()];
    return result;
  };
  std::vector<PaletteItem> items;
  for (int i = 0; i < 400; ++i) {
    PaletteItem item;
    const int kind = i % 3;
    item.kind = static_cast<Kind>(kind);
    item.category = kind == 0   ? PaletteCategory::smileys
                    : kind == 1 ? PaletteCategory::shapes
                                : PaletteCategory::joy;
    item.text = text::fromScalar(0x4E00 + static_cast<char32_t>(i % 350));  // some texts repeat
    item.englishName = word(latin, 10, 4);
    // Some keys longer than 64 scalars, past the index's precomputed word starts.
    if (i % 25 == 0) item.englishName = word(latin, 10, 40) + word(latin, 10, 40);
    item.japaneseName = word(kana, 8, 3);
    item.nameReading = word(kana, 8, 3);
    item.readings = {word(kana, 8, 4), next(2) ? word(kana, 8, 2) : ""};
    item.keywords = {word(latin, 10, 3), word(kana, 8, 2)};
    item.shortcodes = {word(latin, 6, 3)};
    items.push_back(item);
  }
  return PaletteCatalog(std::move(items));
}

TEST(PaletteSearchOracle, EqualsThePlainSearch) {
  const PaletteCatalog catalog = generatedCatalog();
  const PaletteSearch index(catalog, EmojiSynonyms());
  const Query queries[] = {
      {"a", ""},
      {"ab", ""},
      {"abc", ""},
      {"bca", ""},
      {"a b", ""},
      {"cab", "か"},
      {"x-a", ""},
      {"AB", "あ"},
      {"", "か"},
      {"", "いか"},
      {"", "カア"},
      {"", "あいか"},
      {":a", ""},
      {":ab:", ""},
      {":abc", ""},
      {"ccc", "ーー"},
      {"bbbb", ""},
      {"一", ""},
      {"aaaaa", ""},
      {"-", "ー"},
      // Scalars in order but never side by side, and pairs that occur only apart.
      {"cbb", ""},
      {"acab", ""},
      {":cba", ""},
      {"b-c", ""},
      {"xab", ""},
  };
  Ranking plain;
  Ranking rich;
  rich.usage = {{"丁", 3.0}, {"七", 0.5}, {"万", -1.0}, {"丈", 1e9}};
  rich.learned = {"三", "上"};
  rich.pinned = {"下", "七"};
  rich.preferredKind = Kind::symbol;
  for (const Query& query : queries) {
    for (const Ranking* ranking : {&plain, &rich}) {
      for (const auto shape :
           {std::optional<PaletteCellShape>{}, std::optional{PaletteCellShape::square}}) {
        for (const std::int64_t limit : {400, 7, 1}) {
          SCOPED_TRACE(query.typed + "|" + query.kana + " limit " + std::to_string(limit));
          EXPECT_EQ(textsOf(index.search(query, *ranking, shape, limit)),
                    plainSearch(catalog, query, *ranking, shape, limit));
        }
      }
    }
  }
}

// Digits beside the letters and signs sharing their low bits, so that no scalar's place in a
// key's masks stands in for another's.
TEST(PaletteSearchOracle, EqualsThePlainSearchWithDigitsAndSigns) {
  const PaletteCatalog catalog =
      generatedCatalog({"p", "9", "y", "0", "q1", "1", "_", "+", "<", " ", "P9", "\x7F"});
  const PaletteSearch index(catalog, EmojiSynonyms());
  const Query queries[] = {
      {"9", ""},   {"p", ""},   {"p9", ""},   {"y0", ""},    {"0q1", ""}, {"q9p", ""},
      {"pyq", ""}, {"901", ""}, {"_+", ""},   {"<p", ""},    {" 9", ""},  {"y_0p", ""},
      {":9", ""},  {":p1", ""}, {":q1p", ""}, {"\x7Fq", ""}, {"1", "あ"}, {"p0y9q1", ""},
  };
  Ranking rich;
  for (std::size_t i = 0; i < catalog.items().size(); i += 7) {
    rich.usage[catalog.items()[i].text] = 1.0 + static_cast<double>(i % 3);
  }
  expectPlainSearchResults(index, catalog, queries, rich, {400, 20, 2});
}

// Random queries of every class: one and two letters, typed letters with kana, kana alone,
// shortcodes, and every other scalar of a name (in order, rarely side by side), under a ranking
// and limits that make the search bound and skip alignments.
TEST(PaletteSearchOracle, EqualsThePlainSearchOnRandomQueries) {
  const PaletteCatalog catalog = generatedCatalog();
  const PaletteSearch index(catalog, EmojiSynonyms());
  std::uint32_t seed = 99;
  const auto next = [&](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  const auto pick = [&](const Texts& parts, std::uint32_t length) {
    std::string result;
    for (std::uint32_t i = 0; i < length; ++i) result += parts[next(parts.size())];
    return result;
  };
  const Texts latin = {"a", "b", "c", "x", "a", "b", " ", "-"};
  const Texts kana = {"あ", "い", "か", "ー"};
  std::vector<Query> queries;
  for (int round = 0; round < 8; ++round) {
    queries.push_back({pick(latin, 1), ""});
    queries.push_back({pick(latin, 2), pick(kana, 2)});
    queries.push_back({pick(latin, 3 + next(4)), pick(kana, 3)});
    queries.push_back({"", pick(kana, 1 + next(4))});
    queries.push_back({":" + pick(latin, 1 + next(6)), ""});
    const std::vector<char32_t> name =
        FuzzyMatch::normalized(catalog.items()[next(400)].englishName);
    std::string scattered;
    for (std::size_t i = 0; i < name.size() && i < 12; i += 2)
      text::appendScalar(scattered, name[i]);
    queries.push_back({scattered, ""});
  }
  Ranking rich;
  for (std::size_t i = 0; i < catalog.items().size(); i += 9) {
    rich.usage[catalog.items()[i].text] = 1.0 + static_cast<double>(i % 4);
  }
  rich.pinned = {"下", "七"};
  expectPlainSearchResults(index, catalog, queries, rich, {400, 30, 3});
}

// Shortcodes made from the names, as catalogs make them: the words joined by "_", cut short, a
// delimiter or letter swapped, a word and a digit, some with a bonus the name lacks and some
// with no name, against queries with and without those scalars, so that a name standing for its
// shortcodes among scattered matches changes no result.
TEST(PaletteSearchOracle, EqualsThePlainSearchWithShortcodesFromNames) {
  std::vector<PaletteItem> items = generatedCatalog().items();
  std::uint32_t seed = 5;
  const auto next = [&](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  const auto replaced = [](std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
  };
  for (PaletteItem& item : items) {
    const std::string& name = item.englishName;
    const std::string joined = replaced(name, ' ', '_');
    std::string swapped = name;
    if (!swapped.empty()) swapped[next(static_cast<std::uint32_t>(swapped.size()))] = 'x';
    item.shortcodes = {joined,
                       joined.substr(0, next(static_cast<std::uint32_t>(joined.size()) + 1)),
                       replaced(joined, '-', '_'),
                       swapped,
                       name.substr(0, 3) + std::to_string(next(10)),
                       replaced(name, '-', ' ')};
    // Some items keep the shortcodes without a name to stand for them.
    if (next(9) == 0) item.englishName.clear();
  }
  const PaletteCatalog catalog(std::move(items));
  const PaletteSearch index(catalog, EmojiSynonyms());
  const auto pick = [&](const Texts& parts, std::uint32_t length) {
    std::string result;
    for (std::uint32_t i = 0; i < length; ++i) result += parts[next(parts.size())];
    return result;
  };
  const Texts letters = {"a", "b", "c", "a", "b", "c", "x"};
  const Texts withSigns = {"a", "b", "c", "x", "_", " ", "-", "1"};
  std::vector<Query> queries;
  for (int round = 0; round < 10; ++round) {
    queries.push_back({pick(letters, 3 + next(4)), ""});
    queries.push_back({pick(withSigns, 3 + next(4)), ""});
    queries.push_back({":" + pick(withSigns, 3 + next(3)), ""});
    const std::vector<char32_t> name =
        FuzzyMatch::normalized(catalog.items()[next(400)].englishName);
    std::string scattered;
    for (std::size_t i = 0; i < name.size() && i < 12; i += 2) {
      text::appendScalar(scattered, name[i]);
    }
    queries.push_back({scattered, ""});
  }
  Ranking rich;
  for (std::size_t i = 0; i < catalog.items().size(); i += 5) {
    rich.usage[catalog.items()[i].text] = 1.0 + static_cast<double>(i % 4);
  }
  expectPlainSearchResults(index, catalog, queries, rich,
                           {std::numeric_limits<std::int64_t>::max(), 25, 3});
}

// Words that most items of a catalog of named characters hold only scattered, so that most
// results come from aligning and the bounds that skip alignments decide the most, over catalogs
// of 1,000, 5,000 and 20,000 items, under a history and under none, at limits that fill, cut
// and never cut the list.
TEST(PaletteSearchOracle, EqualsThePlainSearchOnScatteredWordsOfNamedCharacters) {
  for (const std::size_t itemCount : {1000, 5000, 20000}) {
    const bench::PaletteFixture fixture = bench::paletteFixture(itemCount);
    const PaletteCatalog& catalog = fixture.catalog;
    const PaletteSearch index(catalog, fixture.synonyms);
    const std::vector<PlainKeys> plainKeys = plainKeysOf(catalog);
    const auto& items = catalog.items();
    Ranking history;
    for (std::size_t i = 0; i < items.size(); i += 17) {
      history.usage[items[i].text] = 1.0 + static_cast<double>(i % 5);
    }
    history.pinned = {items[5].text, items[900].text};
    const Ranking none;
    const Ranking* const rankings[] = {&history, &none};
    for (const std::string_view word : bench::paletteScatteredWords()) {
      const Query query{std::string(word), ""};
      for (const Ranking* ranking : rankings) {
        const Ranking& used = *ranking;
        // A plain list cut at a limit is the whole list's first items.
        const Texts all = plainSearch(catalog, plainKeys, query, used, std::nullopt,
                                      std::numeric_limits<std::int64_t>::max());
        for (const std::int64_t limit :
             {std::int64_t{1}, std::int64_t{400}, std::numeric_limits<std::int64_t>::max()}) {
          SCOPED_TRACE(std::to_string(itemCount) + " items, " + query.typed + ", limit " +
                       std::to_string(limit) + (ranking == &history ? ", history" : ""));
          const Texts expected(all.begin(),
                               all.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                 all.size(), static_cast<std::size_t>(limit))));
          EXPECT_EQ(textsOf(index.search(query, used, std::nullopt, limit)), expected);
        }
      }
    }
  }
}

}  // namespace
}  // namespace yorune
