#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/KeyEditSearch.h"
#include "YoruneDomain/Romaji/RomajiTable.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/SymbolRule.h"

namespace yorune {
namespace {

using KeyEditSearch::Edit;

const auto kStandard = [] { return RomajiTable::standard(); };

// Depends on a window's bytes, so that a window found one byte off changes the ranking.
double bytePlausibility(std::string_view text) {
  double score = 0.0;
  for (const char byte : text) score += static_cast<double>(static_cast<unsigned char>(byte) % 13);
  return -score / 7.0;
}

// Scores that depend on a key sequence's length and its second byte.
std::vector<std::optional<double>> sizeAndByteModel(std::span<const std::string> entries) {
  std::vector<std::optional<double>> scores;
  for (const std::string& entry : entries) {
    scores.push_back(static_cast<double>(entry.size() % 9) - static_cast<double>(entry[1] % 5));
  }
  return scores;
}

std::optional<Edit> editFor(const std::vector<Edit>& edits, std::string_view reading) {
  for (const Edit& edit : edits) {
    if (edit.reading == reading) return edit;
  }
  return std::nullopt;
}

TEST(KeyEditSearchRawReading, TypesTheKeysAndKeepsPendingRomaji) {
  struct Case {
    const char* keys;
    const char* expected;
  };
  const Case cases[] = {
      {"kan", "かん"},
      {"kak", "かk"},
      {"n", "ん"},
      {"nn", "ん"},
      {"", ""},
      {"KYOU", "きょう"},
      {"xtsu", "っ"},
      {"gakkou", "がっこう"},
      {"tokyo2", "ときょ2"},
      {"kanji-", "かんじー"},
      {"kzo", "kぞ"},
      {"zh", "←"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(KeyEditSearch::rawReading(c.keys, RomajiTable::standard()), c.expected);
  }
}

TEST(KeyEditSearchRawReading, UsesTheGivenTable) {
  const std::vector<RomajiRule> rules{{"ka", "カ"}};
  const auto table = RomajiTable::standard(rules);
  EXPECT_EQ(KeyEditSearch::rawReading("kaki", table), "カき");
  EXPECT_EQ(KeyEditSearch::rawReading("kaki", RomajiTable::standard()), "かき");
}

TEST(KeyEditSearchReading, IsAbsentWhenEmptyOrWhenRomajiIsLeft) {
  EXPECT_EQ(KeyEditSearch::reading("kan", kStandard()), "かん");
  EXPECT_EQ(KeyEditSearch::reading("kaq", kStandard()), std::nullopt);
  EXPECT_EQ(KeyEditSearch::reading("", kStandard()), std::nullopt);
  EXPECT_EQ(KeyEditSearch::reading("kanji-2", kStandard()), "かんじー2");
  // A letter with a mark, or after a prepended mark, is no letter left over; one beside a
  // character of several scalars is.
  const std::pair<std::string_view, bool> marked[] = {
      {"e\u0301", true},         {"kae\u0301ka", true},       {"e\u0301qka", false},
      {"\u0600aka", true},       {"\U0001F44Dqka", false},    {"ka\U0001F44Dx\u0301", true},
      {"e\u0301\u0302ka", true}, {"kae\u0301\u0302q", false},
  };
  for (const auto& [keys, isReading] : marked) {
    SCOPED_TRACE(testing::PrintToString(std::string(keys)));
    EXPECT_EQ(KeyEditSearch::reading(keys, kStandard()).has_value(), isReading);
  }
}

TEST(KeyEditSearchPronunciation, FoldsSpellingsThatSoundAlike) {
  const std::pair<const char*, const char*> cases[] = {
      {"けいこう", "けえこお"},
      {"はへを", "わえお"},
      {"こうえい", "こおええ"},
      {"おうさま", "おおさま"},
      {"ちぢむ", "ちじむ"},
      {"うい", "うい"},
      {"", ""},
  };
  for (const auto& [reading, expected] : cases) {
    SCOPED_TRACE(reading);
    EXPECT_EQ(KeyEditSearch::pronunciation(reading), expected);
  }
  // A decomposed ぢ folds like the precomposed one.
  EXPECT_EQ(KeyEditSearch::pronunciation("ち\u3099む"), "じむ");
}

TEST(KeyEditSearchNasal, VariantsAddOneNBeforeAVowel) {
  const auto variants = [](std::string_view keys) {
    std::vector<std::string> joined;
    for (const auto& variant : KeyEditSearch::nasalVariants(text::characters(keys))) {
      std::string text;
      for (const std::string& key : variant) text += key;
      joined.push_back(text);
    }
    return joined;
  };
  EXPECT_EQ(variants("konnichiha"), std::vector<std::string>{"konnnichiha"});
  EXPECT_EQ(variants("kannna"), std::vector<std::string>{});
  EXPECT_EQ(variants("nn"), std::vector<std::string>{});
  EXPECT_EQ(variants("nnannu"), (std::vector<std::string>{"nnnannu", "nnannnu"}));
}

TEST(KeyEditSearchNasal, SpellingNeedsALoneNBeforeAVowelYOrN) {
  struct Case {
    const char* inserting;
    std::int64_t at;
    const char* keys;
    bool expected;
  };
  const Case cases[] = {
      {"n", 3, "konichiha", true},  {"n", 3, "konyaku", true}, {"n", 2, "ono", true},
      {"n", 0, "nai", false},       {"n", 4, "kanna", false},  {"n", 5, "kanna", false},
      {"m", 3, "konichiha", false}, {"n", 1, "na", true},      {"n", 3, "konkai", false},
      {"n", 3, "knnnai", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " at " + std::to_string(c.at));
    EXPECT_EQ(KeyEditSearch::isNasalSpelling(c.inserting, c.at, text::characters(c.keys)),
              c.expected);
  }
}

TEST(KeyEditSearchAdjacency, NeighboursAreOneRowAndOneKeyApart) {
  struct Case {
    const char* a;
    const char* b;
    bool expected;
  };
  const Case cases[] = {
      {"q", "a", true},  {"a", "z", true},  {"a", "x", false}, {"-", "p", true},
      {"1", "q", true},  {"q", "s", false}, {"Q", "a", false}, {"m", "k", true},
      {"m", "l", false}, {"a", "", false},  {"a", "q", true},  {"g", "g", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + c.b);
    EXPECT_EQ(KeyEditSearch::isNeighbor(c.a, c.b), c.expected);
  }
}

TEST(KeyEditSearchEdits, ChargesEachKindOfEdit) {
  const KeyEditSearch::Costs costs;
  struct Case {
    const char* keys;
    const char* reading;
    double cost;
  };
  const Case cases[] = {
      {"ta", "ら", costs.neighborSubstitution},  // t and r are neighbours
      {"ta", "ま", costs.substitution},
      {"ta", "と", costs.neighborSubstitution},  // two vowels
      {"kata", "かあ", costs.insertion},         // "t" is no neighbour of "a"
      {"kkaki", "かき", costs.easyInsertion},    // the doubled key
      {"kaki", "かいき", costs.easyOmission},    // a vowel left out
      {"kai", "かみ", costs.omission},
      {"kata", "かんた", costs.easyOmission},  // the n before a consonant
      {"akta", "かた", costs.transposition},
      {"kou", "こお", costs.samePronunciation},  // sounds like the typed こう
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " to " + c.reading);
    const auto edit = editFor(KeyEditSearch::edits(c.keys, 0, costs, kStandard()), c.reading);
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(edit->cost, c.cost);
  }
}

TEST(KeyEditSearchEdits, TriesTheSyllabicNAndItsNasalVariant) {
  const auto edits = KeyEditSearch::edits("konichiha", 0, {}, kStandard());
  // "konnichiha" reads こんいちは; its nasal variant "konnnichiha" reads こんにちは.
  const auto vowel = editFor(edits, "こんいちは");
  const auto naRow = editFor(edits, "こんにちは");
  ASSERT_TRUE(vowel && naRow);
  EXPECT_EQ(vowel->keys, "konnichiha");
  EXPECT_EQ(vowel->cost, 0.5);
  EXPECT_EQ(naRow->keys, "konnnichiha");
  EXPECT_EQ(naRow->cost, 0.5);
}

TEST(KeyEditSearchEdits, KeepsOneCheapestEditPerReadingAndNeverTheTypedOne) {
  const auto edits = KeyEditSearch::edits("kanji", 0, {}, kStandard());
  EXPECT_FALSE(editFor(edits, "かんじ").has_value());  // "kannji" reads as typed
  for (std::size_t i = 0; i < edits.size(); ++i) {
    for (std::size_t j = i + 1; j < edits.size(); ++j)
      EXPECT_NE(edits[i].reading, edits[j].reading);
    EXPECT_FALSE(text::contains(edits[i].reading, "k"));
  }
}

TEST(KeyEditSearchEdits, FromTheEndOnlyAppendsKeys) {
  const auto edits = KeyEditSearch::edits("kaki", 4, {}, kStandard());
  ASSERT_FALSE(edits.empty());
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.keys);
    EXPECT_EQ(edit.keys.size(), 5u);
    EXPECT_TRUE(text::hasPrefix(edit.keys, "kaki"));
  }
  EXPECT_EQ(KeyEditSearch::edits("kaki", 99, {}, kStandard()), edits);
  EXPECT_EQ(KeyEditSearch::edits("kaki", -3, {}, kStandard()),
            KeyEditSearch::edits("kaki", 0, {}, kStandard()));
}

// Continuing from the state of the shared keys must give exactly what typing each candidate
// afresh gives, doubled "n", symbol sequences and letters left unconverted included.
TEST(KeyEditSearchEdits, ReusingTypedPrefixesChangesNoResult) {
  std::mt19937 random(20261218);
  const std::string_view keys = "aiueoknnnstmhyrwgzdbpjcfv-xqAK.";
  std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
  std::uniform_int_distribution<int> length(0, 12);
  const std::vector<RomajiRule> rules{{"kq", "く"}, {"nm", "んま"}};
  const auto custom = RomajiTable::standard(rules);
  const auto plausibility = [](std::string_view text) {
    return static_cast<double>(text.size() % 7) - (text.empty() ? 0.5 : 0.0);
  };
  const auto model = [](std::span<const std::string> entries) {
    std::vector<std::optional<double>> scores;
    for (const std::string& entry : entries) {
      if (entry.size() % 5 == 1)
        scores.push_back(std::nullopt);
      else
        scores.push_back(static_cast<double>(entry[0] % 11));
    }
    return scores;
  };
  for (int round = 0; round < 150; ++round) {
    std::string typed;
    const int count = length(random);
    for (int i = 0; i < count; ++i) typed += keys[pick(random)];
    const std::int64_t from = std::uniform_int_distribution<int>(0, count + 1)(random);
    SCOPED_TRACE(typed + " from " + std::to_string(from));
    const auto& table = round % 3 == 0 ? custom : RomajiTable::standard();
    EXPECT_EQ(KeyEditSearch::edits(typed, from, {}, table),
              KeyEditSearch::detail::editsTypingAfresh(typed, from, {}, table));
    EXPECT_EQ(
        KeyEditSearch::corrections(typed, from, 16, 2.0, plausibility, model),
        KeyEditSearch::detail::correctionsTypingAfresh(typed, from, 16, 2.0, plausibility, model));
  }
}

// A candidate's typing that rejoins the typed keys' typing takes the rest of their reading; the
// results must be those of typing every candidate afresh, for long keys searched from the first
// key (as after a backspace) or from where the search restarts, through symbol sequences (whose
// match looks back past the keys that complete it), doubled "n" and letters left unconverted,
// and through tables whose kana rejoin and tables whose kana join what stands before them.
TEST(KeyEditSearchEdits, RejoiningTheTypedKeysChangesNoResult) {
  std::mt19937 random(39);
  // Vowels, "n" and the keys of symbol sequences come often.
  const std::string_view keys = "aiueoaiueoknnnnstmhyrwgzdbpjcfvxqqqqlzhj---.,A";
  std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
  std::uniform_int_distribution<int> length(8, 64);
  // Rules that type the characters of the symbol sequences ("qz" and "-" make "←"), one of them
  // two at once, so that a sequence is matched on kana that several keys typed.
  const std::vector<RomajiRule> simpleRules{{"kq", "く"},   {"nm", "んま"}, {"qz", "＜"},
                                            {"qj", "ー＞"}, {"qv", "＝"},   {"qx", "＞"}};
  const std::vector<RomajiRule> joiningRules{{"ka", "か\u3099"}, {"q", "\u3099"}};
  const std::vector<std::shared_ptr<const RomajiTable>> tables{RomajiTable::standard(),
                                                               RomajiTable::standard(simpleRules),
                                                               RomajiTable::standard(joiningRules)};
  const auto plausibility = [](std::string_view text) {
    return static_cast<double>(text.size() % 7) - (text.empty() ? 0.5 : 0.0);
  };
  const auto model = [](std::span<const std::string> entries) {
    std::vector<std::optional<double>> scores;
    for (const std::string& entry : entries) scores.push_back(static_cast<double>(entry[0] % 11));
    return scores;
  };
  // Edits that make or break a sequence after the edited key, with the rules above: "qza-" less
  // "a" is "←", "qvaqx" less "a" is "⇒"; "qzqj" with a key between is "＜" and "ー＞".
  const std::vector<std::string> chosen{"watashihaqza-koredesu", "anatanoqzqvaqxnihonnqzka-qx",
                                        "qzkqjkaqzqj-qxqza-", "konnnichihaqzaqvqxsayounara"};
  for (std::size_t round = 0; round < 16; ++round) {
    const bool isChosen = round < chosen.size();
    std::string typed;
    if (isChosen) {
      typed = chosen[round];
    } else {
      const int count = length(random);
      for (int i = 0; i < count; ++i) typed += keys[pick(random)];
    }
    // The previous keys: the typed ones less the last (the search restarts near the end), or
    // with another last key (a backspace and a new key: the search starts from the first key).
    std::string previous = typed.substr(0, typed.size() - 1);
    if (isChosen || round % 2 == 1) previous += '@';
    const std::int64_t from = KeyEditSearch::searchStart(typed, previous);
    const auto& table = isChosen ? tables[1] : tables[round % tables.size()];
    SCOPED_TRACE(typed + " from " + std::to_string(from) + " table " +
                 std::to_string(round % tables.size()));
    EXPECT_EQ(KeyEditSearch::edits(typed, from, {}, table),
              KeyEditSearch::detail::editsTypingAfresh(typed, from, {}, table));
    if (table == RomajiTable::standard()) {
      EXPECT_EQ(KeyEditSearch::corrections(typed, from, 16, 2.0, plausibility, model),
                KeyEditSearch::detail::correctionsTypingAfresh(typed, from, 16, 2.0, plausibility,
                                                               model));
    }
  }
}

// Keys outside ASCII at the start, in the middle and at the end: a candidate's typing continues
// past them and rejoins the typed keys' after them, and the results must be those of typing every
// candidate afresh. Among them keys that stand alone (composed and combining accents, a long vowel
// mark, capitals whose lowercase is one scalar and two) and keys that join what comes after them or
// before them (a prepended mark, a lone combining mark, a zero-width joiner after a pictograph, a
// CR before an LF), so that an edit may join two keys into one character.
TEST(KeyEditSearchEdits, KeysOutsideASCIIChangeNoResult) {
  const std::vector<std::string_view> outside{"\u00e9", "\u00c9",  "e\u0301",     "\u30fc",
                                              "\u0130", "n\u0301", "\u0600",      "\u0301",
                                              "\r",     "\u00a9",  "\u00a9\u200d"};
  constexpr std::string_view sentence = "kya-nnnieqz";
  const std::vector<RomajiRule> rules{{"kq", "く"}, {"nm", "んま"}, {"qz", "＜"}, {"qj", "ー＞"}};
  const std::vector<std::shared_ptr<const RomajiTable>> tables{RomajiTable::standard(),
                                                               RomajiTable::standard(rules)};
  const auto plausibility = bytePlausibility;
  const auto model = [](std::span<const std::string> entries) {
    std::vector<std::optional<double>> scores;
    for (const std::string& entry : entries) scores.push_back(static_cast<double>(entry[0] % 11));
    return scores;
  };
  const auto check = [&](const std::string& typed, std::size_t table) {
    for (const std::int64_t from :
         {std::int64_t{0}, std::max<std::int64_t>(0, text::count(typed) - 5)}) {
      SCOPED_TRACE("table " + std::to_string(table) + " from " + std::to_string(from));
      EXPECT_EQ(KeyEditSearch::edits(typed, from, {}, tables[table]),
                KeyEditSearch::detail::editsTypingAfresh(typed, from, {}, tables[table]));
      if (table == 0) {
        EXPECT_EQ(KeyEditSearch::corrections(typed, from, 16, 2.0, plausibility, model),
                  KeyEditSearch::detail::correctionsTypingAfresh(typed, from, 16, 2.0, plausibility,
                                                                 model));
      }
    }
  };
  for (const std::string_view key : outside) {
    for (const std::size_t at : {std::size_t{0}, sentence.size() / 2, sentence.size()}) {
      std::string typed(sentence);
      typed.insert(at, key);
      SCOPED_TRACE(testing::PrintToString(typed));
      check(typed, at % 2);
    }
  }
  // Keys with doubled "n" before vowels, whose every candidate has nasal variants that follow
  // from its typing, and a key beside a doubled "n" or between two.
  constexpr std::string_view nasal = "nninnunnenna";
  for (const std::string_view key : outside) {
    for (const std::size_t at : {std::size_t{0}, std::size_t{3}, std::size_t{5}, nasal.size()}) {
      std::string typed(nasal);
      typed.insert(at, key);
      SCOPED_TRACE(testing::PrintToString(typed));
      check(typed, 0);
    }
  }
  // A deletion that makes CR LF, a combining mark join the key before it, or a pictograph join
  // a zero-width joiner after one.
  for (const std::string typed :
       {"ka\rx\nka", "ka\n\u0301ka", "\u00e9n\u0301nnaka", "ka\u00a9\u200dx\u00a9ka"}) {
    SCOPED_TRACE(testing::PrintToString(typed));
    check(typed, 0);
    check(typed, 1);
  }
  // Two keys outside ASCII side by side and apart, so that an edit brings them together.
  std::mt19937 random(57);
  std::uniform_int_distribution<std::size_t> pick(0, outside.size() - 1);
  for (int round = 0; round < 12; ++round) {
    std::string typed = "kannnoueqza-";
    for (int i = 0; i < 2; ++i) {
      const std::size_t at = std::uniform_int_distribution<std::size_t>(0, typed.size())(random);
      // Not inside a scalar.
      if (at < typed.size() && (static_cast<unsigned char>(typed[at]) & 0xC0) == 0x80) continue;
      typed.insert(at, outside[pick(random)]);
    }
    SCOPED_TRACE(testing::PrintToString(typed));
    check(typed, static_cast<std::size_t>(round % 2));
  }
}

// Whole sentences of different shapes, searched from the first key as after a backspace and from
// where the search restarts, cut where a syllable ends and where letters are still pending: the
// results, scores and order must be those of typing every candidate afresh. The same sentences
// are the ones the benchmarks time.
constexpr std::string_view kSentences[] = {
    "watashihaashitanoasakarakaishanidekaketekaigiwoshitekarahirugohanwotabetesonoatodetomo"
    "dachitoeiganiminiikutsumoridesuyoroshikuonegaishimasu",
    "kyouhatoukyouekinochikakudeyuumeinasenseinokouenwokikimashitaookunohitogaseitoutekinaik"
    "enwoiimashitagakoukouseimoooizeiimashitayo",
    "konbanhasamukunarimashitanedenshanonakadehonwoyondeitarakanojogakinennnoshashinwomisete"
    "kuremashitaannaihaminnnadegenkinikaerimashou",
    "kittewokattekaettekitaraotoutogachottomatteittekaraissyonikissatenniittekoohiiwononder"
    "appawofuitemottoyukkurishitakattatoomottanoni",
    "kore->arenoshirushidesu,sore<-docchi?2024nen12gatsu25nichiha!z/nakaguroz-namiz.tenz[ka"
    "kko]<=>sonohoka=>kekka<=genin.owari-desu(1)ne",
    "sakuratokawasakuratokawasakuratokawasakuratokawasakuratokawasakuratokawasakuratokawasak"
    "uratokawasakuratokawasakuratokawasakuratokawa",
    "thisisapenandthatisabookiwanttogotoschooltomorrowmorningbecauseihaveanimportanttestwit"
    "hmyfriendsandteacherafterlunchtimeokaythanks",
};

// One sentence cut at one length per test, so that the sanitized runs of these long searches
// spread over the test runner's jobs.
class KeyEditSearchSentences
    : public testing::TestWithParam<std::tuple<std::string_view, std::size_t>> {};

TEST_P(KeyEditSearchSentences, GiveWhatTypingAfreshGives) {
  const auto plausibility = bytePlausibility;
  const auto model = sizeAndByteModel;
  const auto [sentence, count] = GetParam();
  const std::string_view keys = sentence.substr(0, count);
  for (const std::int64_t from :
       {std::int64_t{0}, KeyEditSearch::searchStart(keys, keys.substr(0, count - 1))}) {
    SCOPED_TRACE(std::string(keys) + " from " + std::to_string(from));
    EXPECT_EQ(KeyEditSearch::edits(keys, from, {}, kStandard()),
              KeyEditSearch::detail::editsTypingAfresh(keys, from, {}, kStandard()));
    EXPECT_EQ(
        KeyEditSearch::corrections(keys, from, 16, 2.0, plausibility, model),
        KeyEditSearch::detail::correctionsTypingAfresh(keys, from, 16, 2.0, plausibility, model));
  }
}

INSTANTIATE_TEST_SUITE_P(KeyEditSearchEdits, KeyEditSearchSentences,
                         testing::Combine(testing::ValuesIn(kSentences),
                                          testing::Values(std::size_t{32}, std::size_t{64},
                                                          std::size_t{128})),
                         [](const auto& info) {
                           // The sentence's first letters and the cut, as "konbanha_64".
                           std::string name;
                           for (const char byte : std::get<0>(info.param)) {
                             if (name.size() == 8) break;
                             if (std::isalnum(static_cast<unsigned char>(byte))) name += byte;
                           }
                           return name + "_" + std::to_string(std::get<1>(info.param));
                         });

// Keys that do not stand alone or are no simple character, at the start, after the first
// consonant, after a consonant and after a vowel in the middle, beside a doubled "n" and at the
// end: a candidate continues from the typed keys' typing and rejoins it only where characters
// restart, and its reading is measured about its change, so the results, scores and order must
// be those of typing every candidate afresh. Among them keys that join the key before them (a
// lone combining mark, a voicing mark, a variation selector, a zero-width joiner, LF after CR),
// that join the key after them (a prepended mark), pictographs and an emoji sequence, a format
// character, and signs that NFC replaces; and keys of a letter or a kana with a mark that NFC
// leaves apart (typed in upper case too) or composes with it.
class KeyEditSearchKeysThatJoin : public testing::TestWithParam<std::string_view> {};

TEST_P(KeyEditSearchKeysThatJoin, GiveWhatTypingAfreshGives) {
  const auto plausibility = bytePlausibility;
  const auto model = sizeAndByteModel;
  struct Sentence {
    std::string_view keys;
    std::vector<std::size_t> places;
  };
  const std::vector<Sentence> sentences{
      // The start, after "w", after the "k" of "kyouto", after the "o" of "no", the end.
      {"watashihaashitanoasakarakyoutoni", {0, 1, 25, 17, 32}},
      // After the first "k", between "n"s, after a doubled "n" and its vowel, the end.
      {"konnnichihaminnnadeannaishimasu", {1, 3, 14, 21, 31}},
      // Doubled "n"s before vowels far from the start and from each other, so that an edit has
      // nasal variants before it and after it: the start, the middle, the end.
      {"tenniittekaraminnadeannaishimashitagaonnanokohakonaiwa", {0, 27, 54}},
      // After the consonant that follows a doubled "n" and its vowel: an edit of the key and the
      // letter about it has a variant just before it, whose typing begins where the candidate's
      // does.
      {"minnade", {6}},
      // Before the arrow "-＞" makes, inside it and after it, inside "＜-", inside "＜＝＞" and
      // after it: a symbol reads back over the kana before its last key.
      {"sore-\uff1ekore\uff1c-are\uff1c\uff1d\uff1edore", {4, 5, 8, 15, 25, 28}},
  };
  const std::string_view key = GetParam();
  for (const Sentence& sentence : sentences) {
    for (const std::size_t at : sentence.places) {
      std::string typed(sentence.keys);
      typed.insert(at, key);
      const auto count = text::count(typed);
      for (const std::int64_t from : {std::int64_t{0}, std::max<std::int64_t>(0, count - 6)}) {
        SCOPED_TRACE(testing::PrintToString(typed) + " from " + std::to_string(from));
        EXPECT_EQ(KeyEditSearch::edits(typed, from, {}, kStandard()),
                  KeyEditSearch::detail::editsTypingAfresh(typed, from, {}, kStandard()));
        EXPECT_EQ(KeyEditSearch::corrections(typed, from, 16, 2.0, plausibility, model),
                  KeyEditSearch::detail::correctionsTypingAfresh(typed, from, 16, 2.0, plausibility,
                                                                 model));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(KeyEditSearchEdits, KeyEditSearchKeysThatJoin,
                         testing::Values("\u0301", "\u3099", "\ufe0f", "\u200d", "\r\n", "\u200b",
                                         "\U0001f600", "\u200d\U0001f600", "\u0600", "\u037e",
                                         "t\u0301", "\u212a", "T\u0301", "\u3042\u3099",
                                         "\u304b\u3099"),
                         [](const auto& info) {
                           // The key's scalars in hexadecimal, as "U0301" or "U200D_U1F600".
                           std::string name;
                           for (const char32_t scalar : text::scalars(info.param)) {
                             if (!name.empty()) name += '_';
                             constexpr std::string_view kDigits = "0123456789ABCDEF";
                             std::string digits;
                             for (char32_t rest = scalar; rest != 0 || digits.size() < 4;
                                  rest /= 16) {
                               digits.insert(digits.begin(), kDigits[rest % 16]);
                             }
                             name += "U" + digits;
                           }
                           return name;
                         });

// A letter with its mark composed, a pictograph or a format character stands apart from simple
// scalars as a character of its own, and the gain about a change beside it is measured by
// scalars; two regional indicators pair into one character, so an edit that brings them
// together or parts them is measured by characters. Every edit is ranked, so that a window of
// the wrong characters reorders them.
TEST(KeyEditSearchEdits, RanksEditsBesideCharactersThatStandApartAsTypingAfresh) {
  const auto plausibility = bytePlausibility;
  const auto model = sizeAndByteModel;
  for (const std::string_view keys :
       {"k\u0301youhaminnnade", "kaw\u0301ak\u0301i", "wata\U0001F600shi\u200bha",
        "ka\U0001F1EF\U0001F1F5ka\U0001F1EFka", "su\U0001F1EFo\U0001F1F5mo"}) {
    for (const std::int64_t from : {std::int64_t{0}, std::int64_t{3}}) {
      SCOPED_TRACE(testing::PrintToString(std::string(keys)) + " from " + std::to_string(from));
      EXPECT_EQ(KeyEditSearch::corrections(keys, from, 5000, 2.0, plausibility, model),
                KeyEditSearch::detail::correctionsTypingAfresh(keys, from, 5000, 2.0, plausibility,
                                                               model));
    }
  }
}

// A sign that NFC replaces by another simple scalar is a key of its own, so a vowel an edit puts
// between a doubled "n" and the sign gives the candidate a nasal variant there, as it does before
// any other key: keys whose NFC forms are each one scalar (U+0374, U+212B, U+F900, U+2126) and
// keys that are not (U+037E, whose form is ";", and U+212A, lowercased "k").
TEST(KeyEditSearchEdits, FindsNasalVariantsBeforeASignAsTypingAfresh) {
  const auto plausibility = bytePlausibility;
  const auto model = sizeAndByteModel;
  for (const std::string_view sign : {"\u0374", "\u212B", "\uF900", "\u2126", "\u037E", "\u212A"}) {
    for (const std::string& typed : {"kinn" + std::string(sign), "kinnn" + std::string(sign) + "o",
                                     "tonna" + std::string(sign) + "ninna"}) {
      SCOPED_TRACE(testing::PrintToString(typed));
      EXPECT_EQ(KeyEditSearch::edits(typed, 0, {}, kStandard()),
                KeyEditSearch::detail::editsTypingAfresh(typed, 0, {}, kStandard()));
      EXPECT_EQ(
          KeyEditSearch::corrections(typed, 0, 5000, 2.0, plausibility, model),
          KeyEditSearch::detail::correctionsTypingAfresh(typed, 0, 5000, 2.0, plausibility, model));
    }
  }
}

// A lone combining acute before key 0 keeps the typed reading from being scalar text, and the
// keys are long enough that a candidate's nasal variants are found from the typed keys' sites.
// A doubled "n" near the end gives every edit a variant far from it, whose changed stretch runs
// from the edit to its "n", more characters than a change usually holds, and its gain must still
// be the one over characters; doubled "n"s throughout give an edit variants before it, about it
// and after it. Every edit is ranked.
TEST(KeyEditSearchEdits, RanksTheVariantsOfLongKeysAsTypingAfresh) {
  struct Case {
    std::string keys;
    std::vector<std::int64_t> froms;
  };
  const std::string doubledNs = "tenniittekaraminnadeannaishimashitagaonnanokohakonaiwa";
  const std::vector<Case> cases{
      {"\u0301watashihaashitanoasakarakyoutonitabiwoshimasukaraoyasuminasai"
       "kyouhatotemoatsuikaraaisukuriimuwotabetaitoomoimasenkaminnade",
       {0, 40}},
      {"\u0301" + doubledNs + doubledNs, {0, 56}},
  };
  for (const Case& c : cases) {
    for (const std::int64_t from : c.froms) {
      SCOPED_TRACE(testing::PrintToString(c.keys) + " from " + std::to_string(from));
      EXPECT_EQ(
          KeyEditSearch::corrections(c.keys, from, 5000, 2.0, bytePlausibility, sizeAndByteModel),
          KeyEditSearch::detail::correctionsTypingAfresh(c.keys, from, 5000, 2.0, bytePlausibility,
                                                         sizeAndByteModel));
    }
  }
}

// The search compares readings typed through the standard table byte by byte.
TEST(KeyEditSearchEdits, StandardReadingsAreInNFC) {
  for (const auto& [keys, kana] : RomajiTable::standard()->entries()) {
    EXPECT_TRUE(text::isNFC(kana)) << keys;
  }
  for (const SymbolSequenceSet::Form& form : SymbolSequenceSet::standard()->forms()) {
    EXPECT_TRUE(text::isNFC(form.symbol));
  }
}

TEST(KeyEditSearchLocalGain, ComparesTheChangedStretchWithItsWindow) {
  std::vector<std::string> seen;
  const auto recording = [&](std::string_view text) {
    seen.emplace_back(text);
    return static_cast<double>(text::characterCount(text));
  };
  EXPECT_EQ(KeyEditSearch::localGain("あいうえお", "あいかかえお", 1, recording), -1.0);
  EXPECT_EQ(seen, (std::vector<std::string>{"いうえ", "いかかえ"}));
  seen.clear();
  EXPECT_EQ(KeyEditSearch::localGain("あいう", "あいう", 3, recording), 0.0);
  seen.clear();
  // The suffix never overlaps the shared prefix: "ああ" against "あああ".
  EXPECT_EQ(KeyEditSearch::localGain("ああ", "あああ", 0, recording), -1.0);
  EXPECT_EQ(seen, (std::vector<std::string>{"", "あ"}));
}

// The gain is found from the bytes around the change when every scalar is a character; it must
// be the gain over characters: the windows handed to the caller are the same texts.
TEST(KeyEditSearchLocalGain, FindsTheSameWindowsAsCharactersDo) {
  // Kana, ASCII, a long vowel mark, a decomposed "が" (two scalars, one character) and CR LF.
  const std::vector<std::string> pieces{"か", "き", "あ", "ん", "a", "-", "ー", "か\u3099", "\r\n"};
  std::mt19937 random(3939);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 9);
  // The characters of the NFC form, as the gain counts them.
  const auto reference = [](std::string_view candidate, std::string_view typed,
                            std::int64_t window) {
    const std::string c = text::nfc(candidate);
    const std::string o = text::nfc(typed);
    const std::vector<std::string_view> cs = text::characters(c);
    const std::vector<std::string_view> os = text::characters(o);
    const auto cCount = static_cast<std::int64_t>(cs.size());
    const auto oCount = static_cast<std::int64_t>(os.size());
    const std::int64_t shorter = std::min(cCount, oCount);
    std::int64_t prefix = 0;
    while (prefix < shorter && cs[prefix] == os[prefix]) ++prefix;
    std::int64_t suffix = 0;
    while (suffix < shorter && cs[cCount - 1 - suffix] == os[oCount - 1 - suffix]) ++suffix;
    suffix = std::min(suffix, shorter - prefix);
    const std::int64_t start = std::max<std::int64_t>(0, prefix - window);
    const auto windowOf = [&](const std::vector<std::string_view>& characters) {
      const auto count = static_cast<std::int64_t>(characters.size());
      const std::int64_t from = std::min(start, count);
      const std::int64_t end = std::max(from, std::min(count, count - suffix + window));
      std::string result;
      for (std::int64_t i = from; i < end; ++i) result += characters[i];
      return result;
    };
    return std::make_pair(windowOf(cs), windowOf(os));
  };
  for (int round = 0; round < 400; ++round) {
    std::string typed;
    for (int i = length(random); i > 0; --i) typed += pieces[pick(random)];
    // An edit of a few characters somewhere in the typed text, or another text altogether.
    std::string candidate = typed;
    const std::vector<std::string_view> characters = text::characters(typed);
    if (round % 5 == 0 || characters.empty()) {
      candidate.clear();
      for (int i = length(random); i > 0; --i) candidate += pieces[pick(random)];
    } else {
      const std::size_t at = pick(random) % characters.size();
      const std::size_t offset = static_cast<std::size_t>(characters[at].data() - typed.data());
      candidate.replace(offset, characters[at].size(), pieces[pick(random)]);
      if (round % 3 == 0) candidate.insert(offset, pieces[pick(random)]);
    }
    const std::int64_t window = round % 7 - 3;
    SCOPED_TRACE(::testing::PrintToString(candidate) + " / " + ::testing::PrintToString(typed));
    std::vector<std::string> seen;
    const auto recording = [&](std::string_view text) {
      seen.emplace_back(text);
      return 0.0;
    };
    KeyEditSearch::localGain(candidate, typed, window, recording);
    const auto [candidateWindow, typedWindow] = reference(candidate, typed, window);
    EXPECT_EQ(seen, (std::vector<std::string>{candidateWindow, typedWindow}));
  }
}

// A window of w characters reaches w unchanged characters past each end of the changed part, a
// negative one as many characters into it, in each text by its own count, the part left empty
// once its ends meet; no window overflows. The two windows handed to the caller, alone and in a
// list, on kana measured by scalars and, with a decomposed "が", by characters.
TEST(KeyEditSearchLocalGain, TakesAWindowOfAnySize) {
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::string candidate;
    std::string typed;
    std::int64_t window;
    std::vector<std::string> windows;
  };
  const std::string decomposed = "か\u3099";
  const std::vector<Case> cases{
      {"がきさけこ", "がきくけこ", -1, {"", ""}},
      {"がきさけこ", "がきくけこ", 0, {"さ", "く"}},
      // Changed parts of four and three characters between "あ" and "こ".
      {"あさしすせこ", "あかきくこ", least, {"", ""}},
      {"あさしすせこ", "あかきくこ", -2, {"", ""}},
      {"あさしすせこ", "あかきくこ", -1, {"しす", "き"}},
      {"あさしすせこ", "あかきくこ", 0, {"さしすせ", "かきく"}},
      {"あさしすせこ", "あかきくこ", 3, {"あさしすせこ", "あかきくこ"}},
      {"あさしすせこ", "あかきくこ", most, {"あさしすせこ", "あかきくこ"}},
      // The same with a decomposed "が" for "さ", handed on in NFC.
      {"あ" + decomposed + "しすせこ", "あかきくこ", least, {"", ""}},
      {"あ" + decomposed + "しすせこ", "あかきくこ", -2, {"", ""}},
      {"あ" + decomposed + "しすせこ", "あかきくこ", -1, {"しす", "き"}},
      {"あ" + decomposed + "しすせこ", "あかきくこ", 0, {"がしすせ", "かきく"}},
      {"あ" + decomposed + "しすせこ", "あかきくこ", 3, {"あがしすせこ", "あかきくこ"}},
      {"あ" + decomposed + "しすせこ", "あかきくこ", most, {"あがしすせこ", "あかきくこ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.candidate) + " " + std::to_string(c.window));
    std::vector<std::string> seen;
    const auto recording = [&](std::string_view text) {
      seen.emplace_back(text);
      return 0.0;
    };
    KeyEditSearch::localGain(c.candidate, c.typed, c.window, recording);
    EXPECT_EQ(seen, c.windows);
    seen.clear();
    const std::string_view one = c.candidate;
    KeyEditSearch::localGains(std::span(&one, 1), c.typed, c.window, recording);
    EXPECT_EQ(seen, c.windows);
  }
}

TEST(KeyEditSearchLocalGain, CountsANonFiniteScoreAsMinusSixty) {
  const auto infiniteForKi = [](std::string_view text) {
    return text::contains(text, "き") ? std::numeric_limits<double>::infinity() : 1.0;
  };
  const auto nanForKu = [](std::string_view text) {
    return text::contains(text, "く") ? std::nan("") : 1.0;
  };
  EXPECT_EQ(KeyEditSearch::localGain("かき", "かく", 3, infiniteForKi), -61.0);
  EXPECT_EQ(KeyEditSearch::localGain("かき", "かく", 3, nanForKu), 61.0);
}

TEST(KeyEditSearchRankedEdits, OrdersByGainLessCostThenKeysAndKeepsTheLimit) {
  const auto flat = [](std::string_view) { return 0.0; };
  const auto ranked = KeyEditSearch::rankedEdits("kaki", 0, 16, flat);
  ASSERT_EQ(ranked.size(), 16u);
  for (std::size_t i = 1; i < ranked.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(ranked[i - 1].cost < ranked[i].cost ||
                (ranked[i - 1].cost == ranked[i].cost && ranked[i - 1].keys < ranked[i].keys));
  }
  EXPECT_EQ(ranked.front().cost, 1.0);
  // A plausibility that prefers one reading lifts it to the top.
  const auto likesKagi = [](std::string_view text) {
    return text::contains(text, "が") ? 9.0 : 0.0;
  };
  EXPECT_EQ(KeyEditSearch::rankedEdits("kaki", 0, 1, likesKagi).front().reading, "がき");
  EXPECT_TRUE(KeyEditSearch::rankedEdits("kaki", 0, 0, flat).empty());
  EXPECT_TRUE(KeyEditSearch::rankedEdits("kaki", 0, -1, flat).empty());
  EXPECT_TRUE(KeyEditSearch::rankedEdits("", 0, 16, flat).empty());
}

// Keys compare under canonical equivalence, so equal locals rank by the NFC forms of the keys,
// whatever the typed keys hold: signs that NFC replaces by another scalar (some of them by one
// that lowercasing would make of them too) at the start, in the middle and at the end, and marks
// at the very start, which a letter put before them composes with, and a mark after a letter that
// edits replace, which orders the NFC forms unlike the letters ("k" and U+0301 make U+1E31, "z" and
// U+0301 U+017A).
TEST(KeyEditSearchRankedEdits, BreaksTiesByTheCanonicalOrderOfTheKeys) {
  std::vector<std::string> typedKeys{"\u212A\u212Aa",  "\u0308\u3099", "\u0301kaki", "\u3099ka",
                                     "\u0308\u0301ta", "\u0301",       "ak\u0301a"};
  for (const std::string_view sign :
       {"\u212A", "\u212B", "\u2126", "\u037E", "\u1FEF", "\u0340", "\u0374", "\uF900"}) {
    for (const std::size_t at : {0, 2, 4}) {
      std::string keys = "kaka";
      keys.insert(at, sign);
      typedKeys.push_back(keys);
    }
  }
  const auto flat = [](std::string_view) { return 0.0; };
  const auto model = [](std::span<const std::string> entries) {
    std::vector<std::optional<double>> scores;
    for (const std::string& entry : entries)
      scores.push_back(static_cast<double>(entry.size() % 3));
    return scores;
  };
  constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();
  const auto check = [&](const std::string& keys, KeyEditSearch::Plausibility plausibility) {
    const std::string raw = KeyEditSearch::rawReading(keys, kStandard());
    struct Ranked {
      double local;
      std::string normalizedKeys;
      Edit edit;
    };
    std::vector<Ranked> sorted;
    for (const Edit& edit : KeyEditSearch::edits(keys, 0, {}, kStandard())) {
      sorted.push_back({KeyEditSearch::localGain(edit.reading, raw, 3, plausibility) - edit.cost,
                        text::nfc(edit.keys), edit});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Ranked& a, const Ranked& b) {
      if (a.local != b.local) return a.local > b.local;
      return a.normalizedKeys < b.normalizedKeys;
    });
    std::vector<Edit> expected;
    for (const Ranked& ranked : sorted) expected.push_back(ranked.edit);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(KeyEditSearch::rankedEdits(keys, 0, kAll, plausibility), expected);
    EXPECT_EQ(
        KeyEditSearch::corrections(keys, 0, kAll, 2.0, plausibility, model),
        KeyEditSearch::detail::correctionsTypingAfresh(keys, 0, kAll, 2.0, plausibility, model));
  };
  for (const std::string& keys : typedKeys) {
    SCOPED_TRACE(testing::PrintToString(keys));
    check(keys, flat);
    check(keys, bytePlausibility);
  }
}

TEST(KeyEditSearchScoredCorrections, ScoresTheTypedKeysAndTheEditsInOneCall) {
  const std::vector<Edit> ranked{
      {"kagi", "かぎ", 1.0}, {"kako", "かこ", 1.5}, {"kaku", "かく", 1.0}};
  int calls = 0;
  std::vector<std::string> asked;
  const auto model = [&](std::span<const std::string> entries) {
    ++calls;
    asked.assign(entries.begin(), entries.end());
    return std::vector<std::optional<double>>{-10.0, -4.0, std::nullopt, -5.0};
  };
  const auto corrections = KeyEditSearch::scoredCorrections("kaki", ranked, 2.0, model);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(asked, (std::vector<std::string>{"kaki", "kagi", "kako", "kaku"}));
  const std::vector<ReadingCorrection> expected{
      {.keys = "kaki", .reading = "カキ", .score = -10.0, .cost = 0.0},
      {.keys = "kagi", .reading = "カギ", .score = -6.0, .cost = 2.0},
      {.keys = "kaku", .reading = "カク", .score = -7.0, .cost = 2.0},
  };
  EXPECT_EQ(corrections, expected);
}

TEST(KeyEditSearchScoredCorrections, DropsWhatTheModelLeavesUnscored) {
  const std::vector<Edit> ranked{{"kagi", "かぎ", 1.0}, {"kaku", "かく", 1.0}};
  const auto none = [](std::span<const std::string>) {
    return std::vector<std::optional<double>>{};
  };
  EXPECT_TRUE(KeyEditSearch::scoredCorrections("kaki", ranked, 2.0, none).empty());
  const auto noFirst = [](std::span<const std::string>) {
    return std::vector<std::optional<double>>{std::nullopt, -3.0};
  };
  const auto corrections = KeyEditSearch::scoredCorrections("kaki", ranked, 2.0, noFirst);
  ASSERT_EQ(corrections.size(), 1u);
  EXPECT_EQ(corrections[0].keys, "kagi");
  int calls = 0;
  const auto counting = [&](std::span<const std::string>) {
    ++calls;
    return std::vector<std::optional<double>>{};
  };
  EXPECT_TRUE(KeyEditSearch::scoredCorrections("", ranked, 2.0, counting).empty());
  EXPECT_EQ(calls, 0);
}

TEST(KeyEditSearchWithPlausibility, FillsTheGainOverTheTypedReading) {
  const auto plausibility = [](std::string_view text) {
    if (text == "かき") return -5.0;
    if (text == "かぎ") return -2.0;
    return std::numeric_limits<double>::quiet_NaN();
  };
  const std::vector<ReadingCorrection> corrections{
      {.keys = "kaki", .reading = "カキ", .score = -1.0},
      {.keys = "kagi", .reading = "カギ", .score = -2.0, .cost = 2.0},
      {.keys = "kaku", .reading = "カク", .score = -3.0, .cost = 2.0},
  };
  const auto filled = KeyEditSearch::withPlausibility(corrections, "kaki", plausibility);
  ASSERT_EQ(filled.size(), 3u);
  EXPECT_EQ(filled[0].plausibilityGain, 0.0);
  EXPECT_EQ(filled[1].plausibilityGain, 3.0);
  EXPECT_EQ(filled[2].plausibilityGain, -55.0);
  EXPECT_EQ(filled[1].score, -2.0);
  EXPECT_EQ(KeyEditSearch::withPlausibility(corrections, "", plausibility), corrections);
}

TEST(KeyEditSearchSearchStart, RestartsFourKeysBeforeTheNewOnes) {
  EXPECT_EQ(KeyEditSearch::searchStart("abc", std::nullopt), 0);
  EXPECT_EQ(KeyEditSearch::searchStart("konnichiha", "konnichi"), 4);
  EXPECT_EQ(KeyEditSearch::searchStart("kon", "konn"), 0);
  EXPECT_EQ(KeyEditSearch::searchStart("kanji", "kan"), 0);
  EXPECT_EQ(KeyEditSearch::searchStart("kyouha", "kyouha"), 2);
  EXPECT_EQ(KeyEditSearch::searchStart("kyouha", "kyoha"), 0);
}

TEST(KeyEditSearchMerge, KeepsTheBestPerKeysAndSortsByScoreThenKeys) {
  const ReadingCorrection a{.keys = "x", .reading = "ア", .score = 1.0};
  const ReadingCorrection b{.keys = "x", .reading = "イ", .score = 1.0};
  const ReadingCorrection c{.keys = "x", .reading = "ウ", .score = 2.0};
  const ReadingCorrection d{.keys = "w", .reading = "エ", .score = 1.0};
  const std::vector<ReadingCorrection> first{a}, second{b}, third{c}, fourth{d};
  EXPECT_EQ(KeyEditSearch::merge({first, second}), std::vector<ReadingCorrection>{a});
  EXPECT_EQ(KeyEditSearch::merge({first, third}), std::vector<ReadingCorrection>{c});
  EXPECT_EQ(KeyEditSearch::merge({first, fourth}), (std::vector<ReadingCorrection>{d, a}));
  const std::vector<std::vector<ReadingCorrection>> lists{third, fourth, first};
  EXPECT_EQ(KeyEditSearch::merge(lists), (std::vector<ReadingCorrection>{c, d}));
  EXPECT_TRUE(KeyEditSearch::merge({}).empty());
}

TEST(ReadingCorrectionTest, RanksAndAddsCost) {
  ReadingCorrection correction{
      .keys = "kagi", .reading = "カギ", .score = 5.0, .cost = 2.0, .plausibilityGain = 4.0};
  EXPECT_EQ(correction.rank(), 2.0);  // (1 + 7) - 6
  EXPECT_FALSE(correction.isUnchanged());
  EXPECT_TRUE(ReadingCorrection{.cost = 0.0}.isUnchanged());
  const ReadingCorrection added = correction.adding(1.5);
  EXPECT_EQ(added.score, 3.5);
  EXPECT_EQ(added.cost, 3.5);
  EXPECT_EQ(added.contextFreeScore, std::nullopt);
  correction.contextFreeScore = 1.0;
  EXPECT_EQ(correction.adding(1.5).contextFreeScore, -0.5);
  EXPECT_EQ(description(correction),
            "ReadingCorrection(keysLength: 4, readingLength: 2, score: 5.0)");
}

}  // namespace
}  // namespace yorune
