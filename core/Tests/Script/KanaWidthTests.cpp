/*
 * These tests check the conversions between hiragana and katakana, between ASCII and its
 * full-width forms, and from katakana to half-width katakana. The first two are walked scalar by
 * scalar over their ranges and just past the edges, where text must come back unchanged. The
 * half-width results are compared with expectations derived from UnicodeData.txt, which has to be
 * present in the configured directory. The fast path is then compared with the
 * character-by-character version, first on a full grid of combinations and then on random texts
 * with ill-formed bytes. Failing inputs are traced as code points or bytes, because many of them
 * can't be printed legibly.
 */
#include <cstddef>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

std::string scalarText(char32_t scalar) { return text::fromScalar(scalar); }

// The cast makes the stream print a number; a char32_t is not printed as one by itself.
std::string hex(char32_t scalar) {
  std::ostringstream out;
  out << "U+" << std::hex << std::uppercase << static_cast<unsigned>(scalar);
  return out.str();
}

// The two blocks run in parallel, 0x60 apart: か is U+304B and カ is U+30AB. The second loop starts
// from katakana, so both directions are shown to undo each other over U+3041..U+3096 and
// U+30A1..U+30F6.
TEST(KanaWidthFolds, EveryHiraganaRoundTripsThroughKatakana) {
  for (char32_t scalar = 0x3041; scalar <= 0x3096; ++scalar) {
    SCOPED_TRACE(hex(scalar));
    const std::string katakana = KanaWidth::katakana(scalarText(scalar));
    EXPECT_EQ(katakana, scalarText(scalar + 0x60));
    EXPECT_EQ(KanaWidth::hiragana(katakana), scalarText(scalar));
    EXPECT_TRUE(KanaWidth::isKatakana(katakana));
  }
  for (char32_t scalar = 0x30A1; scalar <= 0x30F6; ++scalar) {
    SCOPED_TRACE(hex(scalar));
    EXPECT_EQ(KanaWidth::katakana(KanaWidth::hiragana(scalarText(scalar))), scalarText(scalar));
  }
}

TEST(KanaWidthFolds, ScalarsOutsideTheKanaRangesAreKept) {
  // The rest of the kana blocks and their neighbours: marks, ー, iteration marks, ヷ…ヿ.
  std::vector<char32_t> outside;
  for (char32_t scalar = 0x3000; scalar <= 0x3040; ++scalar) outside.push_back(scalar);
  for (char32_t scalar = 0x3097; scalar <= 0x30A0; ++scalar) outside.push_back(scalar);
  for (char32_t scalar = 0x30F7; scalar <= 0x30FF; ++scalar) outside.push_back(scalar);
  // Half-width ｶ (U+FF76) is among the kept scalars: the kana folds do not widen it, and
  // `isKatakana` does not accept it.
  for (char32_t scalar : {U'a', U'A', U'漢', U'\uFF76', U'\U0001F600'}) outside.push_back(scalar);
  for (const char32_t scalar : outside) {
    SCOPED_TRACE(hex(scalar));
    EXPECT_EQ(KanaWidth::hiragana(scalarText(scalar)), scalarText(scalar));
    EXPECT_EQ(KanaWidth::katakana(scalarText(scalar)), scalarText(scalar));
    EXPECT_FALSE(KanaWidth::isKatakana(scalarText(scalar)));
  }
}

TEST(KanaWidthFolds, WholeTextsFoldScalarByScalar) {
  EXPECT_EQ(KanaWidth::katakana("ゔぁー"), "ヴァー");
  EXPECT_EQ(KanaWidth::hiragana("ヴ"), "ゔ");
  EXPECT_EQ(KanaWidth::hiragana("ヷ"), "ヷ");
  // ヵ and ヶ are the last pair in the range and fold to ゕ and ゖ, while the kanji, Latin letters and
  // punctuation stay.
  EXPECT_EQ(KanaWidth::hiragana("カタカナとkanji、ヵヶ"), "かたかなとkanji、ゕゖ");
  // Decomposed text stays decomposed: the base folds, the combining mark is kept.
  EXPECT_EQ(KanaWidth::hiragana("カ\u3099"), "か\u3099");
  EXPECT_EQ(KanaWidth::katakana(""), "");
  // Ill-formed bytes pass through without touching their neighbours.
  EXPECT_EQ(KanaWidth::katakana("あ\xE3\x81"
                                "か\xE3"),
            "ア\xE3\x81"
            "カ\xE3");
}

TEST(KanaWidthASCII, EveryPrintableCharacterRoundTrips) {
  for (char32_t scalar = 0x20; scalar <= 0x7E; ++scalar) {
    SCOPED_TRACE(hex(scalar));
    const std::string full = KanaWidth::fullwidthASCII(scalarText(scalar));
    // The printable characters are shifted by 0xFEE0, so 'A' (U+0041) becomes U+FF21. The space is
    // the exception: the shift would give U+FF00, and the ideographic space U+3000 is used in its
    // place.
    EXPECT_EQ(full, scalarText(scalar == 0x20 ? 0x3000 : scalar + 0xFEE0));
    EXPECT_EQ(KanaWidth::halfwidthASCII(full), scalarText(scalar));
  }
}

TEST(KanaWidthASCII, OtherCharactersAreKept) {
  std::vector<char32_t> kept;
  for (char32_t scalar = 0x00; scalar < 0x20; ++scalar) kept.push_back(scalar);
  // U+FF00 and U+FF5F lie directly outside the converted range U+FF01..U+FF5E. The no-break space
  // is not treated as a space, and the ideographic comma is not turned into an ASCII one.
  for (char32_t scalar : {U'\x7F', U'\u00A0', U'あ', U'\uFF00', U'\uFF5F', U'\uFF61', U'\u3001'}) {
    kept.push_back(scalar);
  }
  for (const char32_t scalar : kept) {
    SCOPED_TRACE(hex(scalar));
    EXPECT_EQ(KanaWidth::fullwidthASCII(scalarText(scalar)), scalarText(scalar));
    EXPECT_EQ(KanaWidth::halfwidthASCII(scalarText(scalar)), scalarText(scalar));
  }
}

TEST(KanaWidthASCII, TextsConvertWithTheSpace) {
  EXPECT_EQ(KanaWidth::fullwidthASCII("a b~"), "ａ\u3000ｂ～");
  EXPECT_EQ(KanaWidth::halfwidthASCII("ａ\u3000ｂ～"), "a b~");
  EXPECT_EQ(KanaWidth::fullwidthASCII("a\tb"), "ａ\tｂ");
  EXPECT_EQ(KanaWidth::halfwidthASCII("ｋａｎａ、カナ"), "kana、カナ");
}

// The half-width forms as Unicode itself records them: each half-width katakana scalar with the
// full-width character it is the narrow form of, read from UnicodeData.txt.
struct NarrowForms {
  // Keyed by the full-width scalar, the reverse of the file's own direction: the line for U+FF76
  // names U+30AB and is stored as U+30AB to U+FF76.
  std::map<char32_t, char32_t> halfOfFull;
  // Holds only scalars from U+3000 to U+30FF, such as U+30AC with the parts U+30AB and U+3099.
  std::map<char32_t, std::vector<char32_t>> canonicalDecomposition;
};

// Field 0 is the scalar in hexadecimal and field 5 its decomposition. If the file can't be opened,
// the loop does not run and the maps stay empty, which the caller's size check reports.
NarrowForms readNarrowForms() {
  NarrowForms forms;
  std::ifstream file(std::string(YORUNE_UNICODE_DATA_DIR) + "/UnicodeData.txt");
  std::string line;
  while (std::getline(file, line)) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ';');) fields.push_back(field);
    if (fields.size() < 6) continue;
    const auto scalar = static_cast<char32_t>(std::stoul(fields[0], nullptr, 16));
    const std::string& decomposition = fields[5];
    if (decomposition.empty()) continue;
    // The range matters because half-width Hangul also carries the "<narrow>" tag and lies after
    // U+FF9F. The tag with its space is nine characters long, so the code point starts at position
    // 9.
    if (decomposition.rfind("<narrow> ", 0) == 0 && scalar >= 0xFF61 && scalar <= 0xFF9F) {
      forms.halfOfFull[static_cast<char32_t>(std::stoul(decomposition.substr(9), nullptr, 16))] =
          scalar;
    } else if (decomposition[0] != '<' && scalar >= 0x3000 && scalar <= 0x30FF) {
      // A decomposition without a leading tag is canonical, and its scalars are separated by
      // spaces.
      std::stringstream parts(decomposition);
      std::vector<char32_t> scalars;
      for (std::string part; parts >> part;) {
        scalars.push_back(static_cast<char32_t>(std::stoul(part, nullptr, 16)));
      }
      forms.canonicalDecomposition[scalar] = scalars;
    }
  }
  return forms;
}

TEST(KanaWidthHalfwidthKatakana, AgreesWithUnicodeNarrowFormsOverTheKanaBlocks) {
  const NarrowForms forms = readNarrowForms();
  // This must stop the test, since `half` uses `at`, which throws for a scalar that was not read.
  // The range holds 0x9F - 0x61 + 1 = 63 scalars.
  ASSERT_EQ(forms.halfOfFull.size(), 63u);  // U+FF61..U+FF9F
  const auto half = [&](char32_t full) { return forms.halfOfFull.at(full); };
  std::size_t converted = 0;
  for (char32_t scalar = 0x3000; scalar <= 0x30FF; ++scalar) {
    SCOPED_TRACE(hex(scalar));
    const std::string character = scalarText(scalar);
    std::string expected = character;
    const auto decomposition = forms.canonicalDecomposition.find(scalar);
    // The combining marks have narrow forms in the data, but standing alone they are kept. They
    // remain in the map because a voiced kana needs them for its second half.
    const bool isMark = scalar == 0x3099 || scalar == 0x309A;
    // A scalar with its own narrow form comes first, then a pair whose base has one. ヷ and ヺ are
    // excluded by name because their bases ワ and ヲ do have narrow forms; ヸ and ヹ drop out by
    // themselves, as ヰ and ヱ have none.
    if (forms.halfOfFull.contains(scalar) && !isMark) {
      expected = scalarText(half(scalar));
    } else if (decomposition != forms.canonicalDecomposition.end() &&
               decomposition->second.size() == 2 &&
               forms.halfOfFull.contains(decomposition->second[0]) && scalar != U'ヷ' &&
               scalar != U'ヺ') {
      // A voiced kana: the base's narrow form and the narrow voicing mark.
      expected =
          scalarText(half(decomposition->second[0])) + scalarText(half(decomposition->second[1]));
      // The same kana written as base plus combining mark must give the same two half-width
      // scalars as the single-scalar spelling.
      const std::string decomposed =
          scalarText(decomposition->second[0]) + scalarText(decomposition->second[1]);
      EXPECT_EQ(KanaWidth::halfwidthKatakana(decomposed), expected);
    }
    EXPECT_EQ(KanaWidth::halfwidthKatakana(character), expected);
    if (expected != character) ++converted;
  }
  // The 63 narrow forms less the two marks make 61. The voiced kana add 26: five each in the ガ, ザ,
  // ダ, バ and パ rows, and ヴ.
  EXPECT_EQ(converted, 87u);
}

TEST(KanaWidthHalfwidthKatakana, ConvertsTextsCharacterByCharacter) {
  struct Case {
    const char* from;
    const char* expected;
  };
  // ガ becomes two half-width scalars, base and mark. Hiragana is left alone, so a text has to be
  // folded to katakana first to be narrowed.
  const Case cases[] = {
      {"ガッコウ、ヴァイオリン", "ｶﾞｯｺｳ､ｳﾞｧｲｵﾘﾝ"},
      {"がっこう", "がっこう"},
      {"「パン・コーヒー」。", "｢ﾊﾟﾝ･ｺｰﾋｰ｣｡"},
      {"ヮヰヱヵヶヷヺ", "ヮヰヱヵヶヷヺ"},
      {"ワ\u3099", "ワ\u3099"},  // ヷ decomposed has no half-width form either
      {"ABC漢字", "ABC漢字"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(KanaWidth::halfwidthKatakana(c.from), c.expected);
  }
}

// The texts around which the fast path of the half-width fold must hand over to the text layer:
// voicing marks, CR LF, a prepended mark, joiners, Hangul, flags, emoji, a combining accent, a
// virama, scalars with a singleton decomposition, a two-byte letter and ill-formed bytes.
const std::vector<std::string>& awkwardPieces() {
  static const std::vector<std::string> pieces = {
      "\u3099", "\u309A", "\uFF9E", "\uFF9F", "\r",         "\n",         "\u0600", "\u200D",
      "\uFE0F", "\u1100", "\u1161", "\uAC00", "\U0001F1EF", "\U0001F600", "\u0301", "\u0915\u094D",
      "\u2126", "\uFA30", "\u00E9", "\xE3",   "\xE3\x82",   "\x80",       "\xFF",   "\u302A",
  };
  return pieces;
}

// Every scalar of ASCII, the kana and CJK punctuation block and the half-width and full-width
// forms.
std::vector<std::string> kanaAndASCII() {
  std::vector<std::string> characters;
  for (char32_t scalar = 0x00; scalar <= 0x7F; ++scalar) characters.push_back(scalarText(scalar));
  for (char32_t scalar = 0x3000; scalar <= 0x30FF; ++scalar) {
    characters.push_back(scalarText(scalar));
  }
  for (char32_t scalar = 0xFF00; scalar <= 0xFFEF; ++scalar) {
    characters.push_back(scalarText(scalar));
  }
  return characters;
}

// Going through unsigned char keeps a byte such as 0xE3 from being sign-extended and printed as
// FFFFFFE3.
std::string bytesOf(const std::string& text) {
  std::ostringstream out;
  for (const char c : text) {
    out << std::hex << std::uppercase << static_cast<unsigned>(static_cast<unsigned char>(c))
        << ' ';
  }
  return out.str();
}

TEST(KanaWidthHalfwidthKatakana, FastPathAgreesOnEveryKanaAndASCIICharacterWithMarks) {
  // Each neighbour may change where a character begins or ends: U+0600 attaches to what follows, a
  // carriage return joins with a line feed, and the lone \xE3 is a sequence cut short.
  const std::vector<std::string> before = {"", "ア", "\u0600", "\r", "\u200D", "\xE3"};
  const std::vector<std::string> after = {"",       "\u3099", "\u309A",       "\uFF9E",
                                          "\uFF9F", "\n",     "\u3099\u3099", "\u309A\u3099",
                                          "\u0301", "\u200D", "ア",           "\xE3\x82"};
  // There are 128 + 256 + 240 = 624 characters, tried with 6 prefixes and 12 suffixes, which makes
  // 44,928 texts.
  for (const std::string& character : kanaAndASCII()) {
    for (const std::string& prefix : before) {
      for (const std::string& suffix : after) {
        const std::string from = prefix + character + suffix;
        SCOPED_TRACE(bytesOf(from));
        EXPECT_EQ(KanaWidth::halfwidthKatakana(from),
                  KanaWidth::detail::halfwidthKatakanaByCharacter(from));
      }
    }
  }
}

TEST(KanaWidthHalfwidthKatakana, FastPathAgreesOnRandomTexts) {
  std::vector<std::string> pieces = kanaAndASCII();
  // The awkward pieces weigh as much as all the plain characters together, so that most texts
  // hand over to the text layer and back several times.
  const std::size_t plainCount = pieces.size();
  // The fixed seed makes a failing run repeatable with the same standard library.
  std::mt19937 random(40);
  std::uniform_int_distribution<std::size_t> plain(0, plainCount - 1);
  std::uniform_int_distribution<std::size_t> awkward(0, awkwardPieces().size() - 1);
  // A text has 0 to 16 pieces, eight on average, so the empty text is covered too.
  std::uniform_int_distribution<int> length(0, 16);
  std::bernoulli_distribution isAwkward(0.3);
  for (int n = 0; n < 20000; ++n) {
    std::string from;
    for (int count = length(random); count > 0; --count) {
      from += isAwkward(random) ? awkwardPieces()[awkward(random)] : pieces[plain(random)];
    }
    SCOPED_TRACE(bytesOf(from));
    // Stops at the first mismatch, so one defect does not print up to 20,000 failures.
    ASSERT_EQ(KanaWidth::halfwidthKatakana(from),
              KanaWidth::detail::halfwidthKatakanaByCharacter(from));
  }
}

// Converting a text must equal converting its bytes one at a time, even for random and mostly
// ill-formed input. This can hold because in UTF-8 a byte below 0x80 is not part of a longer
// sequence, so each ASCII byte can be widened without looking around it.
TEST(KanaWidthASCII, FullwidthTextsConvertByteByByte) {
  // Mixed texts through the written-in-place buffer: every byte is converted or kept on its own.
  std::mt19937 random(40);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 40);
  for (int n = 0; n < 2000; ++n) {
    std::string from;
    std::string expected;
    for (int count = length(random); count > 0; --count) {
      const char c = static_cast<char>(byte(random));
      from += c;
      expected += KanaWidth::fullwidthASCII(std::string(1, c));
    }
    SCOPED_TRACE(bytesOf(from));
    ASSERT_EQ(KanaWidth::fullwidthASCII(from), expected);
  }
}

// A combining mark after カ does not spoil the answer, although the mark alone is not katakana. The
// long vowel mark ー, half-width ｶ and the empty text all give false.
TEST(KanaWidthIsKatakana, LooksAtEveryScalarOfTheCharacter) {
  EXPECT_TRUE(KanaWidth::isKatakana("カ"));
  EXPECT_TRUE(KanaWidth::isKatakana("カ\u3099"));
  EXPECT_TRUE(KanaWidth::isKatakana("ヶ"));
  EXPECT_FALSE(KanaWidth::isKatakana("ー"));
  EXPECT_FALSE(KanaWidth::isKatakana("ｶ"));
  EXPECT_FALSE(KanaWidth::isKatakana("か"));
  EXPECT_FALSE(KanaWidth::isKatakana(""));
}

}  // namespace
}  // namespace yorune
