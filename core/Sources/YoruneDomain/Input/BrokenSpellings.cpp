/*
 * Tests candidate texts for unlikely joins of hiragana, katakana, kanji and digits, and filters a
 * list by the result. `isBroken` splits the text into characters once and goes from the script
 * test, which needs only the text, to the fragment test, which uses word boundaries where it can,
 * and then to two tests on the words themselves. Words count only if they spell the text; for a
 * composed candidate they can come from its learned parts instead. The public single tests repeat
 * this preparation for themselves and do not look at the candidate's origin.
 */
#include "YoruneDomain/Input/BrokenSpellings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

namespace tables = BrokenSpellings;
using Word = Candidate::Word;

constexpr char32_t kIterationMark = U'々';
constexpr char32_t kSmallTsuHiragana = U'っ';
constexpr char32_t kSmallTsuKatakana = U'ッ';
constexpr char32_t kLongVowel = U'ー';

/// One character as the rules see it: its scalar when it is a single one. A character of several
/// scalars belongs to no class and no table; only its first scalar is kept, for the number test.
struct Character {
  char32_t scalar = 0;
  bool isSingle = false;
  bool isCRLF = false;
  /// Byte offset in the analysed text.
  std::size_t offset = 0;
};

// A character is single only when decoding its first scalar consumes its whole length. CR LF fails
// that test and gets its own mark, so that `isASCII` still accepts it.
Character character(std::string_view text, std::size_t offset, std::size_t length) {
  std::size_t end = offset;
  const char32_t first = text::decodeScalar(text, end);
  const bool crlf = length == 2 && text[offset] == '\r' && text[offset + 1] == '\n';
  return {first, end == offset + length, crlf, offset};
}

/// The characters of a text in NFC, built once per text and test. Text of simple scalars (kana,
/// kanji, ASCII: nearly every candidate) is read scalar by scalar without a copy.
class Characters {
 public:
  // Kana and common kanji take three bytes each in UTF-8, so half the byte count is room enough
  // for them. For simple text the object only views its argument, which must therefore outlive it.
  explicit Characters(std::string_view text) {
    characters_.reserve(text.size() / 2 + 1);
    if (text::isSimpleText(text)) {
      // Each scalar is a character here, CR LF aside.
      text_ = text;
      isOriginal_ = true;
      std::size_t offset = 0;
      while (offset < text.size()) {
        std::size_t end = offset;
        const char32_t scalar = text::decodeScalar(text, end);
        // CR LF is stored as one character that is not single, the same form `character` gives it
        // on the NFC path.
        if (scalar == '\r' && end < text.size() && text[end] == '\n') {
          characters_.push_back({scalar, false, true, offset});
          offset = end + 1;
          continue;
        }
        characters_.push_back({scalar, true, false, offset});
        offset = end;
      }
      return;
    }
    // The view must point at the member and not at a temporary, since characters are kept as byte
    // offsets into it.
    storage_ = text::nfc(text);
    text_ = storage_;
    std::size_t offset = 0;
    while (offset < text_.size()) {
      const std::size_t length = text::characterLength(text_, offset);
      characters_.push_back(character(text_, offset, length));
      offset += length;
    }
  }
  // A default copy would keep a view into the source object's `storage_` and dangle once the
  // source is gone.
  Characters(const Characters&) = delete;
  Characters& operator=(const Characters&) = delete;

  std::size_t size() const { return characters_.size(); }
  const Character& operator[](std::size_t i) const { return characters_[i]; }
  /// True when the characters index the text as given (not an NFC copy of it).
  bool isOriginal() const { return isOriginal_; }
  /// The number of characters that start before byte `offset`.
  std::size_t charactersBefore(std::size_t offset) const {
    // The binary search relies on the offsets being in ascending order, which both loops of the
    // constructor ensure. For three kana at offsets 0, 3 and 6, byte offset 6 gives 2.
    return static_cast<std::size_t>(
        std::partition_point(characters_.begin(), characters_.end(),
                             [&](const Character& c) { return c.offset < offset; }) -
        characters_.begin());
  }
  /// The text of characters `from ..< to`.
  std::string_view slice(std::size_t from, std::size_t to) const {
    // `from` must be a valid index, while `to` may equal the size and then means the end of the
    // text.
    const std::size_t begin = characters_[from].offset;
    const std::size_t end = to < characters_.size() ? characters_[to].offset : text_.size();
    return text_.substr(begin, end - begin);
  }

 private:
  std::string storage_;
  std::string_view text_;
  std::vector<Character> characters_;
  bool isOriginal_ = false;
};

/// The first character of a text without analysing the rest; none for an empty text.
std::optional<Character> firstOf(std::string_view text) {
  // The text is read as given, without NFC, so a first character in decomposed form is not single
  // and fails the kanji tests.
  if (text.empty()) return std::nullopt;
  return character(text, 0, text::characterLength(text, 0));
}

bool in(std::u32string_view table, const Character& c) {
  return c.isSingle && table.find(c.scalar) != std::u32string_view::npos;
}

bool isHiragana(const Character& c) {
  return c.isSingle && c.scalar >= 0x3041 && c.scalar <= 0x3096;
}
bool isKatakana(const Character& c) {
  // The long-vowel mark counts as katakana here, so a katakana letter beside it is not standing
  // alone.
  return c.isSingle && ((c.scalar >= 0x30A1 && c.scalar <= 0x30FA) || c.scalar == kLongVowel);
}
bool isKanji(const Character& c) {
  const char32_t s = c.scalar;
  // These are the main block, Extension A, the compatibility ideographs and the supplementary
  // planes' ideographs. The iteration mark lies in none of them, which is why `isKanjiOrIteration`
  // adds it.
  return c.isSingle && ((s >= 0x4E00 && s <= 0x9FFF) || (s >= 0x3400 && s <= 0x4DBF) ||
                        (s >= 0xF900 && s <= 0xFAFF) || (s >= 0x20000 && s <= 0x2FA1F));
}
bool isKanjiOrIteration(const Character& c) {
  return isKanji(c) || (c.isSingle && c.scalar == kIterationMark);
}
bool isASCII(const Character& c) { return (c.isSingle && c.scalar < 0x80) || c.isCRLF; }
// This looks at the first scalar even when the character has several, so a digit with a combining
// mark still counts as a number.
bool isNumber(const Character& c) { return text::hasNumericType(c.scalar); }
bool is(const Character& c, char32_t scalar) { return c.isSingle && c.scalar == scalar; }
bool isSokuon(const Character& c) { return is(c, kSmallTsuHiragana) || is(c, kSmallTsuKatakana); }
/// Kana inside the fragment rules: hiragana or katakana letters, without the long-vowel mark.
bool isFragmentKana(const Character& c) {
  return c.isSingle &&
         ((c.scalar >= 0x3041 && c.scalar <= 0x3096) || (c.scalar >= 0x30A1 && c.scalar <= 0x30FA));
}
bool isKanaOrLongVowel(const Character& c) { return isFragmentKana(c) || is(c, kLongVowel); }

const std::unordered_set<char32_t>& counterSet() {
  // Built on the first call and shared afterwards; C++ makes that initialisation safe across
  // threads.
  static const std::unordered_set<char32_t> set(tables::counters.begin(), tables::counters.end());
  return set;
}

// The kana tables as one lookup per character: a flag set per scalar of the kana blocks, and
// the elongation mark per hiragana scalar, both built at compile time from the tables.
constexpr char32_t kKanaBase = 0x3040;
// The span from U+3040 up to but not including U+3100 covers the hiragana and katakana blocks
// together.
constexpr std::size_t kKanaSpan = 0xC0;
// The values are separate bits, so one letter can be in several tables at once.
enum KanaFlag : std::uint8_t { kSmall = 1, kCounter = 2, kPlace = 4, kNote = 8 };

constexpr std::array<std::uint8_t, kKanaSpan> kanaFlags() {
  std::array<std::uint8_t, kKanaSpan> flags{};
  const auto mark = [&](std::u32string_view table, std::uint8_t flag) {
    // An entry outside the span would index past the array, which is not allowed in a constant
    // expression, so such a table fails to compile.
    for (const char32_t c : table) flags[c - kKanaBase] |= flag;
  };
  mark(tables::smallKana, kSmall);
  mark(tables::counterKatakana, kCounter);
  mark(tables::placeKatakana, kPlace);
  mark(tables::noteNames, kNote);
  return flags;
}
constexpr std::array<std::uint8_t, kKanaSpan> kKanaFlags = kanaFlags();

constexpr std::array<char32_t, kKanaSpan> elongations() {
  std::array<char32_t, kKanaSpan> marks{};
  // Scalars without an entry keep 0, which `elongation` passes on as none.
  for (const auto& [key, value] : tables::elongationMarks) marks[key - kKanaBase] = value;
  return marks;
}
constexpr std::array<char32_t, kKanaSpan> kElongations = elongations();

bool hasFlag(const Character& c, std::uint8_t flag) {
  return c.isSingle && c.scalar >= kKanaBase && c.scalar < kKanaBase + kKanaSpan &&
         (kKanaFlags[c.scalar - kKanaBase] & flag) != 0;
}

/// The small katakana vowel that may lengthen a hiragana character; 0 for none.
char32_t elongation(const Character& c) {
  if (!c.isSingle || c.scalar < kKanaBase || c.scalar >= kKanaBase + kKanaSpan) return 0;
  return kElongations[c.scalar - kKanaBase];
}

bool isCounter(const Character& c) { return c.isSingle && counterSet().contains(c.scalar); }

bool isEmphaticPrefix(std::string_view run) {
  // The run is compared both as written and folded, so a table entry can match a run in the other
  // script without losing exact matches.
  const std::string folded = KanaWidth::hiragana(run);
  return std::any_of(tables::emphaticPrefixes.begin(), tables::emphaticPrefixes.end(),
                     [&](std::string_view prefix) { return prefix == run || prefix == folded; });
}

enum class Step { breaks, holds, next };

/// A small kana or a sokuon at position i.
Step smallKanaBreak(const Characters& s, std::size_t i) {
  const Character& c = s[i];
  // Without a character to the left there is no join to judge.
  if (i == 0) return Step::holds;
  const Character& p = s[i - 1];
  const Character* n = i + 1 < s.size() ? &s[i + 1] : nullptr;
  // A small katakana after hiragana is accepted only as that letter's own elongation mark, and
  // only if no hiragana follows. If the table pairs ね with ェ, ねェ holds but ねェよ breaks. A letter
  // without an entry yields 0, which matches nothing, so it breaks.
  if (isHiragana(p) && isKatakana(c)) {
    if (elongation(p) != c.scalar) return Step::breaks;
    if (n != nullptr && isHiragana(*n)) return Step::breaks;
  }
  if (isKatakana(p) && isHiragana(c)) return Step::breaks;
  // After kanji, ASCII or a number only ッ is accepted. At the end of the text or before kanji it
  // holds, and the latter case is left to `isFragment`; before anything else it holds only if the
  // preceding character is in `kanjiBeforeSokuon`.
  if (isKanjiOrIteration(p) || isASCII(p) || isNumber(p)) {
    if (!is(c, kSmallTsuKatakana)) return Step::breaks;
    return !in(tables::kanjiBeforeSokuon, p) && n != nullptr && !isKanjiOrIteration(*n)
               ? Step::breaks
               : Step::holds;
  }
  // ッ inside katakana may lead into hiragana only through と: カッと holds, while カッて breaks.
  return is(c, kSmallTsuKatakana) && isKatakana(p) && n != nullptr && isHiragana(*n) &&
                 !is(*n, U'と')
             ? Step::breaks
             : Step::holds;
}

/// A katakana letter at position i.
Step katakanaBreak(const Characters& s, std::size_t i) {
  const Character& c = s[i];
  const Character* p = i > 0 ? &s[i - 1] : nullptr;
  const Character* n = i + 1 < s.size() ? &s[i + 1] : nullptr;
  if (is(c, kLongVowel) || in(tables::smallCounterKatakana, c)) return Step::holds;
  // ン is judged by its left neighbour before the test for standing alone, so it breaks after
  // hiragana or kanji even when more katakana follows. At the start of the text it goes on to the
  // tests below.
  if (is(c, U'ン')) {
    if (p != nullptr && (isHiragana(*p) || isKanjiOrIteration(*p))) return Step::breaks;
    if (p != nullptr && isKatakana(*p)) return Step::holds;
  } else if (p != nullptr && isKatakana(*p)) {
    return Step::holds;
  }
  // Only a letter standing alone beside hiragana or kanji can break.
  if (n != nullptr && (isKatakana(*n) || hasFlag(*n, kSmall))) return Step::holds;
  const auto anchors = [](const Character* x) {
    return x != nullptr && (isHiragana(*x) || isKanjiOrIteration(*x));
  };
  // A lone letter between Latin letters, digits or symbols touches no hiragana or kanji and holds.
  if (!anchors(p) && !anchors(n)) return Step::holds;
  // Three uses of a lone letter are exempt, each needing its own neighbours: a counter letter a
  // number on its left, a place letter kanji on both sides, a note name a length on its right. Any
  // other lone letter reaches the end, so カ in だカら breaks unless a table exempts it.
  if (hasFlag(c, kCounter) && p != nullptr && (isNumber(*p) || in(tables::numeralCharacters, *p))) {
    return Step::holds;
  }
  if (hasFlag(c, kPlace) && p != nullptr && n != nullptr && isKanjiOrIteration(*p) &&
      isKanjiOrIteration(*n)) {
    return Step::holds;
  }
  if (hasFlag(c, kNote) && n != nullptr && in(tables::noteLengths, *n)) return Step::holds;
  return Step::breaks;
}

bool hasScriptBreak(const Characters& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Character& c = s[i];
    Step step = Step::holds;
    // Everything the two groups test lies in the kana blocks; kanji and Latin pass at once.
    if (!c.isSingle || c.scalar < 0x3041 || c.scalar > 0x30FF) continue;
    // This group is asked first, so a letter with the small flag never reaches `katakanaBreak` and
    // its exemption for small counter letters.
    if (hasFlag(c, kSmall) || is(c, kSmallTsuKatakana)) {
      step = smallKanaBreak(s, i);
    } else if (isKatakana(c)) {
      step = katakanaBreak(s, i);
    }
    if (step == Step::breaks) return true;
  }
  return false;
}

bool isFragment(const Characters& s, std::int64_t at) {
  // `at` is the index of the kanji after the sokuon, so two characters must stand before it and
  // the kanji itself must exist.
  if (at < 2 || at >= static_cast<std::int64_t>(s.size())) return false;
  const auto a = static_cast<std::size_t>(at);
  if (!isKanjiOrIteration(s[a]) || !isSokuon(s[a - 1])) return false;
  const Character& t = s[a - 2];
  // With kanji before the sokuon only ッ is judged here; っ after a kanji stem is left to
  // `hasKanjiAfterSokuonStem`, which works on words.
  if (isKanjiOrIteration(t))
    return is(s[a - 1], kSmallTsuKatakana) && !in(tables::kanjiBeforeSokuon, t);
  if (!isKanaOrLongVowel(t)) return false;
  // Walks back to the start of the kana run. Kanji before the run makes it the tail of a word
  // written with kanji, as in 言かっ者, and no fragment. Otherwise the run including its sokuon must
  // be a listed emphatic prefix: for まっ者 at 2, まっ is looked up.
  std::size_t start = a - 2;
  while (start > 0 && isKanaOrLongVowel(s[start - 1])) --start;
  if (start > 0 && isKanjiOrIteration(s[start - 1])) return false;
  return !isEmphaticPrefix(s.slice(start, a));
}

/// Whether the words' texts joined are `text`; `bytesMatch` tells whether their bytes do.
bool spells(const std::vector<Word>& words, std::string_view text, bool& bytesMatch) {
  std::size_t offset = 0;
  bytesMatch = true;
  for (const Word& word : words) {
    // The offset never passes the end of the text, where `compare` would throw: a word longer than
    // what is left compares unequal and ends the loop first.
    if (text.compare(offset, word.text.size(), word.text) != 0) {
      bytesMatch = false;
      break;
    }
    offset += word.text.size();
  }
  bytesMatch = bytesMatch && offset == text.size();
  // A true result with `bytesMatch` false means the texts are equal only canonically, so byte
  // lengths of the words must not be used as offsets into the text.
  if (bytesMatch) return true;
  // Texts already in NFC are equal only byte for byte.
  const bool allNFC =
      text::isNFC(text) &&
      std::all_of(words.begin(), words.end(), [](const Word& w) { return text::isNFC(w.text); });
  if (allNFC) return false;
  std::string joined;
  for (const Word& word : words) joined += word.text;
  return text::canonicallyEqual(joined, text);
}

/// The word boundaries of a candidate; `characters`, when given, are those of its text and spare
/// counting each word again.
std::optional<std::vector<std::int64_t>> boundaries(const Candidate& candidate,
                                                    const Characters* characters = nullptr) {
  bool bytesMatch = false;
  // None means the words cannot be relied on for this text; a single matching word gives an empty
  // list instead, since it has no inner boundary.
  if (candidate.words.empty() || !spells(candidate.words, candidate.text, bytesMatch)) {
    return std::nullopt;
  }
  std::vector<std::int64_t> result;
  result.reserve(candidate.words.size());
  // Byte offsets can be looked up only if the words match byte for byte and the characters index
  // that same text rather than its NFC copy. Otherwise each word is counted.
  const bool indexed = bytesMatch && characters != nullptr && characters->isOriginal();
  std::size_t bytes = 0;
  std::int64_t position = 0;
  // The end of the last word is left out. The words 東京, へ and 行く give 2 and 3.
  for (std::size_t i = 0; i + 1 < candidate.words.size(); ++i) {
    if (indexed) {
      bytes += candidate.words[i].text.size();
      position = static_cast<std::int64_t>(characters->charactersBefore(bytes));
    } else {
      position += text::count(candidate.words[i].text);
    }
    result.push_back(position);
  }
  return result;
}

// The test for parts is what allows callers to take `learnedParts.front()` directly.
bool isComposed(const Candidate& candidate) {
  return candidate.origin.kind == CandidateOrigin::Kind::combined &&
         !candidate.learnedParts.empty();
}

/// The known words without copying a candidate's own list: `own` points at it, or `built` holds
/// the words of its learned parts.
struct KnownWords {
  // The pointer refers into the candidate, which must outlive this object.
  const std::vector<Word>* own = nullptr;
  std::vector<Word> built;
  bool found = false;

  // Both branches are const lvalues of one type here, so the span views the existing vector and no
  // temporary is made.
  std::span<const Word> words() const { return own != nullptr ? *own : built; }
};

KnownWords knownWords(const Candidate& candidate, bool spellsItself) {
  if (spellsItself) return {&candidate.words, {}, true};
  if (!isComposed(candidate)) return {};
  const Candidate& first = candidate.learnedParts.front();
  // The first learned part is the minimum: it must have usable words of its own and begin the
  // text, or nothing is known.
  if (!boundaries(first) || !text::hasPrefix(candidate.text, first.text)) return {};
  KnownWords result{nullptr, {}, true};
  std::string joined;
  bool allSpelt = true;
  for (const Candidate& part : candidate.learnedParts) {
    allSpelt = allSpelt && boundaries(part).has_value();
    joined += part.text;
  }
  // If every part is spelled by its words and together they give the text, all their words are
  // used. Otherwise only the first part is split and the rest of the text becomes one word: for
  // 東京駅前 with first part 東京, the rest is 駅前.
  if (allSpelt && text::canonicallyEqual(joined, candidate.text)) {
    for (const Candidate& part : candidate.learnedParts) {
      result.built.insert(result.built.end(), part.words.begin(), part.words.end());
    }
    return result;
  }
  result.built = first.words;
  const std::string_view rest = text::dropFirst(candidate.text, text::characterCount(first.text));
  if (!rest.empty()) {
    // The remainder's reading count is what the first part leaves over. Its flags are all false,
    // which does no harm in the sokuon test because that reads the flag only of a word with
    // another after it.
    result.built.emplace_back(std::string(rest), candidate.readingCount - first.readingCount, false,
                              false, false, false, false, false, false, false, false);
  }
  return result;
}

bool isDigitWord(std::string_view text) {
  if (text.empty()) return false;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const char32_t c = text::decodeScalar(text, offset);
    // Only ASCII and full-width digits qualify; one other character, such as a kanji numeral,
    // makes the whole word fail.
    if (!((c >= '0' && c <= '9') || (c >= U'０' && c <= U'９'))) return false;
  }
  return true;
}

bool hasFragment(const Candidate& candidate, const Characters& s,
                 std::optional<std::vector<std::int64_t>> own) {
  std::vector<std::int64_t> positions;
  bool atWordBoundaries = false;
  const auto everyPosition = [&] {
    for (std::int64_t i = 1; i < static_cast<std::int64_t>(s.size()); ++i) {
      positions.push_back(i);
    }
  };
  // A composed candidate is judged at the boundaries of its first part and at that part's end,
  // even if its own words are known. A first part of three characters with words of one and two
  // gives positions 1 and 3.
  if (isComposed(candidate) &&
      text::hasPrefix(candidate.text, candidate.learnedParts.front().text)) {
    const Candidate& first = candidate.learnedParts.front();
    if (std::optional<std::vector<std::int64_t>> parts = boundaries(first)) {
      positions = std::move(*parts);
      positions.push_back(text::count(first.text));
      atWordBoundaries = true;
    } else {
      everyPosition();
    }
  } else if (own) {
    positions = std::move(*own);
    atWordBoundaries = true;
  } else {
    // Without known boundaries each inner position is tried, and `isFragment` rejects those not
    // directly after a sokuon.
    everyPosition();
  }
  for (const std::int64_t position : positions) {
    if (isFragment(s, position)) return true;
  }
  // The next test depends on a word being exactly one character long, which guessed positions
  // cannot tell.
  if (!atWordBoundaries) return false;
  // A one-kana word before a sokuon and a kanji: the kana was cut from a longer word.
  std::int64_t start = 0;
  const auto count = static_cast<std::int64_t>(s.size());
  for (const std::int64_t end : positions) {
    // Here the boundary lies before the sokuon, not after it as in `isFragment`. For か followed by
    // っ京 the word runs from 0 to 1, so か, っ and 京 are tested at 0, 1 and 2. Kanji before the kana
    // spares it.
    if (end - start == 1 && end + 1 < count && start >= 0) {
      const auto m = static_cast<std::size_t>(start);
      const auto g = static_cast<std::size_t>(end);
      if (isSokuon(s[g]) && isKanjiOrIteration(s[g + 1]) && isKanaOrLongVowel(s[m]) &&
          (m == 0 || !isKanjiOrIteration(s[m - 1]))) {
        return true;
      }
    }
    start = end;
  }
  return false;
}

bool hasNumberBeforeNonCounter(std::span<const Word> words) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const Word& w = words[i];
    // The text is digits only, so the flag cannot be seen in its spelling. A word 1 with the flag
    // set and then 山 is broken unless 山 is among the counters.
    if (!w.endsWithSokuon || !isDigitWord(w.text)) continue;
    const std::optional<Character> next = firstOf(words[i + 1].text);
    if (next && isKanjiOrIteration(*next) && !isCounter(*next)) return true;
  }
  return false;
}

bool hasKanjiAfterSokuonStem(std::span<const Word> words) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const std::string_view w = words[i].text;
    // "っ" has no other spelling, so its bytes find it; the text layer confirms it is a whole
    // character.
    if (!w.ends_with("っ") || text::lastCharacter(w) != std::optional<std::string_view>("っ")) {
      continue;
    }
    // The suffix is known to match, so cutting its byte length leaves the stem. A word that is
    // only っ leaves an empty stem with no last character and is skipped.
    const std::string_view stemText = w.substr(0, w.size() - std::string_view("っ").size());
    const std::optional<std::string_view> stemCharacter = text::lastCharacter(stemText);
    if (!stemCharacter) continue;
    const std::optional<Character> stem = firstOf(*stemCharacter);
    if (!stem || !isKanjiOrIteration(*stem) || in(tables::kanjiBeforeSokuon, *stem) ||
        in(tables::emphaticKanji, *stem)) {
      continue;
    }
    // For the word 言っ followed by 者 the stem is 言, and the pair is broken unless one of the two
    // tables lists 言.
    const std::optional<Character> next = firstOf(words[i + 1].text);
    if (next && isKanjiOrIteration(*next)) return true;
  }
  return false;
}

}  // namespace

bool BrokenSpellings::isBroken(const Candidate& candidate) {
  // Candidates of other origins are passed before any analysis of their text.
  if (!isExamined(candidate)) return false;
  const Characters characters(candidate.text);
  // Inside this function the bare name would find the public function of the same name first; the
  // `yorune::` prefix reaches the helper that takes the prepared characters.
  if (yorune::hasScriptBreak(characters)) return true;
  std::optional<std::vector<std::int64_t>> own = boundaries(candidate, &characters);
  // This has to be saved before the boundaries are moved into the next call.
  const bool spellsItself = own.has_value();
  if (yorune::hasFragment(candidate, characters, std::move(own))) return true;
  const KnownWords known = yorune::knownWords(candidate, spellsItself);
  // With no reliable words the last two tests cannot be applied, and the candidate counts as not
  // broken.
  if (!known.found) return false;
  return yorune::hasNumberBeforeNonCounter(known.words()) ||
         yorune::hasKanjiAfterSokuonStem(known.words());
}

std::vector<Candidate> BrokenSpellings::cleaned(std::span<const Candidate> candidates) {
  std::vector<Candidate> result;
  result.reserve(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // The first candidate stays without being tested, so a list that is not empty never becomes
    // empty. The others keep their order.
    if (i == 0 || !isBroken(candidates[i])) result.push_back(candidates[i]);
  }
  return result;
}

bool BrokenSpellings::hasScriptBreak(std::string_view text) {
  return yorune::hasScriptBreak(Characters(text));
}

bool BrokenSpellings::isFragment(std::string_view text, std::int64_t at) {
  return yorune::isFragment(Characters(text), at);
}

bool BrokenSpellings::hasFragment(const Candidate& candidate) {
  // No characters are passed to `boundaries` here, so it counts each word separately, with the
  // same positions as a result.
  return yorune::hasFragment(candidate, Characters(candidate.text), boundaries(candidate));
}

bool BrokenSpellings::hasNumberBeforeNonCounter(const Candidate& candidate) {
  const KnownWords known = yorune::knownWords(candidate, boundaries(candidate).has_value());
  return known.found && yorune::hasNumberBeforeNonCounter(known.words());
}

bool BrokenSpellings::hasKanjiAfterSokuonStem(const Candidate& candidate) {
  const KnownWords known = yorune::knownWords(candidate, boundaries(candidate).has_value());
  return known.found && yorune::hasKanjiAfterSokuonStem(known.words());
}

std::optional<std::vector<std::int64_t>> BrokenSpellings::wordBoundaries(
    const Candidate& candidate) {
  return boundaries(candidate);
}

std::optional<std::vector<Candidate::Word>> BrokenSpellings::knownWords(
    const Candidate& candidate) {
  const KnownWords known = yorune::knownWords(candidate, boundaries(candidate).has_value());
  if (!known.found) return std::nullopt;
  const std::span<const Word> words = known.words();
  // The words are copied because the span may view the list inside `known`, which ends with this
  // function.
  return std::vector<Word>(words.begin(), words.end());
}

bool BrokenSpellings::isExamined(const Candidate& candidate) {
  // Having no default lets a compiler warn about a kind that is added but not listed. A value
  // matching no case falls through and is not examined.
  switch (candidate.origin.kind) {
    case CandidateOrigin::Kind::engine:
    case CandidateOrigin::Kind::sentencePart:
    case CandidateOrigin::Kind::combined:
      return true;
    case CandidateOrigin::Kind::variant:
    case CandidateOrigin::Kind::command:
    case CandidateOrigin::Kind::correction:
    case CandidateOrigin::Kind::asTyped:
    case CandidateOrigin::Kind::romajiReading:
    case CandidateOrigin::Kind::symbol:
    case CandidateOrigin::Kind::emoji:
    case CandidateOrigin::Kind::userDictionary:
    case CandidateOrigin::Kind::association:
      return false;
  }
  return false;
}

}  // namespace yorune
