#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
// For the fast-path oracle only: everything else goes through the text layer.
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/unorm2.h>

#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Support/TextDetail.h"

namespace yorune::text {
namespace {

constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();

// MARK: Unicode's own test data

std::string unicodeDataPath(std::string_view name) {
  return std::string(YORUNE_UNICODE_DATA_DIR) + "/" + std::string(name);
}

// The whole file, or none when it cannot be read. Debian ships some of the files compressed
// with bzip2; those are read through `bzip2 -dc`.
std::optional<std::string> readUnicodeData(std::string_view name) {
  const std::string path = unicodeDataPath(name);
  if (std::ifstream file(path, std::ios::binary); file) {
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
  }
  const std::string compressed = path + ".bz2";
  if (!std::filesystem::exists(compressed)) return std::nullopt;
  const std::string command = "bzip2 -dc '" + compressed + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string contents;
  char buffer[1 << 16];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    contents.append(buffer, read);
  }
  if (pclose(pipe) != 0 || contents.empty()) return std::nullopt;
  return contents;
}

std::vector<std::string_view> splitLines(std::string_view contents) {
  std::vector<std::string_view> lines;
  while (!contents.empty()) {
    const std::size_t end = contents.find('\n');
    lines.push_back(contents.substr(0, end));
    if (end == std::string_view::npos) break;
    contents.remove_prefix(end + 1);
  }
  return lines;
}

std::string textFromHex(std::string_view field) {
  std::string text;
  std::istringstream stream{std::string(field)};
  std::string hex;
  while (stream >> hex) appendScalar(text, static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
  return text;
}

// The failing line numbers of each check, printed together at the end. A check may name the
// columns or the variant it looked at.
class Failures {
 public:
  void check(bool passed, std::string_view what, std::size_t line, std::string_view detail = {},
             int column = 0, int otherColumn = 0) {
    if (passed) return;
    std::string key(what);
    if (!detail.empty()) key += " (" + std::string(detail) + ")";
    if (column) key += " c" + std::to_string(column);
    if (otherColumn) key += " c" + std::to_string(otherColumn);
    lines_[key].insert(line);
  }
  void expectNone() const {
    for (const auto& [what, lines] : lines_) {
      std::string list;
      for (const std::size_t line : lines) {
        if (list.size() > 300) break;
        list += std::to_string(line) + " ";
      }
      ADD_FAILURE() << what << " fails on " << lines.size() << " lines: " << list;
    }
  }

 private:
  std::map<std::string, std::set<std::size_t>> lines_;
};

// Checks every character function of the layer against the expected boundaries of `text`.
// The characters of a text are views into it, so they are not iterated over a temporary text.
static_assert(std::is_constructible_v<Characters, const std::string&> &&
              std::is_constructible_v<Characters, std::string_view> &&
              std::is_constructible_v<Characters, const char*>);
static_assert(!std::is_constructible_v<Characters, std::string> &&
              !std::is_constructible_v<Characters::Iterator, std::string, std::size_t>);

void checkCharacters(const std::string& text, const std::vector<std::size_t>& boundaries,
                     std::size_t line, std::string_view where, Failures& failures) {
  const auto check = [&](bool passed, std::string_view what) {
    failures.check(passed, what, line, where);
  };
  const std::string_view view = text;
  const std::size_t count = boundaries.size() - 1;
  std::vector<std::string_view> expected;
  for (std::size_t i = 0; i < count; ++i) {
    expected.push_back(view.substr(boundaries[i], boundaries[i + 1] - boundaries[i]));
  }
  check(characterBoundaries(text) == boundaries, "characterBoundaries");
  check(characterCount(text) == count, "characterCount");
  check(characters(text) == expected, "characters");
  check(characterStrings(text) == std::vector<std::string>(expected.begin(), expected.end()),
        "characterStrings");
  std::vector<std::string_view> iterated;
  std::vector<std::size_t> offsets;
  for (auto it = Characters(text).begin(); it != Characters(text).end(); ++it) {
    iterated.push_back(*it);
    offsets.push_back(it.offset());
  }
  check(iterated == expected &&
            offsets == std::vector<std::size_t>(boundaries.begin(), boundaries.end() - 1),
        "Characters");
  for (std::size_t i = 0; i < count; ++i) {
    check(characterLength(text, boundaries[i]) == boundaries[i + 1] - boundaries[i],
          "characterLength");
  }
  check(firstCharacter(text) == (count ? std::optional(expected.front()) : std::nullopt),
        "firstCharacter");
  check(lastCharacter(text) == (count ? std::optional(expected.back()) : std::nullopt),
        "lastCharacter");
  // Every count, past the end and far past it included: out-of-range counts clamp.
  std::vector<std::size_t> counts;
  for (std::size_t k = 0; k <= count + 2; ++k) counts.push_back(k);
  counts.push_back(kHuge);
  for (const std::size_t k : counts) {
    const std::size_t clamped = std::min(k, count);
    const std::size_t head = boundaries[clamped];
    const std::size_t tail = boundaries[count - clamped];
    check(byteOffset(text, k) == head, "byteOffset");
    check(prefix(text, k) == view.substr(0, head), "prefix");
    check(dropFirst(text, k) == view.substr(head), "dropFirst");
    check(suffix(text, k) == view.substr(tail), "suffix");
    check(dropLast(text, k) == view.substr(0, tail), "dropLast");
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{2}, kHuge}) {
      const std::size_t end = boundaries[std::min(clamped + std::min(length, count), count)];
      check(slice(text, k, length) == view.substr(head, end - head), "slice");
    }
    const std::size_t units = utf16Count(view.substr(0, head));
    check(utf16Offset(text, k) == units, "utf16Offset");
    check(characterOffset(text, units) == clamped, "characterOffset");
  }
}

// Each line is a text with its breaks: "÷ 0020 × 0308 ÷ 000A ÷". The test runs each text alone
// and inside simple text, so that the fast paths meet it at varying block positions. U+0001 on
// both sides keeps the context from joining it: a control always stands alone.
TEST(TextUnicodeData, GraphemeBreakTestPasses) {
  const auto contents = readUnicodeData("auxiliary/GraphemeBreakTest.txt");
  ASSERT_TRUE(contents.has_value())
      << "cannot read " << unicodeDataPath("auxiliary/GraphemeBreakTest.txt")
      << " (Debian package unicode-data)";
  Failures failures;
  std::size_t cases = 0;
  std::size_t caseLines = 0;
  const std::vector<std::string_view> lines = splitLines(*contents);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::size_t line = index + 1;
    const std::string_view data = lines[index].substr(0, lines[index].find('#'));
    if (data.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    ++caseLines;
    std::string text;
    std::vector<std::size_t> boundaries;
    std::istringstream stream{std::string(data)};
    std::string token;
    bool parsed = true;
    while (stream >> token) {
      if (token == "÷") {
        boundaries.push_back(text.size());
      } else if (token != "×") {
        const auto scalar = static_cast<char32_t>(std::stoul(token, nullptr, 16));
        parsed = parsed && !(scalar >= 0xD800 && scalar < 0xE000);
        appendScalar(text, scalar);
      }
    }
    failures.check(parsed && !boundaries.empty() && boundaries.front() == 0 &&
                       boundaries.back() == text.size(),
                   "parse", line);
    if (!parsed || boundaries.empty()) continue;
    ++cases;
    checkCharacters(text, boundaries, line, "alone", failures);

    // Every scalar of the context is a character of its own.
    const std::string before = std::string(line % 19, 'a') + "かなカナ漢字\x01";
    const std::string after = "\x01ひらがなとkanji、。…";
    std::vector<std::size_t> wrapped{0};
    for (std::size_t i = 0; i < before.size(); wrapped.push_back(i)) decodeScalar(before, i);
    for (const std::size_t b : boundaries) {
      if (b > 0) wrapped.push_back(before.size() + b);
    }
    for (std::size_t i = 0; i < after.size(); wrapped.push_back(before.size() + text.size() + i)) {
      decodeScalar(after, i);
    }
    checkCharacters(before + text + after, wrapped, line, "in context", failures);
  }
  failures.expectNone();
  EXPECT_EQ(cases, caseLines);
  EXPECT_GT(cases, 0u);
}

// Each line has five columns c1..c5 with c2 = NFC(c1) = NFC(c2) = NFC(c3) and
// c4 = NFC(c4) = NFC(c5); every scalar that the file's "@Part1" section does not list is its own
// NFC.
TEST(TextUnicodeData, NormalizationTestPasses) {
  const auto contents = readUnicodeData("NormalizationTest.txt");
  ASSERT_TRUE(contents.has_value()) << "cannot read " << unicodeDataPath("NormalizationTest.txt")
                                    << "(.bz2) (Debian package unicode-data; bzip2)";
  Failures failures;
  std::set<char32_t> listedCharacterByCharacter;
  std::string part;
  std::size_t cases = 0;
  std::size_t caseLines = 0;
  const std::string before = "kana かな\x01";
  const std::string after = "\x01漢字 text";
  const std::vector<std::string_view> lines = splitLines(*contents);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::size_t line = index + 1;
    const std::string_view data = lines[index].substr(0, lines[index].find('#'));
    if (data.starts_with('@')) {
      part = std::string(data.substr(0, data.find_first_of(" \t")));
      continue;
    }
    if (data.find(';') == std::string_view::npos) continue;
    ++caseLines;
    std::vector<std::string> c;
    std::string_view rest = data;
    for (int column = 0; column < 5; ++column) {
      const std::size_t end = rest.find(';');
      if (end == std::string_view::npos) break;
      c.push_back(textFromHex(rest.substr(0, end)));
      rest.remove_prefix(end + 1);
    }
    failures.check(c.size() == 5, "parse", line);
    if (c.size() != 5) continue;
    ++cases;
    if (part == "@Part1") listedCharacterByCharacter.insert(scalars(c[0]).front());

    for (int i = 0; i < 5; ++i) {
      const std::string& expected = i < 3 ? c[1] : c[3];
      const std::string wrapped = before + c[i] + after;
      failures.check(nfc(c[i]) == expected, "nfc", line, {}, i + 1);
      failures.check(nfc(wrapped) == before + expected + after, "nfc", line, "in context", i + 1);
      failures.check(isNFC(c[i]) == (c[i] == expected), "isNFC", line, {}, i + 1);
      failures.check(isNFC(wrapped) == (c[i] == expected), "isNFC", line, "in context", i + 1);
      failures.check(canonicalHash(c[i]) == canonicalHash(expected), "canonicalHash", line, {},
                     i + 1);
      for (int j = 0; j < 5; ++j) {
        const bool equal = (i < 3) == (j < 3) || c[1] == c[3];
        failures.check(canonicallyEqual(c[i], c[j]) == equal, "canonicallyEqual", line, {}, i + 1,
                       j + 1);
        failures.check((canonicalCompare(c[i], c[j]) == 0) == equal, "canonicalCompare", line, {},
                       i + 1, j + 1);
      }
    }
  }
  failures.expectNone();
  EXPECT_EQ(cases, caseLines);
  EXPECT_FALSE(listedCharacterByCharacter.empty());

  std::vector<char32_t> changed;
  for (char32_t scalar = 0; scalar <= 0x10FFFF; ++scalar) {
    if ((scalar >= 0xD800 && scalar < 0xE000) || listedCharacterByCharacter.contains(scalar))
      continue;
    const std::string text = fromScalar(scalar);
    if (nfc(text) != text || !isNFC(text)) changed.push_back(scalar);
  }
  EXPECT_THAT(changed, ::testing::IsEmpty());
}

// MARK: Fast path

bool hasSimpleProperties(char32_t scalar) {
  const auto c = static_cast<UChar32>(scalar);
  const auto graphemeBreak = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
  const bool alone = graphemeBreak == U_GCB_OTHER || graphemeBreak == U_GCB_CONTROL ||
                     graphemeBreak == U_GCB_CR || graphemeBreak == U_GCB_LF;
  return alone && u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK) == UNORM_YES &&
         u_getCombiningClass(c) == 0;
}

// A simple scalar must be a character on its own and in NFC; the byte scanner behind
// `isSimpleText` must agree with `isSimpleScalar` wherever the scalar falls in a block.
TEST(TextFastPath, SimpleScalarsNeedNoBreakIteratorOrNormalizer) {
  std::vector<char32_t> wronglySimple;
  std::vector<char32_t> scannerDisagrees;
  for (char32_t scalar = 0; scalar <= 0x10FFFF; ++scalar) {
    if (scalar >= 0xD800 && scalar < 0xE000) continue;
    const bool simple = isSimpleScalar(scalar);
    if (simple && !hasSimpleProperties(scalar)) wronglySimple.push_back(scalar);
    const std::string encoded = fromScalar(scalar);
    const std::string padding(scalar % 19, 'a');
    if (isSimpleText(padding + encoded) != simple ||
        isSimpleText(padding + "か" + encoded + "b") != simple) {
      scannerDisagrees.push_back(scalar);
    }
  }
  EXPECT_THAT(wronglySimple, ::testing::IsEmpty());
  EXPECT_THAT(scannerDisagrees, ::testing::IsEmpty());
  // The set reaches what Japanese text is made of.
  for (const std::string_view text :
       {"にほんごのにゅうりょく", "カタカナ・ー", "漢字、句読点。「」『』", "ｶﾀｶﾅ ＡＢＣ！",
        "…‥※★☆♪→①〜", "café ×÷ ℃ № ™", "a\r\nb\tc"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(isSimpleText(text));
  }
  for (const std::string_view text : {"か\u3099", "ｶﾞ", "e\u0301", "한", "👍", "\u200D", "\u2126",
                                      "\xE3\x81", "\xFF", "\xC0\xAF"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(isSimpleText(text));
  }
}

// The scanner counts sixteen bytes at a time: a CR LF or a multi-byte scalar across a block edge,
// and a truncated scalar at the very end, must come out as they do one scalar at a time.
TEST(TextFastPath, BlockEdgesAreInvisible) {
  for (std::size_t pad = 0; pad < 40; ++pad) {
    SCOPED_TRACE(pad);
    const std::string ascii(pad, 'a');
    EXPECT_EQ(characterCount(ascii + "\r\n"), pad + 1);
    EXPECT_EQ(characterCount(ascii + "\r\nか"), pad + 2);
    EXPECT_EQ(characterCount(ascii + "\r\r\n\n"), pad + 3);
    EXPECT_EQ(characterCount(ascii + "かな\r\nカ"), pad + 4);
    EXPECT_EQ(characterCount(ascii + "か\u3099"), pad + 1);
    EXPECT_EQ(characterCount(ascii + "漢\xE3\x81"), pad + 3);
    EXPECT_EQ(characterCount(ascii + "\xE3\x81" + "a"), pad + 3);
    EXPECT_EQ(characterCount(ascii + "\x81\x81"), pad + 2);
    EXPECT_FALSE(isSimpleText(ascii + "\xE3"));
  }
}

// MARK: Scalars and ill-formed text

TEST(TextScalars, IllFormedBytesDecodeAsReplacementOneByteEach) {
  const struct {
    std::string_view text;
    std::vector<char32_t> scalars;
  } cases[] = {
      {"a\x80"
       "b",
       {'a', 0xFFFD, 'b'}},
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},                          // overlong
      {"\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},              // overlong
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // surrogate
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
      {"\xF5\xFF", {0xFFFD, 0xFFFD}},
      {"か\xE3\x81", {0x304B, 0xFFFD, 0xFFFD}},  // truncated at the end
      {"\xF0\x9F\x98", {0xFFFD, 0xFFFD, 0xFFFD}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_FALSE(isValidUTF8(c.text));
    EXPECT_EQ(scalars(c.text), c.scalars);
    EXPECT_EQ(scalarCount(c.text), c.scalars.size());
    std::size_t offset = 0;
    std::size_t steps = 0;
    while (offset < c.text.size()) {
      decodeScalar(c.text, offset);
      ++steps;
    }
    EXPECT_EQ(steps, c.scalars.size());
    // Nothing else crashes or reads past the end either.
    EXPECT_LE(characterCount(c.text), c.scalars.size());
    EXPECT_FALSE(isNFC(c.text));
    EXPECT_TRUE(isValidUTF8(nfc(c.text)));
    EXPECT_TRUE(isValidUTF8(uppercased(c.text)));
    EXPECT_TRUE(isValidUTF8(lowercased(c.text)));
    EXPECT_EQ(utf16Count(c.text), c.scalars.size());
  }
  std::size_t atEnd = 3;
  EXPECT_EQ(decodeScalar("abc", atEnd), char32_t{0xFFFD});
  EXPECT_EQ(atEnd, 3u);
  for (const std::string_view valid : {"", "abc", "かな", "\U0010FFFF", "\u00E9\U0001F600"}) {
    EXPECT_TRUE(isValidUTF8(valid));
  }
}

TEST(TextScalars, IllFormedTextSegmentsAsReplacementCharacters) {
  // Each ill-formed byte is one U+FFFD, which a combining mark then joins.
  EXPECT_THAT(characters("か\xE3\x81な"), ::testing::ElementsAre("か", "\xE3", "\x81", "な"));
  EXPECT_THAT(characters("\xFF\u0301x"), ::testing::ElementsAre("\xFF\u0301", "x"));
  EXPECT_EQ(nfc("a\xFF"
                "b"),
            "a\uFFFDb");
  EXPECT_TRUE(
      canonicallyEqual("a\xFF"
                       "b",
                       "a\uFFFDb"));
  EXPECT_EQ(canonicalHash("a\xFF"
                          "b"),
            canonicalHash("a\uFFFDb"));
  EXPECT_EQ(uppercased("a\xFF"), "A\uFFFD");
}

TEST(TextScalars, AppendsAndConverts) {
  EXPECT_EQ(fromScalar(U'A'), "A");
  EXPECT_EQ(fromScalar(0x3042), "あ");
  EXPECT_EQ(fromScalar(0x1F600), "😀");
  EXPECT_EQ(fromScalar(0xD800), "\uFFFD");
  EXPECT_EQ(fromScalar(0x110000), "\uFFFD");
  EXPECT_EQ(firstScalar(""), std::nullopt);
  EXPECT_EQ(firstScalar("が"), char32_t{0x304C});
}

// MARK: Characters

TEST(TextCharacters, CountsGraphemeClusters) {
  const struct {
    std::string_view text;
    std::size_t count;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"a\r\nb", 3},
      {"にほんご", 4},
      {"か\u3099", 1},
      {"👨‍👩‍👧", 1},
      {"🇯🇵🇺🇸", 2},
      {"🇯🇵🇺", 2},
      {"한국어", 3},
      {"\u1100\u1161\u11A8", 1},
      {"e\u0301\u0302", 1},
      {"ｶﾞｷﾞ", 2},
      {"👍🏽👍", 2},
      {"\u0600a", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(characterCount(c.text), c.count);
  }
}

// Runs of scalars that need the break iterator, longer than the stretch it is handed at a time,
// and one character longer than that.
TEST(TextCharacters, SegmentsLongStretchesOfOtherScalars) {
  const auto repeat = [](std::string_view unit, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += unit;
    return text;
  };
  const std::string flags = repeat("🇯🇵", 40);
  const std::string family = "👩" + repeat("\u200D👩", 30);
  const std::string accents = "e" + repeat("\u0301", 300);
  const struct {
    std::string text;
    std::vector<std::string> characters;
  } cases[] = {
      {repeat("한", 200), std::vector<std::string>(200, "한")},
      {"あ" + repeat("한", 50) + "あ",
       [&] {
         std::vector<std::string> expected{"あ"};
         expected.insert(expected.end(), 50, "한");
         expected.push_back("あ");
         return expected;
       }()},
      {flags + "🇺",
       [&] {
         std::vector<std::string> expected(40, "🇯🇵");
         expected.push_back("🇺");
         return expected;
       }()},
      {"か" + family + "な", {"か", family, "な"}},
      {accents + "x", {accents, "x"}},
      {"x" + accents.substr(1), {"x" + accents.substr(1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    const std::vector<std::string_view> expected(c.characters.begin(), c.characters.end());
    EXPECT_EQ(characters(c.text), expected);
    EXPECT_EQ(characterCount(c.text), expected.size());
    std::vector<std::string_view> iterated;
    for (std::string_view character : Characters(c.text)) iterated.push_back(character);
    EXPECT_EQ(iterated, expected);
    EXPECT_EQ(lastCharacter(c.text), expected.back());
    if (expected.size() >= 2) {
      EXPECT_EQ(suffix(c.text, 2),
                std::string(expected[expected.size() - 2]) + c.characters.back());
    }
    EXPECT_EQ(prefix(c.text, 1), expected.front());
  }
}

TEST(TextCharacters, CountsClampAtBothEnds) {
  const std::string_view text = "aが👨‍👩‍👧\r\n";
  EXPECT_EQ(prefix(text, 2), "aが");
  EXPECT_EQ(prefix(text, 99), text);
  EXPECT_EQ(suffix(text, 2), "👨‍👩‍👧\r\n");
  EXPECT_EQ(suffix(text, kHuge), text);
  EXPECT_EQ(dropFirst(text, 3), "\r\n");
  EXPECT_EQ(dropFirst(text, kHuge), "");
  EXPECT_EQ(dropLast(text, 1), "aが👨‍👩‍👧");
  EXPECT_EQ(dropLast(text, kHuge), "");
  EXPECT_EQ(slice(text, 1, 2), "が👨‍👩‍👧");
  EXPECT_EQ(slice(text, 3, kHuge), "\r\n");
  EXPECT_EQ(slice(text, kHuge, kHuge), "");
  EXPECT_EQ(byteOffset(text, 0), 0u);
  EXPECT_EQ(byteOffset(text, kHuge), text.size());
  EXPECT_EQ(firstCharacter(""), std::nullopt);
  EXPECT_EQ(lastCharacter(""), std::nullopt);
  EXPECT_EQ(lastCharacter(text), "\r\n");
  EXPECT_EQ(characterLength(text, text.size()), 0u);
  EXPECT_EQ(characterLength(text, kHuge), 0u);
}

// MARK: Canonical equivalence

// Pieces of text from every grapheme-break class, emoji sequences among them, signs and letters of
// class Other outside the simple set, prepended marks of two planes, ill-formed bytes (stray lead
// bytes among them) and runs longer than a 16-byte block: texts drawn from them meet every rule,
// in and out of the emoji path, and ill-formed bytes just before and inside blocks.
constexpr std::string_view kPieces[] = {
    "a",      "か",     "漢",         "ー",         "\r",         "\n",         "\x01",
    "\u00AD", "\u00A9", "\u2764",     "\U0001F44D", "\U0001F468", "\U0001F3FD", "\u200D",
    "\uFE0F", "\u20E3", "\U000E0067", "\U0001F1EF", "\U0001F1F5", "\u0301",     "\u3099",
    "\u0915", "\u094D", "\u0937",     "\u0600",     "\u0903",     "\u1100",     "\u1161",
    "\u11A8", "\uAC00", "\uD4DB",     "\xE3\x81",   "\x9C",       "\xF0\x9F",   "\x80",
    "\xE1",   "\xC3",   "\xF4",       "ひらがな",   "カタカナ",   "漢字漢字",   "aaaaaaaa",
    "\u037E", "\u03B1", "\U000110BD", "\u0E33",
};

// Texts of up to `length` pieces, drawn with a fixed seed.
std::vector<std::string> randomTexts(std::size_t count, std::size_t length) {
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) {
    std::string text;
    const std::size_t pieces = next() % (length + 1);
    for (std::size_t p = 0; p < pieces; ++p) text += kPieces[next() % std::size(kPieces)];
    texts.push_back(std::move(text));
  }
  return texts;
}

// Counting, the boundaries, the iterator and the length of each character agree with the break
// iterator on any bytes. The first text once counted one character short: a run's first block
// took the stray lead byte before the run as the lead of its continuation byte.
TEST(TextCharacters, FindsTheBoundariesTheBreakIteratorFinds) {
  std::vector<std::string> texts = randomTexts(20000, 12);
  texts.push_back(std::string{'\xE1', 'a', '\x84'} + std::string(15, 'a'));
  texts.push_back(std::string{'\xE3', '\x81', 'a', '\x81'} + std::string(40, 'a') + "\xC3\xA9\xC3");
  for (const std::string& piece : texts) {
    for (const std::string& text : {piece, "かな" + piece + "かな"}) {
      SCOPED_TRACE(::testing::PrintToString(text));
      std::vector<std::size_t> expected{0};
      for (const std::size_t b : detail::breakIteratorBoundaries(text)) expected.push_back(b);
      ASSERT_EQ(characterBoundaries(text), expected);
      ASSERT_EQ(characterCount(text), expected.size() - 1);
      std::vector<std::size_t> walked;
      const Characters characters(text);
      for (auto it = characters.begin(); it != characters.end(); ++it) {
        walked.push_back(it.offset());
        ASSERT_EQ(characterLength(text, it.offset()), (*it).size());
      }
      walked.push_back(text.size());
      ASSERT_EQ(walked, expected);
    }
  }
}

// Every scalar, between a letter and a mark, a prepended mark and a pictograph, or a CR and kana,
// segments as the break iterator segments it: the classes the break iterator is spared are read
// from the same data it reads. Planes 4 to 13 hold no assigned scalar and are left out.
TEST(TextCharacters, SegmentsEveryScalarAsTheBreakIteratorDoes) {
  const std::pair<std::string_view, std::string_view> contexts[] = {
      {"a", "\u0301a"}, {"\u0600", "\U0001F600"}, {"\r", "か\u200D\U0001F600"}};
  for (char32_t scalar = 1; scalar <= 0x10FFFF; ++scalar) {
    if (scalar == 0x40000) scalar = 0xE0000;
    if (scalar >= 0xD800 && scalar < 0xE000) continue;
    for (const auto& [before, after] : contexts) {
      std::string text(before);
      appendScalar(text, scalar);
      text += after;
      std::vector<std::size_t> expected{0};
      for (const std::size_t b : detail::breakIteratorBoundaries(text)) expected.push_back(b);
      ASSERT_EQ(characterBoundaries(text), expected)
          << std::hex << static_cast<std::uint32_t>(scalar);
      ASSERT_EQ(characterCount(text), expected.size() - 1)
          << std::hex << static_cast<std::uint32_t>(scalar);
    }
  }
}

TEST(TextCharacters, CountsKanaWithEmojiAtEveryBlockEdge) {
  const std::string emoji[] = {"\U0001F44D\U0001F3FD", "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                               "\U0001F1EF\U0001F1F5", "\u2764\uFE0F", "1\uFE0F\u20E3"};
  for (std::size_t pad = 0; pad < 40; ++pad) {
    for (const std::string& e : emoji) {
      SCOPED_TRACE(::testing::PrintToString(e) + " after " + std::to_string(pad));
      const std::string text = std::string(pad, 'a') + "か" + e + "な\r\n" + e + e + "\r";
      EXPECT_EQ(characterCount(text), pad + 7);
    }
  }
}

// MARK: Ends of a growing text

TEST(TextEnds, SuffixStartsAndLastCharactersAgreeWithTheBoundaries) {
  for (const std::string& text : randomTexts(5000, 10)) {
    SCOPED_TRACE(::testing::PrintToString(text));
    const std::vector<std::size_t> boundaries = characterBoundaries(text);
    const std::size_t characters = boundaries.size() - 1;
    for (std::size_t n = 0; n <= characters + 1; ++n) {
      ASSERT_EQ(suffixStart(text, n), n >= characters ? 0 : boundaries[characters - n]) << n;
    }
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
      ASSERT_EQ(lastCharacterStart(text, boundaries[i]), boundaries[i - 1]) << i;
      const std::size_t point = restartPoint(text, boundaries[i]);
      ASSERT_TRUE(std::binary_search(boundaries.begin(), boundaries.end(), point)) << i;
      ASSERT_LT(point, boundaries[i]);
    }
  }
}

// Whatever bytes come in, and however they are cut into calls, the kept count is the count.
TEST(TextEnds, CountedAppendsKeepTheCount) {
  const std::vector<std::string> texts = randomTexts(3000, 8);
  for (std::size_t i = 0; i + 1 < texts.size(); i += 2) {
    std::string text;
    std::int64_t kept = 0;
    for (const std::string* added : {&texts[i], &texts[i + 1]}) {
      for (const std::string_view piece : {std::string_view(*added).substr(0, added->size() / 2),
                                           std::string_view(*added).substr(added->size() / 2)}) {
        appendCounted(text, kept, piece);
        ASSERT_EQ(kept, count(text)) << ::testing::PrintToString(text);
      }
    }
  }
  std::string keys;
  std::int64_t kept = 0;
  for (const std::string_view bytes : {"\xE3\x81", "\x9C"}) appendCounted(keys, kept, bytes);
  EXPECT_EQ(keys, "ぜ");
  EXPECT_EQ(kept, 1);
}

TEST(TextEnds, ScalarBeforeReadsIllFormedBytesOneByOne) {
  const struct {
    std::string_view text;
    char32_t scalar;
    std::size_t start;
    bool wellFormed;
  } cases[] = {
      {"aか", 0x304B, 1, true},
      {"a\xE3\x81", 0xFFFD, 2, false},
      {"\xE3\x81\x81\x81", 0xFFFD, 3, false},
      {"\U0001F44D", 0x1F44D, 0, true},
      {"\x80", 0xFFFD, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    const ScalarBefore found = scalarBefore(c.text, c.text.size());
    EXPECT_EQ(found.scalar, c.scalar);
    EXPECT_EQ(found.start, c.start);
    EXPECT_EQ(found.wellFormed, c.wellFormed);
  }
  // Two ill-formed bytes that a third may complete are no place to restart.
  EXPECT_EQ(restartPoint("ab\xE3\x81", 4), 1u);
}

TEST(TextSigned, NegativeCountsReadAsZero) {
  const std::string_view text = "かなkana";
  const std::int64_t two = 2;
  const std::int64_t negative = -3;
  EXPECT_EQ(count(text), 6);
  EXPECT_EQ(prefix(text, two), "かな");
  EXPECT_EQ(prefix(text, negative), "");
  EXPECT_EQ(suffix(text, two), "na");
  EXPECT_EQ(dropFirst(text, negative), text);
  EXPECT_EQ(dropLast(text, two), "かなka");
  EXPECT_EQ(slice(text, std::int64_t{1}, two), "なk");
  EXPECT_EQ(slice(text, negative, two), "かな");
  EXPECT_EQ(byteOffset(text, negative), 0u);
  EXPECT_EQ(suffixStart(text, negative), text.size());
}

TEST(TextSplit, SplitsAtWholeCharactersEqualToTheSeparator) {
  const struct {
    std::string_view text;
    std::string_view separator;
    bool omitting;
    std::vector<std::string_view> pieces;
  } cases[] = {
      {"a b  c", " ", true, {"a", "b", "c"}},
      {"a b  c", " ", false, {"a", "b", "", "c"}},
      {" ", " ", true, {}},
      {" ", " ", false, {"", ""}},
      {"", "\t", false, {""}},
      {"", "\t", true, {}},
      {"x\ty\t", "\t", false, {"x", "y", ""}},
      // A space with a combining mark is another character; a CR LF is one.
      {"a \u0301b c", " ", true, {"a \u0301b", "c"}},
      {"a\r\nb\nc", "\n", false, {"a\r\nb", "c"}},
      {"1\u212A2", "K", false, {"1", "2"}},         // the Kelvin sign is canonically K
      {"a\u037Eb;c", ";", false, {"a", "b", "c"}},  // so is the Greek question mark ";"
      {"a\r\nb\rc", "\r", false, {"a\r\nb", "c"}},
      {"かな、カナ、", "、", true, {"かな", "カナ"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(split(c.text, c.separator, {.omittingEmptySubsequences = c.omitting}), c.pieces);
  }
}

TEST(TextCanonical, PrefixSuffixAndContainsCompareWholeCharacters) {
  const struct {
    std::string_view text;
    std::string_view part;
    bool prefix;
    bool suffix;
    bool contained;
  } cases[] = {
      {"か\u3099", "か", false, false, false},  // decomposed が does not start with か
      {"が", "か", false, false, false},
      {"か\u3099き", "が", true, false, true},  // the two spellings of が are equal
      {"がき", "か\u3099", true, false, true},
      {"きか\u3099", "が", false, true, true},
      {"か\u3099", "\u3099", false, false, false},
      {"\r\n", "\r", false, false, false},  // CR LF is one character
      {"\r\n", "\n", false, false, false},
      {"a\r\nb", "a\r", false, false, false},
      {"a\r\nb", "\nb", false, false, false},
      {"a\r\nb", "\r\n", false, false, true},
      {"abc", "", true, true, true},
      {"", "", true, true, true},
      {"", "a", false, false, false},
      {"ab", "abc", false, false, false},
      {"a👍🏽", "👍", false, false, false},  // the skin tone joins the thumb
      {"a👍🏽", "🏽", false, false, false},
      {"🇯🇵🇯🇵", "🇯🇵", true, true, true},
      {"🇯🇵🇯", "🇵🇯", false, false, false},  // flags pair from the start
      {"x👨‍👩‍👧y", "👩", false, false, false},
      {"Åström", "A\u030A", true, false, true},
      {"\u212Bngström", "Å", true, false, true},  // the angstrom sign is Å
      {"にほんごのにゅうりょく", "にほんご", true, false, true},
      {"にほんごのにゅうりょく", "りょく", false, true, true},
      {"にほんごのにゅうりょく", "ごの", false, false, true},
      {"にほんごのにゅうりょく", "にゅ\u3099", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)) + " / " +
                 ::testing::PrintToString(std::string(c.part)));
    EXPECT_EQ(hasPrefix(c.text, c.part), c.prefix);
    EXPECT_EQ(hasSuffix(c.text, c.part), c.suffix);
    EXPECT_EQ(contains(c.text, c.part), c.contained);
  }
}

TEST(TextCanonical, EquivalentSpellingsAreOneKey) {
  const std::vector<std::string> ga = {"が", "か\u3099"};
  const std::vector<std::string> a = {"\u00C5", "A\u030A", "\u212B"};
  for (const auto* spellings : {&ga, &a}) {
    for (const std::string& x : *spellings) {
      for (const std::string& y : *spellings) {
        EXPECT_TRUE(canonicallyEqual(x, y));
        EXPECT_EQ(canonicalCompare(x, y), 0);
        EXPECT_EQ(canonicalHash(x), canonicalHash(y));
      }
    }
  }
  EXPECT_FALSE(canonicallyEqual("が", "か"));
  EXPECT_LT(canonicalCompare("か", "が"), 0);

  std::unordered_set<std::string, CanonicalHash, CanonicalEqual> hashed = {"が"};
  EXPECT_TRUE(hashed.contains(std::string_view("か\u3099")));
  EXPECT_FALSE(hashed.insert("か\u3099").second);
  std::set<std::string, CanonicalLess> ordered = {"A\u030A", "か"};
  EXPECT_TRUE(ordered.contains(std::string_view("\u212B")));
  EXPECT_EQ(ordered.size(), 2u);
}

// A scalar that stands apart: NFC of a text holding it is NFC of what stands on either side, with
// the scalar's own NFC form between, and the characters after it are those it starts, whatever
// stands before it. Every scalar said to stand apart is tried between marks and jamo that compose,
// and after a joiner, a pictograph and a regional indicator, which segmentation reads back over.
TEST(TextCanonical, ScalarsThatStandApartNormalizeAndSegmentApart) {
  const struct {
    char32_t scalar;
    std::optional<char32_t> apart;
  } cases[] = {
      {0x1F600, 0x1F600}, {0x037E, U';'}, {0x0600, 0x0600}, {0x200B, 0x200B},
      {0x0301, {}},       {0x3099, {}},   {0x200D, {}},     {0xFE0F, {}},
      {0x1F1EF, {}},      {0x212B, {}},   {U'e', {}},       {0x1100, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apartScalar(c.scalar), c.apart) << std::hex << static_cast<std::uint32_t>(c.scalar);
  }

  const std::pair<std::string_view, std::string_view> composing[] = {
      {"e", "\u0301"}, {"\u1100", "\u1161"}, {"\u00C5\u0323", "\u0308\u0301"}};
  const std::string_view joining[] = {"\U0001F600\u200D", "\U0001F1EF", "\u0600"};
  const std::string_view after = "\u200D\U0001F600\U0001F1EF\U0001F1F5\u0301";
  for (char32_t scalar = 1; scalar <= 0x10FFFF; ++scalar) {
    if (scalar == 0x40000) scalar = 0xE0000;
    if (scalar >= 0xD800 && scalar < 0xE000) continue;
    const std::optional<char32_t> apart = apartScalar(scalar);
    if (!apart) continue;
    const std::string own = fromScalar(scalar);
    for (const auto& [left, right] : composing) {
      ASSERT_EQ(nfc(std::string(left) + own + std::string(right)),
                nfc(left) + fromScalar(*apart) + nfc(right))
          << std::hex << static_cast<std::uint32_t>(scalar);
    }
    const std::vector<std::size_t> alone = characterBoundaries(own + std::string(after));
    for (const std::string_view before : joining) {
      std::vector<std::size_t> found =
          characterBoundaries(std::string(before) + own + std::string(after));
      std::erase_if(found, [&](std::size_t b) { return b <= before.size(); });
      for (std::size_t& b : found) b -= before.size();
      ASSERT_EQ(found, std::vector<std::size_t>(alone.begin() + 1, alone.end()))
          << std::hex << static_cast<std::uint32_t>(scalar);
    }
  }
}

// After every scalar but those that join a simple scalar after them, a simple scalar starts a
// character whose text on alone segments as it does there: a letter, LF and a pictograph of the
// simple set (which a joiner after a pictograph joins), after each scalar standing after a letter
// and after a pictograph.
TEST(TextEnds, SimpleScalarsRestartAfterScalarsThatJoinNone) {
  EXPECT_TRUE(joinsSimpleScalar(U'\r'));
  EXPECT_TRUE(joinsSimpleScalar(0x200D));
  EXPECT_TRUE(joinsSimpleScalar(0x0600));
  EXPECT_FALSE(joinsSimpleScalar(0x0301));
  EXPECT_FALSE(joinsSimpleScalar(0x1F600));
  const std::string_view befores[] = {"a", "\U0001F600"};
  const std::string_view simple[] = {"\u00A9", "a", "\n"};
  const std::string_view after = "\u0301\u200D\U0001F600\U0001F1EF\U0001F1F5a";
  for (char32_t scalar = 1; scalar <= 0x10FFFF; ++scalar) {
    if (scalar == 0x40000) scalar = 0xE0000;
    if (scalar >= 0xD800 && scalar < 0xE000) continue;
    if (joinsSimpleScalar(scalar)) continue;
    for (const std::string_view start : simple) {
      const std::string rest = std::string(start) + std::string(after);
      const std::vector<std::size_t> alone = characterBoundaries(rest);
      for (const std::string_view before : befores) {
        std::string text(before);
        appendScalar(text, scalar);
        const std::size_t at = text.size();
        text += rest;
        std::vector<std::size_t> found = characterBoundaries(text);
        std::erase_if(found, [&](std::size_t b) { return b < at; });
        for (std::size_t& b : found) b -= at;
        ASSERT_EQ(found, alone) << std::hex << static_cast<std::uint32_t>(scalar) << " "
                                << ::testing::PrintToString(std::string(start));
      }
    }
  }
}

// MARK: Case

TEST(TextCase, MapsFullyInTheRootLocale) {
  const struct {
    std::string_view text;
    std::string_view upper;
    std::string_view lower;
  } cases[] = {
      {"ß", "SS", "ß"},
      {"Straße", "STRASSE", "straße"},
      {"ﬀ", "FF", "ﬀ"},
      {"İ", "İ", "i\u0307"},  // root locale, not Turkish
      {"i", "I", "i"},
      {"ÀB", "ÀB", "àb"},
      {"ａＢ", "ＡＢ", "ａｂ"},
      {"かなカナ", "かなカナ", "かなカナ"},
      {"ABC def", "ABC DEF", "abc def"},
      // Each scalar by its own mapping, with no rule for a sigma at the end of a word.
      {"ΟΔΟΣ", "ΟΔΟΣ", "οδοσ"},
      {"ΣΑΣ ΣΑΣ", "ΣΑΣ ΣΑΣ", "σασ σασ"},
      {"Σ", "Σ", "σ"},
      {"ς", "Σ", "ς"},
      // A letter typed with its combining marks: only the letter changes, up to the end of the
      // block of marks (U+036F); U+0370 after it has a lowercase form.
      {"E\u0301", "E\u0301", "e\u0301"},
      {"I\u0307\u036F", "I\u0307\u036F", "i\u0307\u036F"},
      {"A\u0370", "A\u0370", "a\u0371"},
      {"a\u0345", "A\u0399", "a\u0345"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(uppercased(c.text), c.upper);
    EXPECT_EQ(lowercased(c.text), c.lower);
  }
}

// A text none of whose scalars changes when lowercased comes back as it is, without the case
// mapper: every scalar, alone and after a capital, lowercases as the root locale maps it alone.
TEST(TextCase, LowercasesEveryScalarAsTheRootLocaleMapsIt) {
  for (char32_t scalar = 1; scalar <= 0x10FFFF; ++scalar) {
    if (scalar == 0x40000) scalar = 0xE0000;
    if (scalar >= 0xD800 && scalar < 0xE000) continue;
    const std::string own = fromScalar(scalar);
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(own);
    unicode.toLower(icu::Locale::getRoot());
    std::string expected;
    unicode.toUTF8String(expected);
    ASSERT_EQ(lowercased(own), expected) << std::hex << static_cast<std::uint32_t>(scalar);
    ASSERT_EQ(lowercased("A" + own), "a" + expected)
        << std::hex << static_cast<std::uint32_t>(scalar);
  }
}

// MARK: Character tests

TEST(TextCharacterTests, MeanWhatSwiftCharacterMeans) {
  const struct {
    std::string_view character;
    bool letter, number, whitespace, newline, ascii, uppercase, lowercase, cased;
  } cases[] = {
      // character    letter number white newline ascii  upper  lower  cased
      {"a", true, false, false, false, true, false, true, true},
      {"A", true, false, false, false, true, true, false, true},
      {"A\u030A", true, false, false, false, false, true, false, true},
      {"a\u0301", true, false, false, false, false, false, true, true},
      {"ß", true, false, false, false, false, false, true, true},
      {"ǅ", true, false, false, false, false, false, false, true},  // titlecase
      {"ﬀ", true, false, false, false, false, false, true, true},
      {"あ", true, false, false, false, false, false, false, false},
      {"ー", true, false, false, false, false, false, false, false},
      {"漢", true, false, false, false, false, false, false, false},
      {"\u0301", false, false, false, false, false, false, false, false},
      {"1", false, true, false, false, true, false, false, false},
      {"١", false, true, false, false, false, false, false, false},
      {"½", false, true, false, false, false, false, false, false},
      {"①", false, true, false, false, false, false, false, false},
      {"一", true, true, false, false, false, false, false, false},  // a Han numeral
      {" ", false, false, true, false, true, false, false, false},
      {"\t", false, false, true, false, true, false, false, false},
      {"\u3000", false, false, true, false, false, false, false, false},
      {"\u00A0", false, false, true, false, false, false, false, false},
      {"\u200B", false, false, false, false, false, false, false, false},
      {"\n", false, false, true, true, true, false, false, false},
      {"\u000B", false, false, true, true, true, false, false, false},
      {"\u000C", false, false, true, true, true, false, false, false},
      {"\r", false, false, true, true, true, false, false, false},
      {"\r\n", false, false, true, true, true, false, false, false},
      {"\u0085", false, false, true, true, false, false, false, false},
      {"\u2028", false, false, true, true, false, false, false, false},
      {"\u2029", false, false, true, true, false, false, false, false},
      {"\x7F", false, false, false, false, true, false, false, false},
      {"é", true, false, false, false, false, false, true, true},
      {"😀", false, false, false, false, false, false, false, false},
      {"", false, false, false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.character)));
    EXPECT_EQ(isLetter(c.character), c.letter);
    EXPECT_EQ(isNumber(c.character), c.number);
    EXPECT_EQ(isWhitespace(c.character), c.whitespace);
    EXPECT_EQ(isNewline(c.character), c.newline);
    EXPECT_EQ(isASCII(c.character), c.ascii);
    EXPECT_EQ(isUppercase(c.character), c.uppercase);
    EXPECT_EQ(isLowercase(c.character), c.lowercase);
    EXPECT_EQ(isCased(c.character), c.cased);
  }
}

TEST(TextScalarProperties, AnswerForTheNamedProperties) {
  const struct {
    char32_t scalar;
    bool ideographic, control, emoji, emojiPresentation;
  } cases[] = {
      {0x6F22, true, false, false, false},   // 漢
      {0x3005, false, false, false, false},  // 々 is an iteration mark, not an ideograph
      {0x3007, true, false, false, false},   // 〇
      {0x3042, false, false, false, false},  // あ
      {0x000A, false, true, false, false},
      {0x007F, false, true, false, false},
      {0x0085, false, true, false, false},
      {0x200B, false, false, false, false},  // a format character, not Cc
      {0x0023, false, false, true, false},   // # is an emoji, not shown as one by default
      {0x2764, false, false, true, false},   // ❤
      {0x231A, false, false, true, true},    // ⌚
      {0x1F600, false, false, true, true},
      {0x1F3FB, false, false, true, true},  // skin tone
      {U'a', false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.scalar));
    EXPECT_EQ(isIdeographic(c.scalar), c.ideographic);
    EXPECT_EQ(isControl(c.scalar), c.control);
    EXPECT_EQ(isEmoji(c.scalar), c.emoji);
    EXPECT_EQ(isEmojiPresentation(c.scalar), c.emojiPresentation);
  }
  EXPECT_TRUE(isAlphabetic(0x30FC));
  EXPECT_TRUE(isWhiteSpace(0x3000));
  EXPECT_TRUE(hasNumericType(0x2460));
  EXPECT_TRUE(isUppercaseScalar(U'Ａ'));
  EXPECT_TRUE(isLowercaseScalar(U'ß'));
}

// MARK: UTF-16

TEST(TextUTF16, ConvertsOffsetsBothWaysAndClamps) {
  // Characters: a (1 unit), 😀 (2), が (1), か+゙ (2), b (1).
  const std::string_view text = "a😀がか\u3099b";
  EXPECT_EQ(utf16Count(text), 7u);
  const std::size_t expectedUnits[] = {0, 1, 3, 4, 6, 7, 7, 7};
  for (std::size_t k = 0; k < std::size(expectedUnits); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(utf16Offset(text, k), expectedUnits[k]);
  }
  EXPECT_EQ(utf16Offset(text, kHuge), 7u);
  // An offset inside a surrogate pair or a character counts only the whole characters before.
  const std::size_t expectedCharacters[] = {0, 1, 1, 2, 3, 3, 4, 5, 5, 5};
  for (std::size_t u = 0; u < std::size(expectedCharacters); ++u) {
    SCOPED_TRACE(u);
    EXPECT_EQ(characterOffset(text, u), expectedCharacters[u]);
  }
  EXPECT_EQ(characterOffset(text, kHuge), 5u);
  EXPECT_EQ(utf16Offset("", 3), 0u);
  EXPECT_EQ(characterOffset("", 3), 0u);

  EXPECT_EQ(toUTF16(text), u"a😀がか\u3099b");
  EXPECT_EQ(fromUTF16(u"a😀がか\u3099b"), text);
  const char16_t unpaired[] = {0xD83D, u'a', 0xDE00, 0xD83D};
  EXPECT_EQ(fromUTF16(std::u16string_view(unpaired, 4)), "\uFFFDa\uFFFD\uFFFD");
  EXPECT_EQ(toUTF16("a\xFF"), u"a\uFFFD");
}

}  // namespace
}  // namespace yorune::text
